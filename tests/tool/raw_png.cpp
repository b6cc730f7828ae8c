/*
 * Drives libpng's write calls in their required order, header, palette, rows and end, and collects
 * the encoded bytes in a vector through a write callback.
 */
#include "tests/tool/raw_png.h"

namespace zu::tool::testing {

std::vector<uint8_t> WriteRawPng(uint32_t width, uint32_t height, int depth, int colourType,
                                 const std::vector<uint8_t>& rowBytes,
                                 const std::vector<png_color>& palette, int interlace) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        // The pointer given to png_set_write_fn comes back here, and the data is appended in the
        // order libpng emits it.
        auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        sink->insert(sink->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, depth, colourType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  }
  png_write_info(png, info);
  // png_write_image writes every pass of an interlaced picture.
  const size_t stride = rowBytes.size() / height;
  // libpng wants one pointer per row. The stride comes from the data itself, so packed depths need
  // no bit arithmetic: 36 bytes over 3 rows give 12. This needs a height above 0 and rows of equal
  // length.
  std::vector<png_bytep> rows;
  for (uint32_t y = 0; y < height; ++y) {
    rows.push_back(const_cast<png_bytep>(rowBytes.data() + y * stride));
  }
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace zu::tool::testing
