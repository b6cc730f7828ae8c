#include "compose/kernels/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <immintrin.h>

#include "compose/kernels/simd_support.h"
#include "compose/kernels/simd_vectors.h"

// The 256-bit forms of the SSE2 and SSSE3 kernels (see those files for the arithmetic). The
// 15-, 16- and 32-bit loops read 32 bytes ahead of their writes, the 24-bit loop 96; rows closer
// than that go to the 128-bit kernel.

namespace zu {

namespace {

ZU_TARGET_AVX2 inline __m256i Halves(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
ZU_TARGET_AVX2 inline __m256i BothLanes(const uint8_t* p16) {
  return _mm256_broadcastsi128_si256(simd::Load128(p16));
}

// 15 and 16 bits. With S the sum of the raw fields (see luminance_row_sse2.cpp), pmaddubsw weighs
// red and blue in one step and a multiply adds green:
//   16 bits: T = 8 S = 56 b5 + 19 (r5 << 3) + 38 (g6 << 2), grey value T >> 6
//   15 bits: T = 4 S = 28 b5 + 19 (r5 << 2) + 19 (g5 << 3), grey value T >> 5
// and the packed fields come from T directly (below 16,384, so no bit of it is lost): red is
// (T & redBits) << 2 and, with M = T & otherBits, green and blue are M >> 3 and M >> 9 (16 bits)
// or M >> 8 (15 bits), both in one pmulhuw by 2^13 + 2^7 or 2^13 + 2^8 (they do not overlap,
// and M has no bits below them).
struct HalfWordForm {
  int redBlueMask;     // red field and blue field of the pixel
  int redBlueWeights;  // pmaddubsw weights: low byte for the blue field, high byte for red
  int greenShift;      // brings the green field to g << 2 (16 bits) or g << 3 (15 bits)
  int greenMask;
  int greenWeight;
  int redBits, otherBits;
  int greenPlace, bluePlace;  // the pmulhuw multipliers of M >> 3 and of the blue shift
};

constexpr HalfWordForm k565{0xF81F, 19 << 8 | 56, 3, 0xFC, 38, 0x3E00, 0x3F00, 1 << 13, 1 << 7};
constexpr HalfWordForm k555{0x7C1F, 19 << 8 | 28, 2, 0xF8, 19, 0x1F00, 0x1F00, 1 << 13, 1 << 8};

struct HalfWordConstants {
  __m256i redBlueMask, redBlueWeights, greenMask, greenWeight, redBits, otherBits;
  __m256i place;  // greenPlace and bluePlace, each only for an enabled channel
};

// Hides a multiplier from the optimizer, which would otherwise turn the multiply into shifts
// and adds that cost more here.
ZU_TARGET_AVX2 inline __m256i Opaque(__m256i v) {
  __asm__("" : "+x"(v));
  return v;
}

ZU_TARGET_AVX2 inline HalfWordConstants ConstantsOf(const HalfWordForm& f, LuminanceChannels c) {
  return {Halves(f.redBlueMask),
          Halves(f.redBlueWeights),
          Halves(f.greenMask),
          Opaque(Halves(f.greenWeight)),
          Halves(f.redBits),
          Halves(f.otherBits),
          Halves((c.green ? f.greenPlace : 0) | (c.blue ? f.bluePlace : 0))};
}

// A block's loads and store: 32 bytes for the row's blocks, and 16 bytes (in the low lane, the
// high lane zero) for the 8 pixels before the first aligned store and after the last block. On
// the 16-byte aligned rows that DirectDraw often gives, a call of the SSE2 kernel for those cost
// more than the 8 pixels themselves; the arithmetic is the same for both.
struct Wide {
  static constexpr size_t kPixels = 16;
  ZU_TARGET_AVX2 static __m256i Load(const uint8_t* p) { return simd::Load256(p); }
  ZU_TARGET_AVX2 static void Store(uint8_t* p, __m256i v) { simd::Store256(p, v); }
};

struct Narrow {
  static constexpr size_t kPixels = 8;
  ZU_TARGET_AVX2 static __m256i Load(const uint8_t* p) {
    return _mm256_inserti128_si256(_mm256_setzero_si256(), simd::Load128(p), 0);
  }
  ZU_TARGET_AVX2 static void Store(uint8_t* p, __m256i v) {
    simd::Store128(p, _mm256_castsi256_si128(v));
  }
};

template <int kGreenShift>
ZU_TARGET_AVX2 inline __m256i WeightedSum(__m256i w, const HalfWordConstants& k) {
  const __m256i redBlue =
      _mm256_maddubs_epi16(_mm256_and_si256(w, k.redBlueMask), k.redBlueWeights);
  const __m256i green = _mm256_and_si256(_mm256_srli_epi16(w, kGreenShift), k.greenMask);
  return _mm256_add_epi16(redBlue, _mm256_mullo_epi16(green, k.greenWeight));
}

ZU_TARGET_AVX2 inline __m256i PackHalfWord(__m256i red, __m256i other, const HalfWordConstants& k) {
  const __m256i r = _mm256_slli_epi16(_mm256_and_si256(red, k.redBits), 2);
  const __m256i gb = _mm256_mulhi_epu16(_mm256_and_si256(other, k.otherBits), k.place);
  return _mm256_or_si256(r, gb);
}

// Whole blocks of W::kPixels pixels; returns the pixels done.
template <typename W, bool kRedFromFirst, bool kFifteen>
ZU_TARGET_AVX2 size_t HalfWordRows(uint8_t* first, const uint8_t* second, size_t width,
                                   const HalfWordConstants& k) {
  constexpr int kGreenShift = kFifteen ? k555.greenShift : k565.greenShift;
  size_t x = 0;
  for (; x + W::kPixels <= width; x += W::kPixels) {
    const __m256i f = WeightedSum<kGreenShift>(W::Load(first + 2 * x), k);
    const __m256i s = WeightedSum<kGreenShift>(W::Load(second + 2 * x), k);
    const __m256i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    W::Store(first + 2 * x, PackHalfWord(red, other, k));
  }
  return x;
}

template <typename W, bool kFifteen>
ZU_TARGET_AVX2 inline size_t HalfWordBlocks(uint8_t* first, const uint8_t* second, size_t width,
                                            const HalfWordConstants& k, bool redFromFirst) {
  return redFromFirst ? HalfWordRows<W, true, kFifteen>(first, second, width, k)
                      : HalfWordRows<W, false, kFifteen>(first, second, width, k);
}

template <bool kFifteen>
struct HalfWordBody {
  HalfWordConstants k;
  bool redFromFirst;
  ZU_TARGET_AVX2 size_t operator()(uint8_t* first, const uint8_t* second, size_t width) const {
    return HalfWordBlocks<Wide, kFifteen>(first, second, width, k, redFromFirst);
  }
};

// The parts before and after the 256-bit blocks, and whole rows that would read behind those
// blocks' writes: 128-bit blocks in place where the rows do not read behind 16-byte writes, the
// SSE2 kernel for what is left (fewer than 8 pixels, or the whole row).
template <bool kFifteen>
ZU_TARGET_AVX2 inline void HalfWordPart(uint8_t* first, const uint8_t* second, size_t width,
                                        const HalfWordBody<kFifteen>& body, LuminanceChannels c,
                                        LuminanceRowFn sse2) {
  size_t done = 0;
  if (!simd::ReadsBehindWrites(first, second, 16)) {
    done = HalfWordBlocks<Narrow, kFifteen>(first, second, width, body.k, body.redFromFirst);
  }
  if (done != width) sse2(first + 2 * done, second + 2 * done, width - done, c);
}

// 32 bits: pmaddubsw gives (7 B + 38 G, 19 R) per pixel, and pmaddwd by (4, 4) adds the pair
// to 4 S, whose byte 1 is the grey value S >> 6 (4 S is below 65,536). Byte shuffles copy that
// byte to where the colours take it, zeros elsewhere, and the fourth byte comes back from the
// pixel by a blend.
ZU_TARGET_AVX2 inline __m256i Grey32(__m256i p) {
  const __m256i weights = _mm256_set1_epi32(19 << 16 | 38 << 8 | 7);
  return _mm256_madd_epi16(_mm256_maddubs_epi16(p, weights), Halves(4));
}

// Byte b of every 4-byte pixel takes byte 1 of the pixel where channelOn has byte b set.
ZU_TARGET_AVX2 inline __m256i SpreadGrey(__m256i channelOn) {
  const __m256i byteOne = _mm256_setr_epi8(1, 1, 1, 1, 5, 5, 5, 5, 9, 9, 9, 9, 13, 13, 13, 13, 1, 1,
                                           1, 1, 5, 5, 5, 5, 9, 9, 9, 9, 13, 13, 13, 13);
  return _mm256_or_si256(byteOne, _mm256_cmpeq_epi8(channelOn, _mm256_setzero_si256()));
}

// otherScale: 0x100 in every 32-bit lane with green, 1 with blue (both bits with both).
template <bool kRedFromFirst>
ZU_TARGET_AVX2 size_t WordRows(uint8_t* first, const uint8_t* second, size_t width,
                               __m256i otherScale) {
  const __m256i toGreenBlue = SpreadGrey(otherScale);
  const __m256i toRed = SpreadGrey(_mm256_set1_epi32(0x00010000));
  const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
  size_t x = 0;
  for (; x + 8 <= width; x += 8) {
    const __m256i a = simd::Load256(first + 4 * x);
    const __m256i f = Grey32(a), s = Grey32(simd::Load256(second + 4 * x));
    const __m256i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    const __m256i rgb =
        _mm256_or_si256(_mm256_shuffle_epi8(red, toRed), _mm256_shuffle_epi8(other, toGreenBlue));
    simd::Store256(first + 4 * x, _mm256_blendv_epi8(a, rgb, colours));
  }
  return x;
}

// 24 bits, 32 pixels (eight groups of four, 96 bytes) per step. The weighing works on groups
// held one per lane: groups 1 and 2, 3 and 4, 5 and 6 come each in one 32-byte load (the first
// of the two 4 bytes into its lane, the second at the start of its own), groups 0 and 7 in two
// 16-byte loads. The grey values come out in the lanes of the loads, and one dword permute puts
// pixels 0-15 in lane 0 and 16-31 in lane 1, the layout of the output's stores.
ZU_TARGET_AVX2 inline void StoreLanes(uint8_t* p, __m256i v) {
  simd::Store128(p, _mm256_castsi256_si128(v));
  simd::Store128(p + 48, _mm256_extracti128_si256(v, 1));
}

ZU_TARGET_AVX2 inline __m256i Lanes(const uint8_t (&lo)[16], const uint8_t (&hi)[16]) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(simd::Load128(lo)), simd::Load128(hi), 1);
}

// The gather controls of the groups at offsets 0 and 4 (groups 0 and 7) and 4 and 0 (the
// others), and the permute that orders the grey values.
struct Gather24 {
  __m256i ends, pairs, order;
};

ZU_TARGET_AVX2 inline Gather24 GatherFor24() {
  return {Lanes(simd::kGatherBgR4, simd::kGatherBgR4From4),
          Lanes(simd::kGatherBgR4From4, simd::kGatherBgR4),
          // Lanes hold groups 0 1 3 5 | 7 2 4 6 (four grey values each).
          _mm256_setr_epi32(0, 1, 5, 2, 6, 3, 7, 4)};
}

ZU_TARGET_AVX2 inline __m256i Weigh4(__m256i pixels, __m256i gather) {
  return _mm256_maddubs_epi16(_mm256_shuffle_epi8(pixels, gather), BothLanes(simd::kWeightsBgR4));
}

ZU_TARGET_AVX2 inline __m256i Sum8(__m256i lo4, __m256i hi4) {
  const __m256i sum =
      _mm256_add_epi16(_mm256_unpacklo_epi64(lo4, hi4), _mm256_unpackhi_epi64(lo4, hi4));
  return _mm256_srli_epi16(sum, 6);
}

ZU_TARGET_AVX2 inline __m256i GreyOf32Pixels(const uint8_t* p, const Gather24& g) {
  const __m256i ends =
      _mm256_inserti128_si256(_mm256_castsi128_si256(simd::Load128(p)), simd::Load128(p + 80), 1);
  const __m256i g0g7 = Weigh4(ends, g.ends);
  const __m256i g1g2 = Weigh4(simd::Load256(p + 8), g.pairs);
  const __m256i g3g4 = Weigh4(simd::Load256(p + 32), g.pairs);
  const __m256i g5g6 = Weigh4(simd::Load256(p + 56), g.pairs);
  const __m256i grey = _mm256_packus_epi16(Sum8(g0g7, g1g2), Sum8(g3g4, g5g6));
  return _mm256_permutevar8x32_epi32(grey, g.order);
}

template <bool kRedFromFirst>
ZU_TARGET_AVX2 size_t ByteRows(uint8_t* first, const uint8_t* second, size_t width,
                               const simd::Spread24& spread) {
  const __m256i out0 = BothLanes(spread.out0), out1lo = BothLanes(spread.out1FromLow);
  const __m256i out1hi = BothLanes(spread.out1FromHigh), out2 = BothLanes(spread.out2);
  const Gather24 gather = GatherFor24();
  size_t x = 0;
  for (; x + 32 <= width; x += 32) {
    uint8_t* p = first + 3 * x;
    const __m256i f = GreyOf32Pixels(p, gather), s = GreyOf32Pixels(second + 3 * x, gather);
    const __m256i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    const __m256i lo = _mm256_unpacklo_epi8(other, red), hi = _mm256_unpackhi_epi8(other, red);
    StoreLanes(p, _mm256_shuffle_epi8(lo, out0));
    StoreLanes(p + 16,
               _mm256_or_si256(_mm256_shuffle_epi8(lo, out1lo), _mm256_shuffle_epi8(hi, out1hi)));
    StoreLanes(p + 32, _mm256_shuffle_epi8(hi, out2));
  }
  return x;
}

struct WordBody {
  LuminanceChannels c;
  ZU_TARGET_AVX2 size_t operator()(uint8_t* first, const uint8_t* second, size_t width) const {
    const __m256i scale = _mm256_set1_epi32((c.green ? 0x100 : 0) | (c.blue ? 1 : 0));
    return c.redFromFirst ? WordRows<true>(first, second, width, scale)
                          : WordRows<false>(first, second, width, scale);
  }
};

struct ByteBody {
  bool redFromFirst;
  simd::Spread24 spread;
  ZU_TARGET_AVX2 size_t operator()(uint8_t* first, const uint8_t* second, size_t width) const {
    return redFromFirst ? ByteRows<true>(first, second, width, spread)
                        : ByteRows<false>(first, second, width, spread);
  }
};

// Rows that would read behind the 256-bit loop's writes go to the 128-bit kernel. The stores are
// aligned to 32 bytes first (16 for the 24-bit kernel, whose stores are 16 bytes wide). The pixels
// before and after the 256-bit blocks go to the 128-bit kernel too, in place (at 15 and 16 bits to
// 128-bit blocks of this file first, HalfWordPart), except at 24 bits: there they are mostly
// fewer than its 16-pixel block, so they go through a staged 256-bit block.
template <size_t kPixelBytes, size_t kBlock, size_t kAlign, bool kPartsToLower, typename Body>
ZU_TARGET_AVX2 inline void Entry(uint8_t* first, const uint8_t* second, size_t width,
                                 LuminanceChannels c, const Body& body, LuminanceRowFn lower) {
  simd::AnyRow<kPixelBytes, kBlock, kAlign, kPartsToLower>(
      first, second, width, body,
      [&](uint8_t* f, const uint8_t* s, size_t n) { lower(f, s, n, c); });
}

}  // namespace

