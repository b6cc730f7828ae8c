#include "compose/kernels/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <emmintrin.h>

#include "compose/kernels/simd_support.h"
#include "compose/kernels/simd_vectors.h"

// Grey values as in the C kernels: (19 R + 38 G + 7 B) >> 6 of the widened channels. At 15 and
// 16 bits the widened channels are multiples of 8 or 4, so the weighted sum is 8 S, with
//   16 bits: S = 19 r5 + 19 g6 + 7 b5      15 bits: S = 19 r5 + 38 g5 + 7 b5
// of the raw fields, and the grey value is S >> 3. The kernels compute T = 32 S (below 65,536)
// in three products, each exact: pmulhuw of a field moved to the top bits both shifts and
// weighs it, and shifting the pixel left first drops the fields above green:
//   16 bits: (w & 0xF800) * 19456 >> 16 = 608 r5;  (w << 5) * 38912 >> 16 = 608 g6 + 19 b5;
//            (w & 0x1F) * 205
//   15 bits: (w & 0x7C00) * 38912 >> 16 = 608 r5;  (w << 6) * 38912 >> 16 = 1216 g5 + 38 b5;
//            (w & 0x1F) * 186
// The grey value is T >> 8, and the packed fields come from T with its low bits masked off:
// at 16 bits red is T & 0xF800 and, with M = T & 0xFC00, green M >> 5 and blue M >> 11; at 15
// bits, with M = T & 0xF800, red is M >> 1, green M >> 6 and blue M >> 11. Green and blue do
// not overlap and M has no bits below them, so one pmulhuw by (2^11 + 2^5) or (2^10 + 2^5), its
// terms present for the enabled channels only, gives both.
// Each loop loads one vector of both rows and stores it before the next, so it reads at most 16
// bytes ahead of its writes.

namespace zu {

namespace {

ZU_TARGET_SSE2 inline __m128i Halves(int v) { return _mm_set1_epi16(static_cast<short>(v)); }

// The pmulhuw multiplier that places green and blue of the second colour; 0 for a disabled one.
struct OtherFields {
  __m128i place;
};

// The multipliers of the three products.
struct Weights {
  __m128i red, green, blue;
};

// Hides a multiplier from the optimizer, which would otherwise turn the multiply by a constant
// into shifts and adds that cost more here.
ZU_TARGET_SSE2 inline __m128i Opaque(__m128i v) {
  __asm__("" : "+x"(v));
  return v;
}

ZU_TARGET_SSE2 inline Weights WeightsOf(bool fifteen) {
  return {Halves(fifteen ? 38912 : 19456), Halves(38912), Opaque(Halves(fifteen ? 186 : 205))};
}

template <bool kFifteen>
ZU_TARGET_SSE2 inline __m128i Sum(__m128i w, const Weights& k) {
  const __m128i r = _mm_mulhi_epu16(_mm_and_si128(w, Halves(kFifteen ? 0x7C00 : 0xF800)), k.red);
  const __m128i g = _mm_mulhi_epu16(_mm_slli_epi16(w, kFifteen ? 6 : 5), k.green);
  const __m128i b = _mm_mullo_epi16(_mm_and_si128(w, Halves(0x001F)), k.blue);
  return _mm_add_epi16(_mm_add_epi16(r, g), b);
}

template <bool kFifteen>
ZU_TARGET_SSE2 inline __m128i Pack(__m128i red, __m128i other, OtherFields o) {
  const __m128i r = _mm_and_si128(red, Halves(0xF800));
  const __m128i gb =
      _mm_mulhi_epu16(_mm_and_si128(other, Halves(kFifteen ? 0xF800 : 0xFC00)), o.place);
  return _mm_or_si128(kFifteen ? _mm_srli_epi16(r, 1) : r, gb);
}

template <bool kRedFromFirst, bool kFifteen>
ZU_TARGET_SSE2 size_t HalfWordRows(uint8_t* first, const uint8_t* second, size_t width,
                                   OtherFields o, Weights k) {
  size_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m128i f = Sum<kFifteen>(simd::Load128(first + 2 * x), k);
    const __m128i s = Sum<kFifteen>(simd::Load128(second + 2 * x), k);
    const __m128i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    simd::Store128(first + 2 * x, Pack<kFifteen>(red, other, o));
  }
  return x;
}

template <bool kFifteen>
struct HalfWordBody {
  LuminanceChannels c;
  ZU_TARGET_SSE2 size_t operator()(uint8_t* first, const uint8_t* second, size_t width) const {
    const OtherFields o{Halves((c.green ? (kFifteen ? 1 << 10 : 1 << 11) : 0) | (c.blue ? 32 : 0))};
    const Weights k = WeightsOf(kFifteen);
    return c.redFromFirst ? HalfWordRows<true, kFifteen>(first, second, width, o, k)
                          : HalfWordRows<false, kFifteen>(first, second, width, o, k);
  }
};

// 32 bits: bytes B G R X. As 16-bit halves, p & 0x00FF00FF is (B, R) and p >> 8 is (G, X);
// pmaddwd weighs and adds each pair.
ZU_TARGET_SSE2 inline __m128i Grey32(__m128i p) {
  const __m128i br = _mm_and_si128(p, _mm_set1_epi32(0x00FF00FF));
  const __m128i gx = _mm_srli_epi16(p, 8);
  const __m128i sum = _mm_add_epi32(_mm_madd_epi16(br, _mm_set1_epi32(19 << 16 | 7)),
                                    _mm_madd_epi16(gx, _mm_set1_epi32(38)));
  return _mm_srli_epi32(sum, 6);
}

template <bool kRedFromFirst>
ZU_TARGET_SSE2 size_t WordRows(uint8_t* first, const uint8_t* second, size_t width,
                               __m128i otherScale) {
  const __m128i fourth = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i a = simd::Load128(first + 4 * x);
    const __m128i f = Grey32(a), s = Grey32(simd::Load128(second + 4 * x));
    const __m128i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    // other * (0x100 if green) + other * (1 if blue): the grey value in byte 1 and byte 0.
    const __m128i greenBlue = _mm_madd_epi16(other, otherScale);
    simd::Store128(first + 4 * x, _mm_or_si128(_mm_or_si128(_mm_and_si128(a, fourth), greenBlue),
                                               _mm_slli_epi32(red, 16)));
  }
  return x;
}

