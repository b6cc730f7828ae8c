/*
 * Turns each way the driver DLL can fail to load into a failed check: a library error, a hook
 * missing by name, or, once the watch is set, a hook that moves the caller's stack.
 */
#include "tests/wine/driver_dll.h"

#include <gtest/gtest.h>

#include <string>

namespace wine_tests {

namespace {
void StackMoved(Hook hook, int32_t moved) {
  ADD_FAILURE() << zu::host::HookName(hook) << " moved the caller's stack by " << moved << " bytes";
}
}  // namespace

bool LoadDriver(DriverDll& driver, const char* path) {
  std::string error;
  if (!driver.Load(path, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  driver.SetStackWatch(StackMoved);
  bool all = true;
  // Hook values start at 1 and kExportNames at 0, so i = 0 looks up hook 1. The loop goes on after
  // a miss, so one run names every missing hook.
  for (uint32_t i = 0; i < kHookCount; ++i) {
    const bool found = driver.address(static_cast<Hook>(i + 1)) != nullptr;
    EXPECT_TRUE(found) << "GetProcAddress(" << kExportNames[i] << ") found nothing";
    all &= found;
  }
  return all;
}

}  // namespace wine_tests
