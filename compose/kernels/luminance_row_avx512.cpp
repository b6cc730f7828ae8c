#include "compose/kernels/row_kernels.h"

#ifdef ZU_HAS_X86_ROW_KERNELS
#include <immintrin.h>

#include "compose/kernels/simd_avx512.h"
#include "compose/kernels/simd_support.h"

// The 512-bit kernels. Each block does all its loads before its stores; rows that would read
// behind a block's writes go to the AVX2 kernel, and the parts of a row before the first aligned
// block and after the last go through one masked block each (simd::MaskedRow). The 32-bit DLL has
// eight vector registers: the blocks keep at most a few values live and take their constants as
// memory operands there.

namespace zu {

namespace {

ZU_TARGET_AVX512 inline __m512i Halves(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }

// 15 and 16 bits: the arithmetic of the AVX2 kernels (luminance_row_avx2.cpp), 32 pixels a
// vector; the packing's mask and merge are one ternary-logic step.
struct HalfWordForm {
  int redBlueMask, redBlueWeights, greenShift, greenMask, greenWeight, redBits, otherBits;
  int greenPlace, bluePlace;
};
constexpr HalfWordForm k565{0xF81F, 19 << 8 | 56, 3, 0xFC, 38, 0x3E00, 0x3F00, 1 << 13, 1 << 7};
constexpr HalfWordForm k555{0x7C1F, 19 << 8 | 28, 2, 0xF8, 19, 0x1F00, 0x1F00, 1 << 13, 1 << 8};

template <bool kRedFromFirst, int kGreenShift>
struct HalfWordBlock {
  __m512i redBlueMask, redBlueWeights, greenMask, greenWeight, redPlaced, otherBits, place;

