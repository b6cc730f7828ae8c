#pragma once
// The driver's statuses by name, for the messages of both tools.
#include <cstdint>

namespace zu::tool {

// "RESULT_INVALID_REQUEST" and so on; null for a status the driver does not define.
const char* KnownStatusName(uint32_t status);

// KnownStatusName, "unknown status" for others.
const char* StatusName(uint32_t status);

}  // namespace zu::tool
