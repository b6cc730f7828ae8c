// Every frame lock the driver makes asks DirectDraw to wait for a busy surface: a host blits into
// its surfaces just before the frame, and a Lock without DDLOCK_WAIT on a surface still being
// drawn answers DDERR_WASSTILLDRAWING. Wine's system-memory surfaces are never busy, so the
// surfaces here stand behind LockRecordingSurface, which refuses such a Lock.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/wine/dd_surface.h"
#include "tests/wine/lock_recording_surface.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

constexpr uint32_t kSlot = 0;

struct LockCase {
  uint32_t code;
  SlotSettings settings;
  bool rectangles;  // ZRV_DDPreDisplayRect; else ZRV_DDPreDisplay
};

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.code << " bits, AnaglyphType " << c.settings.anaglyphType << " RedLeft "
       << c.settings.redLeft << " OtherGreen " << c.settings.otherGreen
       << (c.rectangles ? ", ZRV_DDPreDisplayRect" : ", ZRV_DDPreDisplay");
}

class LockFlagsTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockFlagsTest, EachFrameLockWaitsWithoutRectangleOrEvent) {
  ASSERT_TRUE(HostReady());
  TestContext& context = Context();
  const LockCase& c = GetParam();
  DdSurface first(context.dd, 19, 7, c.code), second(context.dd, 19, 7, c.code);
  ASSERT_TRUE(first.ok() && second.ok());
  first.FillRandom(context.seed + 31);
  second.FillRandom(context.seed + 32);
  LockRecordingSurface a(first.get()), b(second.get());
  WriteSlotSettings(kSlot, c.settings);
  context.driver.PostInitialize(kSlot);
  const RECT firstRect{1, 2, 17, 7}, secondRect{0, 0, 16, 5};
  const uint32_t status =
      c.rectangles ? context.driver.PreDisplayRect(kSlot, &a, &firstRect, &b, &secondRect)
                   : context.driver.PreDisplay(kSlot, &a, &b);
  context.driver.PreDeinitialize(kSlot);
  EXPECT_EQ(status, 0u);
  for (const LockRecordingSurface* s : {&a, &b}) {
    const char* which = s == &a ? "first" : "second";
    ASSERT_EQ(s->locks().size(), 1u) << "locks of the " << which << " surface";
    const LockCall& lock = s->locks()[0];
    EXPECT_EQ(lock.flags, static_cast<DWORD>(DDLOCK_WAIT)) << "the " << which << " surface's flags";
    EXPECT_FALSE(lock.withRectangle) << "the " << which << " surface was locked in part";
    EXPECT_FALSE(lock.withEvent) << "the " << which << " surface's lock had an event";
  }
  DeleteSlotKey(kSlot);
}

std::vector<LockCase> Cases() {
  std::vector<LockCase> cases;
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    for (const SlotSettings& s :
         {SlotSettings(), SlotSettings().WithAnaglyphType(1).WithRedLeft(1),
          SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1)}) {
      for (bool rectangles : {false, true}) cases.push_back({code, s, rectangles});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryFormatCompositionAndHook, LockFlagsTest,
                         ::testing::ValuesIn(Cases()));

}  // namespace

}  // namespace wine_tests
