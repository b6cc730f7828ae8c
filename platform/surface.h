#pragma once
// The four surface operations a frame needs. On Windows a surface is an IDirectDrawSurface;
// elsewhere, and in a Windows program built with ZU_PORTABLE_PLATFORM (zuvodize.exe), it is the
// in-memory stand-in of platform/portable/memory_surface.h.
#include <cstdint>

#if defined(_WIN32) && !defined(ZU_PORTABLE_PLATFORM)
struct IDirectDrawSurface;
using SurfaceHandle = IDirectDrawSurface*;
#else
namespace zu::platform {
class MemorySurface;
}
using SurfaceHandle = zu::platform::MemorySurface*;
#endif

namespace zu::platform {

struct SurfaceDescription {
  uint32_t width;
  uint32_t height;
  int32_t pitch;
  bool videoMemory;  // DDSCAPS_VIDEOMEMORY: the CPU may map it write-combined
};

struct SurfacePixelFormat {
  uint32_t rgbBitCount;
  uint32_t greenMask;
};

// Each answers false when the platform call fails; the out value is then undefined.
bool DescribeSurface(SurfaceHandle surface, SurfaceDescription* description);
bool GetSurfacePixelFormat(SurfaceHandle surface, SurfacePixelFormat* format);
// Blocking lock of the whole surface; yields the address of the top-left pixel.
bool LockSurface(SurfaceHandle surface, uint8_t** base);
void UnlockSurface(SurfaceHandle surface, uint8_t* base);

}  // namespace zu::platform