  ZU_TARGET_AVX512 __m512i WeightedSum(__m512i w) const {
    const __m512i redBlue = _mm512_maddubs_epi16(_mm512_and_si512(w, redBlueMask), redBlueWeights);
    const __m512i green = _mm512_and_si512(_mm512_srli_epi16(w, kGreenShift), greenMask);
    return _mm512_add_epi16(redBlue, _mm512_mullo_epi16(green, greenWeight));
  }
  template <typename Io>
  ZU_TARGET_AVX512 void Run(uint8_t* first, const uint8_t* second, const Io& io) const {
    const __m512i f = WeightedSum(io.Load(first, 0)), s = WeightedSum(io.Load(second, 0));
    const __m512i red = kRedFromFirst ? f : s, other = kRedFromFirst ? s : f;
    const __m512i gb = _mm512_mulhi_epu16(_mm512_and_si512(other, otherBits), place);
    // ((red << 2) & redPlaced) | gb
    io.Store(first, 0, _mm512_ternarylogic_epi32(_mm512_slli_epi16(red, 2), redPlaced, gb, 0xEA));
  }
};

// Hides the green weight from the optimizer, which would otherwise turn its multiply into
// seven shifts, adds and subtracts (26 instead of 16 vector instructions per 32 pixels).
ZU_TARGET_AVX512 inline __m512i Opaque(__m512i v) {
  __asm__("" : "+v"(v));
  return v;
}

template <bool kRedFromFirst, int kGreenShift>
ZU_TARGET_AVX512 HalfWordBlock<kRedFromFirst, kGreenShift> HalfWordBlockFor(const HalfWordForm& f,
                                                                            LuminanceChannels c) {
  return {Halves(f.redBlueMask),
          Halves(f.redBlueWeights),
          Halves(f.greenMask),
          Opaque(Halves(f.greenWeight)),
          Halves(f.redBits << 2),
          Halves(f.otherBits),
          Halves((c.green ? f.greenPlace : 0) | (c.blue ? f.bluePlace : 0))};
}

// The grey sum S = 7 B + 38 G + 19 R of the four bytes of every 32-bit lane (the fourth weighed
// 0), in one vpdpbusd; the grey value is S >> 6.
ZU_TARGET_AVX512 inline __m512i GreySums(__m512i bgrx) {
  return _mm512_dpbusd_epi32(_mm512_setzero_si512(), bgrx,
                             _mm512_set1_epi32(19 << 16 | 38 << 8 | 7));
}

// 32 bits, 16 pixels a vector. The grey values (byte 0 of each lane, bytes 1-3 zero) of both
// views go to their channels in one two-table byte permute (a disabled channel takes a zero
// byte), and the fourth byte comes back from the pixel by a bitwise select.
struct WordBlock {
  __m512i spread;  // the permute's indices: red from table 0, the other colour from table 1
  template <typename Io>
  ZU_TARGET_AVX512 void Run(uint8_t* first, const uint8_t* second, const Io& io) const {
    const __m512i a = io.Load(first, 0);
    const __m512i f = _mm512_srli_epi32(GreySums(a), 6);
    const __m512i s = _mm512_srli_epi32(GreySums(io.Load(second, 0)), 6);
    const __m512i rgb = _mm512_permutex2var_epi8(f, spread, s);
    // Bitwise select by a vector rather than a byte blend by an opmask: in 32-bit code the 64-bit
    // opmask constant is stored in two halves and reloaded whole, which stalls every block.
    io.Store(first, 0, _mm512_ternarylogic_epi32(rgb, a, _mm512_set1_epi32(~0x00FFFFFF), 0xD8));
  }
};

// Index i of the permute: byte i of table 0 (i < 64) or byte i - 64 of table 1. Table 0 holds
// the first view's grey values, table 1 the second's; red takes one, the other colour the other.
// The tables are made at compile time: a row is often short, and made per call they cost more
// than a 1920-pixel row's blocks.
struct ByteIndices {
  uint8_t at[64];
};

// 32 bits, by option (bit 0 red from the first view, bit 1 green, bit 2 blue).
struct WordSpreads {
  ByteIndices byOption[8];
  constexpr WordSpreads() : byOption{} {
    for (int option = 0; option < 8; ++option) {
      const int redTable = (option & 1) != 0 ? 0 : 64, otherTable = 64 - redTable;
      for (int i = 0; i < 16; ++i) {
        const int grey = 4 * i, zero = 4 * i + 1;
        uint8_t* lane = byOption[option].at + 4 * i;
        lane[0] = static_cast<uint8_t>((option & 4) != 0 ? otherTable + grey : zero);
        lane[1] = static_cast<uint8_t>((option & 2) != 0 ? otherTable + grey : zero);
        lane[2] = static_cast<uint8_t>(redTable + grey);
        lane[3] = static_cast<uint8_t>(zero);  // replaced by the pixel's own byte
      }
    }
  }
};
inline constexpr WordSpreads kWordSpreads;

ZU_TARGET_AVX512 inline __m512i Indices(const ByteIndices& idx) {
  return _mm512_loadu_si512(idx.at);
}

ZU_TARGET_AVX512 inline WordBlock WordBlockFor(LuminanceChannels c) {
  const int option = (c.redFromFirst ? 1 : 0) | (c.green ? 2 : 0) | (c.blue ? 4 : 0);
  return {Indices(kWordSpreads.byOption[option])};
}

// 24 bits, 64 pixels (192 bytes) a block. Per view: four byte permutes put 16 pixels each into
// 32-bit lanes (from loads at bytes 0, 48, 96 and 128 of the block), vpdpbusd weighs them, and
// two word packs and a byte pack gather the 64 grey values into one vector, in the packs' lane
// order. Three two-table byte permutes then place them, red from one view and the other colour
// from the other, into the block's three output vectors; a disabled channel is zeroed by the
// permute's mask.
struct ByteBlock {
  __m512i gather, gatherLast;  // pixel bytes to lanes, for the loads at 0, 48, 96 and at 128
  __m512i spread[3];           // the output vectors' indices
  __mmask64 on[3];             // their bytes of enabled channels

