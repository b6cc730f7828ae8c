/*
 * Picks the copy routine for a CPU level, with memcpy as the fallback.
 */
#include "compose/stream_copy.h"

#include <cstring>

namespace zu {

void StreamCopy_Plain(uint8_t* to, const uint8_t* from, size_t n) { std::memcpy(to, from, n); }

StreamCopyFn StreamCopyFor(CpuLevel level) {
  if (level >= CpuLevel::kAvx2) return StreamCopy_AVX2;
  // SSSE3 does not imply SSE4.1, hence the separate CPU query.
  if (level == CpuLevel::kSsse3 && CpuHasSse41()) return StreamCopy_SSE41;
  return StreamCopy_Plain;
}

}  // namespace zu
