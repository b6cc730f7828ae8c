#pragma once
// Real DirectDraw surfaces (host/windows/dd_surfaces.h), in system memory unless asked
// otherwise, with the test host's fills; a surface that cannot be made counts as a failed check.
#include "host/windows/dd_surfaces.h"

namespace wine_tests {

// DirectDraw 7 at the normal cooperative level without a window: no display needed.
IDirectDraw7* OpenDirectDraw();

class DdSurface : public zu::host::Surface {
 public:
  // code: 8, 15, 16, 24 or 32 (15 is 16 bits with 5-5-5 masks).
  DdSurface(IDirectDraw7* dd, uint32_t width, uint32_t height, uint32_t code,
            zu::host::MemoryKind kind = zu::host::MemoryKind::kSystem);

  // Seeded random bytes over the whole memory, walked row by row with the lock's pitch.
  bool FillRandom(uint32_t seed);
  // Every pixel set to the same little-endian value.
  bool FillPixel(uint32_t value);
};

}  // namespace wine_tests
