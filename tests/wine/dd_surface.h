#pragma once
// Real DirectDraw system-memory surfaces with an explicit RGB pixel format.
#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace wine_tests {

// DirectDrawCreate(NULL) and the normal cooperative level: no window, no display needed.
IDirectDraw* OpenDirectDraw();

class DdSurface {
 public:
  // code: 8, 15, 16, 24 or 32 (15 is 16 bits with 5-5-5 masks).
  DdSurface(IDirectDraw* dd, uint32_t width, uint32_t height, uint32_t code);
  ~DdSurface();
  DdSurface(const DdSurface&) = delete;
  DdSurface& operator=(const DdSurface&) = delete;

  bool ok() const { return surface_ != nullptr; }
  IDirectDrawSurface* get() const { return surface_; }
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t code() const { return code_; }
  uint32_t bytesPerPixel() const { return (code_ + 7) / 8; }
  int32_t pitch() const { return pitch_; }

  // All pixel memory from the first row to the end of the last pixel, padding between rows
  // included. Lock and unlock; an empty result means the lock failed (the surface was left
  // locked, for example).
  std::vector<uint8_t> Read() const;
  bool Write(const std::vector<uint8_t>& bytes);
  // Seeded random bytes over the same memory, walked row by row with the lock's pitch.
  bool FillRandom(uint32_t seed);
  // Every pixel set to the same little-endian value.
  bool FillPixel(uint32_t value);

 private:
  size_t memorySize() const;
  IDirectDrawSurface* surface_ = nullptr;
  uint32_t width_, height_, code_;
  int32_t pitch_ = 0;
};

}  // namespace wine_tests
