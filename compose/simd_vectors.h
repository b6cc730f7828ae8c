#pragma once
// Unaligned whole-vector loads and stores, for the SIMD row-kernel files only. Each carries its
// instruction set like the kernels do, so every copy of it is the same code.
#include <immintrin.h>

#include "compose/simd_support.h"

namespace zu::simd {

ZU_TARGET_SSE2 inline __m128i Load128(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
ZU_TARGET_SSE2 inline void Store128(uint8_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

ZU_TARGET_AVX2 inline __m256i Load256(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
ZU_TARGET_AVX2 inline void Store256(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

}  // namespace zu::simd
