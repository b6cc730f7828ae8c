#pragma once
// Whole frames from the pixel rules of tests/support/pixel_model.h, on copies of the surfaces'
// memory, in the documented order of reads and writes: whatever the geometry (odd pitches, views
// that overlap in one surface, staged and in-place rows) the result is the bytes the driver must
// leave.
#include <cstdint>
#include <vector>

#include "common/rectangle.h"

namespace zu::platform {
class MemorySurface;
}

namespace zu::testing {

struct ModelView {
  uint8_t* base;      // the surface's top-left pixel in the model's copy of its memory
  uintptr_t address;  // where that pixel lies in the real surface: in-place rows depend on it
  int32_t pitch;
  Rectangle rect;
};

struct ModelSettings {
  uint32_t anaglyphType;  // 0, 1 or 2
  uint32_t redLeft;
  uint32_t otherGreen;
};

// The view `rect` of `surface` in `copy`, a snapshot of the surface's memory.
ModelView ModelViewOf(platform::MemorySurface& surface, std::vector<uint8_t>& copy,
                      const Rectangle& rect);

// The first surface's memory as the frame model leaves it after composing `firstRect` of `first`
// with `secondRect` of `second`; `second` may be `first`.
std::vector<uint8_t> ModelFirstSurface(platform::MemorySurface& first, const Rectangle& firstRect,
                                       platform::MemorySurface& second, const Rectangle& secondRect,
                                       uint32_t code, const ModelSettings& settings);

// Composes into first's copy; second.base may lie in the same copy (one object as both views).
// Only codes 15, 16, 24 and 32 change anything.
void ModelCompose(const ModelView& first, const ModelView& second, uint32_t code,
                  const ModelSettings& settings);

}  // namespace zu::testing
