#include "platform/block_allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/portable/block_allocator_control.h"

namespace zu::platform {

namespace {
// Each block carries its size in a header so that live bytes can be counted on free.
constexpr size_t kHeader = 16;

std::atomic<size_t> liveBlocks{0};
std::atomic<uint64_t> liveBytes{0};
std::atomic<uint64_t> requests{0};
std::atomic<uint64_t> failAt{0};
thread_local bool recording = false;

void Record(bool allocated, const uint8_t* block, uint32_t size) {
  if (recording) BlockEventLog().push_back({allocated, block, size});
}
}  // namespace

uint8_t* AllocateZeroedBlock(uint32_t size) {
  const uint64_t number = ++requests;
  const uint64_t armed = failAt.load();
  if ((armed != 0 && number == armed) || size > kLargestBlock) {
    Record(true, nullptr, size);
    return nullptr;
  }
  auto* raw = static_cast<uint8_t*>(std::calloc(1, kHeader + size));
  if (raw == nullptr) {
    Record(true, nullptr, size);
    return nullptr;
  }
  std::memcpy(raw, &size, sizeof size);
  ++liveBlocks;
  liveBytes += size;
  Record(true, raw + kHeader, size);
  return raw + kHeader;
}

void FreeBlock(uint8_t* block) {
  if (block == nullptr) return;
  uint8_t* raw = block - kHeader;
  uint32_t size;
  std::memcpy(&size, raw, sizeof size);
  --liveBlocks;
  liveBytes -= size;
  Record(false, block, size);
  std::free(raw);
}

size_t LiveBlockCount() { return liveBlocks.load(); }
uint64_t LiveBlockBytes() { return liveBytes.load(); }
uint64_t AllocationCount() { return requests.load(); }
void FailNthAllocation(uint64_t n) { failAt = n == 0 ? 0 : requests.load() + n; }

std::vector<BlockEvent>& BlockEventLog() {
  thread_local std::vector<BlockEvent> log;
  return log;
}

void RecordBlockEvents(bool on) {
  recording = on;
  BlockEventLog().clear();
}

}  // namespace zu::platform
