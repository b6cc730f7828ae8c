#include "tool/windows/driver_text.h"

#include <windows.h>

#include <cstdio>

#include "tool/status_names.h"

namespace zu::tool {

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the path was cut, so it counts as a failure and the folder comes
  // back empty.
  std::string folder(path, length < MAX_PATH ? length : 0);
  const size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string DescribeStatus(uint32_t status) {
  const char* name = KnownStatusName(status);
  char text[48];
  if (name == nullptr) {
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(status));
  } else {
    // As the driver's statuses are listed: the small ones in decimal, 0x60001 and up in hex.
    std::snprintf(text, sizeof text, status > 0xFFFF ? "0x%X %s" : "%u %s",
                  static_cast<unsigned>(status), name);
  }
  return text;
}

}  // namespace zu::tool
