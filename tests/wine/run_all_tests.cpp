// Usage: zu_wine_tests [--test] [--seed=N] [path of the DLL]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/wine/check.h"
#include "tests/wine/dd_surface.h"
#include "tests/wine/debug_capture.h"
#include "tests/wine/driver_dll.h"
#include "tests/wine/import_watch.h"
#include "tests/wine/modes.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_groups.h"

namespace wine_tests {

namespace {

constexpr uint32_t kDefaultSeed = 20240607;

// Turns the check counts so far into the process exit code: 0 with no failed check, else 1.
int Summary() {
  std::printf("wine tests: %u checks passed, %u failed\n", PassedChecks(), FailedChecks());
  return FailedChecks() == 0 ? 0 : 1;
}

// After every slot is de-initialised, the driver holds no block.
void CheckAllBlocksReturned(DriverDll& driver) {
  // Every slot is de-initialised before the blocks are counted, since a slot still in use may hold
  // one. Unloading comes last because the calls above need the DLL, so nothing may call the driver
  // afterwards.
  BeginGroup("teardown");
  for (uint32_t slot = 0; slot < 4; ++slot) driver.PreDeinitialize(slot);
  Check(LiveDriverBlocks() == 0 && StrayFrees() == 0,
        "after de-initialising every slot: %u blocks not freed, %u frees of unknown blocks",
        static_cast<unsigned>(LiveDriverBlocks()), static_cast<unsigned>(StrayFrees()));
  for (uint32_t slot = 0; slot < 4; ++slot) DeleteSlotKey(slot);
  Check(driver.Unload(), "FreeLibrary failed");
}

}  // namespace

int RunAllTests(int argc, char** argv) {
  const char* dll = "ZUVODIZE_ZU.dll";
  uint32_t seed = kDefaultSeed;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seed=", 7) == 0) {
      // Base 0 accepts decimal, hexadecimal and octal: --seed=0x10 gives 16.
      seed = static_cast<uint32_t>(std::strtoul(argv[i] + 7, nullptr, 0));
    } else {
      // Any other argument is taken as the DLL path, and the last one wins.
      dll = argv[i];
    }
  }
  // Unbuffered, so lines already printed are not lost if the driver crashes the process.
  setvbuf(stdout, nullptr, _IONBF, 0);

  BeginGroup("loading");
  DriverDll driver(kHostValue);
  if (!LoadDriver(driver, dll)) return Summary();
  RunExportTableTests(driver);
  // The imports are watched before any group that runs frames, so that teardown can account for
  // the driver's blocks.
  if (!WatchDriverImports(driver.module())) return Summary();
  InstallDebugCapture();
  IDirectDraw7* dd = OpenDirectDraw();
  if (dd == nullptr) return Summary();

  TestContext context{driver, dd, seed};
  RunLifecycleTests(context);
  RunStagingBufferTests(context);
  RunExactPixelTests(context);
  RunRandomFrameTests(context);
  RunFailureReportTests(context);
  CheckAllBlocksReturned(driver);
  dd->Release();
  return Summary();
}

}  // namespace wine_tests
