#pragma once
// The portable stand-in for the registry: keys by path (matched without regard to case, like
// the real registry) holding values in insertion order. A host program installs one store for
// the whole process; the driver's registry seam reads whatever store is installed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace zu::platform {

constexpr uint32_t kRegNone = 0;
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegExpandSz = 2;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;
constexpr uint32_t kRegMultiSz = 7;
constexpr uint32_t kRegQword = 11;

struct RegistryValue {
  std::string name;
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;
};

struct RegistryKeyData {
  std::string path;  // full path with its root, e.g. "HKEY_LOCAL_MACHINE\SOFTWARE\ZRV"
  std::vector<RegistryValue> values;
};

class RegistryStore {
 public:
  // Paths name the root first, in full or short ("HKEY_LOCAL_MACHINE\..." or "HKLM\...",
  // platform/portable/registry_roots.h). Setting a value
  // creates its key; setting an existing name replaces its data in place.
  void CreateKey(const std::string& path);
  void SetValue(const std::string& path, const std::string& name, uint32_t type,
                std::vector<uint8_t> data);
  void SetDword(const std::string& path, const std::string& name, uint32_t value);
  void DeleteValue(const std::string& path, const std::string& name);
  // Deletes the key and every key below it.
  void DeleteKey(const std::string& path);

  const RegistryKeyData* FindKey(const std::string& path) const;
  const std::vector<RegistryKeyData>& keys() const { return keys_; }

  // The root spelled out in full ("HKLM\A" and "hkey_local_machine\A" become
  // "HKEY_LOCAL_MACHINE\A"), without trailing '\'.
  static std::string NormalizePath(const std::string& path);

 private:
  RegistryKeyData* Find(const std::string& path);
  std::vector<RegistryKeyData> keys_;
};

// Installs a copy for the process (an empty store when never called). Keys opened before keep
// reading the store they were opened on.
void InstallRegistryStore(const RegistryStore& store);
std::shared_ptr<const RegistryStore> InstalledRegistryStore();

// The registry seam (platform/registry.h) answered from the installed store. The portable
// platform's seam forwards to these; a test build's seam counts the calls first.
RegistryKey StoreLocalMachine();
int32_t StoreOpenKey(RegistryKey root, const char* path, RegistryKey* key);
int32_t StoreEnumValue(RegistryKey key, uint32_t index, char* name, uint32_t* nameCapacity,
                       uint32_t* type, uint8_t* data, uint32_t* dataCapacity);
void StoreCloseKey(RegistryKey key);

}  // namespace zu::platform