  template <typename Io>
  ZU_TARGET_AVX512 __m512i Greys(const uint8_t* p, const Io& io) const {
    const __m512i s0 = GreySums(_mm512_permutexvar_epi8(gather, io.Load(p, 0)));
    const __m512i s1 = GreySums(_mm512_permutexvar_epi8(gather, io.Load(p, 48)));
    const __m512i s2 = GreySums(_mm512_permutexvar_epi8(gather, io.Load(p, 96)));
    const __m512i s3 = GreySums(_mm512_permutexvar_epi8(gatherLast, io.Load(p, 128)));
    // Sums are below 16,384: the word packs lose nothing.
    const __m512i w01 = _mm512_srli_epi16(_mm512_packus_epi32(s0, s1), 6);
    const __m512i w23 = _mm512_srli_epi16(_mm512_packus_epi32(s2, s3), 6);
    return _mm512_packus_epi16(w01, w23);
  }
  template <typename Io>
  ZU_TARGET_AVX512 void Run(uint8_t* first, const uint8_t* second, const Io& io) const {
    const __m512i f = Greys(first, io), s = Greys(second, io);
    for (int k = 0; k < 3; ++k) {
      io.Store(first, 64 * k, _mm512_maskz_permutex2var_epi8(on[k], f, spread[k], s));
    }
  }
};

// Where the packs of ByteBlock::Greys leave pixel p (0-63): lane (p % 16) / 4, and in it
// 4 (p / 16) + p % 4.
constexpr int PackedPosition(int p) { return 16 * ((p % 16) / 4) + 4 * (p / 16) + p % 4; }

// The gathers, and for red from the first view (0) or the second (1) the output vectors'
// indices and their bytes of each channel.
struct ByteTables {
  ByteIndices gather, gatherLast;
  ByteIndices spread[2][3];
  uint64_t channelBytes[3][3];  // [vector][0 blue, 1 green, 2 red]
  constexpr ByteTables() : gather{}, gatherLast{}, spread{}, channelBytes{} {
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 4; ++j) {
        const int from = 3 * i + (j < 3 ? j : 0);  // the fourth byte is weighed 0
        gather.at[4 * i + j] = static_cast<uint8_t>(from);
        gatherLast.at[4 * i + j] = static_cast<uint8_t>(from + 16);
      }
    }
    for (int k = 0; k < 3; ++k) {
      for (int j = 0; j < 64; ++j) {
        const int byte = 64 * k + j, channel = byte % 3;
        const int at = PackedPosition(byte / 3);
        for (int redSecond = 0; redSecond < 2; ++redSecond) {
          const int redTable = redSecond != 0 ? 64 : 0, otherTable = 64 - redTable;
          spread[redSecond][k].at[j] =
              static_cast<uint8_t>(channel == 2 ? redTable + at : otherTable + at);
        }
        channelBytes[k][channel] |= uint64_t{1} << j;
      }
    }
  }
};
inline constexpr ByteTables kByteTables;

ZU_TARGET_AVX512 inline ByteBlock ByteBlockFor(LuminanceChannels c) {
  const ByteTables& t = kByteTables;
  ByteBlock b{};
  b.gather = Indices(t.gather);
  b.gatherLast = Indices(t.gatherLast);
  for (int k = 0; k < 3; ++k) {
    b.spread[k] = Indices(t.spread[c.redFromFirst ? 0 : 1][k]);
    const uint64_t on = t.channelBytes[k][2] | (c.green ? t.channelBytes[k][1] : 0) |
                        (c.blue ? t.channelBytes[k][0] : 0);
    b.on[k] = static_cast<__mmask64>(on);
  }
  return b;
}

template <bool kFifteen>
ZU_TARGET_AVX512 inline void HalfWordRow(uint8_t* first, const uint8_t* second, size_t width,
                                         LuminanceChannels c, LuminanceRowFn lower) {
  const auto toLower = [&](uint8_t* f, const uint8_t* s, size_t n) { lower(f, s, n, c); };
  const HalfWordForm& form = kFifteen ? k555 : k565;
  constexpr int kShift = kFifteen ? k555.greenShift : k565.greenShift;
  if (c.redFromFirst) {
    simd::MaskedRow<2, 32>(first, second, width, HalfWordBlockFor<true, kShift>(form, c), toLower);
  } else {
    simd::MaskedRow<2, 32>(first, second, width, HalfWordBlockFor<false, kShift>(form, c), toLower);
  }
}

}  // namespace

ZU_SIMD_ENTRY ZU_TARGET_AVX512 void LuminanceRow15_AVX512(uint8_t* first, const uint8_t* second,
                                                          size_t width, LuminanceChannels c) {
  HalfWordRow<true>(first, second, width, c, LuminanceRow15_AVX2);
}

ZU_SIMD_ENTRY ZU_TARGET_AVX512 void LuminanceRow16_AVX512(uint8_t* first, const uint8_t* second,
                                                          size_t width, LuminanceChannels c) {
  HalfWordRow<false>(first, second, width, c, LuminanceRow16_AVX2);
}

ZU_SIMD_ENTRY ZU_TARGET_AVX512 void LuminanceRow24_AVX512(uint8_t* first, const uint8_t* second,
                                                          size_t width, LuminanceChannels c) {
  simd::MaskedRow<3, 64>(
      first, second, width, ByteBlockFor(c),
      [&](uint8_t* f, const uint8_t* s, size_t n) { LuminanceRow24_AVX2(f, s, n, c); });
}

ZU_SIMD_ENTRY ZU_TARGET_AVX512 void LuminanceRow32_AVX512(uint8_t* first, const uint8_t* second,
                                                          size_t width, LuminanceChannels c) {
  simd::MaskedRow<4, 16>(
      first, second, width, WordBlockFor(c),
      [&](uint8_t* f, const uint8_t* s, size_t n) { LuminanceRow32_AVX2(f, s, n, c); });
}

}  // namespace zu

#endif  // ZU_HAS_X86_ROW_KERNELS
