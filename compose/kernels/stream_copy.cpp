/*
 * Provides the memcpy form of the copy and selects a kernel by CPU level.
 */
#include "compose/kernels/stream_copy.h"

#include <cstring>

#include "compose/kernels/kernel_tables.h"

namespace zu {

void StreamCopy_Plain(uint8_t* to, const uint8_t* from, size_t n) { std::memcpy(to, from, n); }

const StreamCopyKernel& StreamCopyFor(CpuLevel level, bool sse41) {
  const StreamCopyKernel* chosen = &kStreamCopies[0];
  for (const StreamCopyKernel& k : kStreamCopies) {
    // A later match replaces an earlier one, so table order sets the preference.
    if (k.level <= level && (sse41 || !k.needsSse41)) chosen = &k;
  }
  return *chosen;
}

}  // namespace zu
