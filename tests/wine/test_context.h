#pragma once
// What every test of the host shares: the driver loaded once for the whole run (its imports
// watched, its debugger output captured), DirectDraw, and the seed of every random fill. Set up
// before the first test by wine_host.cpp, which after the last checks that every staging buffer
// came back and that the DLL unloads.
#include <ddraw.h>

#include <cstdint>

#include "tests/wine/driver_dll.h"

namespace wine_tests {

struct TestContext {
  DriverDll& driver;
  IDirectDraw7* dd;
  uint32_t seed;  // base of every random fill; printed, and settable with --seed=N
};

// The shared context; null members until the host is set up.
TestContext& Context();
// True once the driver is loaded and watched and DirectDraw is open; every test asserts it.
bool HostReady();

// Called by main before the tests run.
void ConfigureHost(const char* dll, uint32_t seed);

}  // namespace wine_tests
