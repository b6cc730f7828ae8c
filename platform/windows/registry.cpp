// The registry operations of a setting lookup, in their 8-bit character forms.
#include "platform/registry.h"

#include <windows.h>

#include <type_traits>

namespace zu::platform {

static_assert(std::is_same_v<RegistryKey, HKEY>, "the seam's key is the registry's own");
// Equal values let the calls below return Windows results with a plain cast, without a translation
// table.
static_assert(kRegistrySuccess == ERROR_SUCCESS && kRegistryFileNotFound == ERROR_FILE_NOT_FOUND &&
                  kRegistryMoreData == ERROR_MORE_DATA &&
                  kRegistryNoMoreItems == ERROR_NO_MORE_ITEMS,
              "the lookup compares Windows error codes");

// A predefined handle, usable without being opened, so it needs no matching close.
RegistryKey RegistryLocalMachine() { return HKEY_LOCAL_MACHINE; }

int32_t RegistryOpenKeyForReading(RegistryKey root, const char* path, RegistryKey* key) {
  return static_cast<int32_t>(RegOpenKeyExA(root, path, 0, KEY_READ, key));
}

int32_t RegistryEnumValue(RegistryKey key, uint32_t index, char* name, uint32_t* nameCapacity,
                          uint32_t* type, uint8_t* data, uint32_t* dataCapacity) {
  // RegEnumValueA takes DWORD pointers, and DWORD is unsigned long, a different type from
  // uint32_t, so the in/out values travel through locals.
  DWORD nameLength = *nameCapacity;
  DWORD dataLength = *dataCapacity;
  DWORD valueType = 0;
  // The locals are copied back whatever the result. On entry nameLength counts the terminating
  // zero; on success it comes back without it.
  const LONG result =
      RegEnumValueA(key, index, name, &nameLength, nullptr, &valueType, data, &dataLength);
  *nameCapacity = nameLength;
  *dataCapacity = dataLength;
  *type = valueType;
  return static_cast<int32_t>(result);
}

void RegistryCloseKey(RegistryKey key) { RegCloseKey(key); }

}  // namespace zu::platform
