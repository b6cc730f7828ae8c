/*
 * Loads the driver DLL, resolves its exports into a table of pointers, and calls four of them as a
 * host would. Load must succeed first, and HasFrameHooks should be true before a hook is called,
 * because the calling methods go straight through the table without a null test. The table's index
 * is shared by the name list, the ordinal check and the calls. The pointers are good only while
 * the object lives, since its destructor frees the library.
 */
#include "tool/windows/dd_driver.h"

#include <cstdio>

namespace zu::tool {

namespace {

// Indexes into hooks_, in the order of kExportNames. ExportProblems expects the ordinal to be one
// higher, so index 14 belongs to ordinal 15.
constexpr uint32_t kPostInitialize = 0, kPreDeinitialize = 1, kPreDisplay = 6, kPreDisplayRect = 14;

using Hook5 = uint32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);
using Hook7 = uint32_t(__cdecl*)(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                 uint32_t);

template <typename T>
uint32_t Arg(T* pointer) {
  // Keeps the low 32 bits, so a pointer arrives whole only in a 32-bit process.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

// Nothing checks F against the real function: a wrong parameter list would compile and misread the
// stack at run time.
template <typename F>
F As(FARPROC hook) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(hook));
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

}  // namespace

DriverLibrary::~DriverLibrary() {
  if (module_ != nullptr) FreeLibrary(module_);
}

bool DriverLibrary::Load(const std::string& path, std::string* error) {
  // No "cannot find the DLL" message box from the system: the tool reports it itself.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  module_ = LoadLibraryA(path.c_str());
  // Read before SetErrorMode, which could replace the loader's error code.
  const DWORD lastError = GetLastError();
  SetErrorMode(oldMode);
  if (module_ == nullptr) {
    *error = "cannot load " + path + " (Windows error " + std::to_string(lastError) + ")";
    return false;
  }
  // A name that is not found leaves a null entry and Load still returns true; ExportProblems and
  // HasFrameHooks are what bring it to light.
  for (uint32_t i = 0; i < kHookCount; ++i) hooks_[i] = GetProcAddress(module_, kExportNames[i]);
  return true;
}

std::vector<std::string> DriverLibrary::ExportProblems() const {
  std::vector<std::string> problems;
  for (uint32_t i = 0; i < kHookCount; ++i) {
    // Ordinals count from 1, so entry 6 is looked up as ordinal 7 and reported as "@7".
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
  return hooks_[kPostInitialize] != nullptr && hooks_[kPreDeinitialize] != nullptr &&
         hooks_[kPreDisplay] != nullptr && hooks_[kPreDisplayRect] != nullptr;
}

uint32_t DriverLibrary::PostInitialize(uint32_t slot) const {
  return As<Hook5>(hooks_[kPostInitialize])(0, slot, kHostValue, 1, 1);
}

uint32_t DriverLibrary::PreDeinitialize(uint32_t slot) const {
  return As<Hook5>(hooks_[kPreDeinitialize])(0, slot, kHostValue, 1, 1);
}

uint32_t DriverLibrary::PreDisplay(uint32_t slot, IDirectDrawSurface* first,
                                   IDirectDrawSurface* second) const {
  return As<Hook5>(hooks_[kPreDisplay])(0, slot, kHostValue, Arg(first), Arg(second));
}

uint32_t DriverLibrary::PreDisplayRect(uint32_t slot, IDirectDrawSurface* first,
                                       const RECT* firstRect, IDirectDrawSurface* second,
                                       const RECT* secondRect) const {
  return As<Hook7>(hooks_[kPreDisplayRect])(0, slot, kHostValue, Arg(first), Arg(firstRect),
                                            Arg(second), Arg(secondRect));
}

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // On truncation the call returns MAX_PATH, and on failure 0; both give an empty string here, and
  // so an empty folder, instead of a cut path. "C:\tools\a.exe" gives "C:\tools\".
  std::string folder(path, length < MAX_PATH ? length : 0);
  const size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string DescribeStatus(uint32_t status) {
  switch (status) {
    case 0:
      return "0 RESULT_OK";
    case 1:
      return "1 RESULT_INVALID_REQUEST";
    case 5:
      return "5 RESULT_NOT_SUPPORTED";
    case 13:
      return "13 RESULT_OUT_OF_MEMORY";
    case 29:
      return "29 RESULT_UNSUPPORTED_FORMAT";
    case 0x60001:
      return "0x60001 RESULT_INVALID_ARGUMENT";
    case 0x60013:
      return "0x60013 RESULT_LOCK_FAILED";
    default:
      // A status without a name still shows its number: 2 becomes "0x2".
      return Hex(status);
  }
}

}  // namespace zu::tool
