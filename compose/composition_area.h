#pragma once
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

}  // namespace zu
