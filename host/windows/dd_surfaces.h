#pragma once
// DirectDraw 7 surfaces as a host makes them, in system or video memory, and the plain
// IDirectDrawSurface interface that the driver's hooks take.
#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/windows/dd_pixel_format.h"

namespace zu::host {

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

// An off-screen surface of one memory kind and explicit format (8, 15, 16, 24, 32) with its
// IDirectDrawSurface interface, as a host hands it to the driver.
class Surface {
 public:
  Surface(IDirectDraw7* dd, MemoryKind kind, uint32_t width, uint32_t height, uint32_t code);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // DD_OK when the surface exists in the format asked for; else CreateSurface's answer,
  // DDERR_INVALIDPIXELFORMAT for a display that made another format, or E_NOINTERFACE.
  HRESULT created() const { return created_; }
  bool ok() const { return created_ == DD_OK; }
  IDirectDrawSurface7* surface7() const { return surface_; }
  IDirectDrawSurface* get() const { return first_; }  // what the hooks take
  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t code() const { return code_; }
  uint32_t bytesPerPixel() const { return (code_ + 7) / 8; }
  int32_t pitch() const { return pitch_; }  // as the surface describes itself

  // All pixel memory from the first row to the end of the last pixel, padding between rows
  // included. Lock and unlock; an empty result means the lock failed (the surface was left
  // locked, for example).
  size_t memorySize() const;
  std::vector<uint8_t> Read() const;
  bool Write(const std::vector<uint8_t>& bytes);

 private:
  uint32_t width_, height_, code_;
  HRESULT created_ = DD_OK;
  IDirectDrawSurface7* surface_ = nullptr;
  IDirectDrawSurface* first_ = nullptr;
  int32_t pitch_ = 0;
};

}  // namespace zu::host
