#pragma once
// Shared by the SIMD row-kernel files. Each kernel carries its instruction set as a function
// attribute, so the rest of the build stays at the baseline (the 32-bit DLL runs on CPUs
// without SSE2). Only the intrinsics headers, this one and simd_vectors.h (whose functions carry
// their own instruction set) may be included beside row_kernels.h: an inline function of another
// header, compiled in a file built for a higher level, could be the copy that the linker keeps
// for every caller.
#include <cstddef>
#include <cstdint>

#if defined(__i386__)
// The 32-bit Windows ABI promises only 4-byte stack alignment; vector spills need 16 or 32.
#define ZU_SIMD_ENTRY __attribute__((force_align_arg_pointer))
#else
#define ZU_SIMD_ENTRY
#endif

#define ZU_TARGET_SSE2 __attribute__((target("sse2")))
#define ZU_TARGET_SSSE3 __attribute__((target("ssse3")))
#define ZU_TARGET_AVX2 __attribute__((target("avx2")))

namespace zu::simd {

// A kernel that loads `span` bytes of both rows before it stores `span` bytes of the first
// one sees only the writes of earlier spans. The word-by-word (or pixel-by-pixel) order sees
// every earlier write, so the two differ exactly when the second row starts less than `span`
// bytes before the first: then it must take the order-keeping path. A second row at or after
// the first only reads bytes that neither order has written yet.
inline bool ReadsBehindWrites(const uint8_t* first, const uint8_t* second, size_t span) {
  const uintptr_t f = reinterpret_cast<uintptr_t>(first);
  const uintptr_t s = reinterpret_cast<uintptr_t>(second);
  return s < f && f - s < span;
}

// The number of units (words, groups or pixels) of `unitBytes` after which `p` is a multiple of
// `align` (16 or 32), or 0 when no whole number of units gets there. The 256-bit kernels run
// that many units through the 128-bit kernel first, so that their stores do not straddle cache
// lines (DirectDraw surfaces are often only 16-byte aligned).
inline size_t UnitsToAlignment(const uint8_t* p, size_t unitBytes, size_t align) {
  const size_t offset = reinterpret_cast<uintptr_t>(p) % align;
  for (size_t k = 0; k < align; ++k) {
    if ((offset + k * unitBytes) % align == 0) return k;
  }
  return 0;
}

inline size_t Smaller(size_t a, size_t b) { return a < b ? a : b; }

}  // namespace zu::simd
