#include "tests/wine/driver_dll.h"

#include "tests/wine/check.h"

namespace wine_tests {

namespace {
void StackMoved(Hook hook, int32_t moved) {
  Check(false, "%s moved the caller's stack by %ld bytes", zu::host::HookName(hook),
        static_cast<long>(moved));
}
}  // namespace

bool LoadDriver(DriverDll& driver, const char* path) {
  std::string error;
  if (!Check(driver.Load(path, &error), "%s", error.c_str())) return false;
  driver.SetStackWatch(StackMoved);
  bool all = true;
  for (uint32_t i = 0; i < kHookCount; ++i) {
    all &= Check(driver.address(static_cast<Hook>(i + 1)) != nullptr,
                 "GetProcAddress(%s) found nothing", kExportNames[i]);
  }
  return all;
}

}  // namespace wine_tests
