/*
 * Gives the texts that need no loaded driver: the running program's folder and a readable form of
 * a status code.
 */
#include "tool/windows/driver_text.h"

#include <windows.h>

#include <cstdio>

#include "common/status.h"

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
  switch (status) {
    case RESULT_OK:
      return "0 RESULT_OK";
    case RESULT_INVALID_REQUEST:
      return "1 RESULT_INVALID_REQUEST";
    case RESULT_NOT_SUPPORTED:
      return "5 RESULT_NOT_SUPPORTED";
    case RESULT_OUT_OF_MEMORY:
      return "13 RESULT_OUT_OF_MEMORY";
    case RESULT_UNSUPPORTED_FORMAT:
      return "29 RESULT_UNSUPPORTED_FORMAT";
    case RESULT_INVALID_ARGUMENT:
      return "0x60001 RESULT_INVALID_ARGUMENT";
    case RESULT_LOCK_FAILED:
      return "0x60013 RESULT_LOCK_FAILED";
    default: {
      // The longest text, "0x" with eight digits and the terminator, takes 11 bytes.
      char text[16];
      std::snprintf(text, sizeof text, "0x%X", status);
      return text;
    }
  }
}

}  // namespace zu::tool
