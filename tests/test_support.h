#pragma once
// Shared fixture pieces: every test starts with an empty slot table and no live blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/slot_table.h"
#include "compose/staging_buffers.h"
#include "platform/portable/block_allocator_control.h"
#include "platform/portable/debug_report_sink.h"
#include "platform/portable/memory_surface.h"

namespace zu::testing {

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSlots();
    platform::CaptureDebugLines(true);
    platform::RecordSurfaceCalls(true);
    platform::RecordBlockEvents(true);
    platform::FailNthAllocation(0);
  }
  void TearDown() override {
    ResetSlots();
    platform::FailNthAllocation(0);
    platform::CaptureDebugLines(false);
    platform::RecordSurfaceCalls(false);
    platform::RecordBlockEvents(false);
  }
  static void ResetSlots() {
    for (uint32_t s = 0; s < kSlotCount; ++s) {
      ReleaseSlotBuffers(s);
      SlotTable[s] = SlotState{};
    }
  }
};

inline uint16_t Read16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
inline void Write16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void Write32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace zu::testing
