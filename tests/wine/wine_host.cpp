/*
 * Sets the driver up once for the whole run and takes it down after the last test, through a
 * GoogleTest global environment. ConfigureHost must come before RUN_ALL_TESTS, since it registers
 * that environment; SetUp then fills the shared context and raises the ready flag last, so a step
 * that fails leaves HostReady false.
 */
#include <gtest/gtest.h>

#include "tests/wine/dd_surface.h"
#include "tests/wine/debug_capture.h"
#include "tests/wine/import_watch.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

DriverDll driver(kHostValue);
TestContext context{driver, nullptr, 0};
const char* dllPath = "ZUVODIZE_ZU.dll";
bool ready = false;

class WineHost : public ::testing::Environment {
 public:
  void SetUp() override {
    std::printf("driver %s, seed %u\n", dllPath, context.seed);
    if (!LoadDriver(driver, dllPath) || !WatchDriverImports(driver.module())) return;
    InstallDebugCapture();
    context.dd = OpenDirectDraw();
    ready = context.dd != nullptr;
  }

  // After every slot is de-initialised, the driver holds no block; then the DLL unloads.
  void TearDown() override {
    if (driver.module() == nullptr) return;
    // Every slot gives its buffers back before the counts are read, and Unload comes last because
    // these calls run inside the DLL.
    for (uint32_t slot = 0; slot < 4; ++slot) driver.PreDeinitialize(slot);
    EXPECT_TRUE(LiveDriverBlocks() == 0 && StrayFrees() == 0)
        << "after de-initialising every slot: " << LiveDriverBlocks() << " blocks not freed, "
        << StrayFrees() << " frees of unknown blocks";
    for (uint32_t slot = 0; slot < 4; ++slot) DeleteSlotKey(slot);
    if (context.dd != nullptr) context.dd->Release();
    EXPECT_TRUE(driver.Unload()) << "FreeLibrary failed";
  }
};

}  // namespace

TestContext& Context() { return context; }
bool HostReady() { return ready; }

void ConfigureHost(const char* dll, uint32_t seed) {
  // Keeps the pointer, not a copy, so the string must outlive the run.
  dllPath = dll;
  context.seed = seed;
  ::testing::AddGlobalTestEnvironment(new WineHost);
}

}  // namespace wine_tests
