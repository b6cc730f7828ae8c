#include "tests/wine/driver_dll.h"

#include "tests/wine/check.h"
#include "tests/wine/hook_call.h"

namespace wine_tests {

bool DriverDll::Load(const char* path) {
  module_ = LoadLibraryA(path);
  if (!Check(module_ != nullptr, "LoadLibraryA(%s) failed, error %lu", path, GetLastError())) {
    return false;
  }
  bool all = true;
  for (uint32_t i = 0; i < kHookCount; ++i) {
    hooks_[i] = GetProcAddress(module_, kExportNames[i]);
    all &= Check(hooks_[i] != nullptr, "GetProcAddress(%s) found nothing", kExportNames[i]);
  }
  return all;
}

uint32_t DriverDll::Call(Hook hook, std::initializer_list<uint32_t> arguments) {
  const uint32_t index = static_cast<uint32_t>(hook) - 1;
  const HookCall call = CallWithArguments(hooks_[index], arguments, 4 * (calls_++ % 4));
  if (call.stackDelta != 0) {
    Check(false, "%s moved the caller's stack by %ld bytes", kExportNames[index],
          static_cast<long>(call.stackDelta));
  }
  return call.result;
}

uint32_t DriverDll::PostInitialize(uint32_t slot) {
  return Call(Hook::kPostInitialize, {0, slot, kHostValue, 1, 1});
}

uint32_t DriverDll::PreDeinitialize(uint32_t slot) {
  return Call(Hook::kPreDeinitialize, {0, slot, kHostValue, 1, 1});
}

uint32_t DriverDll::PreDisplay(uint32_t slot, void* first, void* second) {
  return Call(Hook::kPreDisplay, {0, slot, kHostValue, Arg(first), Arg(second)});
}

uint32_t DriverDll::PreDisplayRect(uint32_t slot, void* first, const RECT* firstRect, void* second,
                                   const RECT* secondRect) {
  return Call(Hook::kPreDisplayRect,
              {0, slot, kHostValue, Arg(first), Arg(firstRect), Arg(second), Arg(secondRect)});
}

}  // namespace wine_tests
