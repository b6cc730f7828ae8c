/*
 * Tests ComposeLuminance, which turns two views into one picture in two colours and writes it over
 * the first surface. Expected bytes come from fixed examples, from the pixel model run on random
 * surfaces, or from properties such as greyness and untouched borders. Since the first view is
 * input and output at once, tests that need its old content take a copy or compute the model
 * before the call.
 */
#include "compose/luminance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/pixel_model.h"
#include "test_support.h"
#include "tests/support/frame_model.h"
#include "tests/support/guarded_surface.h"

namespace zu::testing {
namespace {

Status Compose(GuardedSurface& a, const Rectangle& ra, GuardedSurface& b, const Rectangle& rb,
               uint32_t code, LuminanceOptions o) {
  return ComposeLuminance({a.topLeft(), a.pitch(), ra}, {b.topLeft(), b.pitch(), rb},
                          AreaOf(ra, rb), code, {o.redLeft, o.otherGreen, o.cyan});
}

// Pixels are given in memory order, low byte first: {0x00, 0xF8} is the word 0xF800, full red in
// 5-6-5.
struct WorkedExample {
  uint32_t code;
  std::vector<uint8_t> first, second;
  LuminanceOptions options;
  std::vector<uint8_t> written;
};

TEST(LuminanceTest, WorkedExamples) {
  // The 24- and 32-bit rows show how the options place the two greys, 0x95 from the first view and
  // 0x1B from the second. With redLeft the first grey goes to red, without it the second does. The
  // other grey goes to green and blue with cyan, to green alone with otherGreen, and otherwise to
  // blue alone. White on white in 16 bits gives 0xFFDF, whose green is 62, not 63.
  const WorkedExample examples[] = {
      {16, {0x00, 0xF8}, {0xE0, 0x07}, {true, false, true}, {0xB2, 0x4C}},
      {16, {0x00, 0xF8}, {0xE0, 0x07}, {false, false, true}, {0x49, 0x92}},
      {16, {0x00, 0xF8}, {0xE0, 0x07}, {true, false, false}, {0x12, 0x48}},
      {16, {0x00, 0xF8}, {0xE0, 0x07}, {true, true, false}, {0xA0, 0x4C}},
      {16, {0xFF, 0xFF}, {0xFF, 0xFF}, {true, false, true}, {0xDF, 0xFF}},
      {15, {0xFF, 0x7F}, {0x1F, 0x00}, {true, true, false}, {0x60, 0x7C}},
      {15, {0xFF, 0xFF}, {0x1F, 0x00}, {true, true, false}, {0x60, 0x7C}},
      {15, {0xFF, 0x7F}, {0x1F, 0x00}, {false, false, true}, {0xFF, 0x0F}},
      {24, {0x10, 0x80, 0xF0}, {0xFF, 0x00, 0x00}, {true, false, false}, {0x1B, 0x00, 0x95}},
      {32,
       {0x10, 0x80, 0xF0, 0x7F},
       {0xFF, 0x00, 0x00, 0x33},
       {false, false, true},
       {0x95, 0x95, 0x1B, 0x7F}},
      {32,
       {0x10, 0x80, 0xF0, 0x7F},
       {0xFF, 0x00, 0x00, 0x33},
       {true, true, false},
       {0x00, 0x1B, 0x95, 0x7F}},
  };
  for (const WorkedExample& e : examples) {
    std::vector<uint8_t> first = e.first, second = e.second;
    const std::vector<uint8_t> secondBefore = second;
    const Rectangle r{0, 0, 1, 1};
    EXPECT_EQ(ComposeLuminance({first.data(), 4, r}, {second.data(), 4, r}, AreaOf(r, r), e.code,
                               {e.options.redLeft, e.options.otherGreen, e.options.cyan}),
              RESULT_OK);
    EXPECT_EQ(first, e.written) << "code " << e.code << " redLeft " << e.options.redLeft
                                << " otherGreen " << e.options.otherGreen << " cyan "
                                << e.options.cyan;
    EXPECT_EQ(second, secondBefore);
  }
}

// Every option, every format, odd pitches, offsets and bottom-up rows against the pixel model.
TEST(LuminanceTest, MatchesThePixelModel) {
  struct Geometry {
    const char* name;
    uint32_t width, height;
    int32_t firstPitch, secondPitch;  // in bytes; 0 is tight
    uint32_t offset;
    Rectangle firstRect, secondRect;
  };
  // A pitch of 4 * 9 + 1 = 37 bytes holds nine pixels even at four bytes each, so one geometry
  // serves the four formats. The offset rectangles measure 20 x 8 and 23 x 12, so the two views
  // differ in size.
  const Geometry geometries[] = {
      {"whole", 13, 4, 0, 0, 0, {0, 0, 13, 4}, {0, 0, 13, 4}},
      {"offset rectangles", 30, 12, 0, 0, 1, {2, 3, 22, 11}, {7, 0, 30, 12}},
      {"odd pitches", 9, 7, 4 * 9 + 1, 4 * 9 + 3, 0, {1, 1, 9, 7}, {0, 0, 8, 6}},
      {"bottom-up", 10, 5, -4 * 10 - 2, -4 * 10, 3, {0, 0, 10, 5}, {0, 0, 10, 5}},
  };
  uint32_t seed = 100;
  for (const Geometry& g : geometries) {
    for (uint32_t code : {15u, 16u, 24u, 32u}) {
      for (int bits = 0; bits < 8; ++bits) {
        const LuminanceOptions o{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
        SCOPED_TRACE(::testing::Message() << g.name << " code " << code << " options " << bits);
        GuardedSurface a(g.width, g.height, platform::FormatForCode(code), g.firstPitch, g.offset);
        GuardedSurface b(g.width, g.height, platform::FormatForCode(code), g.secondPitch, 0);
        a.FillRandom(seed++);
        b.FillRandom(seed++);
        // Computed before the call, which overwrites the first surface. The model takes the
        // options as slot settings: cyan is AnaglyphType 1, its absence 2.
        const std::vector<uint8_t> expected =
            ModelFirstSurface(a, g.firstRect, b, g.secondRect, code,
                              SlotSettings()
                                  .WithAnaglyphType(o.cyan ? 1u : 2u)
                                  .WithRedLeft(o.redLeft ? 1u : 0u)
                                  .WithOtherGreen(o.otherGreen ? 1u : 0u));
        const std::vector<uint8_t> secondBefore = b.Snapshot();
        ASSERT_EQ(Compose(a, g.firstRect, b, g.secondRect, code, o), RESULT_OK);
        // Snapshots cover the whole memory of a surface, so a write to row padding or outside the
        // rectangle fails as well.
        EXPECT_TRUE(a.Snapshot() == expected);
        EXPECT_TRUE(b.Snapshot() == secondBefore);
      }
    }
  }
}

TEST(LuminanceTest, CodesWithoutALayoutTouchNothing) {
  struct Case {
    uint32_t code;
    Status status;
  };
  // Code 8 is answered with an error while 0, 12 and 64 count as success; in both cases the bytes
  // stay as they were.
  for (const Case c : {Case{8, RESULT_UNSUPPORTED_FORMAT}, Case{0, RESULT_OK}, Case{12, RESULT_OK},
                       Case{64, RESULT_OK}}) {
    std::vector<uint8_t> a(64, 0x11), b(64, 0x22);
    const Rectangle r{0, 0, 4, 4};
    EXPECT_EQ(
        ComposeLuminance({a.data(), 16, r}, {b.data(), 16, r}, AreaOf(r, r), c.code, {1, 0, 1}),
        c.status);
    EXPECT_EQ(a, std::vector<uint8_t>(64, 0x11)) << c.code;
    EXPECT_EQ(b, std::vector<uint8_t>(64, 0x22)) << c.code;
  }
}

TEST(LuminanceTest, EmptyOrInvertedAreasComposeNothing) {
  const Rectangle good{0, 0, 4, 4};
  // Left past right, top past bottom, zero width, zero height. For the first, 1 - 3 must count as
  // empty and not wrap to a huge unsigned width.
  for (const Rectangle bad : {Rectangle{3, 0, 1, 4}, Rectangle{0, 3, 4, 1}, Rectangle{2, 0, 2, 4},
                              Rectangle{0, 2, 4, 2}}) {
    std::vector<uint8_t> a(64, 0x11), b(64, 0x22);
    EXPECT_EQ(ComposeLuminance({a.data(), 16, bad}, {b.data(), 16, good}, AreaOf(bad, good), 32,
                               {1, 0, 1}),
              RESULT_OK);
    EXPECT_EQ(a, std::vector<uint8_t>(64, 0x11));
  }
}

TEST(LuminanceTest, NarrowerRectangleSetsTheWidth) {
  GuardedSurface a(6, 2, platform::kFormat32), b(6, 2, platform::kFormat32);
  a.FillRandom(7);
  b.FillRandom(8);
  const std::vector<uint8_t> before = a.Snapshot();
  ASSERT_EQ(Compose(a, {0, 0, 4, 2}, b, {0, 0, 5, 2}, 32, {true, false, true}), RESULT_OK);
  for (uint32_t y = 0; y < 2; ++y) {
    // The width is 4 from the first rectangle, not 5, so pixels 4 and 5 (bytes 16 to 23 of a
    // 24-byte row) have to stay.
    EXPECT_TRUE(std::equal(a.row(y) + 16, a.row(y) + 24, before.begin() + y * 24 + 16));
    EXPECT_FALSE(std::equal(a.row(y), a.row(y) + 16, before.begin() + y * 24));
  }
}

TEST(LuminanceTest, OneSurfaceAsBothViewsIsGrey) {
  GuardedSurface s(16, 4, platform::kFormat32);
  s.FillRandom(9);
  const Rectangle r{0, 0, 16, 4};
  // The second round starts from the grey pixels of the first. Cyan is set in both, because
  // without it green or blue would be 0 and the channels could not match.
  for (bool redLeft : {false, true}) {
    ASSERT_EQ(Compose(s, r, s, r, 32, {redLeft, false, true}), RESULT_OK);
    for (uint32_t y = 0; y < 4; ++y) {
      for (uint32_t x = 0; x < 16; ++x) {
        const uint8_t* p = s.row(y) + 4 * x;
        EXPECT_EQ(p[0], p[1]);
        EXPECT_EQ(p[1], p[2]);
      }
    }
  }
}

TEST(LuminanceTest, SecondViewOverlappingTheFirstReadsWrittenPixels) {
  // Second view one pixel to the left in the same row: pixel x reads the pixel x - 1 already
  // written in this call.
  GuardedSurface s(9, 1, platform::kFormat565);
  s.FillRandom(10);
  std::vector<uint8_t> model = s.Snapshot();
  const LuminanceOptions o{true, false, true};
  // Runs left to right in place, so storing pixel x changes what pixel x + 1 loads as its second
  // view. A row routine that loads several second-view pixels before storing would give other
  // values.
  for (uint32_t x = 1; x < 9; ++x) {
    StorePixel(&model[2 * x], 2,
               LuminancePixel(16, LoadPixel(&model[2 * x], 2), LoadPixel(&model[2 * x - 2], 2), o));
  }
  ASSERT_EQ(Compose(s, {1, 0, 9, 1}, s, {0, 0, 8, 1}, 16, o), RESULT_OK);
  EXPECT_TRUE(s.Snapshot() == model);
}

TEST(LuminanceTest, ReservedBitsAndBytes) {
  // Bit 15 of a 15-bit pixel is ignored when read and written as 0.
  std::vector<uint8_t> with = {0x34, 0x92}, without = {0x34, 0x12};
  std::vector<uint8_t> second = {0x55, 0x25};
  const Rectangle r{0, 0, 1, 1};
  ComposeLuminance({with.data(), 2, r}, {second.data(), 2, r}, AreaOf(r, r), 15, {1, 0, 1});
  ComposeLuminance({without.data(), 2, r}, {second.data(), 2, r}, AreaOf(r, r), 15, {1, 0, 1});
  EXPECT_EQ(with, without);
  EXPECT_EQ(with[1] & 0x80, 0);
  // The fourth byte of a 32-bit pixel keeps its value in every option.
  for (uint32_t bits = 0; bits < 8; ++bits) {
    // 0x5A is 0xA5 with its bits flipped, so even one bit taken from the second view would show.
    std::vector<uint8_t> p = {1, 2, 3, 0xA5}, q = {4, 5, 6, 0x5A};
    ComposeLuminance({p.data(), 4, r}, {q.data(), 4, r}, AreaOf(r, r), 32,
                     {bits & 1, bits & 2, bits & 4});
    EXPECT_EQ(p[3], 0xA5);
  }
}

TEST(LuminanceTest, OddRowOffsetStartsOnTheEvenByteBelow) {
  // Pitch 7, row 1: offset 7 is odd, so the row's first pixel is the word at byte 6.
  std::vector<uint8_t> a(16, 0), b(16, 0);
  Write16(&a[6], 0xFFFF);
  Write16(&b[6], 0xFFFF);
  const Rectangle r{0, 1, 1, 2};
  ASSERT_EQ(ComposeLuminance({a.data(), 7, r}, {b.data(), 7, r}, AreaOf(r, r), 16, {1, 0, 1}),
            RESULT_OK);
  // White gives 0xFFDF, as in the worked examples. A start at byte 7 would read 0x00FF instead and
  // store into byte 8, which is checked next.
  EXPECT_EQ(Read16(&a[6]), 0xFFDF);
  EXPECT_EQ(a[8], 0);
}

}  // namespace
}  // namespace zu::testing
