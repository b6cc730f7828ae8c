/*
 * Fits a picture to the frame size, then packs it pixel by pixel into a locked surface in the
 * display's format. WriteImage does no scaling, so fitting comes first.
 */
#include "tool/windows/show_views.h"

#include <algorithm>

#include "tool/windows/host_library.h"

namespace zu::tool {

namespace {

uint32_t PackRgb(uint32_t code, const uint8_t* p) {
  const uint32_t r = p[0], g = p[1], b = p[2];
  switch (code) {
    case 8:
      // The weights add up to 64, so white stays 255.
      return (r * 19 + g * 38 + b * 7) / 64;
    case 15:
      return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case 16:
      return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default:
      return (r << 16) | (g << 8) | b;
  }
}

}  // namespace

Image FitImage(const Image& image, uint32_t width, uint32_t height) {
  Image out = MakeImage(width, height);
  // The tighter side decides: 1600 x 900 into 800 x 800 gives 800 x 450, with y0 at 175. The
  // products are 64-bit so that they cannot wrap.
  const uint64_t scaledWidth =
      std::min<uint64_t>(width, uint64_t{image.width} * height / image.height);
  const uint64_t scaledHeight =
      std::min<uint64_t>(height, uint64_t{image.height} * width / image.width);
  // A very thin picture can round to nothing: 10000 x 1 into 100 x 100 has height 0.
  if (scaledWidth == 0 || scaledHeight == 0) return out;
  const uint32_t x0 = static_cast<uint32_t>((width - scaledWidth) / 2);
  const uint32_t y0 = static_cast<uint32_t>((height - scaledHeight) / 2);
  for (uint32_t y = 0; y < scaledHeight; ++y) {
    const auto sy = static_cast<uint32_t>(uint64_t{y} * image.height / scaledHeight);
    for (uint32_t x = 0; x < scaledWidth; ++x) {
      const auto sx = static_cast<uint32_t>(uint64_t{x} * image.width / scaledWidth);
      std::copy_n(image.pixel(sx, sy), 3, out.pixel(x0 + x, y0 + y));
    }
  }
  return out;
}

HRESULT WriteImage(IDirectDrawSurface7* surface, uint32_t code, const Image& image) {
  SurfaceLock lock(surface);
  if (!lock.ok()) return lock.result();
  // Rounds up to whole bytes, so code 15 takes 2 like code 16.
  const uint32_t bytes = (code + 7) / 8;
  for (uint32_t y = 0; y < image.height; ++y) {
    uint8_t* row = lock.row(y);
    for (uint32_t x = 0; x < image.width; ++x) {
      WritePixel(row, x, bytes, PackRgb(code, image.pixel(x, y)));
    }
  }
  return DD_OK;
}

}  // namespace zu::tool