struct WordBody {
  LuminanceChannels c;
  ZU_TARGET_SSE2 size_t operator()(uint8_t* first, const uint8_t* second, size_t width) const {
    const __m128i scale = _mm_set1_epi32((c.green ? 0x100 : 0) | (c.blue ? 1 : 0));
    return c.redFromFirst ? WordRows<true>(first, second, width, scale)
                          : WordRows<false>(first, second, width, scale);
  }
};

template <size_t kPixelBytes, size_t kBlock, typename Body>
ZU_TARGET_SSE2 inline void Entry(uint8_t* first, const uint8_t* second, size_t width,
                                 LuminanceChannels c, LuminanceRowFn reference) {
  simd::AnyRow<kPixelBytes, kBlock, 0>(
      first, second, width, Body{c},
      [&](uint8_t* f, const uint8_t* s, size_t n) { reference(f, s, n, c); });
}

}  // namespace

ZU_SIMD_ENTRY ZU_TARGET_SSE2 void LuminanceRow15_SSE2(uint8_t* first, const uint8_t* second,
                                                      size_t width, LuminanceChannels c) {
  Entry<2, 8, HalfWordBody<true>>(first, second, width, c, LuminanceRow15_C);
}

ZU_SIMD_ENTRY ZU_TARGET_SSE2 void LuminanceRow16_SSE2(uint8_t* first, const uint8_t* second,
                                                      size_t width, LuminanceChannels c) {
  Entry<2, 8, HalfWordBody<false>>(first, second, width, c, LuminanceRow16_C);
}

ZU_SIMD_ENTRY ZU_TARGET_SSE2 void LuminanceRow32_SSE2(uint8_t* first, const uint8_t* second,
                                                      size_t width, LuminanceChannels c) {
  Entry<4, 4, WordBody>(first, second, width, c, LuminanceRow32_C);
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
