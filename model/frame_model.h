#pragma once
// Whole frames from the pixel rules of model/pixel_model.h, on copies of the surfaces' memory, in
// the documented order of reads and writes: whatever the geometry (odd pitches, views that
// overlap in one surface, staged and in-place rows) the result is the bytes the driver must
// leave.
#include <cstdint>

#include "common/rectangle.h"
#include "model/pixel_model.h"

namespace zu::model {

struct ModelView {
  uint8_t* base;      // the surface's top-left pixel in the model's copy of its memory
  uintptr_t address;  // where that pixel lies in the real surface: in-place rows depend on it
  int32_t pitch;
  Rectangle rect;
};

// Composes into first's copy; second.base may lie in the same copy (one object as both views).
// Only codes 15, 16, 24 and 32 change anything.
void ModelCompose(const ModelView& first, const ModelView& second, uint32_t code,
                  const SlotSettings& settings);

}  // namespace zu::model
