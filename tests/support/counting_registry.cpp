/*
 * Implements the platform's registry calls by counting each open, enumeration and close and
 * passing it on to the portable store. Counting comes before the store's answer, so failed calls
 * are included.
 */
#include <atomic>

#include "platform/portable/registry_store.h"
#include "platform/registry.h"
#include "tests/support/registry_calls.h"

namespace zu {

namespace {
std::atomic<uint64_t> opens{0}, enumerations{0}, closes{0};
}

testing::RegistryCallCounts testing::RegistryCalls() {
  // Three separate loads, so the counts form one consistent snapshot only while no other thread
  // makes calls.
  return {opens.load(), enumerations.load(), closes.load()};
}

RegistryKey platform::RegistryLocalMachine() { return StoreLocalMachine(); }

int32_t platform::RegistryOpenKeyForReading(RegistryKey root, const char* path, RegistryKey* key) {
  ++opens;
  return StoreOpenKey(root, path, key);
}

int32_t platform::RegistryEnumValue(RegistryKey key, uint32_t index, char* name,
                                    uint32_t* nameCapacity, uint32_t* type, uint8_t* data,
                                    uint32_t* dataCapacity) {
  ++enumerations;
  return StoreEnumValue(key, index, name, nameCapacity, type, data, dataCapacity);
}

void platform::RegistryCloseKey(RegistryKey key) {
  ++closes;
  StoreCloseKey(key);
}

}  // namespace zu
