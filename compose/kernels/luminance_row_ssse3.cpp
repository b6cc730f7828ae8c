#include "compose/kernels/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <tmmintrin.h>

#include "compose/kernels/simd_support.h"
#include "compose/kernels/simd_vectors.h"

// 24 bits, sixteen pixels (three vectors, 48 bytes) per step: both rows' 48 bytes are loaded
// before the first row's 48 are stored.

namespace zu {

namespace {

// The grey values of four pixels held in bytes 0 to 11: gathered as (B, G) pairs and (R, 0)
// pairs, weighed and added by pmaddubsw, giving 7 B + 38 G in halves 0-3 and 19 R in 4-7.
ZU_TARGET_SSSE3 inline __m128i Weigh4(__m128i pixels, const uint8_t (&gatherControl)[16]) {
  const __m128i gather = simd::Load128(gatherControl);
  const __m128i weights = simd::Load128(simd::kWeightsBgR4);
  return _mm_maddubs_epi16(_mm_shuffle_epi8(pixels, gather), weights);
}

ZU_TARGET_SSSE3 inline __m128i Sum8(__m128i lo4, __m128i hi4) {
  const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo4, hi4), _mm_unpackhi_epi64(lo4, hi4));
  return _mm_srli_epi16(sum, 6);
}

// Sixteen grey values, one byte each, of the 48 bytes at p: each group of four pixels comes in
// a load of its own, the last one 4 bytes into its load so that no load passes the 48 bytes.
ZU_TARGET_SSSE3 inline __m128i Grey16Pixels(const uint8_t* p) {
  const __m128i p0 = Weigh4(simd::Load128(p), simd::kGatherBgR4);
  const __m128i p1 = Weigh4(simd::Load128(p + 12), simd::kGatherBgR4);
  const __m128i p2 = Weigh4(simd::Load128(p + 24), simd::kGatherBgR4);
  const __m128i p3 = Weigh4(simd::Load128(p + 32), simd::kGatherBgR4From4);
  return _mm_packus_epi16(Sum8(p0, p1), Sum8(p2, p3));
}

template <bool kRedFromFirst>
ZU_TARGET_SSSE3 size_t Rows(uint8_t* first, const uint8_t* second, size_t width,
                            const simd::Spread24& spread) {
  const __m128i out0 = simd::Load128(spread.out0), out1lo = simd::Load128(spread.out1FromLow);
  const __m128i out1hi = simd::Load128(spread.out1FromHigh), out2 = simd::Load128(spread.out2);
  size_t x = 0;
  for (; x + 16 <= width; x += 16) {
    uint8_t* p = first + 3 * x;
    const uint8_t* q = second + 3 * x;
    const __m128i f = Grey16Pixels(p), s = Grey16Pixels(q);
    const __m128i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    // (other, red) pairs of pixels 0-7 and 8-15, then spread to three bytes per pixel.
    const __m128i lo = _mm_unpacklo_epi8(other, red), hi = _mm_unpackhi_epi8(other, red);
    simd::Store128(p, _mm_shuffle_epi8(lo, out0));
    simd::Store128(p + 16,
                   _mm_or_si128(_mm_shuffle_epi8(lo, out1lo), _mm_shuffle_epi8(hi, out1hi)));
    simd::Store128(p + 32, _mm_shuffle_epi8(hi, out2));
  }
  return x;
}

struct ByteBody {
  bool redFromFirst;
  simd::Spread24 spread;
  ZU_TARGET_SSSE3 size_t operator()(uint8_t* first, const uint8_t* second, size_t width) const {
    return redFromFirst ? Rows<true>(first, second, width, spread)
                        : Rows<false>(first, second, width, spread);
  }
};

}  // namespace

ZU_SIMD_ENTRY ZU_TARGET_SSSE3 void LuminanceRow24_SSSE3(uint8_t* first, const uint8_t* second,
                                                        size_t width, LuminanceChannels c) {
  simd::AnyRow<3, 16, 0>(
      first, second, width, ByteBody{c.redFromFirst, simd::SpreadFor(c)},
      [&](uint8_t* f, const uint8_t* s, size_t n) { LuminanceRow24_C(f, s, n, c); });
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
