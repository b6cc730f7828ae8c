#pragma once
#include <cstdint>

#include "common/pixel_format_code.h"
#include "common/rectangle.h"
#include "common/status.h"

namespace zu {

// Grey anaglyph in place: red carries one view's grey value, the second colour (cyan, blue or
// green) the other's.
Status ComposeLuminance(uint32_t slot, uint8_t* firstBase, const Rectangle& firstRect,
                        const uint8_t* secondBase, const Rectangle& secondRect, int32_t firstPitch,
                        int32_t secondPitch, PixelFormatCode code, uint32_t redLeft,
                        uint32_t otherGreen, uint32_t cyan);

// Byte offset of row y of a view from its base: 15- and 16-bit rows start on whole 2-byte units
// of the offset (its lowest bit cleared), others at the exact offset.
int64_t LuminanceRowOffset(PixelFormatCode code, int64_t rowIndex, int32_t pitch, int32_t left);

}  // namespace zu
