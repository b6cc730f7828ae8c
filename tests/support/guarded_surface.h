#pragma once
// A memory surface for tests: its memory lies between guard bands filled with a sentinel, which
// under AddressSanitizer are poisoned, so that a stray read or write next to the surface is
// reported where it happens; with seeded random fills and snapshots of its memory.
#include <cstdint>
#include <vector>

#include "platform/portable/memory_surface.h"

namespace zu::testing {

class GuardedSurface : public platform::MemorySurface {
 public:
  // As MemorySurface's: pitch 0 means width * bytes per pixel; baseOffset 0 to 63.
  GuardedSurface(uint32_t width, uint32_t height, platform::MemorySurfaceFormat format,
                 int32_t pitch = 0, uint32_t baseOffset = 0);
  ~GuardedSurface() override;

  std::vector<uint8_t> Snapshot() const { return {memory(), memory() + memorySize()}; }
  void FillRandom(uint32_t seed);
  // True while every guard byte still holds its sentinel (catches writes that ASan's 8-byte
  // granules cannot, just below an unaligned base, and writes in builds without ASan).
  bool GuardsIntact() const;
};

}  // namespace zu::testing
