/*
 * Composes two views in plain byte steps, as a slow but simple model of the result. The common
 * area is the smaller width and height of the two rectangles; type 0 then merges channels by bit
 * masks, and other types build grey values and write them as colour channels. The result goes back
 * into the first view. Both views may lie in the same memory, so the order of reads and writes is
 * part of the result and must not be rearranged.
 */
#include "fuzz/reference_compose.h"

#include <algorithm>

namespace zu::fuzz {

namespace {

// Unsigned subtraction lets extreme edges wrap without signed overflow; a reversed rectangle
// normally gives a negative size, which ends the composition early.
int32_t Extent(int32_t low, int32_t high) {
  return static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low));
}

// The index counts from the top-left pixel and is negative for lower rows of a bottom-up surface;
// adding topLeftIndex turns it into a position in the vector. The caller must keep the area inside
// the memory.
uint8_t& At(const ReferenceView& v, int64_t index) {
  return (*v.memory)[static_cast<size_t>(v.topLeftIndex + index)];
}

// Byte k of a row takes the bits of firstMask[k % period] from the first view and those of
// secondMask[k % period] from the second; every mask is per bit, so a row merges bytewise.
struct ByteMasks {
  uint8_t first[12];
  uint8_t second[12];
  int period;
};

ByteMasks MasksFor(uint32_t code, bool redFromFirst) {
  ByteMasks m{};
  uint8_t red[12], other[12];
  if (code == 24) {
    for (int k = 0; k < 12; ++k) {
      const bool isRed = k % 3 == 2;  // bytes 2, 5, 8 and 11 of a group
      red[k] = isRed ? 0xFF : 0x00;
      other[k] = isRed ? 0x00 : 0xFF;
    }
    m.period = 12;
  } else {
    // Bytes are taken from the low end, so 0x7C007C00 becomes 00 7C 00 7C. For code 15 the top bit
    // of a pixel is in neither mask and comes out clear; for code 32 the fourth byte goes with
    // red.
    const uint32_t redWord = code == 15 ? 0x7C007C00u : code == 16 ? ~0x07FF07FFu : ~0xFFFFu;
    const uint32_t otherWord = code == 15 ? 0x03FF03FFu : code == 16 ? 0x07FF07FFu : 0xFFFFu;
    for (int k = 0; k < 4; ++k) {
      red[k] = static_cast<uint8_t>(redWord >> (8 * k));
      other[k] = static_cast<uint8_t>(otherWord >> (8 * k));
    }
    m.period = 4;
  }
  for (int k = 0; k < m.period; ++k) {
    m.first[k] = redFromFirst ? red[k] : other[k];
    m.second[k] = redFromFirst ? other[k] : red[k];
  }
  return m;
}

void ChannelMask(const ReferenceView& f, const ReferenceView& s, uint32_t code, int32_t w,
                 int32_t h, bool redFromFirst) {
  const int64_t bpp = (code + 7) / 8;
  const int64_t rowBytes = int64_t{w} * bpp;
  const ByteMasks m = MasksFor(code, redFromFirst);
  for (int64_t y = 0; y < h; ++y) {
    const int64_t a = (f.rect.top + y) * f.pitch + int64_t{f.rect.left} * bpp;
    const int64_t b = (s.rect.top + y) * s.pitch + int64_t{s.rect.left} * bpp;
    // Both row starts must be on a 4-byte address, judged by the real address and not by the
    // index.
    const bool aligned =
        ((f.memoryAddress + static_cast<uintptr_t>(f.topLeftIndex + a)) % 4 == 0) &&
        ((s.memoryAddress + static_cast<uintptr_t>(s.topLeftIndex + b)) % 4 == 0);
    // The two branches differ only when the views overlap. Code 16 with width 3 is staged, as are
    // codes 15 and 24 at any width.
    if (code == 32 || (code == 16 && w % 2 == 0 && aligned)) {
      // In place, a word at a time from the left: a word reads what earlier words wrote.
      for (int64_t word = 0; word < rowBytes; word += 4) {
        uint8_t x[4], z[4];
        for (int k = 0; k < 4; ++k) {
          x[k] = At(f, a + word + k);
          z[k] = At(s, b + word + k);
        }
        for (int k = 0; k < 4; ++k) {
          At(f, a + word + k) = static_cast<uint8_t>((x[k] & m.first[k]) | (z[k] & m.second[k]));
        }
      }
    } else {
      // Staged: both rows are copied out before anything is written back.
      std::vector<uint8_t> x(static_cast<size_t>(rowBytes)), z(static_cast<size_t>(rowBytes));
      for (int64_t k = 0; k < rowBytes; ++k) {
        x[static_cast<size_t>(k)] = At(f, a + k);
        z[static_cast<size_t>(k)] = At(s, b + k);
      }
      for (int64_t k = 0; k < rowBytes; ++k) {
        const int p = static_cast<int>(k % m.period);
        At(f, a + k) = static_cast<uint8_t>((x[static_cast<size_t>(k)] & m.first[p]) |
                                            (z[static_cast<size_t>(k)] & m.second[p]));
      }
    }
  }
}

