#pragma once
// What check and show say about the driver: where the DLL is looked for, and its statuses.
#include <cstdint>
#include <string>

namespace zu::tool {

// The opaque non-zero value that zuvodize.exe passes to the slot and frame hooks as a host.
constexpr uint32_t kHostValue = 0x5A56484F;

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

// "0x60013 RESULT_LOCK_FAILED" and so on, for the driver's statuses.
std::string DescribeStatus(uint32_t status);

}  // namespace zu::tool
