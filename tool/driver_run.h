#pragma once
// Runs the driver on a stereo pair the way the host does: the installed registry store, slot
// initialisation, both views in surfaces of one format, one ZRV_DDPreDisplay, the first
// surface read back, de-initialisation.
#include <cstdint>
#include <string>

#include "platform/portable/memory_surface.h"
#include "platform/portable/registry_store.h"
#include "tool/image.h"
#include "tool/settings.h"

namespace zu::tool {

struct DriverRun {
  uint32_t status = 0;     // of the first hook that failed, else 0
  std::string failedHook;  // its name, empty on success
  SlotSettings settings;   // as initialisation takes them from the store
  Image composed;          // the composed area of the first surface
};

// Installs `store` for the process, so the slot's settings are read from it, and runs the hooks
// on two surfaces that hold the views; the first holds the anaglyph afterwards, in the area of
// the smaller width and the smaller height of the two. `composed` stays empty.
DriverRun RunDriverOnSurfaces(platform::MemorySurface* first, platform::MemorySurface* second,
                              const platform::RegistryStore& store, uint32_t slot);

// The same on two pictures copied into surfaces of `bits` (15, 16, 24 or 32), with the composed
// area read back.
DriverRun RunDriver(const Image& first, const Image& second, const platform::RegistryStore& store,
                    uint32_t slot, uint32_t bits);

}  // namespace zu::tool
