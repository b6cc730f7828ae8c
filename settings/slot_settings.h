#pragma once
#include <cstddef>
#include <cstdint>

#include "common/status.h"
#include "platform/registry.h"

namespace zu {

constexpr size_t kKeyPathCapacity = 260;
constexpr uint32_t kValueNameCapacity = 80;
constexpr uint32_t kValueDataCapacity = 256;

// "SOFTWARE\ZRV\MORVANE\PELIX\<slot>" with its terminating zero.
Status BuildSlotKeyPath(uint32_t slot, char* path, size_t capacity = kKeyPathCapacity);

// Stores the default, then the first four bytes (little-endian) of the first value whose name
// matches without regard to case. RESULT_SETTING_NOT_FOUND when the key cannot be opened or no
// value matches.
Status ReadSlotSetting(RegistryKey root, const char* keyPath, const char* valueName,
                       uint32_t* setting, uint32_t defaultValue);

// 0 when the names are equal with a to z folded to upper case; otherwise the difference of the
// first folded bytes that differ, as unsigned bytes.
int32_t CompareNameNoCase(const char* enumerated, const char* wanted);

}  // namespace zu
