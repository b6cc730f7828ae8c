// The DLL file's own tables: exactly the sixteen hooks by name and ordinal, imports of system
// DLLs only, the version resource; and the loader's view of the same exports.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "tests/wine/pe_file.h"
#include "tests/wine/test_context.h"
#include "zu_version.h"

namespace wine_tests {

namespace {

// The buffer starts zeroed, so if the call writes nothing the result is an empty string.
std::string ModulePath(HMODULE module) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, sizeof path);
  return path;
}

// Works in both directions: the first loop finds missing, repeated or misnumbered hooks, the
// second finds names that are not hooks. The address table count is checked as well, because an
// export without a name shows up only there.
void CheckExports(const PeTables& t) {
  EXPECT_EQ(t.exportName, "ZUVODIZE_ZU.dll") << "the name the export directory gives the DLL";
  EXPECT_TRUE(t.ordinalBase == 1 && t.functionCount == kHookCount)
      << "export address table: base " << t.ordinalBase << ", " << t.functionCount
      << " entries; expected base 1, 16 entries";
  EXPECT_EQ(t.namedExports.size(), kHookCount) << "exported names";
  // The order of kExportNames is the ordinal order: index 0 must have ordinal 1 and index 15
  // ordinal 16. Reordering the names breaks this check.
  for (uint32_t i = 0; i < kHookCount; ++i) {
    uint32_t found = 0, ordinal = 0;
    for (const PeExport& e : t.namedExports) {
      if (e.name == kExportNames[i]) {
        // Counting on after a match makes a name exported twice fail with found == 2.
        ++found;
        ordinal = e.ordinal;
      }
    }
    EXPECT_TRUE(found == 1 && ordinal == i + 1)
        << kExportNames[i] << " exported " << found << " times, ordinal " << ordinal
        << "; expected once as " << i + 1;
  }
  for (const PeExport& e : t.namedExports) {
    bool known = false;
    for (const char* name : kExportNames) known |= e.name == name;
    EXPECT_TRUE(known) << "unexpected export " << e.name << " @" << e.ordinal;
  }
}

// KERNEL32 and ADVAPI32 must both be imported, while MSVCRT may be. Names are compared without
// regard to case, since import tables do not spell DLL names in one fixed way.
void CheckImports(const PeTables& t) {
  static const char* const kAllowed[] = {"KERNEL32.DLL", "ADVAPI32.DLL", "MSVCRT.DLL"};
  for (const std::string& dll : t.importedDlls) {
    bool allowed = false;
    for (const char* name : kAllowed) allowed |= lstrcmpiA(dll.c_str(), name) == 0;
    EXPECT_TRUE(allowed) << "imports " << dll << ", which is not a system DLL of the allowed three";
  }
  for (const char* name : {"KERNEL32.DLL", "ADVAPI32.DLL"}) {
    bool present = false;
    for (const std::string& dll : t.importedDlls) present |= lstrcmpiA(dll.c_str(), name) == 0;
    EXPECT_TRUE(present) << "does not import " << name;
  }
  // A PE file keeps delay-load imports in a directory of their own, so they are checked apart from
  // the import list.
  EXPECT_FALSE(t.hasDelayImports) << "has delay-load imports";
}

void CheckLoaderAgrees(const DriverDll& driver) {
  for (uint32_t i = 0; i < kHookCount; ++i) {
    // MAKEINTRESOURCEA puts the ordinal where the name pointer would go. The null test is needed
    // because two failed lookups would compare equal.
    const FARPROC byOrdinal = GetProcAddress(driver.module(), MAKEINTRESOURCEA(i + 1));
    EXPECT_TRUE(byOrdinal != nullptr &&
                byOrdinal == GetProcAddress(driver.module(), kExportNames[i]))
        << "GetProcAddress: ordinal " << i + 1 << " and name " << kExportNames[i] << " disagree";
  }
  EXPECT_EQ(GetProcAddress(driver.module(), MAKEINTRESOURCEA(kHookCount + 1)), nullptr)
      << "an export with ordinal 17";
}

// The query names a single language and code page block, so a string stored under another block
// comes back as empty. The value found points into info; returning a std::string copies it out.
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
  // An ASSERT in a helper leaves just the helper, which is enough here as nothing follows it in
  // the test. A size of 0 ends the condition before the second call.
  ASSERT_TRUE(size != 0 && GetFileVersionInfoA(path.c_str(), 0, size, info.data()))
      << "no version resource";
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // Each half packs two 16-bit numbers, the more significant one on top: version 2.5.1 gives high
  // 0x00020005 and low 0x00010000. The fourth number must therefore be 0.
  const DWORD high = (ZU_VERSION_MAJOR << 16) | ZU_VERSION_MINOR;
  const DWORD low = ZU_VERSION_PATCH << 16;
  // The query has to come first in the condition: it sets fixed, which the later terms
  // dereference.
  EXPECT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
              fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low &&
              fixed->dwProductVersionMS == high && fixed->dwFileType == VFT_DLL)
      << "fixed file version is not " << ZU_VERSION_TEXT;
  EXPECT_TRUE(VersionString(info, "FileVersion") == ZU_VERSION_TEXT &&
              VersionString(info, "ProductVersion") == ZU_VERSION_TEXT)
      << "version strings are not " << ZU_VERSION_TEXT;
  EXPECT_EQ(VersionString(info, "OriginalFilename"), "ZUVODIZE_ZU.dll") << "original file name";
  EXPECT_FALSE(VersionString(info, "FileDescription").empty()) << "no file description";
}

}  // namespace

TEST(ExportTableTest, TheFileExportsTheSixteenHooksAndImportsSystemDllsOnly) {
  ASSERT_TRUE(HostReady());
  // The path comes from the loaded module, so the file read here is the one whose hooks the other
  // tests call.
  const std::string path = ModulePath(Context().driver.module());
  const PeTables t = ReadPeTables(path.c_str());
  ASSERT_TRUE(t.valid) << path << ": " << t.problem;
  EXPECT_TRUE(t.isI386Dll) << "not an i386 DLL";
  CheckExports(t);
  CheckImports(t);
}

TEST(ExportTableTest, TheLoaderFindsEachHookByNameAndOrdinalAlike) {
  ASSERT_TRUE(HostReady());
  CheckLoaderAgrees(Context().driver);
}

TEST(ExportTableTest, TheVersionResourceNamesTheDll) {
  ASSERT_TRUE(HostReady());
  CheckVersionResource(ModulePath(Context().driver.module()));
}

}  // namespace wine_tests
