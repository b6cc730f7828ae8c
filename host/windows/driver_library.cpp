/*
 * Loads the driver DLL, keeps its hook addresses in a table and calls them through
 * CallWithArguments. Load fills the table and Unload clears it, so calls belong between the two.
 * Each wrapper lays out one hook's arguments and passes them to Call, which varies the stack
 * alignment and reports a moved stack pointer.
 */
#include "host/windows/driver_library.h"

#include "host/windows/windows_error.h"

namespace zu::host {

DriverLibrary::~DriverLibrary() { Unload(); }

bool DriverLibrary::Load(const std::string& path, std::string* error) {
  // No "cannot find the DLL" message box from the system: the caller reports it itself.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  module_ = LoadLibraryA(path.c_str());
  // Taken before SetErrorMode and the string building, which may overwrite the thread's last
  // error.
  const DWORD lastError = GetLastError();
  SetErrorMode(oldMode);
  if (module_ == nullptr) {
    *error = "cannot load " + path + ": " + WindowsErrorText(lastError);
    return false;
  }
  // Index i holds the hook with ordinal i + 1, the mapping that address() and ExportProblems rely
  // on.
  for (uint32_t i = 0; i < kHookCount; ++i) hooks_[i] = GetProcAddress(module_, kExportNames[i]);
  return true;
}

bool DriverLibrary::Unload() {
  if (module_ == nullptr) return false;
  const bool freed = FreeLibrary(module_) != FALSE;
  module_ = nullptr;
  // The addresses point into the freed module, so none may stay callable. A second Unload, such as
  // the destructor's, stops at the null module.
  for (FARPROC& hook : hooks_) hook = nullptr;
  return freed;
}

std::vector<std::string> DriverLibrary::ExportProblems() const {
  std::vector<std::string> problems;
  for (uint32_t i = 0; i < kHookCount; ++i) {
    // MAKEINTRESOURCEA makes GetProcAddress look up a number instead of a name.
    const FARPROC byOrdinal = GetProcAddress(module_, MAKEINTRESOURCEA(i + 1));
    const std::string which = std::string(kExportNames[i]) + " @" + std::to_string(i + 1);
    if (hooks_[i] == nullptr) {
      problems.push_back(which + ": not exported by name");
    } else if (byOrdinal == nullptr) {
      problems.push_back(which + ": no export has this ordinal");
    } else if (byOrdinal != hooks_[i]) {
      problems.push_back(which + ": the ordinal leads to another function");
    }
  }
  return problems;
}

bool DriverLibrary::HasFrameHooks() const {
  return address(Hook::kPostInitialize) != nullptr && address(Hook::kPreDeinitialize) != nullptr &&
         address(Hook::kPreDisplay) != nullptr && address(Hook::kPreDisplayRect) != nullptr;
}

uint32_t DriverLibrary::Call(Hook hook, std::initializer_list<uint32_t> arguments) const {
  // The counter gives 0, 4, 8, 12, then 0 again. The address is not tested here, so the hook must
  // have been found by Load.
  const HookCall call = CallWithArguments(address(hook), arguments, 4 * (calls_++ % 4));
  // A hook that pops its own five arguments shows up as a delta of 20.
  if (call.stackDelta != 0 && stackWatch_ != nullptr) stackWatch_(hook, call.stackDelta);
  return call.result;
}

uint32_t DriverLibrary::PostInitialize(uint32_t slot) const {
  return Call(Hook::kPostInitialize, {0, slot, hostValue_, 1, 1});
}

uint32_t DriverLibrary::PreDeinitialize(uint32_t slot) const {
  return Call(Hook::kPreDeinitialize, {0, slot, hostValue_, 1, 1});
}

uint32_t DriverLibrary::PreDisplay(uint32_t slot, IDirectDrawSurface* first,
                                   IDirectDrawSurface* second) const {
  return Call(Hook::kPreDisplay, {0, slot, hostValue_, Arg(first), Arg(second)});
}

uint32_t DriverLibrary::PreDisplayRect(uint32_t slot, IDirectDrawSurface* first,
                                       const RECT* firstRect, IDirectDrawSurface* second,
                                       const RECT* secondRect) const {
  return Call(Hook::kPreDisplayRect,
              {0, slot, hostValue_, Arg(first), Arg(firstRect), Arg(second), Arg(secondRect)});
}

}  // namespace zu::host
