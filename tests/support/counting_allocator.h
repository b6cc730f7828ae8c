#pragma once
// The block allocator of the test builds: zero-filled blocks as in the portable platform, counted,
// with failure injection and a per-thread event log.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zu::testing {

struct BlockEvent {
  bool allocated;  // false: freed
  const uint8_t* block;
  uint32_t size;
};

// Counts are process-wide and safe to read from any thread.
size_t LiveBlockCount();
uint64_t LiveBlockBytes();
uint64_t AllocationCount();  // requests made, failed ones included
// The Nth allocation request from now (1 = the next one) yields null; 0 disarms.
void FailNthAllocation(uint64_t n);
// Every allocation and free of the calling thread while recording is on.
std::vector<BlockEvent>& BlockEventLog();
void RecordBlockEvents(bool on);  // also clears the log

}  // namespace zu::testing
