/*
 * Converts pixels between 8-bit RGB triples and the byte layouts of the surfaces. Rows are the
 * unit of work: PackRow and UnpackRow handle one row each, and the whole-picture functions loop
 * over them. The depth in bits selects the layout, and SurfaceBits derives it from the surface,
 * telling 15 from 16 where the surface itself reports 16 for both.
 */
#include "tool/surface_pixels.h"

namespace zu::tool {

namespace {

// Adding 127 before the division rounds to nearest: 128 at 5 bits gives (128 * 31 + 127) / 255 =
// 16.
uint32_t Narrow(uint8_t value, uint32_t bits) {
  const uint32_t top = (1u << bits) - 1;
  return (value * top + 127) / 255;
}

// The top bits fill the gap at the bottom: 16 at 5 bits becomes 128 | 4 = 132, and 31 becomes 248
// | 7 = 255. The right shift needs `bits` to be at least 4.
uint8_t Widen(uint32_t value, uint32_t bits) {
  return static_cast<uint8_t>(value << (8 - bits) | value >> (2 * bits - 8));
}

struct WordLayout {
  uint32_t redShift, greenBits;
};

// Red sits above 5 blue bits and the green bits, hence 5 + 5 = 10 and 5 + 6 = 11.
constexpr WordLayout kLayout15{10, 5};
constexpr WordLayout kLayout16{11, 6};

uint16_t PackWord(const uint8_t* rgb, WordLayout layout) {
  return static_cast<uint16_t>(Narrow(rgb[0], 5) << layout.redShift |
                               Narrow(rgb[1], layout.greenBits) << 5 | Narrow(rgb[2], 5));
}

void UnpackWord(uint16_t word, WordLayout layout, uint8_t* rgb) {
  const uint32_t greenTop = (1u << layout.greenBits) - 1;
  rgb[0] = Widen(word >> layout.redShift & 0x1F, 5);
  rgb[1] = Widen(word >> 5 & greenTop, layout.greenBits);
  rgb[2] = Widen(word & 0x1F, 5);
}

}  // namespace

bool SurfaceFormatForBits(uint32_t bits, platform::MemorySurfaceFormat* format) {
  switch (bits) {
    case 15:
      *format = platform::kFormat555;
      return true;
    case 16:
      *format = platform::kFormat565;
      return true;
    case 24:
      *format = platform::kFormat24;
      return true;
    case 32:
      *format = platform::kFormat32;
      return true;
    default:
      return false;
  }
}

uint32_t SurfaceBits(const platform::MemorySurface& surface) {
  const platform::MemorySurfaceFormat f = surface.format();
  // Both word formats count 16 bits; only the 5-bit green mask 0x3E0 marks the 5-5-5 one.
  return f.rgbBitCount == 16 && f.greenMask == 0x3E0 ? 15 : f.rgbBitCount;
}

void PackRow(const uint8_t* rgb, uint32_t width, uint32_t bits, uint8_t* out) {
  for (uint32_t x = 0; x < width; ++x, rgb += 3) {
    if (bits == 15 || bits == 16) {
      const uint16_t word = PackWord(rgb, bits == 15 ? kLayout15 : kLayout16);
      // Written byte by byte, low byte first, so neither the host's byte order nor the alignment
      // of `out` matters.
      out[0] = static_cast<uint8_t>(word);
      out[1] = static_cast<uint8_t>(word >> 8);
      out += 2;
    } else {
      out[0] = rgb[2];
      out[1] = rgb[1];
      out[2] = rgb[0];
      if (bits == 32) out[3] = 0;
      out += bits / 8;
    }
  }
}

void UnpackRow(const uint8_t* in, uint32_t width, uint32_t bits, uint8_t* rgb) {
  for (uint32_t x = 0; x < width; ++x, rgb += 3) {
    if (bits == 15 || bits == 16) {
      UnpackWord(static_cast<uint16_t>(in[0] | in[1] << 8), bits == 15 ? kLayout15 : kLayout16,
                 rgb);
      in += 2;
    } else {
      rgb[0] = in[2];
      rgb[1] = in[1];
      rgb[2] = in[0];
      in += bits / 8;
    }
  }
}

void WriteToSurface(const Image& image, platform::MemorySurface* surface) {
  const uint32_t bits = SurfaceBits(*surface);
  for (uint32_t y = 0; y < image.height; ++y) {
    PackRow(image.pixel(0, y), image.width, bits, surface->row(y));
  }
}

Image ReadFromSurface(platform::MemorySurface* surface, uint32_t width, uint32_t height) {
  Image image = MakeImage(width, height);
  SurfaceRows rows(surface, width);
  for (uint32_t y = 0; y < height; ++y) rows.GetRow(y, image.pixel(0, y));
  return image;
}

}  // namespace zu::tool
