/*
 * Runs the two frame hooks on memory surfaces that log every call and can be told to fail, and
 * checks status, call order, pixels, staging buffers and report lines. Settings go straight into
 * SlotTable, so no initialising hook has to run first. The call, block and debug line logs grow
 * until their Record or Capture function is called again, so a test with several frames restarts a
 * log wherever it wants one frame alone. Report lines end with errno, which is why tests that
 * compare whole lines set it beforehand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <string>

#include "driver/hooks.h"
#include "model/pixel_model.h"
#include "test_support.h"

namespace zu::testing {
namespace {

using namespace zu::model;

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr uint32_t kHost = 0xC0FFEE;

std::string Report(uint32_t slot, uint32_t host, const void* a, const void* b, uint32_t status,
                   uint32_t lastError) {
  return ExpectedReportLine(slot, host, a, b, status, lastError);
}

// These helpers build the expected log entries. Queries carry no address, a successful lock
// carries that of the top-left pixel, and a failed lock carries null.
SurfaceCall Describe(const TestSurface& s) { return {SurfaceOp::kDescribe, &s, nullptr}; }
SurfaceCall Format(const TestSurface& s) { return {SurfaceOp::kPixelFormat, &s, nullptr}; }
SurfaceCall Lock(TestSurface& s) { return {SurfaceOp::kLock, &s, s.topLeft()}; }
SurfaceCall FailedLock(const TestSurface& s) { return {SurfaceOp::kLock, &s, nullptr}; }
// The address must be the one that the lock gave out, so comparing entries also checks what the
// hook passes to the unlock.
SurfaceCall Unlock(TestSurface& s) { return {SurfaceOp::kUnlock, &s, s.topLeft()}; }

enum class Hook { kWhole, kRect };

class FrameHooksTest : public DriverTest {
 protected:
  // The whole-surface hook takes no rectangles, so ra and rb are ignored for Hook::kWhole.
  Status Frame(Hook hook, uint32_t slot, uint32_t host, TestSurface* a, const Rectangle* ra,
               TestSurface* b, const Rectangle* rb) {
    return hook == Hook::kWhole ? ZRV_DDPreDisplay(0, slot, host, a, b)
                                : ZRV_DDPreDisplayRect(0, slot, host, a, ra, b, rb);
  }
  void Settings(uint32_t slot, uint32_t redLeft, uint32_t otherGreen, uint32_t type) {
    SlotTable[slot].redLeft = redLeft;
    SlotTable[slot].otherGreen = otherGreen;
    SlotTable[slot].anaglyphType = type;
  }
};

TEST_F(FrameHooksTest, InvalidArgumentsTouchNoSurfaceAndAreReported) {
  TestSurface a(4, 4, platform::kFormat565), b(4, 4, platform::kFormat565);
  const Rectangle r{0, 0, 4, 4};
  struct Case {
    const char* name;
    Hook hook;
    uint32_t slot, host;
    TestSurface *first, *second;
    const Rectangle *firstRect, *secondRect;
  };
  // Each case spoils one argument and keeps the rest valid, so the refusal can only come from that
  // one. Slot 4 is the first index past the end.
  const Case cases[] = {
      {"slot 4", Hook::kWhole, 4, kHost, &a, &b, &r, &r},
      {"slot 0xFFFFFFFF", Hook::kWhole, 0xFFFFFFFF, kHost, &a, &b, &r, &r},
      {"host value 0", Hook::kWhole, 0, 0, &a, &b, &r, &r},
      {"no first surface", Hook::kWhole, 1, kHost, nullptr, &b, &r, &r},
      {"no second surface", Hook::kWhole, 1, kHost, &a, nullptr, &r, &r},
      {"rect: slot 4", Hook::kRect, 4, kHost, &a, &b, &r, &r},
      {"rect: host value 0", Hook::kRect, 2, 0, &a, &b, &r, &r},
      {"rect: no first surface", Hook::kRect, 2, kHost, nullptr, &b, &r, &r},
      {"rect: no first rectangle", Hook::kRect, 2, kHost, &a, &b, nullptr, &r},
      {"rect: no second rectangle", Hook::kRect, 3, kHost, &a, &b, &r, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordSurfaceCalls(true);
    CaptureDebugLines(true);
    // Set anew for each case, right before the call, because the expected line shows it as the
    // last error.
    errno = 0x57;
    EXPECT_EQ(Frame(c.hook, c.slot, c.host, c.first, c.firstRect, c.second, c.secondRect),
              RESULT_INVALID_ARGUMENT);
    EXPECT_THAT(SurfaceCallLog(), IsEmpty());
    EXPECT_THAT(CapturedDebugLines(),
                ElementsAre(Report(c.slot, c.host, c.first, c.second, 0x60001, 0x57)));
  }
}

TEST_F(FrameHooksTest, ReportLineIsExact) {
  errno = 0;
  EXPECT_EQ(ZRV_DDPreDisplay(0, 4, 0x1234, nullptr, nullptr), RESULT_INVALID_ARGUMENT);
  // Spelled out in full, without ExpectedReportLine, so that a mistake shared by that helper and
  // the hook cannot go unnoticed.
  EXPECT_THAT(CapturedDebugLines(),
              ElementsAre("ZUVODIZE_ZU::ZRV_DDPreDisplay(00000004, 00001234, 00000000, 00000000) "
                          "- error = 00060001 (0)\n"));
}

// References wider than 32 bits are shown in full, so that a report names the surface.
TEST_F(FrameHooksTest, ReportShowsWholeSurfaceReferences) {
  TestSurface a(4, 4, platform::kFormat32), b(4, 4, platform::kFormat32);
  errno = 0;
  // Slot 9 is out of range, which is the simplest way to get a report with two real surface
  // addresses.
  EXPECT_EQ(ZRV_DDPreDisplay(0, 9, kHost, &a, &b), RESULT_INVALID_ARGUMENT);
  ASSERT_EQ(CapturedDebugLines().size(), 1u);
  char hex[32];
  // The search includes the separators on both sides of the number, so an address that was cut
  // short or padded with zeros does not match.
  std::snprintf(hex, sizeof hex, "%" PRIXPTR ",", reinterpret_cast<uintptr_t>(&a));
  EXPECT_NE(CapturedDebugLines()[0].find(std::string(", ") + hex), std::string::npos)
      << CapturedDebugLines()[0];
}

TEST_F(FrameHooksTest, WholeSurfaceFrameCallOrder) {
  TestSurface a(6, 3, platform::kFormat565), b(6, 3, platform::kFormat565);
  EXPECT_EQ(ZRV_DDPreDisplay(0, 0, kHost, &a, &b), RESULT_OK);
  // The first pair of descriptions gives the whole-surface hook the sizes for its rectangles; the
  // second pair belongs to the frame itself, and the rectangle hook makes only that one. Unlocking
  // runs in the reverse order of locking.
  EXPECT_THAT(SurfaceCallLog(),
              ElementsAre(Describe(a), Describe(b), Describe(a), Describe(b), Format(a), Format(b),
                          Lock(a), Lock(b), Unlock(b), Unlock(a)));
  EXPECT_THAT(CapturedDebugLines(), IsEmpty());
  EXPECT_FALSE(a.locked());
  EXPECT_FALSE(b.locked());
}

TEST_F(FrameHooksTest, OneObjectPassedTwiceIsLockedOnce) {
  TestSurface s(6, 3, platform::kFormat565);
  s.FillRandom(1);
  const std::vector<uint8_t> before = s.Snapshot();
  const Rectangle r{0, 0, 6, 3};
  EXPECT_EQ(ZRV_DDPreDisplayRect(0, 0, kHost, &s, &r, &s, &r), RESULT_OK);
  // The description is still asked for once per view, but the pixel format, the lock and the
  // unlock happen once for the shared object. A second lock of the same surface could fail or
  // never be released.
  EXPECT_THAT(SurfaceCallLog(),
              ElementsAre(Describe(s), Describe(s), Format(s), Lock(s), Unlock(s)));
  EXPECT_TRUE(s.Snapshot() == before);  // 16-bit channel mask of a view with itself
}

TEST_F(FrameHooksTest, UnknownAnaglyphTypeLocksNothing) {
  TestSurface a(4, 4, platform::kFormat32), b(4, 4, platform::kFormat32);
  const Rectangle r{0, 0, 4, 4};
  Settings(1, 0, 0, 3);
  errno = 0;
  EXPECT_EQ(ZRV_DDPreDisplay(0, 1, kHost, &a, &b), RESULT_INVALID_REQUEST);
  // The whole-surface hook reads both sizes before the type is checked, hence the two
  // descriptions. The rectangle hook already has its rectangles and stops without a single surface
  // call.
  EXPECT_THAT(SurfaceCallLog(), ElementsAre(Describe(a), Describe(b)));
  RecordSurfaceCalls(true);
  EXPECT_EQ(ZRV_DDPreDisplayRect(0, 1, kHost, &a, &r, &b, &r), RESULT_INVALID_REQUEST);
  EXPECT_THAT(SurfaceCallLog(), IsEmpty());
  // Debug capture is not restarted between the two frames, so both lines are present, and they are
  // identical although the hooks differ.
  EXPECT_THAT(CapturedDebugLines(),
              ElementsAre(Report(1, kHost, &a, &b, 1, 0), Report(1, kHost, &a, &b, 1, 0)));
}

TEST_F(FrameHooksTest, LockFailuresUnlockWhatWasLocked) {
  TestSurface a(4, 2, platform::kFormat565), b(4, 2, platform::kFormat565);
  const Rectangle r{0, 0, 4, 2};
  a.failLock = true;
  EXPECT_EQ(ZRV_DDPreDisplayRect(0, 0, kHost, &a, &r, &b, &r), RESULT_LOCK_FAILED);
  // Nothing was locked, so the log has to end with the failed attempt, with no call on the second
  // surface and no unlock.
  EXPECT_THAT(SurfaceCallLog(),
              ElementsAre(Describe(a), Describe(b), Format(a), Format(b), FailedLock(a)));

  a.failLock = false;
  b.failLock = true;
  RecordSurfaceCalls(true);
  EXPECT_EQ(ZRV_DDPreDisplayRect(0, 0, kHost, &a, &r, &b, &r), RESULT_LOCK_FAILED);
  // Here the first lock succeeded and has to be given back once the second one fails.
  EXPECT_THAT(SurfaceCallLog(), ElementsAre(Describe(a), Describe(b), Format(a), Format(b), Lock(a),
                                            FailedLock(b), Unlock(a)));
  EXPECT_FALSE(a.locked());
  EXPECT_EQ(CapturedDebugLines().size(), 2u);
  // The prefix is 30 characters long. Both reports came from the rectangle hook, which reports
  // under the name ZRV_DDPreDisplay.
  EXPECT_EQ(CapturedDebugLines()[1].substr(0, 30), "ZUVODIZE_ZU::ZRV_DDPreDisplay(");
}

// A description or pixel format that cannot be read leaves the frame without its pitch, size or
// format: it is not composed and nothing is locked.
TEST_F(FrameHooksTest, FailedQueriesLockNothing) {
  struct Case {
    const char* name;
    // A pointer to a data member lets each case name the failure flag to set, on whichever surface
    // onSecond selects.
    bool TestSurface::*flag;
    bool onSecond;
  };
  const Case cases[] = {{"first description", &TestSurface::failDescribe, false},
                        {"second description", &TestSurface::failDescribe, true},
                        {"first pixel format", &TestSurface::failPixelFormat, false},
                        {"second pixel format", &TestSurface::failPixelFormat, true}};
  for (Hook hook : {Hook::kWhole, Hook::kRect}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      TestSurface a(4, 2, platform::kFormat565), b(4, 2, platform::kFormat565);
      a.FillRandom(2);
      const std::vector<uint8_t> before = a.Snapshot();
      (c.onSecond ? b : a).*c.flag = true;
      const Rectangle r{0, 0, 4, 2};
      RecordSurfaceCalls(true);
      CaptureDebugLines(true);
      EXPECT_EQ(Frame(hook, 0, kHost, &a, &r, &b, &r), RESULT_LOCK_FAILED);
      // The two hooks make different numbers of queries before they fail, so only the absence of
      // locks is checked and not the exact log.
      for (const SurfaceCall& call : SurfaceCallLog()) EXPECT_NE(call.op, SurfaceOp::kLock);
      EXPECT_TRUE(a.Snapshot() == before);
      EXPECT_EQ(CapturedDebugLines().size(), 1u);
    }
  }
}

TEST_F(FrameHooksTest, ComposerStatusIsReportedAfterBothUnlocks) {
  TestSurface a(4, 2, platform::kFormat8), b(4, 2, platform::kFormat8);
  errno = 0;
  // The 8-bit format is refused only by the composer, which runs with both surfaces locked; the
  // frame therefore has to unlock them before it reports.
  EXPECT_EQ(ZRV_DDPreDisplay(0, 2, kHost, &a, &b), RESULT_UNSUPPORTED_FORMAT);
  const auto& log = SurfaceCallLog();
  // Guards the access to the last two entries below.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], Unlock(b));
  EXPECT_EQ(log.back(), Unlock(a));
  EXPECT_THAT(CapturedDebugLines(), ElementsAre(Report(2, kHost, &a, &b, 0x1D, 0)));
}

// The code comes from the first surface alone: 16 bits with green mask 0x3E0 is 15.
TEST_F(FrameHooksTest, PixelFormatCodeComesFromTheFirstSurface) {
  // Each round mixes the two 16-bit layouts, so a code taken from the second surface would give
  // the other round's result.
  for (bool first555 : {true, false}) {
    TestSurface a(8, 2, first555 ? platform::kFormat555 : platform::kFormat565);
    TestSurface b(8, 2, first555 ? platform::kFormat565 : platform::kFormat555);
    std::fill(a.memory(), a.memory() + a.memorySize(), 0xFF);
    // Byte 14 of row 1 is the last of 8 two-byte pixels in the last row, so the check also covers
    // the end of the area. It starts as 0xFFFF; in the 555 case the unused top bit is cleared
    // along with red.
    EXPECT_EQ(ZRV_DDPreDisplay(0, 0, kHost, &a, &b), RESULT_OK);
    // Red from the second (all zero): 15 bits keep 0x03FF, 16 bits keep 0x07FF.
    EXPECT_EQ(Read16(a.row(1) + 14), first555 ? 0x03FF : 0x07FF);
  }
}

TEST_F(FrameHooksTest, WholeSurfacesOfDifferentSizesComposeTheCommonArea) {
  TestSurface a(640, 480, platform::kFormat565), b(800, 600, platform::kFormat565);
  a.FillRandom(3);
  b.FillRandom(4);
  std::vector<uint8_t> expected = a.Snapshot();
  for (uint32_t y = 0; y < 480; ++y) {
    for (uint32_t x = 0; x < 640; ++x) {
      // The first surface has rows of 640 * 2 = 1280 bytes without padding, so pixel x of row y
      // lies at y * 1280 + 2 * x in the snapshot.
      uint8_t* p = &expected[y * 1280 + 2 * x];
      // The expected image is built pixel by pixel from the model, over the first surface's size
      // only, as that is the common area. The extra columns and rows of the second surface must
      // have no effect.
      StorePixel(p, 2, ChannelMaskPixel(16, LoadPixel(p, 2), LoadPixel(b.row(y) + 2 * x, 2), 0));
    }
  }
  EXPECT_EQ(ZRV_DDPreDisplay(0, 0, kHost, &a, &b), RESULT_OK);
  EXPECT_TRUE(a.Snapshot() == expected);
  // Each buffer follows the full width of its own surface and not the common 640 pixels: 1280
  // bytes round up to 1284 and 1600 to 1608, both multiples of 12.
  EXPECT_EQ(SlotTable[0].staging.first.size, 1284u);
  EXPECT_EQ(SlotTable[0].staging.second.size, 1608u);
}

TEST_F(FrameHooksTest, SettingsAreReadAtEveryFrame) {
  TestSurface a(2, 1, platform::kFormat32), b(2, 1, platform::kFormat32);
  const Rectangle r{0, 0, 1, 1};
  // One pixel per view, with the bytes in the order blue, green, red and a fourth byte.
  const uint8_t first[] = {0x10, 0x80, 0xF0, 0x7F}, second[] = {0xFF, 0x00, 0x00, 0x33};
  struct Case {
    uint32_t redLeft, otherGreen, type;
    std::vector<uint8_t> written;
  };
  // With type 0 blue and green stay from the first view, while red and the fourth byte come from
  // the second. The luminance types keep the fourth byte, 0x7F, of the first. The first pixel's
  // luminance is 0x95 and the second's 0x1B: type 1 puts 0x95 in blue and green and 0x1B in red;
  // type 2 with both settings at 1 puts 0x95 in red, 0x1B in green and 0 in blue.
  const Case cases[] = {{0, 0, 0, {0x10, 0x80, 0x00, 0x33}},
                        {0, 0, 1, {0x95, 0x95, 0x1B, 0x7F}},
                        {1, 1, 2, {0x00, 0x1B, 0x95, 0x7F}}};
  for (const Case& c : cases) {
    // The frame composes into the first surface, so its pixel has to be restored before every
    // case.
    std::copy(first, first + 4, a.topLeft());
    std::copy(second, second + 4, b.topLeft());
    // No hook is called between the change and the next frame; the new values must take effect by
    // themselves.
    Settings(3, c.redLeft, c.otherGreen, c.type);
    ASSERT_EQ(ZRV_DDPreDisplayRect(0, 3, kHost, &a, &r, &b, &r), RESULT_OK);
    EXPECT_EQ(std::vector<uint8_t>(a.topLeft(), a.topLeft() + 4), c.written) << c.type;
  }
}

// Frames that would touch bytes outside either surface are refused before any lock or
// allocation.
TEST_F(FrameHooksTest, FramesOutsideTheirSurfacesAreRefused) {
  struct Case {
    const char* name;
    uint32_t type;
    platform::MemorySurfaceFormat format;
    int32_t firstPitch;
    Rectangle firstRect, secondRect;
    Status status;
  };
  const auto F16 = platform::kFormat565;
  const auto F32 = platform::kFormat32;
  constexpr int32_t kMax = INT32_MAX;
  // With left kMax - 2 and right kMin + 5, a 32-bit subtraction wraps to a width of 8, which would
  // fit a 16-pixel surface. A check of the size alone would accept that rectangle, so the edges
  // have to be checked as well.
  constexpr int32_t kMin = INT32_MIN;  // right or bottom past kMax, wrapped
  // A pitch of 30 is refused even for a 4-pixel area, because a full row of 16 pixels takes 32
  // bytes. With pitch -33 the top row lies at 7 * 33 = 231, which luminance takes as 230, so row 7
  // falls at -1. Starting at left 1 moves it to 1, and an area of seven rows ends at 32. Empty and
  // inverted areas touch no pixel, so their position does not matter.
  const Case cases[] = {
      {"whole first", 0, F16, 0, {0, 0, 16, 8}, {0, 0, 16, 8}, RESULT_OK},
      {"right edge", 0, F16, 0, {6, 0, 16, 8}, {0, 0, 10, 8}, RESULT_OK},
      {"left below 0", 0, F16, 0, {-1, 0, 15, 8}, {0, 0, 16, 8}, RESULT_INVALID_ARGUMENT},
      {"top below 0", 1, F16, 0, {0, -1, 16, 7}, {0, 0, 16, 8}, RESULT_INVALID_ARGUMENT},
      {"past the right", 0, F32, 0, {1, 0, 17, 8}, {0, 0, 16, 8}, RESULT_INVALID_ARGUMENT},
      {"past the bottom", 2, F32, 0, {0, 1, 16, 9}, {0, 0, 16, 8}, RESULT_INVALID_ARGUMENT},
      {"second past the bottom", 0, F16, 0, {0, 0, 16, 8}, {0, 1, 16, 9}, RESULT_INVALID_ARGUMENT},
      {"left + width wraps",
       1,
       F32,
       0,
       {kMax - 2, 0, kMin + 5, 8},
       {0, 0, 16, 8},
       RESULT_INVALID_ARGUMENT},
      {"top + height wraps",
       0,
       F16,
       0,
       {0, kMax - 1, 16, kMin + 5},
       {0, 0, 16, 8},
       RESULT_INVALID_ARGUMENT},
      {"pitch below a row", 0, F16, 30, {0, 0, 4, 2}, {0, 0, 4, 2}, RESULT_INVALID_ARGUMENT},
      {"negative pitch below a row",
       1,
       F32,
       -60,
       {0, 0, 4, 2},
       {0, 0, 4, 2},
       RESULT_INVALID_ARGUMENT},
      // Rows of pitch -33 start one byte below an odd offset; the last row would start before
      // the memory.
      {"luminance, odd negative pitch, left 0",
       1,
       F16,
       -33,
       {0, 0, 4, 8},
       {0, 0, 4, 8},
       RESULT_INVALID_ARGUMENT},
      {"luminance, odd negative pitch, left 1", 1, F16, -33, {1, 0, 5, 8}, {0, 0, 4, 8}, RESULT_OK},
      {"luminance, odd negative pitch, above last row",
       2,
       F16,
       -33,
       {0, 0, 4, 7},
       {0, 0, 4, 7},
       RESULT_OK},
      {"channel mask, odd negative pitch", 0, F16, -33, {0, 0, 4, 8}, {0, 0, 4, 8}, RESULT_OK},
      {"empty area outside", 0, F16, 0, {-100, -100, 900, -100}, {0, 0, 16, 8}, RESULT_OK},
      {"inverted area outside", 1, F16, 0, {50, 50, 10, 900}, {0, 0, 16, 8}, RESULT_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without staging buffers. Buffers held from an earlier case could spare a
    // frame its allocation and so hide one made too early.
    ResetSlots();
    TestSurface a(16, 8, c.format, c.firstPitch), b(16, 8, c.format);
    a.FillRandom(5);
    b.FillRandom(6);
    const std::vector<uint8_t> firstBefore = a.Snapshot();
    Settings(0, 0, 0, c.type);
    RecordSurfaceCalls(true);
    // Restarted after ResetSlots, so that blocks freed by the reset do not appear in the log of
    // this frame.
    RecordBlockEvents(true);
    CaptureDebugLines(true);
    EXPECT_EQ(ZRV_DDPreDisplayRect(0, 0, kHost, &a, &c.firstRect, &b, &c.secondRect), c.status);
    bool locked = false;
    for (const SurfaceCall& call : SurfaceCallLog()) locked |= call.op == SurfaceOp::kLock;
    // Also requires the accepted empty areas to lock their surfaces, although nothing is composed.
    EXPECT_EQ(locked, c.status == RESULT_OK);
    EXPECT_EQ(CapturedDebugLines().size(), c.status == RESULT_OK ? 0u : 1u);
    if (c.status != RESULT_OK) {
      EXPECT_THAT(BlockEventLog(), IsEmpty());
      EXPECT_TRUE(a.Snapshot() == firstBefore);
    }
  }
}

TEST_F(FrameHooksTest, EmptyAreasComposeNothingButHoldBuffers) {
  TestSurface a(8, 4, platform::kFormat24), b(8, 4, platform::kFormat24);
  a.FillRandom(7);
  const std::vector<uint8_t> before = a.Snapshot();
  // The three rectangles have a width of 0, a height of -2 and a width of -5.
  const Rectangle empty{2, 2, 2, 4}, inverted{0, 3, 8, 1}, negativeWidth{5, 0, 0, 4};
  const Rectangle whole{0, 0, 8, 4};
  for (const Rectangle* r : {&empty, &inverted, &negativeWidth}) {
    // Drops the buffers of the previous round, so that every rectangle has to obtain its own.
    ResetSlots();
    RecordBlockEvents(true);
    EXPECT_EQ(ZRV_DDPreDisplayRect(0, 0, kHost, &a, r, &b, &whole), RESULT_OK);
    EXPECT_TRUE(a.Snapshot() == before);
    // Even a request for 0 bytes has to leave a block in the slot, not a null pointer.
    EXPECT_NE(SlotTable[0].staging.first.block, nullptr);
    EXPECT_NE(SlotTable[0].staging.second.block, nullptr);
  }
  // A negative width asks for a block of 0 bytes, never a wrapped size.
  ASSERT_EQ(BlockEventLog().size(), 2u);
  // The log restarts in every round, so these are the allocations for negativeWidth, the last
  // rectangle. The second view asks for 8 pixels of 3 bytes, 24 in all, which is already a
  // multiple of 12.
  EXPECT_EQ(BlockEventLog()[0].size, 0u);
  EXPECT_EQ(BlockEventLog()[1].size, 24u);
}

TEST_F(FrameHooksTest, SecondSurfaceOfOtherPixelSizeIsRefused) {
  // The first surface has 4 bytes per pixel and the second 2. As one format code, taken from the
  // first, serves both, reading the second with it would run past its rows.
  TestSurface a(4, 2, platform::kFormat32), b(4, 2, platform::kFormat565);
  errno = 0;
  for (Hook hook : {Hook::kWhole, Hook::kRect}) {
    RecordSurfaceCalls(true);
    const Rectangle r{0, 0, 4, 2};
    EXPECT_EQ(Frame(hook, 0, kHost, &a, &r, &b, &r), RESULT_UNSUPPORTED_FORMAT);
    for (const SurfaceCall& call : SurfaceCallLog()) EXPECT_NE(call.op, SurfaceOp::kLock);
  }
  // Only the call log restarts inside the loop, so the lines of both frames are still here. The 29
  // is the same status that other tests write as 0x1D.
  EXPECT_THAT(CapturedDebugLines(),
              ElementsAre(Report(0, kHost, &a, &b, 29, 0), Report(0, kHost, &a, &b, 29, 0)));
}

}  // namespace
}  // namespace zu::testing
