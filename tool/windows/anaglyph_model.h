#pragma once
// What the driver should make of one pixel pair, worked out pixel by pixel from the documented
// colour rules: red from one view and green and blue from the other (channel mask), or a grey
// value per view placed in red and in the second colour (luminance). Kept apart from the
// driver's own code on purpose, so that `check` compares the DLL with an independent answer.
#include <cstdint>

#include "tool/settings.h"

namespace zu::tool {

// The status a frame of this composition answers on surfaces of this format code (8, 15, 16,
// 24, 32): 1 for an unknown type, 29 at 8 bits, else 0.
uint32_t ExpectedFrameStatus(const SlotSettings& composition, uint32_t code);

// The first surface's pixel after the frame, from the pixels of both views. Pixels are
// little-endian values of 2, 3 or 4 bytes; only a frame whose status is 0 changes them.
uint32_t ExpectedPixel(const SlotSettings& composition, uint32_t code, uint32_t first,
                       uint32_t second);

}  // namespace zu::tool