uint32_t Grey(uint32_t code, const ReferenceView& v, int64_t at) {
  uint32_t r, g, b;
  if (code == 24 || code == 32) {
    b = At(v, at);
    g = At(v, at + 1);
    r = At(v, at + 2);
  } else {
    const uint32_t word = At(v, at) | uint32_t{At(v, at + 1)} << 8;
    r = code == 16 ? (word >> 8) & 0xF8 : (word >> 7) & 0xF8;
    g = code == 16 ? (word >> 3) & 0xFC : (word >> 2) & 0xF8;
    b = (word & 0x1F) * 8;
  }
  // The weights add up to 64, so the shift keeps the result within a byte. A 16-bit white pixel
  // expands to 248, 252, 248 and gives 16024 >> 6 = 250.
  return (19 * r + 38 * g + 7 * b) >> 6;
}

int64_t LuminanceRowStart(uint32_t code, const ReferenceView& v, int64_t y) {
  const int64_t offset = (v.rect.top + y) * v.pitch;
  // Rounds down to an even offset before adding the left edge: 7 becomes 6 and -7 becomes -8.
  if (code == 15 || code == 16) return (offset & ~int64_t{1}) + 2 * int64_t{v.rect.left};
  return offset + int64_t{v.rect.left} * (code / 8);
}

void Luminance(const ReferenceView& f, const ReferenceView& s, uint32_t code, int32_t w, int32_t h,
               const ReferenceSettings& settings) {
  const bool cyan = settings.anaglyphType == 1;
  const bool otherGreen = settings.otherGreen != 0;
  const int64_t bpp = code == 15 || code == 16 ? 2 : code / 8;
  for (int64_t y = 0; y < h; ++y) {
    const int64_t rowA = LuminanceRowStart(code, f, y), rowB = LuminanceRowStart(code, s, y);
    for (int64_t x = 0; x < w; ++x) {
      const int64_t a = rowA + x * bpp, b = rowB + x * bpp;
      // Both greys are read before the pixel is written, since the write may land on the second
      // view's pixel; later pixels do see it.
      const uint32_t first = Grey(code, f, a), second = Grey(code, s, b);
      const uint32_t red = settings.redLeft ? first : second;
      const uint32_t other = settings.redLeft ? second : first;
      // Type 1 puts the other view into both green and blue. Otherwise otherGreen picks green
      // alone, or blue alone when it is 0.
      const uint32_t blue = otherGreen && !cyan ? 0 : other;
      const uint32_t green = otherGreen || cyan ? other : 0;
      // For code 32 the fourth byte keeps its old value.
      if (code == 24 || code == 32) {
        At(f, a) = static_cast<uint8_t>(blue);
        At(f, a + 1) = static_cast<uint8_t>(green);
        At(f, a + 2) = static_cast<uint8_t>(red);
      } else {
        // Drops the low bits that the format cannot hold: for code 15, red 250 becomes 248 and
        // then 0x7C00.
        const uint32_t word = code == 16
                                  ? (blue >> 3) | ((green & 0xFC) << 3) | ((red & 0xF8) << 8)
                                  : (blue >> 3) | ((green & 0xF8) << 2) | ((red & 0xF8) << 7);
        At(f, a) = static_cast<uint8_t>(word);
        At(f, a + 1) = static_cast<uint8_t>(word >> 8);
      }
    }
  }
}

}  // namespace

void ReferenceCompose(const ReferenceView& first, const ReferenceView& second, uint32_t code,
                      const ReferenceSettings& settings) {
  // Other codes, 8 among them, leave the memory unchanged.
  if (code != 15 && code != 16 && code != 24 && code != 32) return;
  const int32_t w = std::min(Extent(first.rect.left, first.rect.right),
                             Extent(second.rect.left, second.rect.right));
  const int32_t h = std::min(Extent(first.rect.top, first.rect.bottom),
                             Extent(second.rect.top, second.rect.bottom));
  if (w <= 0 || h <= 0) return;
  if (settings.anaglyphType == 0) {
    ChannelMask(first, second, code, w, h, settings.redLeft != 0);
  } else {
    Luminance(first, second, code, w, h, settings);
  }
}

}  // namespace zu::fuzz
