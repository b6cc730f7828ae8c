// The streaming copies. Where the copy starts and ends inside a 16-byte chunk, those bytes are
// read by ordinary loads, so that no byte outside the copied range is read (a surface's first and
// last rows may end next to memory that is not the host's to read).
#include <immintrin.h>

#include "compose/kernels/simd_support.h"
#include "compose/kernels/stream_copy.h"

#define ZU_TARGET_SSE41 __attribute__((target("sse4.1")))

namespace zu {

namespace {

// Bytes from p up to the next multiple of `align` (0 when p is one), at most n.
size_t BytesToBoundary(const uint8_t* p, size_t align, size_t n) {
  const size_t k = (align - reinterpret_cast<uintptr_t>(p) % align) % align;
  return k < n ? k : n;
}

// Inlined into the AVX2 copy too, where they take the VEX encoding.
__attribute__((always_inline)) ZU_TARGET_SSE41 inline __m128i Load16(const uint8_t* p) {
  return _mm_stream_load_si128(reinterpret_cast<__m128i*>(const_cast<uint8_t*>(p)));
}
__attribute__((always_inline)) ZU_TARGET_SSE41 inline void Store16(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

__attribute__((always_inline)) ZU_TARGET_AVX2 inline __m256i Load32(const uint8_t* p) {
  return _mm256_stream_load_si256(reinterpret_cast<const __m256i*>(p));
}
__attribute__((always_inline)) ZU_TARGET_AVX2 inline void Store32(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

}  // namespace

ZU_SIMD_ENTRY ZU_TARGET_SSE41 void StreamCopy_SSE41(uint8_t* to, const uint8_t* from, size_t n) {
  size_t i = BytesToBoundary(from, 16, n);
  std::memcpy(to, from, i);
  for (const size_t lead = i + BytesToBoundary(from + i, 64, n - i); i + 16 <= lead; i += 16) {
    Store16(to + i, Load16(from + i));
  }
  for (; i + 64 <= n; i += 64) {
    const __m128i a = Load16(from + i), b = Load16(from + i + 16);
    const __m128i c = Load16(from + i + 32), d = Load16(from + i + 48);
    Store16(to + i, a);
    Store16(to + i + 16, b);
    Store16(to + i + 32, c);
    Store16(to + i + 48, d);
  }
  for (; i + 16 <= n; i += 16) Store16(to + i, Load16(from + i));
  std::memcpy(to + i, from + i, n - i);
}

ZU_SIMD_ENTRY ZU_TARGET_AVX2 void StreamCopy_AVX2(uint8_t* to, const uint8_t* from, size_t n) {
  size_t i = BytesToBoundary(from, 16, n);
  std::memcpy(to, from, i);
  for (const size_t lead = i + BytesToBoundary(from + i, 64, n - i); i + 16 <= lead; i += 16) {
    Store16(to + i, Load16(from + i));
  }
  for (; i + 64 <= n; i += 64) {
    const __m256i a = Load32(from + i), b = Load32(from + i + 32);
    Store32(to + i, a);
    Store32(to + i + 32, b);
  }
  for (; i + 16 <= n; i += 16) Store16(to + i, Load16(from + i));
  std::memcpy(to + i, from + i, n - i);
}

}  // namespace zu
