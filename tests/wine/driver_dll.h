#pragma once
// The driver as the test host loads it: the host library's DriverLibrary (host/windows/), every
// hook found by name, and a hook that moves the caller's stack counted as a failed check.
#include "host/windows/driver_library.h"

namespace wine_tests {

using zu::kExportNames;
using zu::host::Arg;
using zu::host::Hook;
using zu::host::kHookCount;
using DriverDll = zu::host::DriverLibrary;

constexpr uint32_t kHostValue = 0x0BADF00D;

// Loads the DLL and finds every hook by name; false (with checks failed) if that fails.
bool LoadDriver(DriverDll& driver, const char* path);

}  // namespace wine_tests
