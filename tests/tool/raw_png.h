#pragma once
#include <png.h>

#include <cstdint>
#include <vector>

namespace zu::tool::testing {

// A PNG of any colour type, depth and interlace, written with libpng directly (not through the
// tool's codec); rowBytes holds the rows back to back.
std::vector<uint8_t> WriteRawPng(uint32_t width, uint32_t height, int depth, int colourType,
                                 const std::vector<uint8_t>& rowBytes,
                                 const std::vector<png_color>& palette = {},
                                 int interlace = PNG_INTERLACE_NONE);

}  // namespace zu::tool::testing
