#pragma once
// The frame model (model/frame_model.h) on memory surfaces: the views of a surface in a copy of
// its memory, and the first surface as a frame must leave it.
#include <cstdint>
#include <vector>

#include "common/rectangle.h"
#include "model/frame_model.h"

namespace zu::platform {
class MemorySurface;
}

namespace zu::testing {

using namespace zu::model;

// The view `rect` of `surface` in `copy`, a snapshot of the surface's memory.
ModelView ModelViewOf(platform::MemorySurface& surface, std::vector<uint8_t>& copy,
                      const Rectangle& rect);

// The first surface's memory as the frame model leaves it after composing `firstRect` of `first`
// with `secondRect` of `second`; `second` may be `first`.
std::vector<uint8_t> ModelFirstSurface(platform::MemorySurface& first, const Rectangle& firstRect,
                                       platform::MemorySurface& second, const Rectangle& secondRect,
                                       uint32_t code, const SlotSettings& settings);

}  // namespace zu::testing
