/*
 * Gives driver tests a clean, recorded start and a matching cleanup, and adds helpers for expected
 * report lines and raw pixel access. Slots, the armed allocation failure, captured lines and both
 * logs outlive a single test, so the fixture resets them on either side of it.
 */
#pragma once
// Shared fixture pieces: every test starts with an empty slot table and no live blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/slot_table.h"
#include "common/status.h"
#include "compose/staging_buffers.h"
#include "model/report_line.h"
#include "platform/portable/memory_surface.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/report_capture.h"
#include "tests/support/test_surface.h"

namespace zu::testing {

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Slots are emptied before recording is switched on, which also clears the logs, so a test
    // sees only its own events.
    ResetSlots();
    CaptureDebugLines(true);
    RecordSurfaceCalls(true);
    RecordBlockEvents(true);
    FailNthAllocation(0);
  }
  void TearDown() override {
    ResetSlots();
    FailNthAllocation(0);
    CaptureDebugLines(false);
    RecordSurfaceCalls(false);
    RecordBlockEvents(false);
  }
  // Each slot's buffers are released before its state is overwritten with a value-initialized one.
  static void ResetSlots() {
    for (uint32_t s = 0; s < kSlotCount; ++s) {
      ReleaseSlotBuffers(s);
      SlotTable[s] = SlotState{};
    }
  }
};

// The failure report line for these values; surface references are printed in full width.
inline std::string ExpectedReportLine(uint32_t slot, uint32_t host, const void* first,
                                      const void* second, uint32_t status, uint32_t lastError) {
  return model::ReportLine(slot, host, reinterpret_cast<uintptr_t>(first),
                           reinterpret_cast<uintptr_t>(second), status, lastError);
}

// Copying bytes allows pixels at odd addresses, where a cast pointer would be undefined behaviour;
// values are in host byte order.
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
