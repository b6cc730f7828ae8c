#include "settings/slot_settings.h"

#include <cstring>

namespace zu {

Status ReadSlotSetting(RegistryKey root, const char* keyPath, const char* valueName,
                       uint32_t* setting, uint32_t defaultValue) {
  char name[kValueNameCapacity];
  uint8_t data[kValueDataCapacity];
  *setting = defaultValue;

  RegistryKey key = nullptr;
  if (platform::RegistryOpenKeyForReading(root, keyPath, &key) != platform::kRegistrySuccess) {
    return RESULT_SETTING_NOT_FOUND;
  }
  bool found = false;
  for (uint32_t index = 0;; ++index) {
    // Cleared before every call so that a short value never reads bytes of an earlier one.
    std::memset(name, 0, sizeof name);
    std::memset(data, 0, sizeof data);
    uint32_t nameCapacity = kValueNameCapacity;
    uint32_t dataCapacity = kValueDataCapacity;
    uint32_t type = 0;
    const int32_t result =
        platform::RegistryEnumValue(key, index, name, &nameCapacity, &type, data, &dataCapacity);
    // A value too large for the buffers cannot be the one we read; look past it.
    if (result == platform::kRegistryMoreData) continue;
    if (result != platform::kRegistrySuccess) break;
    if (CompareNameNoCase(name, valueName) == 0) {
      *setting = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
                 uint32_t{data[3]} << 24;
      found = true;
      break;
    }
  }
  platform::RegistryCloseKey(key);
  return found ? RESULT_OK : RESULT_SETTING_NOT_FOUND;
}

}  // namespace zu
