/*
 * Keeps one process-wide atomic cap, which starts at the highest level, and answers each query
 * with the lower of that cap and the supported level.
 */
#include "tests/support/cpu_level_cap.h"

#include <atomic>

namespace zu {

namespace {
std::atomic<int> cap{static_cast<int>(kHighestCpuLevel)};
}  // namespace

void CapCpuLevel(CpuLevel level) { cap.store(static_cast<int>(level), std::memory_order_relaxed); }

CpuLevel ActiveCpuLevel() {
  const int supported = static_cast<int>(SupportedCpuLevel());
  const int capped = cap.load(std::memory_order_relaxed);
  return static_cast<CpuLevel>(supported < capped ? supported : capped);
}

}  // namespace zu
