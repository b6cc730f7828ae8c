/*
 * Answers the platform's registry calls from the portable store. Each function passes its
 * arguments on unchanged to its Store counterpart, so handles and result codes are the store's
 * own.
 */
#include "platform/portable/registry_store.h"
#include "platform/registry.h"

namespace zu::platform {

RegistryKey RegistryLocalMachine() { return StoreLocalMachine(); }

int32_t RegistryOpenKeyForReading(RegistryKey root, const char* path, RegistryKey* key) {
  return StoreOpenKey(root, path, key);
}

int32_t RegistryEnumValue(RegistryKey key, uint32_t index, char* name, uint32_t* nameCapacity,
                          uint32_t* type, uint8_t* data, uint32_t* dataCapacity) {
  return StoreEnumValue(key, index, name, nameCapacity, type, data, dataCapacity);
}

void RegistryCloseKey(RegistryKey key) { StoreCloseKey(key); }

}  // namespace zu::platform
