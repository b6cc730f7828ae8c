#pragma once
// For the SIMD row-kernel files only: unaligned whole-vector loads and stores, and the shuffle
// controls of the 24-bit luminance kernels. Each function carries its instruction set like the
// kernels do, so every copy of it is the same code.
#include <immintrin.h>

#include "compose/kernels/row_kernels.h"
#include "compose/kernels/simd_support.h"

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

// Byte-shuffle controls of the 24-bit luminance kernels (one 128-bit lane each; the AVX2
// kernel runs the same steps in both lanes). 0x80 yields a zero byte.
// Four pixels in bytes 0-11 to (B, G) pairs, then (R, 0) pairs...
inline constexpr uint8_t kGatherBgR4[16] = {0, 1,    3, 4,    6, 7,    9,  10,
                                            2, 0x80, 5, 0x80, 8, 0x80, 11, 0x80};
// The same for four pixels in bytes 4-15, so that the last four of three vectors need no shift.
inline constexpr uint8_t kGatherBgR4From4[16] = {4, 5,    7, 8,    10, 11,   13, 14,
                                                 6, 0x80, 9, 0x80, 12, 0x80, 15, 0x80};
// ...and the weights that pmaddubsw applies to them.
inline constexpr uint8_t kWeightsBgR4[16] = {7,  38, 7,  38, 7,  38, 7,  38,
                                             19, 0,  19, 0,  19, 0,  19, 0};

// From (other, red) byte pairs of pixels 0-7 (low) and 8-15 (high) to 48 bytes of 16 pixels:
// bytes 0-15 come from the low pairs, 16-31 from both, 32-47 from the high pairs.
inline constexpr uint8_t kOut0FromLow[16] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 6, 7, 8, 8, 9, 10};
inline constexpr uint8_t kOut1FromLow[16] = {10,   11,   12,   12,   13,   14,   14,   15,
                                             0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
inline constexpr uint8_t kOut1FromHigh[16] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
                                              0,    0,    1,    2,    2,    3,    4,    4};
inline constexpr uint8_t kOut2FromHigh[16] = {5,  6,  6,  7,  8,  8,  9,  10,
                                              10, 11, 12, 12, 13, 14, 14, 15};

// The four spreading shuffles of one call: a byte of a disabled channel (blue or green) takes
// 0x80 instead of its source, so the shuffle itself writes the zero.
struct Spread24 {
  uint8_t out0[16], out1FromLow[16], out1FromHigh[16], out2[16];
};

ZU_TARGET_SSSE3 inline void SpreadInto(uint8_t (&out)[16], const uint8_t (&from)[16], int firstByte,
                                       LuminanceChannels c) {
  for (int i = 0; i < 16; ++i) {
    const int channel = (firstByte + i) % 3;  // 0 blue, 1 green, 2 red
    const bool on = channel == 2 || (channel == 0 ? c.blue : c.green);
    out[i] = on ? from[i] : 0x80;
  }
}

ZU_TARGET_SSSE3 inline Spread24 SpreadFor(LuminanceChannels c) {
  Spread24 s;
  SpreadInto(s.out0, kOut0FromLow, 0, c);
  SpreadInto(s.out1FromLow, kOut1FromLow, 16, c);
  SpreadInto(s.out1FromHigh, kOut1FromHigh, 16, c);
  SpreadInto(s.out2, kOut2FromHigh, 32, c);
  return s;
}

}  // namespace zu::simd
