/*
 * Reads slot settings by fitting the platform's registry calls to the Registry interface of the
 * lookup templates. Each entry point wraps the caller's root in a short-lived adapter and leaves
 * the search, the defaults and the closing of opened keys to the template.
 */
#include "settings/slot_settings.h"

namespace zu {

namespace {

// The platform's registry seam, with keys opened under one root.
struct PlatformRegistry {
  using Key = RegistryKey;
  // Borrowed from the caller: the lookup closes the key it opened under the root, not the root
  // itself.
  RegistryKey root;

  int32_t OpenKeyForReading(const char* path, Key* key) {
    return platform::RegistryOpenKeyForReading(root, path, key);
  }
  int32_t EnumValue(Key key, uint32_t index, char* name, uint32_t* nameCapacity, uint32_t* type,
                    uint8_t* data, uint32_t* dataCapacity) {
    return platform::RegistryEnumValue(key, index, name, nameCapacity, type, data, dataCapacity);
  }
  void CloseKey(Key key) { platform::RegistryCloseKey(key); }
};

}  // namespace

Status ReadSlotSetting(RegistryKey root, const char* keyPath, const char* valueName,
                       uint32_t* setting, uint32_t defaultValue) {
  PlatformRegistry registry{root};
  return LookUpSetting(registry, keyPath, valueName, setting, defaultValue);
}

SlotValues ReadSlotValues(RegistryKey root, uint32_t slot) {
  PlatformRegistry registry{root};
  return LookUpSlotValues(registry, slot);
}

}  // namespace zu
