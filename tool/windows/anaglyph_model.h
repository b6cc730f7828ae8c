#pragma once
// What the driver should make of one pixel pair, worked out pixel by pixel from the documented
// colour rules: red from one view and green and blue from the other (channel mask), or a grey
// value per view placed in red and in the second colour (luminance). Kept apart from the
// driver's own code on purpose, so that `check` compares the DLL with an independent answer.
#include <cstdint>
#include <string>

namespace zu::tool {

struct Composition {
  uint32_t anaglyphType = 0;  // 0 channel mask, 1 grey red/cyan, 2 grey red/blue or red/green
  uint32_t redLeft = 0;       // non-zero: red from the first surface
  uint32_t otherGreen = 0;    // type 2: green instead of blue
};

// "channel mask, red left", "grey red/cyan, red right", "grey red/green, red left" ...
std::string DescribeComposition(const Composition& composition);

// The status a frame of this composition answers on surfaces of this format code (8, 15, 16,
// 24, 32): 1 for an unknown type, 29 at 8 bits, else 0.
uint32_t ExpectedFrameStatus(const Composition& composition, uint32_t code);

// The first surface's pixel after the frame, from the pixels of both views. Pixels are
// little-endian values of 2, 3 or 4 bytes; only a frame whose status is 0 changes them.
uint32_t ExpectedPixel(const Composition& composition, uint32_t code, uint32_t first,
                       uint32_t second);

}  // namespace zu::tool
