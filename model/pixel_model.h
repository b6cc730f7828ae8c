#pragma once
// The pixel rules of both compositions, written from the pixel layouts alone and independent of
// the driver's code. model/frame_model.h builds whole frames from them; the unit tests, the
// fuzzers, the Wine tests and zuvodize.exe's check compare the driver's bytes with them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/rectangle.h"
#include "common/slot_settings.h"
#include "common/status.h"

namespace zu::model {

inline uint32_t LoadPixel(const uint8_t* p, uint32_t bytes) {
  uint32_t v = 0;
  for (uint32_t i = 0; i < bytes; ++i) v |= uint32_t{p[i]} << (8 * i);
  return v;
}
inline void StorePixel(uint8_t* p, uint32_t bytes, uint32_t v) {
  for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Red field (and the fourth byte) from the red source, everything else but bit 15 of a 15-bit
// pixel from the other source.
inline uint32_t ChannelMaskPixel(uint32_t code, uint32_t first, uint32_t second, bool redLeft) {
  const uint32_t red = redLeft ? first : second;
  const uint32_t other = redLeft ? second : first;
  switch (code) {
    case 15:
      return (red & 0x7C00) | (other & 0x03FF);
    case 16:
      return (red & 0xF800) | (other & 0x07FF);
    case 24:
      return (red & 0xFF0000) | (other & 0x00FFFF);
    default:
      return (red & 0xFFFF0000u) | (other & 0xFFFF);
  }
}

struct LuminanceOptions {
  bool redLeft;
  bool otherGreen;
  bool cyan;
};

inline uint32_t GreyOf(uint32_t code, uint32_t p) {
  uint32_t r, g, b;
  if (code == 15) {
    r = ((p >> 10) & 31) * 8, g = ((p >> 5) & 31) * 8, b = (p & 31) * 8;
  } else if (code == 16) {
    r = ((p >> 11) & 31) * 8, g = ((p >> 5) & 63) * 4, b = (p & 31) * 8;
  } else {
    r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
  }
  return (19 * r + 38 * g + 7 * b) >> 6;
}

inline uint32_t LuminancePixel(uint32_t code, uint32_t first, uint32_t second, LuminanceOptions o) {
  const uint32_t f = GreyOf(code, first), s = GreyOf(code, second);
  const uint32_t red = o.redLeft ? f : s;
  const uint32_t other = o.redLeft ? s : f;
  const uint32_t green = (o.cyan || o.otherGreen) ? other : 0;
  const uint32_t blue = (o.cyan || !o.otherGreen) ? other : 0;
  if (code == 15) return (blue >> 3) | ((green >> 3) << 5) | ((red >> 3) << 10);
  if (code == 16) return (blue >> 3) | ((green >> 2) << 5) | ((red >> 3) << 11);
  return (first & 0xFF000000u) | (red << 16) | (green << 8) | blue;
}

// The area that a frame composes: the smaller width and the smaller height of the two views'
// rectangles (RectangleWidth, RectangleHeight); nothing when either is not positive.
struct ModelArea {
  int32_t width;
  int32_t height;
  bool empty() const { return width <= 0 || height <= 0; }
};
inline ModelArea CommonArea(const Rectangle& first, const Rectangle& second) {
  return {std::min(RectangleWidth(first), RectangleWidth(second)),
          std::min(RectangleHeight(first), RectangleHeight(second))};
}

// Where pixel (x, y) of a view lies, in bytes from the base. 15/16-bit luminance rows start on
// the 2-byte unit at or below the row's byte offset.
inline int64_t PixelOffset(uint32_t bytes, int32_t pitch, const Rectangle& r, int64_t x, int64_t y,
                           bool evenRowStart) {
  int64_t rowOffset = (r.top + y) * pitch;
  if (evenRowStart) rowOffset &= ~int64_t{1};
  return rowOffset + (r.left + x) * bytes;
}

// The status of a frame of this composition on surfaces of this format code (8, 15, 16, 24,
// 32) that lie wholly inside their surfaces: the unknown type first, then the 8-bit format.
// AnaglyphType 0, 1 or 2 composes; any other value composes nothing.
inline Status ExpectedFrameStatus(const SlotSettings& s, uint32_t code) {
  if (s.anaglyphType > 2) return RESULT_INVALID_REQUEST;
  return code == 8 ? RESULT_UNSUPPORTED_FORMAT : RESULT_OK;
}

// The first view's pixel after a composed frame, from the pixels of both views.
inline uint32_t ComposedPixel(uint32_t code, const SlotSettings& s, uint32_t first,
                              uint32_t second) {
  if (s.anaglyphType == 0) return ChannelMaskPixel(code, first, second, s.redLeft != 0);
  return LuminancePixel(code, first, second,
                        {s.redLeft != 0, s.otherGreen != 0, s.anaglyphType == 1});
}

}  // namespace zu::model
