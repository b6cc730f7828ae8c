#pragma once
// How a slot's settings are read, written once for every registry that holds them: the driver's
// platform seam (settings/slot_settings.cpp) and the registry view of zuvodize.exe's `check` and
// `settings`, so that the tool shows and checks exactly what the driver takes.
//
// A Registry has a Key type and three calls with the Windows registry's error codes:
//   int32_t OpenKeyForReading(const char* path, Key* key);
//   int32_t EnumValue(Key key, uint32_t index, char* name, uint32_t* nameCapacity,
//                     uint32_t* type, uint8_t* data, uint32_t* dataCapacity);  // RegEnumValueA
//   void CloseKey(Key key);
#include <cstdint>
#include <cstring>

#include "common/name_compare.h"
#include "common/slot_settings.h"
#include "common/status.h"
#include "platform/registry.h"
#include "settings/slot_key_path.h"

namespace zu {

constexpr uint32_t kValueNameCapacity = 80;
constexpr uint32_t kValueDataCapacity = 256;

// Stores the default, then the first four bytes (little-endian) of the first value whose name
// matches without regard to case. RESULT_SETTING_NOT_FOUND when the key cannot be opened or no
// value matches.
template <typename Registry>
Status LookUpSetting(Registry& registry, const char* keyPath, const char* valueName,
                     uint32_t* setting, uint32_t defaultValue) {
  char name[kValueNameCapacity];
  uint8_t data[kValueDataCapacity];
  *setting = defaultValue;

  typename Registry::Key key{};
  if (registry.OpenKeyForReading(keyPath, &key) != platform::kRegistrySuccess) {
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
        registry.EnumValue(key, index, name, &nameCapacity, &type, data, &dataCapacity);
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
  registry.CloseKey(key);
  return found ? RESULT_OK : RESULT_SETTING_NOT_FOUND;
}

// A slot's three values as the driver takes them when the slot is initialised: each found or
// left at 0.
struct SlotValues {
  SlotSettings settings;
  bool found[kSlotValueCount];
};

template <typename Registry>
SlotValues LookUpSlotValues(Registry& registry, uint32_t slot) {
  char keyPath[kKeyPathCapacity];
  BuildSlotKeyPath(slot, keyPath);
  SlotValues values{};
  for (uint32_t i = 0; i < kSlotValueCount; ++i) {
    uint32_t& setting = values.settings[SlotValue(i)];
    values.found[i] =
        LookUpSetting(registry, keyPath, kSlotValueNames[i], &setting, 0) == RESULT_OK;
  }
  return values;
}

}  // namespace zu
