#pragma once
// Test controls of the portable zero-filled block allocator.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zu::platform {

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

// Requests above this size fail, as they would in a 32-bit process.
constexpr uint32_t kLargestBlock = 512u << 20;

}  // namespace zu::platform
