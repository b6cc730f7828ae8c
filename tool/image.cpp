/*
 * Checks picture sizes, makes filled pictures and copies rectangles out of them. Pixels are
 * tightly packed, so a row can be copied in one piece.
 */
#include "tool/image.h"

#include <cstring>

namespace zu::tool {

bool CheckImageSize(uint64_t width, uint64_t height, std::string* error) {
  if (width == 0 || height == 0) {
    *error = "picture has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  // Both sides are checked before the product, which then is at most 16384 * 16384 and cannot
  // overflow. That square is still refused for its pixel count, while 10000x10000 just passes.
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
    *error = "picture too large (" + std::to_string(width) + "x" + std::to_string(height) +
             "; at most " + std::to_string(kMaxImageSide) + " per side and " +
             std::to_string(kMaxImagePixels / 1'000'000) + " Mpixel)";
    return false;
  }
  return true;
}

Image MakeImage(uint32_t width, uint32_t height, Rgb fill) {
  Image image;
  image.width = width;
  image.height = height;
  // Widening first keeps the product out of 32-bit arithmetic.
  image.rgb.resize(size_t{width} * height * 3);
  for (size_t i = 0; i < image.rgb.size(); i += 3) {
    image.rgb[i] = fill.r;
    image.rgb[i + 1] = fill.g;
    image.rgb[i + 2] = fill.b;
  }
  return image;
}

Image Crop(const Image& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
  Image out = MakeImage(width, height);
  // Without pixels there is no element for pixel() to refer to.
  if (width == 0) return out;
  for (uint32_t row = 0; row < height; ++row) {
    std::memcpy(out.pixel(0, row), image.pixel(x, y + row), size_t{width} * 3);
  }
  return out;
}

}  // namespace zu::tool
