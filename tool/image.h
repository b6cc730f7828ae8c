#pragma once
// A picture as the tool handles it: 8-bit RGB, three bytes per pixel, rows top first, no gaps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zu::tool {

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgb;

  uint8_t* pixel(uint32_t x, uint32_t y) { return &rgb[(size_t{y} * width + x) * 3]; }
  const uint8_t* pixel(uint32_t x, uint32_t y) const { return &rgb[(size_t{y} * width + x) * 3]; }
};

struct Rgb {
  uint8_t r, g, b;
};

// Decoders refuse anything larger before they allocate its pixels.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = 100'000'000;

// False, with the reason, when the size is zero or over the limits.
bool CheckImageSize(uint64_t width, uint64_t height, std::string* error);

// A picture of the given size filled with one colour; the size must pass CheckImageSize.
Image MakeImage(uint32_t width, uint32_t height, Rgb fill = {0, 0, 0});

// The rectangle (x, y, width, height), which must lie inside the picture.
Image Crop(const Image& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

}  // namespace zu::tool
