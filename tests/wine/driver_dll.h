#pragma once
// The loaded driver: its sixteen hooks by ordinal, called as the host calls them.
#include <windows.h>

#include <cstdint>
#include <initializer_list>

#include "driver/export_names.h"

namespace wine_tests {

enum class Hook : uint32_t {
  kPostInitialize = 1,
  kPreDeinitialize = 2,
  kPreStart = 3,
  kPostStart = 4,
  kPreQueue = 5,
  kPostQueue = 6,
  kPreDisplay = 7,
  kPostDisplay = 8,
  kPrePause = 9,
  kPostPause = 10,
  kConfigure = 11,
  kInterlaceStart = 12,
  kInterlaceStop = 13,
  kInterlaceReversed = 14,
  kPreDisplayRect = 15,
  kPostInitializeEx = 16,
};
constexpr uint32_t kHookCount = zu::kExportCount;
// The export list: name of the hook with ordinal i + 1.
using zu::kExportNames;

constexpr uint32_t kHostValue = 0x0BADF00D;

class DriverDll {
 public:
  // Loads the DLL and finds every hook by name; false (with checks failed) if that fails.
  bool Load(const char* path);
  HMODULE module() const { return module_; }
  FARPROC address(Hook hook) const { return hooks_[static_cast<uint32_t>(hook) - 1]; }

  // Calls with the given 32-bit arguments; a hook that leaves the caller's stack moved fails
  // a check. Successive calls vary the stack alignment the hook sees.
  uint32_t Call(Hook hook, std::initializer_list<uint32_t> arguments);

  uint32_t PostInitialize(uint32_t slot);
  uint32_t PreDeinitialize(uint32_t slot);
  uint32_t PreDisplay(uint32_t slot, void* first, void* second);
  uint32_t PreDisplayRect(uint32_t slot, void* first, const RECT* firstRect, void* second,
                          const RECT* secondRect);

 private:
  HMODULE module_ = nullptr;
  FARPROC hooks_[kHookCount] = {};
  uint32_t calls_ = 0;
};

}  // namespace wine_tests
