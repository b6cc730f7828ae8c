#include "tests/wine/frame_model.h"

#include <algorithm>

#include "tests/support/pixel_model.h"

namespace wine_tests {

namespace {
zu::Rectangle ToRectangle(const RECT& r) {
  return {static_cast<int32_t>(r.left), static_cast<int32_t>(r.top), static_cast<int32_t>(r.right),
          static_cast<int32_t>(r.bottom)};
}
}  // namespace

void ApplyFrameModel(uint8_t* first, int32_t firstPitch, const RECT& firstRect,
                     const uint8_t* second, int32_t secondPitch, const RECT& secondRect,
                     uint32_t code, const SlotSettings& settings) {
  const zu::Rectangle a = ToRectangle(firstRect), b = ToRectangle(secondRect);
  const int32_t width = std::min(a.right - a.left, b.right - b.left);
  const int32_t height = std::min(a.bottom - a.top, b.bottom - b.top);
  const uint32_t bytes = (code + 7) / 8;
  const bool luminance = settings.anaglyphType != 0;
  const bool evenRowStart = luminance && (code == 15 || code == 16);
  const zu::testing::LuminanceOptions options{settings.redLeft != 0, settings.otherGreen != 0,
                                              settings.anaglyphType == 1};
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = first + zu::testing::PixelOffset(bytes, firstPitch, a, x, y, evenRowStart);
      const uint8_t* q =
          second + zu::testing::PixelOffset(bytes, secondPitch, b, x, y, evenRowStart);
      const uint32_t f = zu::testing::LoadPixel(p, bytes);
      const uint32_t s = zu::testing::LoadPixel(q, bytes);
      const uint32_t out = luminance
                               ? zu::testing::LuminancePixel(code, f, s, options)
                               : zu::testing::ChannelMaskPixel(code, f, s, settings.redLeft != 0);
      zu::testing::StorePixel(p, bytes, out);
    }
  }
}

}  // namespace wine_tests
