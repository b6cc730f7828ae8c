#pragma once
// What a frame should leave in the first surface's memory, from the pixel rules of
// tests/support/pixel_model.h applied pixel by pixel in the driver's visiting order (rows from the
// top, each from the left, both reads before the write). `first` and `second` may be the same
// buffer. Views that overlap within one row are outside this model (the channel-mask composer's
// staged rows read both rows before writing any pixel).
#include <windows.h>

#include <cstdint>

#include "tests/wine/slot_registry.h"

namespace wine_tests {

void ApplyFrameModel(uint8_t* first, int32_t firstPitch, const RECT& firstRect,
                     const uint8_t* second, int32_t secondPitch, const RECT& secondRect,
                     uint32_t code, const SlotSettings& settings);

}  // namespace wine_tests
