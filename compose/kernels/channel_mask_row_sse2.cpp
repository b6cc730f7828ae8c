#include "compose/kernels/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <emmintrin.h>

#include "compose/kernels/simd_support.h"
#include "compose/kernels/simd_vectors.h"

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

// Four words per step; the masks as vectors, made once per row.
struct WordsBody {
  __m128i firstMask, secondMask;
  ZU_TARGET_SSE2 size_t operator()(uint8_t* first, const uint8_t* second, size_t words) const {
    size_t done = 0;
    for (; done + 4 <= words; done += 4) MergeAt(first, second, 4 * done, firstMask, secondMask);
    return done;
  }
};

// Four groups (48 bytes) per step: the three words' masks repeat every 12 bytes, so each of the
// three vectors of a step has its own rotation of them.
struct GroupsBody {
  __m128i f0, s0, f1, s1, f2, s2;
  ZU_TARGET_SSE2 size_t operator()(uint8_t* first, const uint8_t* second, size_t groups) const {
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

ZU_TARGET_SSE2 inline GroupsBody GroupsBodyOf(const GroupMasks& masks) {
  const uint32_t* f = masks.first;
  const uint32_t* s = masks.second;
  return {Words(f[0], f[1], f[2], f[0]), Words(s[0], s[1], s[2], s[0]),
          Words(f[1], f[2], f[0], f[1]), Words(s[1], s[2], s[0], s[1]),
          Words(f[2], f[0], f[1], f[2]), Words(s[2], s[0], s[1], s[2])};
}

}  // namespace

// Its loop starts on a 64-byte line: 37 bytes straddling two lines ran 1.3 to 1.5 x slower in the
// i686 DLL under Wine than the same instructions within one.
ZU_SIMD_ENTRY ZU_TARGET_SSE2 ZU_LOOPS_ON_A_LINE void MergeWordsRow_SSE2(
    uint8_t* first, const uint8_t* second, size_t words, uint32_t firstMask, uint32_t secondMask) {
  const WordsBody body{Words(firstMask, firstMask, firstMask, firstMask),
                       Words(secondMask, secondMask, secondMask, secondMask)};
  simd::AnyRow<4, 4, 0>(first, second, words, body, [&](uint8_t* f, const uint8_t* s, size_t n) {
    MergeWordsRow_C(f, s, n, firstMask, secondMask);
  });
}

ZU_SIMD_ENTRY ZU_TARGET_SSE2 void MergeGroupsRow_SSE2(uint8_t* first, const uint8_t* second,
                                                      size_t groups, const GroupMasks& masks) {
  simd::AnyRow<12, 4, 0>(
      first, second, groups, GroupsBodyOf(masks),
      [&](uint8_t* f, const uint8_t* s, size_t n) { MergeGroupsRow_C(f, s, n, masks); });
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
