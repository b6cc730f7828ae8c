#include "compose/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <emmintrin.h>

#include "compose/simd_support.h"
#include "compose/simd_vectors.h"

// Grey values as in the C kernels: (19 R + 38 G + 7 B) >> 6 of the widened channels. At 15 and
// 16 bits the widened channels are multiples of 8 or 4, so the weighted sum is 8 S, with
//   16 bits: S = 19 r5 + 19 g6 + 7 b5      15 bits: S = 19 r5 + 38 g5 + 7 b5
// of the raw fields, and the grey value is S >> 3. The kernels compute 32 S (below 65,536) from
// the masked fields with one multiply each (pmulhuw both shifts and weighs the top field), and
// take the packed fields straight from it: at 16 bits red is 32 S & 0xF800, green
// (32 S & 0xFC00) >> 5 and blue 32 S >> 11; at 15 bits red is (32 S & 0xF800) >> 1, green
// (32 S & 0xF800) >> 6 and blue 32 S >> 11.
// Each loop loads one vector of both rows and stores it before the next, so it reads at most 16
// bytes ahead of its writes.

namespace zu {

namespace {

ZU_TARGET_SSE2 inline __m128i Halves(int v) { return _mm_set1_epi16(static_cast<short>(v)); }

// Masks of the second colour's fields in the packed pixel: all of them or none.
struct OtherFields {
  __m128i green;
  __m128i blue;
};

// The multipliers of the three fields, hidden from the optimizer: it would otherwise turn each
// multiply by a constant into shifts and adds, which cost more here.
struct Weights {
  __m128i red, green, blue;
};

ZU_TARGET_SSE2 inline __m128i Opaque(__m128i v) {
  __asm__("" : "+x"(v));
  return v;
}

ZU_TARGET_SSE2 inline Weights WeightsOf(bool fifteen) {
  return {Opaque(Halves(fifteen ? 38912 : 19456)), Opaque(Halves(fifteen ? 38 : 19)),
          Opaque(Halves(224))};
}

// 32 S at 16 bits: (r5 << 11) * 19456 >> 16 = 608 r5; (g6 << 5) * 19 = 608 g6; b5 * 224.
ZU_TARGET_SSE2 inline __m128i Sum16(__m128i w, const Weights& k) {
  const __m128i r = _mm_mulhi_epu16(_mm_and_si128(w, Halves(0xF800)), k.red);
  const __m128i g = _mm_mullo_epi16(_mm_and_si128(w, Halves(0x07E0)), k.green);
  const __m128i b = _mm_mullo_epi16(_mm_and_si128(w, Halves(0x001F)), k.blue);
  return _mm_add_epi16(_mm_add_epi16(r, g), b);
}

// 32 S at 15 bits: (r5 << 10) * 38912 >> 16 = 608 r5; (g5 << 5) * 38 = 1216 g5; b5 * 224.
ZU_TARGET_SSE2 inline __m128i Sum15(__m128i w, const Weights& k) {
  const __m128i r = _mm_mulhi_epu16(_mm_and_si128(w, Halves(0x7C00)), k.red);
  const __m128i g = _mm_mullo_epi16(_mm_and_si128(w, Halves(0x03E0)), k.green);
  const __m128i b = _mm_mullo_epi16(_mm_and_si128(w, Halves(0x001F)), k.blue);
  return _mm_add_epi16(_mm_add_epi16(r, g), b);
}

// o.green is 0xFC00 or 0, o.blue 0x1F or 0.
ZU_TARGET_SSE2 inline __m128i Pack16(__m128i red, __m128i other, OtherFields o) {
  const __m128i r = _mm_and_si128(red, Halves(0xF800));
  const __m128i g = _mm_srli_epi16(_mm_and_si128(other, o.green), 5);
  const __m128i b = _mm_and_si128(_mm_srli_epi16(other, 11), o.blue);
  return _mm_or_si128(_mm_or_si128(r, g), b);
}

// o.green is 0xF800 or 0, o.blue 0x1F or 0.
ZU_TARGET_SSE2 inline __m128i Pack15(__m128i red, __m128i other, OtherFields o) {
  const __m128i r = _mm_srli_epi16(_mm_and_si128(red, Halves(0xF800)), 1);
  const __m128i g = _mm_srli_epi16(_mm_and_si128(other, o.green), 6);
  const __m128i b = _mm_and_si128(_mm_srli_epi16(other, 11), o.blue);
  return _mm_or_si128(_mm_or_si128(r, g), b);
}

template <bool kRedFromFirst, bool kFifteen>
ZU_TARGET_SSE2 size_t HalfWordRows(uint8_t* first, const uint8_t* second, size_t width,
                                   OtherFields o, Weights k) {
  size_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m128i a = simd::Load128(first + 2 * x), b = simd::Load128(second + 2 * x);
    const __m128i f = kFifteen ? Sum15(a, k) : Sum16(a, k);
    const __m128i s = kFifteen ? Sum15(b, k) : Sum16(b, k);
    const __m128i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    simd::Store128(first + 2 * x, kFifteen ? Pack15(red, other, o) : Pack16(red, other, o));
  }
  return x;
}

template <bool kFifteen>
struct HalfWordBody {
  LuminanceChannels c;
  ZU_TARGET_SSE2 size_t operator()(uint8_t* first, const uint8_t* second, size_t width) const {
    const OtherFields o{Halves(c.green ? (kFifteen ? 0xF800 : 0xFC00) : 0),
                        Halves(c.blue ? 0x1F : 0)};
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