ZU_SIMD_ENTRY ZU_TARGET_AVX2 void LuminanceRow15_AVX2(uint8_t* first, const uint8_t* second,
                                                      size_t width, LuminanceChannels c) {
  const HalfWordBody<true> body{ConstantsOf(k555, c), c.redFromFirst};
  simd::AnyRow<2, 16, 32, true>(first, second, width, body,
                                [&](uint8_t* f, const uint8_t* s, size_t n) {
                                  HalfWordPart(f, s, n, body, c, LuminanceRow15_SSE2);
                                });
}

ZU_SIMD_ENTRY ZU_TARGET_AVX2 void LuminanceRow16_AVX2(uint8_t* first, const uint8_t* second,
                                                      size_t width, LuminanceChannels c) {
  const HalfWordBody<false> body{ConstantsOf(k565, c), c.redFromFirst};
  simd::AnyRow<2, 16, 32, true>(first, second, width, body,
                                [&](uint8_t* f, const uint8_t* s, size_t n) {
                                  HalfWordPart(f, s, n, body, c, LuminanceRow16_SSE2);
                                });
}

ZU_SIMD_ENTRY ZU_TARGET_AVX2 void LuminanceRow24_AVX2(uint8_t* first, const uint8_t* second,
                                                      size_t width, LuminanceChannels c) {
  Entry<3, 32, 16, false>(first, second, width, c, ByteBody{c.redFromFirst, simd::SpreadFor(c)},
                          LuminanceRow24_SSSE3);
}

ZU_SIMD_ENTRY ZU_TARGET_AVX2 void LuminanceRow32_AVX2(uint8_t* first, const uint8_t* second,
                                                      size_t width, LuminanceChannels c) {
  Entry<4, 8, 32, true>(first, second, width, c, WordBody{c}, LuminanceRow32_SSE2);
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
