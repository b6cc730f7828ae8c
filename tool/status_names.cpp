/*
 * Gives the driver's status codes as text. One switch holds the names, and the second function
 * only replaces its null with a fixed phrase, so a new status needs a case in that switch alone.
 */
#include "tool/status_names.h"

#include "common/status.h"

namespace zu::tool {

const char* KnownStatusName(uint32_t status) {
  switch (status) {
    case RESULT_OK:
      return "RESULT_OK";
    case RESULT_INVALID_REQUEST:
      return "RESULT_INVALID_REQUEST";
    case RESULT_NOT_SUPPORTED:
      return "RESULT_NOT_SUPPORTED";
    case RESULT_OUT_OF_MEMORY:
      return "RESULT_OUT_OF_MEMORY";
    case RESULT_SETTING_NOT_FOUND:
      return "RESULT_SETTING_NOT_FOUND";
    case RESULT_UNSUPPORTED_FORMAT:
      return "RESULT_UNSUPPORTED_FORMAT";
    case RESULT_INVALID_ARGUMENT:
      return "RESULT_INVALID_ARGUMENT";
    case RESULT_LOCK_FAILED:
      return "RESULT_LOCK_FAILED";
    default:
      return nullptr;
  }
}

const char* StatusName(uint32_t status) {
  const char* name = KnownStatusName(status);
  // The result is never null, so it can go into a message unchecked.
  return name != nullptr ? name : "unknown status";
}

}  // namespace zu::tool
