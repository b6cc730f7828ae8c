#pragma once
// 8-bit RGB pictures into and out of driver surfaces of 15, 16, 24 and 32 bits per pixel, in
// the layouts the composers read (little-endian words; blue lowest).
#include <cstdint>

#include "platform/portable/memory_surface.h"
#include "tool/codec.h"
#include "tool/image.h"

namespace zu::tool {

// 15, 16, 24 or 32; false for any other number of bits.
bool SurfaceFormatForBits(uint32_t bits, platform::MemorySurfaceFormat* format);

// 15 for 5-5-5 surfaces, else the surface's bits per pixel.
uint32_t SurfaceBits(const platform::MemorySurface& surface);

// One row of `width` pixels between 8-bit RGB and a surface of `bits` (15, 16, 24 or 32). Packing
// rounds narrow samples to the nearest level (bit 15 and the fourth byte become 0); unpacking
// widens them by repeating their top bits, so full scale stays 255 and unpacking then packing
// gives the same bytes again.
void PackRow(const uint8_t* rgb, uint32_t width, uint32_t bits, uint8_t* out);
void UnpackRow(const uint8_t* in, uint32_t width, uint32_t bits, uint8_t* rgb);

// The leftmost `width` pixels of a surface's rows, for an encoder.
class SurfaceRows : public RowSource {
 public:
  SurfaceRows(platform::MemorySurface* surface, uint32_t width)
      : surface_(surface), width_(width), bits_(SurfaceBits(*surface)) {}
  void GetRow(uint32_t y, uint8_t* rgb) override {
    UnpackRow(surface_->row(y), width_, bits_, rgb);
  }

 private:
  platform::MemorySurface* surface_;
  uint32_t width_;
  uint32_t bits_;
};

// Copies the picture into the surface's top-left corner; both must have the same size.
void WriteToSurface(const Image& image, platform::MemorySurface* surface);

// The surface's top-left width x height pixels.
Image ReadFromSurface(platform::MemorySurface* surface, uint32_t width, uint32_t height);

}  // namespace zu::tool
