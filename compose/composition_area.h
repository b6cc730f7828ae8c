#pragma once
#include <cstddef>
#include <cstdint>

#include "common/rectangle.h"

namespace zu {

// The smaller width and the smaller height of the two rectangles, compared as signed values.
struct CompositionArea {
  int32_t width;
  int32_t height;
  bool empty() const { return width <= 0 || height <= 0; }
};

inline CompositionArea AreaOf(const Rectangle& first, const Rectangle& second) {
  const int32_t w1 = RectangleWidth(first), w2 = RectangleWidth(second);
  const int32_t h1 = RectangleHeight(first), h2 = RectangleHeight(second);
  return {w1 < w2 ? w1 : w2, h1 < h2 ? h1 : h2};
}

// True where both views' rows of the area lie back to back (each pitch is the row's length) and
// the two views share no byte. The area is then one row of rowBytes * height bytes in each view,
// and merging that row gives the bytes of merging the rows one by one, with one kernel call
// instead of one per row (whose entry costs the 32-bit DLL a tenth of a 1080p frame at 16 bits).
inline bool AreaIsOneRow(const uint8_t* first, const uint8_t* second, ptrdiff_t firstPitch,
                         ptrdiff_t secondPitch, size_t rowBytes, int32_t height) {
  if (height < 2 || firstPitch != secondPitch || firstPitch <= 0 ||
      static_cast<size_t>(firstPitch) != rowBytes) {
    return false;
  }
  const uintptr_t f = reinterpret_cast<uintptr_t>(first), s = reinterpret_cast<uintptr_t>(second);
  const uintptr_t bytes = rowBytes * static_cast<size_t>(height);
  return f - s >= bytes && s - f >= bytes;  // neither starts inside the other
}

}  // namespace zu
