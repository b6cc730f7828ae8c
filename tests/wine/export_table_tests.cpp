// The DLL file's own tables: exactly the sixteen hooks by name and ordinal, imports of system
// DLLs only, the version resource; and the loader's view of the same exports.
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/wine/check.h"
#include "tests/wine/pe_file.h"
#include "tests/wine/test_groups.h"
#include "zu_version.h"

namespace wine_tests {

namespace {

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, sizeof path);
  return path;
}

void CheckExports(const PeTables& t) {
  Check(t.exportName == "ZUVODIZE_ZU.dll", "the export directory names the DLL \"%s\"",
        t.exportName.c_str());
  Check(t.ordinalBase == 1 && t.functionCount == kHookCount,
        "export address table: base %u, %u entries; expected base 1, 16 entries", t.ordinalBase,
        t.functionCount);
  Check(t.namedExports.size() == kHookCount, "%u exported names, expected 16",
        static_cast<unsigned>(t.namedExports.size()));
  for (uint32_t i = 0; i < kHookCount; ++i) {
    uint32_t found = 0, ordinal = 0;
    for (const PeExport& e : t.namedExports) {
      if (e.name == kExportNames[i]) {
        ++found;
        ordinal = e.ordinal;
      }
    }
    Check(found == 1 && ordinal == i + 1, "%s exported %u times, ordinal %u; expected once as %u",
          kExportNames[i], found, ordinal, i + 1);
  }
  for (const PeExport& e : t.namedExports) {
    bool known = false;
    for (const char* name : kExportNames) known |= e.name == name;
    Check(known, "unexpected export %s @%u", e.name.c_str(), e.ordinal);
  }
}

void CheckImports(const PeTables& t) {
  static const char* const kAllowed[] = {"KERNEL32.DLL", "ADVAPI32.DLL", "MSVCRT.DLL"};
  for (const std::string& dll : t.importedDlls) {
    bool allowed = false;
    for (const char* name : kAllowed) allowed |= lstrcmpiA(dll.c_str(), name) == 0;
    Check(allowed, "imports %s, which is not a system DLL of the allowed three", dll.c_str());
  }
  for (const char* name : {"KERNEL32.DLL", "ADVAPI32.DLL"}) {
    bool present = false;
    for (const std::string& dll : t.importedDlls) present |= lstrcmpiA(dll.c_str(), name) == 0;
    Check(present, "does not import %s", name);
  }
  Check(!t.hasDelayImports, "has delay-load imports");
}

void CheckLoaderAgrees(const DriverDll& driver) {
  for (uint32_t i = 0; i < kHookCount; ++i) {
    const FARPROC byOrdinal = GetProcAddress(driver.module(), MAKEINTRESOURCEA(i + 1));
    Check(byOrdinal != nullptr && byOrdinal == GetProcAddress(driver.module(), kExportNames[i]),
          "GetProcAddress: ordinal %u and name %s disagree", i + 1, kExportNames[i]);
  }
  Check(GetProcAddress(driver.module(), MAKEINTRESOURCEA(kHookCount + 1)) == nullptr,
        "an export with ordinal 17");
}

std::string VersionString(const std::vector<char>& info, const char* name) {
  const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(info.data(), query.c_str(), &value, &length) || length == 0) return "";
  return static_cast<const char*>(value);
}

void CheckVersionResource(const std::string& path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  std::vector<char> info(size);
  if (!Check(size != 0 && GetFileVersionInfoA(path.c_str(), 0, size, info.data()),
             "no version resource")) {
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  const DWORD high = (ZU_VERSION_MAJOR << 16) | ZU_VERSION_MINOR;
  const DWORD low = ZU_VERSION_PATCH << 16;
  Check(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
            fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low &&
            fixed->dwProductVersionMS == high && fixed->dwFileType == VFT_DLL,
        "fixed file version is not %s", ZU_VERSION_TEXT);
  Check(VersionString(info, "FileVersion") == ZU_VERSION_TEXT &&
            VersionString(info, "ProductVersion") == ZU_VERSION_TEXT,
        "version strings are not %s", ZU_VERSION_TEXT);
  Check(VersionString(info, "OriginalFilename") == "ZUVODIZE_ZU.dll",
        "original file name is \"%s\"", VersionString(info, "OriginalFilename").c_str());
  Check(!VersionString(info, "FileDescription").empty(), "no file description");
}

}  // namespace

void RunExportTableTests(DriverDll& driver) {
  BeginGroup("export and import tables");
  const std::string path = ModulePath(driver.module());
  const PeTables t = ReadPeTables(path.c_str());
  if (Check(t.valid, "%s: %s", path.c_str(), t.problem.c_str())) {
    Check(t.isI386Dll, "not an i386 DLL");
    CheckExports(t);
    CheckImports(t);
  }
  CheckLoaderAgrees(driver);
  CheckVersionResource(path);
}

}  // namespace wine_tests
