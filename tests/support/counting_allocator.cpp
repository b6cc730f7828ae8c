/*
 * Allocates zero-filled blocks with a hidden size header in front, so that a free can find the
 * header again and lower the live counts by the right amount. The counters and the armed failure
 * are shared by all threads, while the event log and its switch belong to each thread.
 */
#include "tests/support/counting_allocator.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/block_allocator.h"
#include "platform/portable/block_limit.h"

namespace zu {

namespace {
// Each block carries its size in a header so that live bytes can be counted on free.
constexpr size_t kHeader = 16;

std::atomic<size_t> liveBlocks{0};
std::atomic<uint64_t> liveBytes{0};
std::atomic<uint64_t> requests{0};
// Holds an absolute request number, with 0 meaning disarmed.
std::atomic<uint64_t> failAt{0};
thread_local bool recording = false;

void Record(bool allocated, const uint8_t* block, uint32_t size) {
  if (recording) testing::BlockEventLog().push_back({allocated, block, size});
}
}  // namespace

uint8_t* platform::AllocateZeroedBlock(uint32_t size) {
  const uint64_t number = ++requests;
  const uint64_t armed = failAt.load();
  // Testing for equality makes just one request fail; later ones succeed without disarming.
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

void platform::FreeBlock(uint8_t* block) {
  if (block == nullptr) return;
  uint8_t* raw = block - kHeader;
  uint32_t size;
  std::memcpy(&size, raw, sizeof size);
  --liveBlocks;
  liveBytes -= size;
  Record(false, block, size);
  std::free(raw);
}

size_t testing::LiveBlockCount() { return liveBlocks.load(); }
uint64_t testing::LiveBlockBytes() { return liveBytes.load(); }
uint64_t testing::AllocationCount() { return requests.load(); }
// After 5 requests, n = 2 arms number 7: the sixth succeeds and the seventh fails.
void testing::FailNthAllocation(uint64_t n) { failAt = n == 0 ? 0 : requests.load() + n; }

std::vector<testing::BlockEvent>& testing::BlockEventLog() {
  thread_local std::vector<BlockEvent> log;
  return log;
}

void testing::RecordBlockEvents(bool on) {
  recording = on;
  BlockEventLog().clear();
}

}  // namespace zu
