#pragma once
#include <cstddef>
#include <cstdint>

#include "common/name_compare.h"
#include "common/status.h"
#include "platform/registry.h"
#include "settings/slot_key_path.h"

namespace zu {

constexpr uint32_t kValueNameCapacity = 80;
constexpr uint32_t kValueDataCapacity = 256;

// Stores the default, then the first four bytes (little-endian) of the first value whose name
// matches without regard to case. RESULT_SETTING_NOT_FOUND when the key cannot be opened or no
// value matches.
Status ReadSlotSetting(RegistryKey root, const char* keyPath, const char* valueName,
                       uint32_t* setting, uint32_t defaultValue);

}  // namespace zu
