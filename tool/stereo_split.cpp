/*
 * Cuts the rows of a decoded picture into pieces for the view surfaces and gathers them again for
 * reading. SplitViewSize comes first, since its result sets the size the surfaces must have before
 * a SplitRows is built on them. PutRow and GetRow both ask PartsOf where a row lies, so writing
 * and reading share one geometry.
 */
#include "tool/stereo_split.h"

#include <cstring>

#include "tool/surface_pixels.h"

namespace zu::tool {

bool SplitViewSize(Split split, uint32_t width, uint32_t height, ViewSize* view,
                   std::string* error) {
  *view = {width, height};
  // Halving rounds down: width 7 gives views of 3, and width 1 gives 0, which is refused.
  if (split == Split::kSideBySide) {
    view->width = width / 2;
    if (view->width == 0) {
      *error = "too narrow to split side by side (width " + std::to_string(width) + ")";
      return false;
    }
  } else if (split == Split::kOverUnder) {
    view->height = height / 2;
    if (view->height == 0) {
      *error = "too low to split over-under (height " + std::to_string(height) + ")";
      return false;
    }
  }
  return true;
}

// The pixel format is read from `first` alone, so `second` must have the same one.
SplitRows::SplitRows(Split split, uint32_t width, uint32_t height, platform::MemorySurface* first,
                     platform::MemorySurface* second)
    : split_(split),
      width_(width),
      height_(height),
      first_(first),
      second_(second),
      bits_(SurfaceBits(*first)) {}

size_t SplitRows::PartsOf(uint32_t y, Part parts[2]) const {
  switch (split_) {
    case Split::kNone:
      parts[0] = {first_, y, 0, width_};
      return 1;
    case Split::kSideBySide: {
      const uint32_t half = width_ / 2;
      parts[0] = {first_, y, 0, half};
      // Counted from the right edge: at width 7 the view starts at pixel 4 and pixel 3 is skipped.
      parts[1] = {second_, y, width_ - half, half};
      return 2;
    }
    case Split::kOverUnder: {
      const uint32_t half = height_ / 2;
      if (y < half) {
        parts[0] = {first_, y, 0, width_};
        return 1;
      }
      // At height 7, rows 4 to 6 become rows 0 to 2 of `second`; row 3 yields no part.
      if (y >= height_ - half) {
        parts[0] = {second_, y - (height_ - half), 0, width_};
        return 1;
      }
      return 0;
    }
  }
  return 0;
}

void SplitRows::PutRow(uint32_t y, const uint8_t* rgb) {
  Part parts[2];
  const size_t count = PartsOf(y, parts);
  for (size_t i = 0; i < count; ++i) {
    PackRow(rgb + size_t{parts[i].firstPixel} * 3, parts[i].pixels, bits_,
            parts[i].surface->row(parts[i].row));
  }
}

void SplitRows::GetRow(uint32_t y, uint8_t* rgb) {
  // The pixels that belong to no view read as zero.
  std::memset(rgb, 0, size_t{width_} * 3);
  Part parts[2];
  const size_t count = PartsOf(y, parts);
  for (size_t i = 0; i < count; ++i) {
    UnpackRow(parts[i].surface->row(parts[i].row), parts[i].pixels, bits_,
              rgb + size_t{parts[i].firstPixel} * 3);
  }
}

}  // namespace zu::tool
