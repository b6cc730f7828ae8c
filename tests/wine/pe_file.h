#pragma once
// The export and import tables of a 32-bit PE file, read from the file itself.
#include <cstdint>
#include <string>
#include <vector>

namespace wine_tests {

struct PeExport {
  std::string name;
  uint32_t ordinal;
};

struct PeTables {
  bool valid = false;
  std::string problem;  // why the file could not be read, when !valid
  bool isI386Dll = false;
  std::string exportName;  // the DLL name that the export directory gives
  uint32_t ordinalBase = 0;
  uint32_t functionCount = 0;  // entries of the export address table
  std::vector<PeExport> namedExports;
  std::vector<std::string> importedDlls;
  bool hasDelayImports = false;
};

PeTables ReadPeTables(const char* path);

}  // namespace wine_tests
