#pragma once
// 8-bit RGB pictures into and out of driver surfaces of 15, 16, 24 and 32 bits per pixel, in
// the layouts the composers read (little-endian words; blue lowest).
#include <cstdint>

#include "platform/portable/memory_surface.h"
#include "tool/image.h"

namespace zu::tool {

// 15, 16, 24 or 32; false for any other number of bits.
bool SurfaceFormatForBits(uint32_t bits, platform::MemorySurfaceFormat* format);

// 15 for 5-5-5 surfaces, else the surface's bits per pixel.
uint32_t SurfaceBits(const platform::MemorySurface& surface);

// Copies the picture into the surface's top-left corner; both must have the same size. Samples
// narrower than 8 bits are rounded to the nearest level; bit 15 and the fourth byte become 0.
void WriteToSurface(const Image& image, platform::MemorySurface* surface);

// The surface's top-left width x height pixels; narrow samples are widened by repeating their
// top bits, so full scale stays 255.
Image ReadFromSurface(platform::MemorySurface* surface, uint32_t width, uint32_t height);

}  // namespace zu::tool
