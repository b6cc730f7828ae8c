/*
 * Checks the driver's hooks for initialisation, de-initialisation and queueing, and those that
 * merely answer a constant. The tests work on shared global state: SlotTable with the settings and
 * staging buffers of the slots, the installed registry store, and the records of registry calls
 * and block events. A typical test fills the table with a marker value, copies it, calls a hook
 * and compares table, counters and log with what they were. Frames composed through
 * ZRV_DDPreDisplay give slots real buffers, so that a wrong free shows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "driver/hooks.h"
#include "platform/portable/registry_store.h"
#include "settings/slot_key_path.h"
#include "test_support.h"
#include "tests/support/guarded_surface.h"
#include "tests/support/registry_calls.h"

namespace zu {
namespace {

using platform::RegistryStore;
using testing::BlockEvent;
using testing::BlockEventLog;
using testing::GuardedSurface;
using testing::RegistryCalls;

// Takes the arrays by reference, so sizeof covers the whole table and not a pointer. The
// comparison is by bytes and takes in the staging pointers too; its snapshots are memcpy copies,
// which carry padding bytes along.
bool SameSlots(const SlotState (&a)[kSlotCount], const SlotState (&b)[kSlotCount]) {
  return std::memcmp(a, b, sizeof a) == 0;
}

class LifecycleHooksTest : public testing::DriverTest {
 protected:
  void TearDown() override {
    // The installed store outlives a test, so an empty one goes in here; otherwise the next test
    // could read this one's settings.
    platform::InstallRegistryStore(RegistryStore{});
    DriverTest::TearDown();
  }
  static void Install(uint32_t slot, uint32_t redLeft, uint32_t otherGreen, uint32_t type) {
    // Starts from an empty store, so installing one slot drops the keys of slots installed before.
    // The order of the three SetDword calls matters: the enumeration counts checked below rely on
    // RedLeft being found first and AnaglyphType last.
    RegistryStore store;
    store.SetDword(SlotStorePath(slot), "RedLeft", redLeft);
    store.SetDword(SlotStorePath(slot), "OtherGreen", otherGreen);
    store.SetDword(SlotStorePath(slot), "AnaglyphType", type);
    platform::InstallRegistryStore(store);
  }
  // A channel-mask frame on the slot, so that it holds both staging buffers.
  static void ComposeChannelMaskFrame(uint32_t slot) {
    // The surfaces end with this helper while the buffers stay with the slot. A failed ASSERT
    // leaves only the helper, not the test that called it.
    GuardedSurface first(6, 2, platform::kFormat565), second(6, 2, platform::kFormat565);
    ASSERT_EQ(ZRV_DDPreDisplay(0, slot, 1, &first, &second), RESULT_OK);
  }
  static void SetEverySlot(uint32_t value) {
    // Writes the three settings and leaves the staging pointers alone, so it can follow
    // ComposeChannelMaskFrame without losing buffers.
    for (SlotState& s : SlotTable) s.redLeft = s.otherGreen = s.anaglyphType = value;
  }
};

struct Arguments {
  uint32_t first, slot, hostValue, fourth, fifth;
};

// Slot out of range (unsigned), or a zero host value, fourth or fifth argument.
const Arguments kBadArguments[] = {
    {1, 4, 1, 1, 1}, {1, 0xFFFFFFFF, 1, 1, 1}, {1, 0x80000000, 1, 1, 1}, {1, 0, 0, 1, 1},
    {1, 0, 1, 0, 1}, {1, 0, 1, 1, 0},          {1, 3, 0xFFFFFFFF, 0, 0},
};

using InitHook = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

TEST_F(LifecycleHooksTest, InitialisationRefusesBadArgumentsWithoutReadingOrChanging) {
  Install(0, 1, 1, 2);
  for (InitHook hook : {&ZRV_DDPostInitialize, &ZRV_DDPostInitializeEx}) {
    for (const Arguments& a : kBadArguments) {
      SCOPED_TRACE(::testing::Message() << "slot " << a.slot << " host " << a.hostValue
                                        << " fourth " << a.fourth << " fifth " << a.fifth);
      SetEverySlot(7);
      SlotState before[kSlotCount];
      std::memcpy(before, SlotTable, sizeof before);
      const uint64_t opens = RegistryCalls().opens;
      EXPECT_EQ(hook(a.first, a.slot, a.hostValue, a.fourth, a.fifth), RESULT_INVALID_ARGUMENT);
      EXPECT_EQ(RegistryCalls().opens, opens) << "the registry was opened";
      EXPECT_TRUE(SameSlots(before, SlotTable));
    }
  }
}

TEST_F(LifecycleHooksTest, InitialisationReadsTheThreeSettingsOfItsOwnSlot) {
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    SCOPED_TRACE(slot);
    // The store now holds this slot's key alone; a hook that read another slot's path would find
    // nothing and could not produce 5, 6 and 2.
    Install(slot, 5, 6, 2);
    SetEverySlot(9);
    const testing::RegistryCallCounts before = RegistryCalls();
    // The first argument is never read.
    EXPECT_EQ(ZRV_DDPostInitialize(0xFFFFFFFF * (slot & 1), slot, 1, 1, 1), RESULT_OK);
    const testing::RegistryCallCounts after = RegistryCalls();
    // One open and one close for each of the three values, so a key left open shows as a
    // difference between the two counts.
    EXPECT_EQ(after.opens - before.opens, 3u);
    EXPECT_EQ(after.closes - before.closes, 3u);
    // RedLeft is found first, OtherGreen second, AnaglyphType third.
    EXPECT_EQ(after.enumerations - before.enumerations, 1u + 2u + 3u);
    for (uint32_t s = 0; s < kSlotCount; ++s) {
      const SlotState& state = SlotTable[s];
      const uint32_t expected[3] = {5, 6, 2}, untouched[3] = {9, 9, 9};
      const uint32_t* want = s == slot ? expected : untouched;
      EXPECT_EQ(state.redLeft, want[0]) << "slot " << s;
      EXPECT_EQ(state.otherGreen, want[1]) << "slot " << s;
      EXPECT_EQ(state.anaglyphType, want[2]) << "slot " << s;
    }
  }
}

TEST_F(LifecycleHooksTest, MissingKeyOrDeletedValueResetsToZero) {
  Install(0, 1, 1, 2);
  ASSERT_EQ(ZRV_DDPostInitialize(0, 0, 1, 1, 1), RESULT_OK);
  ASSERT_EQ(SlotTable[0].anaglyphType, 2u);

  // The same key without AnaglyphType: the two values present are still read as 1, and the missing
  // one becomes 0 instead of keeping the earlier 2.
  RegistryStore store;
  store.SetDword(SlotStorePath(0), "RedLeft", 1);
  store.SetDword(SlotStorePath(0), "OtherGreen", 1);
  platform::InstallRegistryStore(store);
  EXPECT_EQ(ZRV_DDPostInitialize(0, 0, 1, 1, 1), RESULT_OK);
  EXPECT_EQ(SlotTable[0].redLeft, 1u);
  EXPECT_EQ(SlotTable[0].otherGreen, 1u);
  EXPECT_EQ(SlotTable[0].anaglyphType, 0u);

  platform::InstallRegistryStore(RegistryStore{});
  EXPECT_EQ(ZRV_DDPostInitialize(0, 0, 1, 1, 1), RESULT_OK);
  EXPECT_EQ(SlotTable[0].redLeft, 0u);
  EXPECT_EQ(SlotTable[0].otherGreen, 0u);
  EXPECT_EQ(SlotTable[0].anaglyphType, 0u);
}

TEST_F(LifecycleHooksTest, ExtendedInitialisationEqualsThePlainOne) {
  Install(2, 0, 3, 1);
  // In order: a plain success, a success with unusual non-zero arguments, a slot whose key is not
  // in the store, a zero fourth argument, and a slot number just out of range.
  const Arguments cases[] = {{0, 2, 1, 1, 1},
                             {0xABCD, 2, 0x1234, 0xFFFFFFFF, 7},
                             {0, 1, 1, 1, 1},
                             {0, 2, 1, 0, 1},
                             {0, 4, 1, 1, 1}};
  for (const Arguments& a : cases) {
    SCOPED_TRACE(::testing::Message() << "slot " << a.slot << " fourth " << a.fourth);
    SetEverySlot(8);
    const uint64_t opens = RegistryCalls().opens;
    const uint32_t plain = ZRV_DDPostInitialize(a.first, a.slot, a.hostValue, a.fourth, a.fifth);
    const uint64_t plainOpens = RegistryCalls().opens - opens;
    SlotState afterPlain[kSlotCount];
    std::memcpy(afterPlain, SlotTable, sizeof afterPlain);

    SetEverySlot(8);
    const uint32_t extended =
        ZRV_DDPostInitializeEx(a.first, a.slot, a.hostValue, a.fourth, a.fifth);
    EXPECT_EQ(extended, plain);
    // Leaves the opens of the second call alone: for a valid call on slot 2, 6 in total minus 3
    // for the plain hook leaves 3.
    EXPECT_EQ(RegistryCalls().opens - opens - plainOpens, plainOpens);
    EXPECT_TRUE(SameSlots(afterPlain, SlotTable));
  }
}

TEST_F(LifecycleHooksTest, DeinitialisationFreesFirstThenSecondAndTheNextFrameAllocatesAgain) {
  SlotTable[1] = SlotState{};
  SlotTable[1].redLeft = SlotTable[1].otherGreen = 1;
  ComposeChannelMaskFrame(1);
  // Copied before the hook runs, because it clears the pointers in the table and the log has to be
  // matched against the old addresses.
  const StagingBuffer first = SlotTable[1].staging.first, second = SlotTable[1].staging.second;
  ASSERT_NE(first.block, nullptr);
  ASSERT_NE(second.block, nullptr);
  ComposeChannelMaskFrame(0);
  const SlotState otherSlot = SlotTable[0];

  // Starts with an empty log, so the allocations of the two frames above do not count.
  testing::RecordBlockEvents(true);
  EXPECT_EQ(ZRV_DDPreDeinitialize(0, 1, 1, 1, 1), RESULT_OK);
  const std::vector<BlockEvent>& log = BlockEventLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_FALSE(log[0].allocated);
  EXPECT_EQ(log[0].block, first.block);
  EXPECT_FALSE(log[1].allocated);
  EXPECT_EQ(log[1].block, second.block);
  EXPECT_EQ(SlotTable[1].staging.first.block, nullptr);
  EXPECT_EQ(SlotTable[1].staging.second.block, nullptr);
  EXPECT_EQ(SlotTable[1].redLeft, 1u) << "settings stay";
  EXPECT_EQ(SlotTable[1].otherGreen, 1u);
  EXPECT_EQ(std::memcmp(&SlotTable[0], &otherSlot, sizeof otherSlot), 0) << "slot 0 touched";

  // A second de-initialisation finds nothing to free.
  testing::RecordBlockEvents(true);
  EXPECT_EQ(ZRV_DDPreDeinitialize(0, 1, 1, 1, 1), RESULT_OK);
  EXPECT_TRUE(BlockEventLog().empty());

  // The log is still recording and empty, so the two events come from this frame. Their addresses
  // are compared with the table, not with the freed blocks, which an allocator may or may not hand
  // out again.
  ComposeChannelMaskFrame(1);
  ASSERT_EQ(BlockEventLog().size(), 2u);
  EXPECT_TRUE(BlockEventLog()[0].allocated && BlockEventLog()[1].allocated);
  EXPECT_EQ(BlockEventLog()[0].block, SlotTable[1].staging.first.block);
  EXPECT_EQ(BlockEventLog()[1].block, SlotTable[1].staging.second.block);
  EXPECT_NE(SlotTable[1].staging.first.block, nullptr);
  EXPECT_NE(SlotTable[1].staging.second.block, nullptr);
}

TEST_F(LifecycleHooksTest, DeinitialisationOfASlotWithoutBuffersFreesNothing) {
  EXPECT_EQ(ZRV_DDPreDeinitialize(0, 3, 1, 1, 1), RESULT_OK);
  EXPECT_TRUE(BlockEventLog().empty());
}

TEST_F(LifecycleHooksTest, DeinitialisationRefusesBadArgumentsAndFreesNothing) {
  // The refused calls also name slots 0 and 3, which are valid, so those need buffers that could
  // wrongly be freed.
  for (uint32_t s = 0; s < kSlotCount; ++s) ComposeChannelMaskFrame(s);
  SlotState before[kSlotCount];
  std::memcpy(before, SlotTable, sizeof before);
  testing::RecordBlockEvents(true);
  for (const Arguments& a : kBadArguments) {
    SCOPED_TRACE(::testing::Message() << "slot " << a.slot << " host " << a.hostValue << " fourth "
                                      << a.fourth << " fifth " << a.fifth);
    EXPECT_EQ(ZRV_DDPreDeinitialize(a.first, a.slot, a.hostValue, a.fourth, a.fifth),
              RESULT_INVALID_ARGUMENT);
  }
  EXPECT_TRUE(BlockEventLog().empty());
  EXPECT_TRUE(SameSlots(before, SlotTable));
}

TEST_F(LifecycleHooksTest, PreQueueClearsTheHostIntegerAndNothingElse) {
  for (uint32_t s = 0; s < kSlotCount; ++s) ComposeChannelMaskFrame(s);
  SetEverySlot(3);
  SlotState before[kSlotCount];
  std::memcpy(before, SlotTable, sizeof before);
  // Slots 9 and 0xFFFFFFFF lie outside the table; unlike the initialisation hooks, this one still
  // answers RESULT_OK and clears the integer.
  for (uint32_t slot : {0u, 3u, 9u, 0xFFFFFFFFu}) {
    uint32_t counter = 7;
    EXPECT_EQ(ZRV_DDPreQueue(0, slot, 0, 0, 0, 0, 0, &counter), RESULT_OK);
    EXPECT_EQ(counter, 0u) << "slot " << slot;
    // A null host pointer is accepted. Apart from the slot, the other arguments are 0 in the call
    // before and 1 here, and the answer is the same.
    EXPECT_EQ(ZRV_DDPreQueue(1, slot, 1, 1, 1, 1, 1, nullptr), RESULT_OK);
  }
  EXPECT_TRUE(SameSlots(before, SlotTable));
}

TEST_F(LifecycleHooksTest, HooksWithoutWorkAnswerTheirConstant) {
  const struct {
    const char* name;
    uint32_t (*hook)();
    uint32_t result;
  } hooks[] = {
      {"ZRV_DDPreStart", &ZRV_DDPreStart, RESULT_OK},
      {"ZRV_DDPostStart", &ZRV_DDPostStart, RESULT_OK},
      {"ZRV_DDPostQueue", &ZRV_DDPostQueue, RESULT_OK},
      {"ZRV_DDPostDisplay", &ZRV_DDPostDisplay, RESULT_OK},
      {"ZRV_DDPrePause", &ZRV_DDPrePause, RESULT_OK},
      {"ZRV_DDPostPause", &ZRV_DDPostPause, RESULT_OK},
      {"ZRV_DDConfigure", &ZRV_DDConfigure, RESULT_OK},
      {"ZRV_DDInterlaceStart", &ZRV_DDInterlaceStart, RESULT_NOT_SUPPORTED},
      {"ZRV_DDInterlaceStop", &ZRV_DDInterlaceStop, RESULT_NOT_SUPPORTED},
      {"ZRV_DDInterlaceReversed", &ZRV_DDInterlaceReversed, RESULT_NOT_SUPPORTED},
  };
  for (uint32_t s = 0; s < kSlotCount; ++s) ComposeChannelMaskFrame(s);
  SetEverySlot(1);
  SlotState before[kSlotCount];
  std::memcpy(before, SlotTable, sizeof before);
  testing::RecordBlockEvents(true);
  const testing::RegistryCallCounts calls = RegistryCalls();
  for (const auto& h : hooks) EXPECT_EQ(h.hook(), h.result) << h.name;
  EXPECT_TRUE(SameSlots(before, SlotTable));
  EXPECT_TRUE(BlockEventLog().empty());
  EXPECT_EQ(RegistryCalls().opens, calls.opens);
}

}  // namespace
}  // namespace zu
