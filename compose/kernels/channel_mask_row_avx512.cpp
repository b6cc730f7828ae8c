#include "compose/kernels/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <immintrin.h>

#include "compose/kernels/simd_avx512.h"
#include "compose/kernels/simd_support.h"

namespace zu {

namespace {

// (a & firstMask) | (b & secondMask): one and, then one ternary-logic merge (A | (B & C)).
template <typename Io>
ZU_TARGET_AVX512 inline void MergeAt(uint8_t* first, const uint8_t* second, size_t at, const Io& io,
                                     __m512i firstMask, __m512i secondMask) {
  const __m512i a = _mm512_and_si512(io.Load(first, at), firstMask);
  io.Store(first, at, _mm512_ternarylogic_epi32(a, io.Load(second, at), secondMask, 0xF8));
}

// The three words of m in lanes 0-2 (a masked load reads no fourth word).
ZU_TARGET_AVX512 inline __m512i Pattern(const uint32_t* m) {
  return _mm512_maskz_loadu_epi32(0x7, m);
}

// Words i, i+1, ... of the repeating three-word pattern: one permute of the pattern's lanes.
// Built word by word, the six rotations cost as much as a 1920-pixel row's blocks.
ZU_TARGET_AVX512 inline __m512i Rotation(__m512i pattern, int i) {
  alignas(64) static constexpr int32_t kLanes[3][16] = {
      {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0},
      {1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1},
      {2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}};
  return _mm512_permutexvar_epi32(_mm512_load_si512(kLanes[i]), pattern);
}

struct WordsBlock {
  __m512i firstMask, secondMask;
  template <typename Io>
  ZU_TARGET_AVX512 void Run(uint8_t* first, const uint8_t* second, const Io& io) const {
    MergeAt(first, second, 0, io, firstMask, secondMask);
  }
};

// Sixteen groups (192 bytes, three vectors) per block.
struct GroupsBlock {
  __m512i f0, s0, f1, s1, f2, s2;
  template <typename Io>
  ZU_TARGET_AVX512 void Run(uint8_t* first, const uint8_t* second, const Io& io) const {
    MergeAt(first, second, 0, io, f0, s0);
    MergeAt(first, second, 64, io, f1, s1);
    MergeAt(first, second, 128, io, f2, s2);
  }
};

}  // namespace

// Rows that would read behind a block's writes go to the AVX2 kernel.

ZU_SIMD_ENTRY ZU_TARGET_AVX512 void MergeWordsRow_AVX512(uint8_t* first, const uint8_t* second,
                                                         size_t words, uint32_t firstMask,
                                                         uint32_t secondMask) {
  const WordsBlock block{_mm512_set1_epi32(static_cast<int>(firstMask)),
                         _mm512_set1_epi32(static_cast<int>(secondMask))};
  simd::MaskedRow<4, 16>(first, second, words, block, [&](uint8_t* f, const uint8_t* s, size_t n) {
    MergeWordsRow_AVX2(f, s, n, firstMask, secondMask);
  });
}

ZU_SIMD_ENTRY ZU_TARGET_AVX512 void MergeGroupsRow_AVX512(uint8_t* first, const uint8_t* second,
                                                          size_t groups, const GroupMasks& masks) {
  // A vector holds 16 words: the second starts at word 16 (pattern index 1), the third at 32 (2).
  const __m512i first3 = Pattern(masks.first), second3 = Pattern(masks.second);
  const GroupsBlock block{Rotation(first3, 0),  Rotation(second3, 0), Rotation(first3, 1),
                          Rotation(second3, 1), Rotation(first3, 2),  Rotation(second3, 2)};
  simd::MaskedRow<12, 16>(
      first, second, groups, block,
      [&](uint8_t* f, const uint8_t* s, size_t n) { MergeGroupsRow_AVX2(f, s, n, masks); });
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
