#include "compose/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <emmintrin.h>

#include "compose/simd_support.h"
#include "compose/simd_vectors.h"

namespace zu {

namespace {

// One vector of the first row merged with the same place of the second, stored before the next
// vector is loaded: the loop reads at most 16 bytes ahead of its writes.
ZU_TARGET_SSE2 inline void MergeAt(uint8_t* first, const uint8_t* second, size_t at,
                                   __m128i firstMask, __m128i secondMask) {
  const __m128i a = _mm_and_si128(simd::Load128(first + at), firstMask);
  const __m128i b = _mm_and_si128(simd::Load128(second + at), secondMask);
  simd::Store128(first + at, _mm_or_si128(a, b));
}

ZU_TARGET_SSE2 inline __m128i Words(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
  return _mm_setr_epi32(static_cast<int>(w0), static_cast<int>(w1), static_cast<int>(w2),
                        static_cast<int>(w3));
}

// Four words per step.
struct WordsBody {
  uint32_t firstMask, secondMask;
  ZU_TARGET_SSE2 size_t operator()(uint8_t* first, const uint8_t* second, size_t words) const {
    const __m128i fm = Words(firstMask, firstMask, firstMask, firstMask);
    const __m128i sm = Words(secondMask, secondMask, secondMask, secondMask);
    size_t done = 0;
    for (; done + 4 <= words; done += 4) MergeAt(first, second, 4 * done, fm, sm);
    return done;
  }
};

// Four groups (48 bytes) per step: the three words' masks repeat every 12 bytes, so each of the
// three vectors of a step has its own rotation of them.
struct GroupsBody {
  const GroupMasks& masks;
  ZU_TARGET_SSE2 size_t operator()(uint8_t* first, const uint8_t* second, size_t groups) const {
    const uint32_t* f = masks.first;
    const uint32_t* s = masks.second;
    const __m128i f0 = Words(f[0], f[1], f[2], f[0]), s0 = Words(s[0], s[1], s[2], s[0]);
    const __m128i f1 = Words(f[1], f[2], f[0], f[1]), s1 = Words(s[1], s[2], s[0], s[1]);
    const __m128i f2 = Words(f[2], f[0], f[1], f[2]), s2 = Words(s[2], s[0], s[1], s[2]);
    size_t done = 0;
    for (; done + 4 <= groups; done += 4) {
      const size_t at = 12 * done;
      MergeAt(first, second, at, f0, s0);
      MergeAt(first, second, at + 16, f1, s1);
      MergeAt(first, second, at + 32, f2, s2);
    }
    return done;
  }
};

}  // namespace

ZU_SIMD_ENTRY ZU_TARGET_SSE2 void MergeWordsRow_SSE2(uint8_t* first, const uint8_t* second,
                                                     size_t words, uint32_t firstMask,
                                                     uint32_t secondMask) {
  simd::AnyRow<4, 4, 0>(first, second, words, WordsBody{firstMask, secondMask},
                        [&](uint8_t* f, const uint8_t* s, size_t n) {
                          MergeWordsRow_C(f, s, n, firstMask, secondMask);
                        });
}

ZU_SIMD_ENTRY ZU_TARGET_SSE2 void MergeGroupsRow_SSE2(uint8_t* first, const uint8_t* second,
                                                      size_t groups, const GroupMasks& masks) {
  simd::AnyRow<12, 4, 0>(
      first, second, groups, GroupsBody{masks},
      [&](uint8_t* f, const uint8_t* s, size_t n) { MergeGroupsRow_C(f, s, n, masks); });
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
