#pragma once
// What a frame should leave in the first surface's memory: the frame model of model/frame_model.h
// on copies of the surfaces' memory. `first` and `second` may be the same buffer.
#include <windows.h>

#include <cstdint>

#include "tests/wine/slot_registry.h"

namespace wine_tests {

void ApplyFrameModel(uint8_t* first, int32_t firstPitch, const RECT& firstRect,
                     const uint8_t* second, int32_t secondPitch, const RECT& secondRect,
                     uint32_t code, const SlotSettings& settings);

}  // namespace wine_tests
