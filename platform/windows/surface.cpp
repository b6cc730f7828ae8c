// The four surface operations on IDirectDrawSurface.
#include "platform/surface.h"

#include <ddraw.h>
#include <windows.h>

#include <type_traits>

namespace zu::platform {

namespace {
// DirectDraw checks dwSize to tell which structure it was given, so it must be set before the
// call, after the clearing.
DDSURFACEDESC EmptyDescription() {
  DDSURFACEDESC desc;
  ZeroMemory(&desc, sizeof desc);
  desc.dwSize = sizeof desc;
  return desc;
}
}  // namespace

static_assert(std::is_same_v<SurfaceHandle, LPDIRECTDRAWSURFACE>,
              "the seam's surface is DirectDraw's own");
// The structure contains the lpSurface pointer, so its size depends on the pointer width: 108
// bytes holds with 4-byte pointers and a 64-bit build stops here.
static_assert(sizeof(DDSURFACEDESC) == 108, "DDSURFACEDESC as the host passes it");
static_assert(sizeof(DDPIXELFORMAT) == 32, "DDPIXELFORMAT as the host passes it");

bool DescribeSurface(SurfaceHandle surface, SurfaceDescription* description) {
  DDSURFACEDESC desc = EmptyDescription();
  if (FAILED(surface->GetSurfaceDesc(&desc))) return false;
  description->width = desc.dwWidth;
  description->height = desc.dwHeight;
  description->pitch = desc.lPitch;
  description->videoMemory = (desc.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY) != 0;
  return true;
}

bool GetSurfacePixelFormat(SurfaceHandle surface, SurfacePixelFormat* format) {
  DDPIXELFORMAT pixelFormat;
  ZeroMemory(&pixelFormat, sizeof pixelFormat);
  pixelFormat.dwSize = sizeof pixelFormat;
  if (FAILED(surface->GetPixelFormat(&pixelFormat))) return false;
  format->rgbBitCount = pixelFormat.dwRGBBitCount;
  format->greenMask = pixelFormat.dwGBitMask;
  return true;
}

// A null rectangle locks the whole surface, and DDLOCK_WAIT retries while a blit keeps it busy. On
// failure *base is left unwritten and there is nothing to unlock.
bool LockSurface(SurfaceHandle surface, uint8_t** base) {
  DDSURFACEDESC desc = EmptyDescription();
  if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  *base = static_cast<uint8_t*>(desc.lpSurface);
  return true;
}

// Unlock takes the address that Lock gave, so base must be passed back unchanged.
void UnlockSurface(SurfaceHandle surface, uint8_t* base) { surface->Unlock(base); }

}  // namespace zu::platform
