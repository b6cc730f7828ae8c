#pragma once
// The driver DLL as a host loads it: LoadLibrary, the sixteen hooks found by name and checked
// against their ordinals, and the hooks called as the host calls them (hook_call.h). Shared by
// zuvodize.exe's check and show and by the Wine test host.
#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "driver/export_names.h"
#include "host/windows/hook_call.h"

namespace zu::host {

// The hooks by ordinal (driver/ZUVODIZE_ZU.def).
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
constexpr uint32_t kHookCount = kExportCount;

inline const char* HookName(Hook hook) { return kExportNames[static_cast<uint32_t>(hook) - 1]; }

class DriverLibrary {
 public:
  // hostValue: the opaque non-zero value this host passes to the slot and frame hooks.
  explicit DriverLibrary(uint32_t hostValue) : hostValue_(hostValue) {}
  ~DriverLibrary();
  DriverLibrary(const DriverLibrary&) = delete;
  DriverLibrary& operator=(const DriverLibrary&) = delete;

  // False with one line of reason when the library does not load. Hooks missing by name are
  // left null (ExportProblems names them).
  bool Load(const std::string& path, std::string* error);
  // FreeLibrary now; true when it succeeded.
  bool Unload();
  HMODULE module() const { return module_; }
  uint32_t hostValue() const { return hostValue_; }
  FARPROC address(Hook hook) const { return hooks_[static_cast<uint32_t>(hook) - 1]; }

  // One line per export that is missing by name, missing by ordinal, or whose name and
  // ordinal lead to different functions; empty when all sixteen are right.
  std::vector<std::string> ExportProblems() const;
  // True once the four hooks that the frames use are found by name.
  bool HasFrameHooks() const;

  // Calls a hook with 32-bit arguments pushed as the host pushes them; successive calls leave
  // the stack misaligned by 0, 4, 8 and 12 bytes in turn. A hook that moves the caller's stack
  // is reported to the stack watch, if one is set.
  uint32_t Call(Hook hook, std::initializer_list<uint32_t> arguments) const;
  void SetStackWatch(void (*watch)(Hook hook, int32_t moved)) { stackWatch_ = watch; }

  uint32_t PostInitialize(uint32_t slot) const;
  uint32_t PreDeinitialize(uint32_t slot) const;
  uint32_t PreDisplay(uint32_t slot, IDirectDrawSurface* first, IDirectDrawSurface* second) const;
  uint32_t PreDisplayRect(uint32_t slot, IDirectDrawSurface* first, const RECT* firstRect,
                          IDirectDrawSurface* second, const RECT* secondRect) const;

 private:
  uint32_t hostValue_;
  HMODULE module_ = nullptr;
  FARPROC hooks_[kHookCount] = {};
  mutable uint32_t calls_ = 0;
  void (*stackWatch_)(Hook, int32_t) = nullptr;
};

}  // namespace zu::host
