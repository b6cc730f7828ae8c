#pragma once
#include <cstdint>

#include "common/pixel_format_code.h"
#include "common/rectangle.h"
#include "common/status.h"

namespace zu {

// Red from one view, green and blue (and the rest) from the other, bit for bit, written into
// the first view. Keeps the slot's two staging buffers from frame to frame.
Status ComposeChannelMask(uint32_t slot, uint8_t* firstBase, const Rectangle& firstRect,
                          const uint8_t* secondBase, const Rectangle& secondRect,
                          int32_t firstPitch, int32_t secondPitch, PixelFormatCode code,
                          uint32_t redLeft);

// A rectangle's row length raised to a multiple of 12; 0 for widths of 0 or less.
uint64_t WantedStagingSize(int32_t width, uint32_t bytesPerPixel);

}  // namespace zu
