#pragma once
// The driver DLL as a host loads it: LoadLibrary, the sixteen hooks found by name and checked
// against their ordinals, and the hooks called with the host's cdecl convention.
#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/export_names.h"

namespace zu::tool {

constexpr uint32_t kHookCount = kExportCount;

// The opaque non-zero values a host passes to the slot hooks.
constexpr uint32_t kHostValue = 0x5A56484F;

class DriverLibrary {
 public:
  DriverLibrary() = default;
  ~DriverLibrary();
  DriverLibrary(const DriverLibrary&) = delete;
  DriverLibrary& operator=(const DriverLibrary&) = delete;

  // False with one line of reason when the library does not load.
  bool Load(const std::string& path, std::string* error);
  HMODULE module() const { return module_; }

  // One line per export that is missing by name, missing by ordinal, or whose name and
  // ordinal lead to different functions; empty when all sixteen are right.
  std::vector<std::string> ExportProblems() const;
  // True once the four hooks that the frames use are found by name.
  bool HasFrameHooks() const;

  uint32_t PostInitialize(uint32_t slot) const;
  uint32_t PreDeinitialize(uint32_t slot) const;
  uint32_t PreDisplay(uint32_t slot, IDirectDrawSurface* first, IDirectDrawSurface* second) const;
  uint32_t PreDisplayRect(uint32_t slot, IDirectDrawSurface* first, const RECT* firstRect,
                          IDirectDrawSurface* second, const RECT* secondRect) const;

 private:
  HMODULE module_ = nullptr;
  FARPROC hooks_[kHookCount] = {};
};

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

// "0x60013 RESULT_LOCK_FAILED" and so on, for the driver's statuses.
std::string DescribeStatus(uint32_t status);

}  // namespace zu::tool
