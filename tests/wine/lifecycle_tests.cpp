// The hooks that answer without work, ZRV_DDPreQueue, and slot initialisation and
// de-initialisation: their answers, the registry calls they make and the settings that reach
// the frames.
#include <gtest/gtest.h>
#include <windows.h>

#include "host/windows/hook_call.h"
#include "tests/wine/frame_check.h"
#include "tests/wine/import_watch.h"
#include "tests/wine/printed.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

// Calls each hook with an empty argument list and again with ten arbitrary values. Equal answers
// show that the arguments play no part in the result.
void CheckAnswersWithoutWork(DriverDll& driver) {
  const struct {
    Hook hook;
    uint32_t answer;
  } kCases[] = {
      {Hook::kPreStart, 0},          {Hook::kPostStart, 0},      {Hook::kPostQueue, 0},
      {Hook::kPostDisplay, 0},       {Hook::kPrePause, 0},       {Hook::kPostPause, 0},
      {Hook::kConfigure, 0},         {Hook::kInterlaceStart, 5}, {Hook::kInterlaceStop, 5},
      {Hook::kInterlaceReversed, 5},
  };
  for (const auto& c : kCases) {
    // The Hook values count from 1 and the name table from 0, hence the minus 1.
    const char* name = kExportNames[static_cast<uint32_t>(c.hook) - 1];
    const uint32_t none = driver.Call(c.hook, {});
    const uint32_t many = driver.Call(c.hook, {0xFFFFFFFF, 9, 0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_TRUE(none == c.answer && many == c.answer)
        << Printed("%s answered %X / %X, expected %X", name, none, many, c.answer);
  }
}

void CheckPreQueue(DriverDll& driver) {
  // The counter sits between two guards: exactly its 32 bits are cleared.
  uint32_t words[3] = {0xA5A5A5A5, 7, 0x5A5A5A5A};
  // The eighth argument points at the middle word. Going from 7 to 0 proves the write happened,
  // and a clear of 64 bits would also wipe the 5A5A5A5A after it.
  const uint32_t answer = driver.Call(Hook::kPreQueue, {1, 9, 0, 0, 0, 0, 0, Arg(&words[1])});
  EXPECT_TRUE(answer == 0 && words[0] == 0xA5A5A5A5 && words[1] == 0 && words[2] == 0x5A5A5A5A)
      << Printed("ZRV_DDPreQueue answered %X and left %08X %08X %08X", answer, words[0], words[1],
                 words[2]);
  // With no counter to clear the hook must still answer 0 and not write through the null pointer.
  EXPECT_EQ(driver.Call(Hook::kPreQueue, {1, 0, 0, 0, 0, 0, 0, 0}), 0u)
      << "ZRV_DDPreQueue with a null eighth argument";
}

void CheckRefusedArguments(DriverDll& driver) {
  // Each row holds the slot, the host value and two more arguments, and spoils exactly one of
  // them, so every check is tried alone. A 1 is enough for the last two to be accepted, as the
  // ZRV_DDPostInitializeEx call further down shows.
  const uint32_t kRefused[][4] = {
      {4, kHostValue, 1, 1}, {0xFFFFFFFF, kHostValue, 1, 1}, {0, 0, 1, 1},
      {0, kHostValue, 0, 1}, {0, kHostValue, 1, 0},
  };
  for (const Hook hook : {Hook::kPostInitialize, Hook::kPostInitializeEx, Hook::kPreDeinitialize}) {
    for (const auto& a : kRefused) {
      // Cleared for every call, so that the counts in the message belong to this hook and this row
      // only.
      ClearWatchedEvents();
      const uint32_t answer = driver.Call(hook, {1, a[0], a[1], a[2], a[3]});
      // Both event lists must be empty, which means the arguments are refused before any key is
      // opened or any block is allocated or freed.
      EXPECT_TRUE(answer == 0x60001 && RegistryEvents().empty() && BlockEvents().empty())
          << Printed(
                 "%s(1, %X, %X, %X, %X) answered %X with %u registry and %u memory calls, "
                 "expected 60001 and none",
                 kExportNames[static_cast<uint32_t>(hook) - 1], a[0], a[1], a[2], a[3], answer,
                 static_cast<unsigned>(RegistryEvents().size()),
                 static_cast<unsigned>(BlockEvents().size()));
    }
  }
}

// One initialisation reads the three values, each lookup opening the slot's key under
// HKEY_LOCAL_MACHINE for reading and closing it again.
void CheckInitialisationRegistryCalls(DriverDll& driver) {
  WriteSlotSettings(2, SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1));
  // Drops the events of earlier calls, which would otherwise be added to the counts below.
  ClearWatchedEvents();
  EXPECT_EQ(driver.PostInitialize(2), 0u) << "ZRV_DDPostInitialize(slot 2)";
  // Opens and closes must be exactly one per value. The enumerations get only a lower bound, since
  // their number depends on where each value stands in the key: 1 + 2 + 3 = 6 if each lookup stops
  // at its value.
  uint32_t opens = 0, enums = 0, closes = 0;
  for (const RegistryEvent& e : RegistryEvents()) {
    if (e.kind == RegistryEvent::kOpen) {
      ++opens;
      // The last part of the path is the slot number, here 2.
      EXPECT_TRUE(e.key == HKEY_LOCAL_MACHINE && e.path == "SOFTWARE\\ZRV\\MORVANE\\PELIX\\2" &&
                  e.options == 0 && e.access == KEY_READ)
          << Printed("RegOpenKeyExA(%p, \"%s\", %lu, %lX)", static_cast<void*>(e.key),
                     e.path.c_str(), e.options, static_cast<unsigned long>(e.access));
    } else if (e.kind == RegistryEvent::kEnum) {
      ++enums;
      // RegEnumValueA overwrites both capacities with the lengths it stored, so they must be set
      // again before each call. After "RedLeft" the name capacity would otherwise stay at 7, and
      // the next call would show that here instead of 80.
      EXPECT_TRUE(e.nameCapacity == 80 && e.dataCapacity == 256 && e.reservedIsNull)
          << "RegEnumValueA with capacities " << e.nameCapacity << " and " << e.dataCapacity;
    } else {
      ++closes;
    }
  }
  // Values in creation order: RedLeft, OtherGreen, AnaglyphType are found at 1, 2 and 3 calls.
  EXPECT_TRUE(opens == 3 && closes == 3 && enums >= 3)
      << opens << " opens, " << enums << " enumerations, " << closes << " closes";

  // With the key gone each open fails, leaving nothing to enumerate or close. The three events are
  // the three failed opens, and the initialisation still answers 0.
  DeleteSlotKey(2);
  ClearWatchedEvents();
  EXPECT_EQ(driver.PostInitialize(2), 0u) << "ZRV_DDPostInitialize without a key";
  EXPECT_EQ(RegistryEvents().size(), 3u) << "without a key: registry calls, expected 3 opens";
}

// Settings reach the frames only through initialisation.
void CheckSettingsReachFrames(TestContext& context) {
  DriverDll& driver = context.driver;
  DdSurface first(context.dd, 24, 10, 16), second(context.dd, 24, 10, 16);
  // Different seeds give the two surfaces different pixels, so a colour channel taken from the
  // wrong surface shows up against the model.
  first.FillRandom(context.seed + 1);
  second.FillRandom(context.seed + 2);
  const SlotSettings defaults;

  WriteSlotValue(2, "AnaglyphType", 3);
  driver.PostInitialize(2);
  // Status 1 means that nothing may be composed, so the settings passed along do not describe a
  // result; the check is that both surfaces stay unchanged.
  RunFrameCase(context, {"AnaglyphType 3", 2, &first, &second, nullptr, nullptr, defaults, 1});

  // A refused initialisation keeps the settings.
  DeleteSlotKey(2);
  // The final 0 gets the call refused. The key is already deleted, so if the driver read the
  // registry anyway the slot would fall back to type 0 and the next frame would answer 0 instead
  // of 1.
  driver.Call(Hook::kPostInitialize, {0, 2, kHostValue, 1, 0});
  RunFrameCase(context, {"after a refused initialisation", 2, &first, &second, nullptr, nullptr,
                         defaults, 1});

  // A missing key reads as all 0: channel mask, red from the second surface.
  driver.PostInitialize(2);
  RunFrameCase(context, {"no key", 2, &first, &second, nullptr, nullptr, defaults, 0});

  // Both values differ from the zeros now in force, so a ZRV_DDPostInitializeEx that loaded
  // nothing would leave the old composition and miss the model.
  WriteSlotSettings(2, SlotSettings().WithAnaglyphType(1).WithRedLeft(1));
  EXPECT_EQ(driver.Call(Hook::kPostInitializeEx, {0, 2, kHostValue, 1, 1}), 0u)
      << "ZRV_DDPostInitializeEx";
  RunFrameCase(context, {"initialised by ZRV_DDPostInitializeEx", 2, &first, &second, nullptr,
                         nullptr, SlotSettings().WithAnaglyphType(1).WithRedLeft(1), 0});

  // De-initialisation leaves the settings as they are.
  driver.PreDeinitialize(2);
  // The frame must still compose with type 1 and RedLeft 1, so a host may not count on
  // de-initialisation to reset a slot.
  RunFrameCase(context, {"after de-initialisation", 2, &first, &second, nullptr, nullptr,
                         SlotSettings().WithAnaglyphType(1).WithRedLeft(1), 0});
  // Deleting the key alone would leave type 1 active in the driver; the initialisation after it is
  // what returns slot 2 to its defaults for later tests.
  DeleteSlotKey(2);
  driver.PostInitialize(2);
}

}  // namespace

TEST(LifecycleTest, HooksWithoutWorkAnswerAtOnceWhateverTheirArguments) {
  // A failed ASSERT leaves the test body, so Context() is used only once the host is ready.
  ASSERT_TRUE(HostReady());
  CheckAnswersWithoutWork(Context().driver);
}

TEST(LifecycleTest, PreQueueClearsExactlyTheCounter) {
  ASSERT_TRUE(HostReady());
  CheckPreQueue(Context().driver);
}

TEST(LifecycleTest, SlotHooksRefuseBadArgumentsWithoutRegistryOrMemoryCalls) {
  ASSERT_TRUE(HostReady());
  CheckRefusedArguments(Context().driver);
}

TEST(LifecycleTest, InitialisationReadsTheThreeValuesUnderLocalMachine) {
  ASSERT_TRUE(HostReady());
  CheckInitialisationRegistryCalls(Context().driver);
}

// The five frames form one test because each step starts from the settings that the step before
// left in slot 2; reordering them changes the expected answers.
TEST(LifecycleTest, SettingsReachTheFramesOnlyThroughInitialisation) {
  ASSERT_TRUE(HostReady());
  CheckSettingsReachFrames(Context());
}

}  // namespace wine_tests
