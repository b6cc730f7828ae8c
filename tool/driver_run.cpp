/*
 * Takes a stereo pair through one initialise, display and de-initialise cycle of the driver.
 * RunDriver copies the pictures into surfaces, leaves the hooks to RunDriverOnSurfaces and reads
 * the result back. The store must be installed before anything else, since the slot's settings
 * come from it. A failed hook is reported by status and name.
 */
#include "tool/driver_run.h"

#include <algorithm>

#include "common/status.h"
#include "driver/hooks.h"
#include "platform/portable/memory_surface.h"
#include "settings/slot_settings.h"
#include "tool/surface_pixels.h"

namespace zu::tool {

namespace {
// The opaque host value and the two further arguments that initialisation requires non-zero.
constexpr uint32_t kHostValue = 1;
constexpr uint32_t kHostArgument = 1;
}  // namespace

DriverRun RunDriverOnSurfaces(platform::MemorySurface* first, platform::MemorySurface* second,
                              const platform::RegistryStore& store, uint32_t slot) {
  DriverRun run;
  platform::InstallRegistryStore(store);
  run.settings = ReadSlotValues(platform::StoreLocalMachine(), slot).settings;
  run.status = ZRV_DDPostInitialize(0, slot, kHostValue, kHostArgument, kHostArgument);
  // Without a successful initialisation there is nothing to display, and de-initialisation is
  // skipped too.
  if (run.status != RESULT_OK) {
    run.failedHook = "ZRV_DDPostInitialize";
    return run;
  }
  run.status = ZRV_DDPreDisplay(0, slot, kHostValue, first, second);
  if (run.status != RESULT_OK) run.failedHook = "ZRV_DDPreDisplay";
  // Runs after a failed display as well, since the slot was initialised by then.
  ZRV_DDPreDeinitialize(0, slot, kHostValue, kHostArgument, kHostArgument);
  return run;
}

DriverRun RunDriver(const Image& first, const Image& second, const platform::RegistryStore& store,
                    uint32_t slot, uint32_t bits) {
  platform::MemorySurfaceFormat format{};
  // An unknown bit depth ends here, before the store is installed or a hook is called.
  if (!SurfaceFormatForBits(bits, &format)) {
    DriverRun run;
    run.status = RESULT_UNSUPPORTED_FORMAT;
    run.failedHook = "surface format";
    return run;
  }
  platform::MemorySurface firstSurface(first.width, first.height, format);
  platform::MemorySurface secondSurface(second.width, second.height, format);
  WriteToSurface(first, &firstSurface);
  WriteToSurface(second, &secondSurface);
  DriverRun run = RunDriverOnSurfaces(&firstSurface, &secondSurface, store, slot);
  if (run.status == RESULT_OK) {
    // Views of 640x400 and 600x420 give a composed area of 600x400.
    run.composed = ReadFromSurface(&firstSurface, std::min(first.width, second.width),
                                   std::min(first.height, second.height));
  }
  return run;
}

}  // namespace zu::tool
