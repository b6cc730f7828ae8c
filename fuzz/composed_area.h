#pragma once
// The bytes of the first surface that a frame may write, worked out from the rectangles the way
// the composers address rows, independently of the driver's own code.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/rectangle.h"

namespace zu::fuzz {

struct FirstSurfaceLayout {
  int32_t pitch;
  ptrdiff_t topLeftIndex;  // index of the top-left pixel within the surface's memory
  size_t memorySize;
};

// Marks in `writable` (one entry per byte of memory) every byte of the composition area of
// (firstRect, secondRect) in the first view. Codes without a row form mark nothing. Returns
// false when a marked byte would lie outside the memory.
bool MarkComposedArea(const Rectangle& firstRect, const Rectangle& secondRect, uint32_t code,
                      bool luminance, const FirstSurfaceLayout& layout,
                      std::vector<uint8_t>& writable);

}  // namespace zu::fuzz
