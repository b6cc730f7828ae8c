#pragma once
// The groups of checks that the default mode runs, in this order.
#include <ddraw.h>

#include <cstdint>

#include "tests/wine/driver_dll.h"

namespace wine_tests {

struct TestContext {
  DriverDll& driver;
  IDirectDraw7* dd;
  uint32_t seed;  // base of every random fill; printed, and settable with --seed=N
};

void RunExportTableTests(DriverDll& driver);
void RunLifecycleTests(TestContext& context);
void RunStagingBufferTests(TestContext& context);
void RunExactPixelTests(TestContext& context);
void RunRandomFrameTests(TestContext& context);
void RunFailureReportTests(TestContext& context);

}  // namespace wine_tests
