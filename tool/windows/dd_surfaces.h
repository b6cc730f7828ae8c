#pragma once
// DirectDraw 7 surfaces as a host makes them, and the plain IDirectDrawSurface interface that
// the driver's hooks take.
#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "tool/windows/dd_pixel_format.h"

namespace zu::tool {

enum class MemoryKind { kSystem, kVideo };

// "system memory" or "video memory".
const char* MemoryKindName(MemoryKind kind);

// DirectDrawCreateEx for IDirectDraw7 and SetCooperativeLevel(window, level); the answer of the
// first that fails.
HRESULT OpenDirectDraw7(HWND window, DWORD level, IDirectDraw7** out);

// The driver's reading of a pixel format: the bit count, 15 for 16 bits with green mask 0x3E0.
uint32_t FormatCode(const DDPIXELFORMAT& format);

DDSURFACEDESC2 EmptyDescription2();
DDSURFACEDESC EmptyDescription();

// An off-screen plain surface. code 0 takes the display's format. Returns CreateSurface's answer.
HRESULT CreateOffscreen(IDirectDraw7* dd, MemoryKind kind, uint32_t width, uint32_t height,
                        uint32_t code, IDirectDrawSurface7** out);

// The surface's IDirectDrawSurface interface, with its own reference (QueryInterface), as a host
// hands its surfaces to the driver; null when the query fails.
IDirectDrawSurface* FirstInterface(IDirectDrawSurface7* surface);

// "DDERR_SURFACELOST" and so on for the answers the tool meets, else the number in hex.
std::string DescribeHresult(HRESULT result);

// Locks the whole surface (DDLOCK_WAIT) for the life of the object.
class SurfaceLock {
 public:
  explicit SurfaceLock(IDirectDrawSurface7* surface, DWORD flags = DDLOCK_WAIT);
  ~SurfaceLock();
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

  HRESULT result() const { return result_; }
  bool ok() const { return result_ == DD_OK; }
  uint8_t* row(uint32_t y) const {
    return static_cast<uint8_t*>(desc_.lpSurface) + static_cast<ptrdiff_t>(y) * desc_.lPitch;
  }

 private:
  IDirectDrawSurface7* surface_;
  DDSURFACEDESC2 desc_;
  HRESULT result_;
};

// Little-endian pixels of 1 to 4 bytes.
uint32_t ReadPixel(const uint8_t* row, uint32_t x, uint32_t bytes);
void WritePixel(uint8_t* row, uint32_t x, uint32_t bytes, uint32_t value);

}  // namespace zu::tool
