#pragma once
// The four registry calls a setting lookup needs: the HKEY_LOCAL_MACHINE root, and
// RegOpenKeyExA, RegEnumValueA, RegCloseKey on Windows (an in-process store elsewhere and with
// ZU_PORTABLE_PLATFORM). Results are Windows error codes.
#include <cstdint>

#if defined(_WIN32) && !defined(ZU_PORTABLE_PLATFORM)
struct HKEY__;
using RegistryKey = HKEY__*;
#else
namespace zu::platform {
struct PortableRegistryKey;
}
using RegistryKey = zu::platform::PortableRegistryKey*;
#endif

namespace zu::platform {

constexpr int32_t kRegistrySuccess = 0;
constexpr int32_t kRegistryFileNotFound = 2;
constexpr int32_t kRegistryMoreData = 234;
constexpr int32_t kRegistryNoMoreItems = 259;

RegistryKey RegistryLocalMachine();

int32_t RegistryOpenKeyForReading(RegistryKey root, const char* path, RegistryKey* key);
// nameCapacity and dataCapacity are in/out, as with RegEnumValueA.
int32_t RegistryEnumValue(RegistryKey key, uint32_t index, char* name, uint32_t* nameCapacity,
                          uint32_t* type, uint8_t* data, uint32_t* dataCapacity);
void RegistryCloseKey(RegistryKey key);

}  // namespace zu::platform
