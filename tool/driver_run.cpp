/*
 * Takes a stereo pair through the driver's hooks and gathers status, settings and composed picture
 * in one result. RunDriver copies pictures into surfaces and back, and leaves the hook calls to
 * RunDriverOnSurfaces. The registry store is installed for the whole process and the slot's state
 * sits in the shared SlotTable, so runs must not overlap.
 */
#include "tool/driver_run.h"

#include <algorithm>

#include "common/slot_table.h"
#include "common/status.h"
#include "driver/hooks.h"
#include "platform/portable/memory_surface.h"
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
  // Has to come before initialisation, which reads the slot's settings from the installed store.
  platform::InstallRegistryStore(store);
  run.status = ZRV_DDPostInitialize(0, slot, kHostValue, kHostArgument, kHostArgument);
  if (run.status != RESULT_OK) {
    run.failedHook = "ZRV_DDPostInitialize";
    // After a failed initialisation neither the display hook nor de-initialisation is called, and
    // `settings` keeps its defaults.
    return run;
  }
  const SlotState& state = SlotTable[slot];
  // Copied out while the slot is still initialised, as `state` only refers to the table's entry.
  run.settings = {state.anaglyphType, state.redLeft, state.otherGreen};
  run.status = ZRV_DDPreDisplay(0, slot, kHostValue, first, second);
  if (run.status != RESULT_OK) run.failedHook = "ZRV_DDPreDisplay";
  // Runs after a failed display too, so the slot is released either way. Its own status is not
  // looked at, and `run.status` stays that of the display hook.
  ZRV_DDPreDeinitialize(0, slot, kHostValue, kHostArgument, kHostArgument);
  return run;
}

DriverRun RunDriver(const Image& first, const Image& second, const platform::RegistryStore& store,
                    uint32_t slot, uint32_t bits) {
  platform::MemorySurfaceFormat format{};
  // An unsupported depth is reported like a failed hook, so callers need one check only; no store
  // has been installed by then.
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
    // Only the area common to both views is composed: 640x400 with 600x480 gives 600x400.
    run.composed = ReadFromSurface(&firstSurface, std::min(first.width, second.width),
                                   std::min(first.height, second.height));
  }
  return run;
}

const char* StatusName(uint32_t status) {
  switch (status) {
    case RESULT_OK:
      return "RESULT_OK";
    case RESULT_INVALID_REQUEST:
      return "RESULT_INVALID_REQUEST";
    case RESULT_NOT_SUPPORTED:
      return "RESULT_NOT_SUPPORTED";
    case RESULT_OUT_OF_MEMORY:
      return "RESULT_OUT_OF_MEMORY";
    case RESULT_SETTING_NOT_FOUND:
      return "RESULT_SETTING_NOT_FOUND";
    case RESULT_UNSUPPORTED_FORMAT:
      return "RESULT_UNSUPPORTED_FORMAT";
    case RESULT_INVALID_ARGUMENT:
      return "RESULT_INVALID_ARGUMENT";
    case RESULT_LOCK_FAILED:
      return "RESULT_LOCK_FAILED";
    default:
      return "unknown status";
  }
}

}  // namespace zu::tool
