#pragma once
// For the AVX-512 row-kernel files only: 64-byte loads and stores, whole or under a byte mask,
// and the row walk that ends a row with a masked block instead of a scalar tail. Each function
// carries its instruction set, like the kernels do (see simd_support.h).
//
// The kernels use 512-bit vectors. Measured on the Zen 5 development machine, every instruction
// they use runs at the same rate on ZMM as on YMM registers (vpaddw 2 a cycle; vpermb,
// vpermt2b, vpshufb, vpdpbusd, vpackusdw, vpmaddubsw, vpmullw 1 a cycle at both widths), so the
// 512-bit form needs half the instructions of a 256-bit EVEX form for the same pixels. Zen 4
// splits 512-bit operations in two: there the 512-bit form costs what a 256-bit one would, and
// still saves the loop's other instructions. Intel parts that lower their clock for heavy 512-bit
// work were not measured; these loops are mostly shuffles, adds and one multiply per vector.
#include <immintrin.h>

#include "compose/kernels/simd_support.h"

// GCC 12's AVX-512 intrinsics start many results from _mm512_undefined_epi32(), a variable that
// is its own initialiser; inlined into these files it is reported as uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The features the avx512 kernels use; compose/kernels/cpu_level.cpp asks CPUID for exactly these.
#define ZU_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vnni")))

namespace zu::simd {

inline constexpr size_t kZmmBytes = 64;

// The bytes [at, bytes) of a block that fall into the 64 bytes from `at`, as a byte mask.
ZU_TARGET_AVX512 inline __mmask64 BytesFrom(size_t at, size_t bytes) {
  alignas(64) static constexpr uint8_t kIota[64] = {
      0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
      44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
  const size_t n = at >= bytes ? 0 : Smaller(bytes - at, kZmmBytes);
  return _mm512_cmplt_epu8_mask(_mm512_load_si512(kIota), _mm512_set1_epi8(static_cast<char>(n)));
}

// Loads and stores of one block: whole (kPart false) or only its first `bytes` bytes, the
// others read as zero and left unwritten. Masked-off bytes are never accessed, so a part at the
// end of a row touches nothing after it.
template <bool kPart>
struct Block64 {
  size_t bytes;
  ZU_TARGET_AVX512 __m512i Load(const uint8_t* p, size_t at) const {
    if constexpr (kPart) {
      return _mm512_maskz_loadu_epi8(BytesFrom(at, bytes), p + at);
    } else {
      return _mm512_loadu_si512(p + at);
    }
  }
  ZU_TARGET_AVX512 void Store(uint8_t* p, size_t at, __m512i v) const {
    if constexpr (kPart) {
      _mm512_mask_storeu_epi8(p + at, BytesFrom(at, bytes), v);
    } else {
      _mm512_storeu_si512(p + at, v);
    }
  }
};

// One row of `units` units through `block`, the same bytes as the _C kernel. `block.Run(first,
// second, io)` does one block of kBlockUnits units at the pointers, all its loads before its
// stores, through io (a Block64). Rows that ReadsBehindWrites within a block go whole to `lower`.
// The units before the first row's stores are 64-byte aligned, and those after the last whole
// block, each go through one masked block: only their own bytes are read and written, and as in
// a whole block, no byte that a part writes is one that it reads (see AnyRow).
template <size_t kUnitBytes, size_t kBlockUnits, typename Block, typename Lower>
__attribute__((always_inline)) inline void MaskedRow(uint8_t* first, const uint8_t* second,
                                                     size_t units, const Block& block,
                                                     Lower lower) {
  constexpr size_t kBlockBytes = kUnitBytes * kBlockUnits;
  static_assert(kZmmBytes / std::gcd(kUnitBytes, kZmmBytes) <= kBlockUnits,
                "head longer than a block");
  if (ReadsBehindWrites(first, second, kBlockBytes)) {
    lower(first, second, units);
    return;
  }
  const size_t bytes = units * kUnitBytes;
  size_t done = Smaller(UnitsToAlignment(first, kUnitBytes, kZmmBytes), units) * kUnitBytes;
  if (done != 0) block.Run(first, second, Block64<true>{done});
  for (; done + kBlockBytes <= bytes; done += kBlockBytes) {
    block.Run(first + done, second + done, Block64<false>{kBlockBytes});
  }
  if (done != bytes) block.Run(first + done, second + done, Block64<true>{bytes - done});
}

}  // namespace zu::simd
