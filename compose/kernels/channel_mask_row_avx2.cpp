#include "compose/kernels/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <immintrin.h>

#include "compose/kernels/simd_support.h"
#include "compose/kernels/simd_vectors.h"

namespace zu {

namespace {

ZU_TARGET_AVX2 inline void MergeAt(uint8_t* first, const uint8_t* second, size_t at,
                                   __m256i firstMask, __m256i secondMask) {
  const __m256i a = simd::Load256(first + at);
  const __m256i b = simd::Load256(second + at);
  simd::Store256(first + at,
                 _mm256_or_si256(_mm256_and_si256(a, firstMask), _mm256_and_si256(b, secondMask)));
}

// Words i, i+1, ... of the repeating three-word pattern m.
ZU_TARGET_AVX2 inline __m256i Rotation(const uint32_t* m, int i) {
  int w[8];
  for (int k = 0; k < 8; ++k) w[k] = static_cast<int>(m[(i + k) % 3]);
  return _mm256_setr_epi32(w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7]);
}

// The masks as vectors, made once per row.
struct WordsBody {
  __m256i firstMask, secondMask;
  ZU_TARGET_AVX2 size_t operator()(uint8_t* first, const uint8_t* second, size_t words) const {
    size_t done = 0;
    for (; done + 8 <= words; done += 8) MergeAt(first, second, 4 * done, firstMask, secondMask);
    return done;
  }
};

// Eight groups (96 bytes, three vectors) per step.
struct GroupsBody {
  __m256i f0, s0, f1, s1, f2, s2;
  ZU_TARGET_AVX2 size_t operator()(uint8_t* first, const uint8_t* second, size_t groups) const {
    size_t done = 0;
    for (; done + 8 <= groups; done += 8) {
      const size_t at = 12 * done;
      MergeAt(first, second, at, f0, s0);
      MergeAt(first, second, at + 32, f1, s1);
      MergeAt(first, second, at + 64, f2, s2);
    }
    return done;
  }
};

}  // namespace

// The words or groups before the first row's stores are 32-byte aligned, and those after the last
// whole block, go to the 128-bit kernel in place: on 16-byte aligned rows that is one block of it.

ZU_SIMD_ENTRY ZU_TARGET_AVX2 void MergeWordsRow_AVX2(uint8_t* first, const uint8_t* second,
                                                     size_t words, uint32_t firstMask,
                                                     uint32_t secondMask) {
  const WordsBody body{_mm256_set1_epi32(static_cast<int>(firstMask)),
                       _mm256_set1_epi32(static_cast<int>(secondMask))};
  // The aligning words and the last few are fewer than 8: the C row does them at less cost than
  // a call of the 128-bit kernel.
  simd::AnyRow<4, 8, 32, true>(first, second, words, body,
                               [&](uint8_t* f, const uint8_t* s, size_t n) {
                                 MergeWordsRow_C(f, s, n, firstMask, secondMask);
                               });
}

ZU_SIMD_ENTRY ZU_TARGET_AVX2 void MergeGroupsRow_AVX2(uint8_t* first, const uint8_t* second,
                                                      size_t groups, const GroupMasks& masks) {
  const GroupsBody body{Rotation(masks.first, 0), Rotation(masks.second, 0),
                        Rotation(masks.first, 2), Rotation(masks.second, 2),
                        Rotation(masks.first, 1), Rotation(masks.second, 1)};
  simd::AnyRow<12, 8, 32, true>(
      first, second, groups, body,
      [&](uint8_t* f, const uint8_t* s, size_t n) { MergeGroupsRow_SSE2(f, s, n, masks); });
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
