#pragma once
#include <cstdint>

namespace zu {

using PixelFormatCode = uint32_t;

constexpr uint32_t kGreenMask555 = 0x3E0;

// Bits per pixel, except that 16 bits with a 5-bit green field is told apart as 15.
inline PixelFormatCode PixelFormatCodeOf(uint32_t rgbBitCount, uint32_t greenMask) {
  return (rgbBitCount == 16 && greenMask == kGreenMask555) ? 15u : rgbBitCount;
}

inline uint32_t BytesPerPixel(PixelFormatCode code) { return (code + 7u) / 8u; }

// The two codes whose pixels are 16-bit words.
inline bool IsFifteenOrSixteenBit(PixelFormatCode code) { return code == 15 || code == 16; }

}  // namespace zu
