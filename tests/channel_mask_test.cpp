/*
 * Runs ComposeChannelMask on small surfaces and compares the first view's bytes with hand-written
 * pixels, a per-pixel model or a snapshot taken before the call. The first view is both input and
 * output, so expected bytes have to be computed before composing. Staging buffers live in
 * SlotTable and outlast a call; several tests therefore compose repeatedly in one slot and then
 * look at the block addresses, the sizes and the log of allocations. The later tests turn to
 * frames that must leave the pixels alone: failed allocations, empty areas, formats that are not
 * composed and rectangles too wide to stage.
 */
#include "compose/channel_mask.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "model/pixel_model.h"
#include "test_support.h"
#include "tests/support/frame_model.h"
#include "tests/support/guarded_surface.h"

namespace zu::testing {
namespace {

// Composes into `a` with the staging buffers of `slot`. They stay in the slot afterwards, so a
// second call with the same slot meets the buffers of the first unless ResetSlots ran in between.
Status Compose(uint32_t slot, GuardedSurface& a, const Rectangle& ra, GuardedSurface& b,
               const Rectangle& rb, uint32_t code, uint32_t redLeft) {
  return ComposeChannelMask(SlotTable[slot].staging, {a.topLeft(), a.pitch(), ra},
                            {b.topLeft(), b.pitch(), rb}, AreaOf(ra, rb), code, {redLeft});
}

// The bytes that a.Snapshot() must equal after composing. The model reads `a` as it is now, so
// call this before Compose overwrites it.
std::vector<uint8_t> Expected(GuardedSurface& a, const Rectangle& ra, GuardedSurface& b,
                              const Rectangle& rb, uint32_t code, bool redLeft) {
  return ModelFirstSurface(a, ra, b, rb, code, SlotSettings().WithRedLeft(redLeft ? 1u : 0u));
}

class ChannelMaskTest : public DriverTest {};

// One pixel of each view and the pixel that must result, as bytes in memory order, low byte first:
// {0xFF, 0x07} is the 16-bit word 0x07FF.
struct PixelCase {
  uint32_t code;
  std::vector<uint8_t> first, second;
  uint32_t redLeft;
  std::vector<uint8_t> expected;
};

// With redLeft 0 the first view gives green and blue and the second gives red; with redLeft set
// the roles swap. At 16 bits, white over black gives 0x07FF or 0xF800. The value 7 must act like
// 1, since any nonzero setting counts as set. At 15 bits the unused top bit comes out clear:
// 0x03FF or 0x7C00. At 32 bits the fourth byte goes with the red byte, so redLeft 0 takes 0x22 and
// 0x11 together from the second view.
TEST_F(ChannelMaskTest, ComposesEachFormatBitForBit) {
  const PixelCase cases[] = {
      {16, {0xFF, 0xFF}, {0x00, 0x00}, 0, {0xFF, 0x07}},
      {16, {0xFF, 0xFF}, {0x00, 0x00}, 1, {0x00, 0xF8}},
      {16, {0xFF, 0xFF}, {0x00, 0x00}, 7, {0x00, 0xF8}},
      {15, {0xFF, 0xFF}, {0x00, 0x00}, 0, {0xFF, 0x03}},
      {15, {0xFF, 0xFF}, {0x00, 0x00}, 1, {0x00, 0x7C}},
      {24, {0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, 0, {0x10, 0x20, 0x60}},
      {24, {0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, 1, {0x40, 0x50, 0x30}},
      {32, {0xD4, 0xC3, 0xB2, 0xA1}, {0x44, 0x33, 0x22, 0x11}, 0, {0xD4, 0xC3, 0x22, 0x11}},
      {32, {0xD4, 0xC3, 0xB2, 0xA1}, {0x44, 0x33, 0x22, 0x11}, 1, {0x44, 0x33, 0xB2, 0xA1}},
  };
  // Widths 1 and 5 are staged at 16 bits, 4 is composed in place; every pixel must agree.
  for (const PixelCase& c : cases) {
    for (int32_t width : {1, 4, 5}) {
      SCOPED_TRACE(::testing::Message()
                   << "code " << c.code << " redLeft " << c.redLeft << " width " << width);
      const uint32_t bytes = BytesPerPixel(c.code);
      GuardedSurface a(8, 1, platform::FormatForCode(c.code)),
          b(8, 1, platform::FormatForCode(c.code));
      // All eight pixels are filled although at most five are composed, so that a write past the
      // rectangle shows up as a changed pixel.
      for (int32_t x = 0; x < 8; ++x) {
        std::copy(c.first.begin(), c.first.end(), a.topLeft() + x * bytes);
        std::copy(c.second.begin(), c.second.end(), b.topLeft() + x * bytes);
      }
      const Rectangle r{0, 0, width, 1};
      ASSERT_EQ(Compose(0, a, r, b, r, c.code, c.redLeft), RESULT_OK);
      for (int32_t x = 0; x < 8; ++x) {
        const std::vector<uint8_t> got(a.topLeft() + x * bytes, a.topLeft() + (x + 1) * bytes);
        // Right edges are exclusive: with width 4, pixels 0 to 3 are composed and 4 to 7 still
        // hold the first view's bytes.
        EXPECT_EQ(got, x < width ? c.expected : c.first) << "pixel " << x;
      }
    }
  }
}

// Two surfaces and the rectangle composed on each. A negative pitch stores the rows bottom-up. The
// offsets shift the start of the pixels and, unlike the pitches, are not scaled to the format.
struct Geometry {
  const char* name;
  uint32_t firstWidth, firstHeight, secondWidth, secondHeight;
  int32_t firstPitch, secondPitch;  // 0: tight
  uint32_t firstOffset, secondOffset;
  Rectangle firstRect, secondRect;
};

// Staged rows, in-place rows and rows of both kinds in one frame must all give the pixel model.
TEST_F(ChannelMaskTest, EveryRowFormMatchesThePixelModel) {
  // Each entry varies what decides between staging and composing in place: width, pitch and base
  // alignment. In the third, the first pitch becomes 1282 bytes at 16 bits, which is 2 more than a
  // multiple of 4, so every other row starts off a 4-byte boundary. The rectangles at different
  // places also differ in size, 30 by 10 against 34 by 13.
  const Geometry geometries[] = {
      {"aligned in place",
       640,
       6,
       640,
       6,
       1280 * 2,
       1280 * 2,
       0,
       0,
       {0, 0, 640, 6},
       {0, 0, 640, 6}},
      {"odd width", 17, 5, 17, 5, 0, 0, 0, 0, {0, 0, 17, 5}, {0, 0, 17, 5}},
      {"odd first pitch alternates forms",
       640,
       6,
       640,
       6,
       1282 * 2,
       1280 * 2,
       0,
       0,
       {0, 0, 640, 6},
       {0, 0, 640, 6}},
      {"odd pitches", 13, 7, 13, 7, 4 * 13 + 1, 4 * 13 + 3, 0, 0, {0, 0, 12, 7}, {0, 0, 12, 7}},
      {"unaligned bases", 31, 4, 31, 4, 0, 0, 1, 3, {0, 0, 31, 4}, {0, 0, 31, 4}},
      {"half-word aligned bases", 30, 4, 30, 4, 0, 0, 2, 2, {0, 0, 30, 4}, {0, 0, 30, 4}},
      {"rectangles at different places",
       40,
       20,
       50,
       30,
       0,
       0,
       0,
       0,
       {3, 2, 33, 12},
       {11, 7, 45, 20}},
      {"bottom-up rows", 23, 9, 23, 9, -4 * 23, -4 * 23 - 4, 0, 0, {1, 1, 22, 9}, {0, 0, 21, 8}},
      {"one bottom-up, one top-down", 16, 8, 16, 8, -4 * 16, 0, 0, 0, {0, 0, 16, 8}, {0, 0, 16, 8}},
  };
  uint32_t seed = 1;
  for (const Geometry& g : geometries) {
    for (uint32_t code : {15u, 16u, 24u, 32u}) {
      for (uint32_t redLeft : {0u, 1u}) {
        SCOPED_TRACE(::testing::Message()
                     << g.name << ", code " << code << ", redLeft " << redLeft);
        // The remainder is carried over unscaled so that an odd pitch stays odd in its offset from
        // whole pixels: 53 becomes 13 * 2 + 1 = 27 bytes at 16 bits and 13 * 3 + 1 = 40 at 24.
        // Division truncates towards zero, so bottom-up pitches keep their sign.
        const uint32_t bytes = BytesPerPixel(code);
        // Pitches above are given for 4-byte pixels; scale them to the format.
        const auto scale = [&](int32_t p) { return p == 0 ? 0 : p / 4 * int32_t(bytes) + p % 4; };
        GuardedSurface a(g.firstWidth, g.firstHeight, platform::FormatForCode(code),
                         scale(g.firstPitch), g.firstOffset);
        GuardedSurface b(g.secondWidth, g.secondHeight, platform::FormatForCode(code),
                         scale(g.secondPitch), g.secondOffset);
        a.FillRandom(seed++);
        b.FillRandom(seed++);
        const std::vector<uint8_t> expected =
            Expected(a, g.firstRect, b, g.secondRect, code, redLeft != 0);
        const std::vector<uint8_t> secondBefore = b.Snapshot();
        // Slot 1 is not reset between rounds, so its buffers are also carried from one geometry
        // and format to the next.
        ASSERT_EQ(Compose(1, a, g.firstRect, b, g.secondRect, code, redLeft), RESULT_OK);
        EXPECT_TRUE(a.Snapshot() == expected);
        // The second view is input only; not a byte of it may change.
        EXPECT_TRUE(b.Snapshot() == secondBefore);
      }
    }
  }
}

// The same picture is stored in both row orders and composed twice. Rows are copied and compared
// through row(y), because the raw memory of the two orders differs, and only over w * bytes,
// because the 2 padding bytes of a row are not copied.
TEST_F(ChannelMaskTest, BottomUpRowsGiveTheSamePixelsAsTopDown) {
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    const uint32_t bytes = BytesPerPixel(code);
    const int32_t w = 9, h = 5, pitch = w * static_cast<int32_t>(bytes) + 2;
    GuardedSurface downA(w, h, platform::FormatForCode(code), pitch),
        downB(w, h, platform::FormatForCode(code), pitch);
    GuardedSurface upA(w, h, platform::FormatForCode(code), -pitch),
        upB(w, h, platform::FormatForCode(code), -pitch);
    downA.FillRandom(code);
    downB.FillRandom(code + 1);
    for (uint32_t y = 0; y < h; ++y) {
      std::copy(downA.row(y), downA.row(y) + w * bytes, upA.row(y));
      std::copy(downB.row(y), downB.row(y) + w * bytes, upB.row(y));
    }
    const Rectangle r{0, 0, w, h};
    ASSERT_EQ(Compose(0, downA, r, downB, r, code, 0), RESULT_OK);
    ASSERT_EQ(Compose(0, upA, r, upB, r, code, 0), RESULT_OK);
    for (uint32_t y = 0; y < h; ++y) {
      EXPECT_TRUE(std::equal(downA.row(y), downA.row(y) + w * bytes, upA.row(y)))
          << "code " << code << " row " << y;
    }
  }
}

// A pixel composed with itself takes every channel from the same place and so comes out unchanged,
// except at 15 bits, where bit 15 is cleared.
TEST_F(ChannelMaskTest, SameMemoryAndRectangle) {
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    GuardedSurface s(11, 3, platform::FormatForCode(code));
    s.FillRandom(code);
    if (code == 15) {
      // Random data might miss the edge values, so two are planted: all bits set must give 0x7FFF,
      // and bit 15 alone must give 0.
      Write16(s.row(0), 0xFFFF);
      Write16(s.row(0) + 2, 0x8000);
    }
    std::vector<uint8_t> expected = s.Snapshot();
    if (code == 15) {
      // Odd offsets are the high bytes of the little-endian words, so masking with 0x7F clears bit
      // 15 of each pixel. Doing this to the whole snapshot is right because the rectangle covers
      // the whole surface.
      for (size_t i = 1; i < expected.size(); i += 2) expected[i] &= 0x7F;
    }
    const Rectangle r{0, 0, 11, 3};
    ASSERT_EQ(Compose(0, s, r, s, r, code, 1), RESULT_OK);
    EXPECT_TRUE(s.Snapshot() == expected) << "code " << code;
    if (code == 15) {
      EXPECT_EQ(Read16(s.row(0)), 0x7FFF);
      EXPECT_EQ(Read16(s.row(0) + 2), 0x0000);
    }
  }
}

// With the second view one row above the first in the same memory, every row from row 1 on
// reads the row above as already composed.
TEST_F(ChannelMaskTest, SecondViewOneRowAboveReadsComposedRows) {
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    for (int32_t width : {8, 7}) {  // 16 bits: in place, then staged
      SCOPED_TRACE(::testing::Message() << "code " << code << " width " << width);
      const uint32_t bytes = BytesPerPixel(code);
      GuardedSurface s(8, 6, platform::FormatForCode(code));
      s.FillRandom(code * 10 + static_cast<uint32_t>(width));
      const Rectangle first{0, 1, width, 6}, second{0, 0, width, 5};
      std::vector<uint8_t> model = s.Snapshot();
      const size_t rowBytes = 8 * bytes;
      // The rows must be modelled downwards and in the same array: row 1 reads the untouched row
      // 0, then row 2 reads row 1 as just written. Reading from a separate copy would give the
      // result of views that do not overlap.
      for (int32_t y = 1; y < 6; ++y) {
        for (int32_t x = 0; x < width; ++x) {
          uint8_t* p = &model[y * rowBytes + x * bytes];
          const uint8_t* above = &model[(y - 1) * rowBytes + x * bytes];
          StorePixel(p, bytes,
                     ChannelMaskPixel(code, LoadPixel(p, bytes), LoadPixel(above, bytes), false));
        }
      }
      ASSERT_EQ(Compose(0, s, first, s, second, code, 0), RESULT_OK);
      EXPECT_TRUE(s.Snapshot() == model);
    }
  }
}

// Merges of staged rows run over whole words past the row; only the row's bytes go back.
TEST_F(ChannelMaskTest, StagedRowsTouchNothingAfterTheRow) {
  for (uint32_t code : {15u, 16u, 24u}) {
    GuardedSurface a(6, 2, platform::FormatForCode(code)), b(6, 2, platform::FormatForCode(code));
    a.FillRandom(1);
    b.FillRandom(2);
    // Five of six pixels, so each row is followed by one pixel that a copy of whole words would
    // damage.
    const Rectangle r{0, 0, 5, 2};
    const std::vector<uint8_t> expected = Expected(a, r, b, r, code, false);
    ASSERT_EQ(Compose(0, a, r, b, r, code, 0), RESULT_OK);
    EXPECT_TRUE(a.Snapshot() == expected) << "code " << code;
    // A row of 5 pixels takes 15 bytes at 24 bits, rounded up to 24, and 10 bytes at 15 or 16
    // bits, rounded up to 12.
    const uint32_t wanted = code == 24 ? 24u : 12u;
    EXPECT_EQ(SlotTable[0].staging.first.size, wanted);
    EXPECT_EQ(SlotTable[0].staging.second.size, wanted);
  }
}

// The size is the row's bytes rounded up to a multiple of 12: 640 * 2 = 1280 gives 1284, while an
// exact multiple such as 4 * 3 = 12 stays as it is. Zero and negative widths give 0. The result
// has to be 64 bits wide: the last case cut to 32 bits would be 4.
TEST_F(ChannelMaskTest, WantedStagingSizes) {
  struct Case {
    int32_t width;
    uint32_t bytes;
    uint64_t size;
  };
  // The last: 0x7FFFFFFF pixels of 4 bytes are 8589934588 bytes, rounded up to a multiple of 12.
  const Case cases[] = {
      {640, 2, 1284}, {800, 2, 1608}, {7, 2, 24},    {5, 2, 12}, {6, 2, 12},
      {1, 2, 12},     {0, 2, 0},      {4, 3, 12},    {5, 3, 24}, {640, 3, 1920},
      {3, 4, 12},     {4, 4, 24},     {640, 1, 648}, {-5, 2, 0}, {0x7FFFFFFF, 4, 8589934596}};
  for (const Case& c : cases) {
    EXPECT_EQ(WantedStagingSize(c.width, c.bytes), c.size) << c.width << " x " << c.bytes;
  }
}

TEST_F(ChannelMaskTest, InPlaceFramesStillHoldUnwrittenBuffers) {
  GuardedSurface a(640, 4, platform::kFormat565), b(640, 4, platform::kFormat565);
  a.FillRandom(3);
  b.FillRandom(4);
  const Rectangle r{0, 0, 640, 4};
  ASSERT_EQ(Compose(2, a, r, b, r, 16, 0), RESULT_OK);
  const SlotState& slot = SlotTable[2];
  ASSERT_NE(slot.staging.first.block, nullptr);
  ASSERT_NE(slot.staging.second.block, nullptr);
  EXPECT_EQ(slot.staging.first.size, 1284u);
  EXPECT_EQ(slot.staging.second.size, 1284u);
  // Blocks are zeroed when allocated and the surfaces hold random pixels, so a buffer that is
  // still all zero shows that no row was staged in it.
  const auto zero = [](const StagingBuffer& s) {
    return std::all_of(s.block, s.block + s.size, [](uint8_t v) { return v == 0; });
  };
  EXPECT_TRUE(zero(slot.staging.first));
  EXPECT_TRUE(zero(slot.staging.second));
}

TEST_F(ChannelMaskTest, BuffersAreReplacedOnlyWhenTheirWantedSizeChanges) {
  GuardedSurface a(800, 2, platform::kFormat565), b(800, 2, platform::kFormat565);
  const Rectangle second{0, 0, 640, 2};
  std::vector<uint32_t> firstSizes;
  const uint8_t* secondBlock = nullptr;
  // Going back from 800 to 640 shows that a buffer is replaced when it is too large as well as
  // when it is too small. The second rectangle keeps its width, so its block must stay at the same
  // address throughout.
  for (int32_t width : {640, 800, 640}) {
    ASSERT_EQ(Compose(0, a, {0, 0, width, 2}, b, second, 16, 0), RESULT_OK);
    firstSizes.push_back(SlotTable[0].staging.first.size);
    if (secondBlock == nullptr) secondBlock = SlotTable[0].staging.second.block;
    EXPECT_EQ(SlotTable[0].staging.second.block, secondBlock);
  }
  EXPECT_THAT(firstSizes, ::testing::ElementsAre(1284u, 1608u, 1284u));
  // Two allocations on the first frame, then one free and one allocation per replacement.
  std::vector<std::pair<bool, uint32_t>> events;
  for (const auto& e : BlockEventLog()) events.emplace_back(e.allocated, e.size);
  // In each replacement the old block is freed before the new one is requested, so the two are
  // never held together.
  EXPECT_THAT(events, ::testing::ElementsAre(std::pair(true, 1284u), std::pair(true, 1284u),
                                             std::pair(false, 1284u), std::pair(true, 1608u),
                                             std::pair(false, 1608u), std::pair(true, 1284u)));
  // Same widths again: nothing allocated or freed.
  RecordBlockEvents(true);
  ASSERT_EQ(Compose(0, a, {0, 0, 640, 2}, b, second, 16, 0), RESULT_OK);
  EXPECT_TRUE(BlockEventLog().empty());
}

TEST_F(ChannelMaskTest, FailedAllocationFreesBothAndTouchesNoPixel) {
  // A frame that starts without buffers makes two allocations. Failing the first covers the case
  // with nothing held yet, and failing the second the case where a block already obtained has to
  // be given back.
  for (uint64_t failing : {1u, 2u}) {
    SCOPED_TRACE(::testing::Message() << "allocation " << failing << " fails");
    // The retry at the end of a round leaves both buffers in place; without a reset the next round
    // would allocate nothing and the failure would not occur.
    ResetSlots();
    GuardedSurface a(6, 2, platform::kFormat565), b(6, 2, platform::kFormat565);
    a.FillRandom(5);
    const std::vector<uint8_t> before = a.Snapshot();
    const Rectangle r{0, 0, 5, 2};
    FailNthAllocation(failing);
    EXPECT_EQ(Compose(0, a, r, b, r, 16, 0), RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(SlotTable[0].staging.first.block, nullptr);
    EXPECT_EQ(SlotTable[0].staging.second.block, nullptr);
    EXPECT_EQ(LiveBlockCount(), 0u);
    EXPECT_TRUE(a.Snapshot() == before);
    // The next call starts again with absent buffers and allocates both.
    EXPECT_EQ(Compose(0, a, r, b, r, 16, 0), RESULT_OK);
    EXPECT_NE(SlotTable[0].staging.first.block, nullptr);
    EXPECT_NE(SlotTable[0].staging.second.block, nullptr);
  }
}

TEST_F(ChannelMaskTest, FormatsWithoutRowFormsAndEmptyAreasStillHoldBuffers) {
  struct Case {
    const char* name;
    uint32_t code;
    Rectangle firstRect, secondRect;
    Status status;
    uint32_t firstSize, secondSize;
  };
  // Buffers are sized from each rectangle's own width before it matters whether there is anything
  // to compose. Code 4 is sized at one byte a pixel, 640 rounded up to 648. An unsupported format
  // is reported even when the height is 0. A right edge left of the left one, 2 - 5 = -3, wants 0
  // bytes.
  const Case cases[] = {
      {"8 bits", 8, {0, 0, 640, 2}, {0, 0, 640, 2}, RESULT_UNSUPPORTED_FORMAT, 648, 648},
      {"code 4", 4, {0, 0, 640, 2}, {0, 0, 640, 2}, RESULT_OK, 648, 648},
      {"height 0", 16, {0, 0, 640, 0}, {0, 0, 640, 2}, RESULT_OK, 1284, 1284},
      {"height 0 at 8 bits",
       8,
       {0, 0, 640, 0},
       {0, 0, 640, 2},
       RESULT_UNSUPPORTED_FORMAT,
       648,
       648},
      {"bottom above top", 32, {0, 2, 640, 1}, {0, 0, 640, 2}, RESULT_OK, 2568, 2568},
      {"right left of left", 24, {5, 0, 2, 2}, {0, 0, 640, 2}, RESULT_OK, 0, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSlots();
    std::vector<uint8_t> memory(4 * 640 * 2, 0x5A);
    const std::vector<uint8_t> before = memory;
    EXPECT_EQ(ComposeChannelMask(SlotTable[0].staging, {memory.data(), 2560, c.firstRect},
                                 {memory.data() + 2560, 2560, c.secondRect},
                                 AreaOf(c.firstRect, c.secondRect), c.code, {0}),
              c.status);
    EXPECT_TRUE(memory == before);
    // This holds for the 0-byte size too: an empty buffer still has a block, and a null pointer
    // means absent.
    ASSERT_NE(SlotTable[0].staging.first.block, nullptr);
    ASSERT_NE(SlotTable[0].staging.second.block, nullptr);
    EXPECT_EQ(SlotTable[0].staging.first.size, c.firstSize);
    EXPECT_EQ(SlotTable[0].staging.second.size, c.secondSize);
  }
}

// A row length that does not fit 32 bits is never requested: the frame fails with no memory
// rather than staging rows in a buffer of a wrapped size.
TEST_F(ChannelMaskTest, HugeRectangleWidthFailsInsteadOfWrapping) {
  // At 16 bits, 0x7FFFFFFF pixels wrap to a wanted size of 0 in 32 bits, and the odd width of
  // 3 stages its rows: a 0-byte buffer would take 6-byte row copies.
  for (uint32_t code : {15u, 16u, 32u}) {
    uint8_t pixels[64] = {};
    const uint8_t before[64] = {};
    // At 16 bits the row itself, 4294967294 bytes, still fits 32 bits; rounding it up to
    // 4294967304 is what goes over. The area shared with the small rectangle is tiny, so the
    // failure comes from the buffer size alone.
    const Rectangle huge{0, 0, 0x7FFFFFFF, 1}, small{0, 0, 3, 1};
    EXPECT_EQ(ComposeChannelMask(SlotTable[0].staging, {pixels, 64, huge}, {pixels + 32, 64, small},
                                 AreaOf(huge, small), code, {0}),
              RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(LiveBlockCount(), 0u);
    EXPECT_TRUE(std::equal(pixels, pixels + 64, before)) << code;
  }
}

// A buffer held from a small frame and replaced for one too large to stage must be left absent,
// not kept as a pointer to the freed block; either view's rectangle may be the huge one.
TEST_F(ChannelMaskTest, HeldBufferReplacedForAHugeRectangleIsLeftAbsent) {
  for (bool firstIsHuge : {true, false}) {
    SCOPED_TRACE(firstIsHuge ? "first rectangle huge" : "second rectangle huge");
    ResetSlots();
    uint8_t pixels[64];
    // 37 is odd, so the 64 bytes are all different and a stray copy within the array cannot go
    // unnoticed.
    for (int i = 0; i < 64; ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 1);
    const Rectangle small{0, 0, 3, 1}, huge{0, 0, 0x7FFFFFFF, 1};
    // Both buffers are now held at 3 * 4 = 12 bytes. In the next frame one of them still has the
    // right size, yet it must be released along with the one that cannot be replaced.
    ASSERT_EQ(ComposeChannelMask(SlotTable[0].staging, {pixels, 64, small},
                                 {pixels + 32, 64, small}, AreaOf(small, small), 32, {0}),
              RESULT_OK);
    ASSERT_EQ(LiveBlockCount(), 2u);
    // Taken after the small frame, which has itself composed into these pixels.
    uint8_t before[64];
    std::copy(pixels, pixels + 64, before);
    const Rectangle firstRect = firstIsHuge ? huge : small, secondRect = firstIsHuge ? small : huge;
    EXPECT_EQ(
        ComposeChannelMask(SlotTable[0].staging, {pixels, 64, firstRect},
                           {pixels + 32, 64, secondRect}, AreaOf(firstRect, secondRect), 32, {0}),
        RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(LiveBlockCount(), 0u);
    EXPECT_EQ(SlotTable[0].staging.first.block, nullptr);
    EXPECT_EQ(SlotTable[0].staging.second.block, nullptr);
    EXPECT_TRUE(std::equal(pixels, pixels + 64, before));
  }
}

}  // namespace
}  // namespace zu::testing
