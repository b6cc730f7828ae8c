/*
 * Reduces each pixel of two rows to a grey value and writes both greys back into the first row,
 * split between its colour channels. Every row loop takes the same path: unpack and weigh, let
 * Choose assign the greys, repack in the row's own format. The 24- and 32-bit rows share one loop.
 */
#include <cstring>

#include "compose/kernels/row_kernels.h"

namespace zu {

namespace {

// The weights add up to 64, so equal channels come back unchanged: 255 in all three gives 16320 >>
// 6 = 255.
inline uint32_t Grey(uint32_t r, uint32_t g, uint32_t b) { return (19 * r + 38 * g + 7 * b) >> 6; }

// memcpy because a row may start at an odd address.
inline uint16_t LoadHalf(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}
inline void StoreHalf(uint8_t* p, uint16_t w) { std::memcpy(p, &w, 2); }

inline uint32_t Grey15(uint32_t w) {
  return Grey((w >> 7) & 0xF8, (w >> 2) & 0xF8, (w & 0x1F) * 8);
}
// Low bits stay zero, so white is (248, 252, 248) and its grey is 16024 >> 6 = 250.
inline uint32_t Grey16(uint32_t w) {
  return Grey((w >> 8) & 0xF8, (w >> 3) & 0xFC, (w & 0x1F) * 8);
}
inline uint32_t GreyBytes(const uint8_t* p) { return Grey(p[2], p[1], p[0]); }

struct Rgb {
  uint32_t red, green, blue;
};

inline Rgb Choose(uint32_t f, uint32_t s, LuminanceChannels c) {
  const uint32_t red = c.redFromFirst ? f : s;
  const uint32_t other = c.redFromFirst ? s : f;
  // A disabled channel is written as 0; it does not keep its old value.
  return {red, c.green ? other : 0u, c.blue ? other : 0u};
}

}  // namespace

void LuminanceRow15_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c) {
  for (size_t x = 0; x < width; ++x) {
    const uint32_t f = Grey15(LoadHalf(first + 2 * x));
    const uint32_t s = Grey15(LoadHalf(second + 2 * x));
    const Rgb v = Choose(f, s, c);
    // Bit 15 of the stored pixel is always 0, whatever it was before.
    StoreHalf(first + 2 * x, static_cast<uint16_t>((v.blue >> 3) | ((v.green & 0xF8) << 2) |
                                                   ((v.red & 0xF8) << 7)));
  }
}

void LuminanceRow16_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c) {
  for (size_t x = 0; x < width; ++x) {
    const uint32_t f = Grey16(LoadHalf(first + 2 * x));
    const uint32_t s = Grey16(LoadHalf(second + 2 * x));
    const Rgb v = Choose(f, s, c);
    // Grey 250 packs as red 31, green 62, blue 31.
    StoreHalf(first + 2 * x, static_cast<uint16_t>((v.blue >> 3) | ((v.green & 0xFC) << 3) |
                                                   ((v.red & 0xF8) << 8)));
  }
}

namespace {
inline void LuminanceBytesRow(uint8_t* first, const uint8_t* second, size_t width, size_t step,
                              LuminanceChannels c) {
  for (size_t x = 0; x < width; ++x) {
    uint8_t* p = first + step * x;
    const uint32_t f = GreyBytes(p);
    const uint32_t s = GreyBytes(second + step * x);
    const Rgb v = Choose(f, s, c);
    // Both greys are already computed here, so overlapping rows cannot disturb this pixel.
    p[0] = static_cast<uint8_t>(v.blue);
    p[1] = static_cast<uint8_t>(v.green);
    p[2] = static_cast<uint8_t>(v.red);
  }
}
}  // namespace

void LuminanceRow24_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c) {
  LuminanceBytesRow(first, second, width, 3, c);
}

void LuminanceRow32_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c) {
  LuminanceBytesRow(first, second, width, 4, c);
}

}  // namespace zu
