#include "platform/portable/registry_store.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/registry.h"

namespace zu::platform {

struct PortableRegistryKey {
  std::shared_ptr<const RegistryStore> store;
  const RegistryKeyData* key = nullptr;
  std::string rootName;  // set for the predefined roots
};

namespace {

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool SamePath(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

std::shared_ptr<const RegistryStore> installed = std::make_shared<RegistryStore>();
std::atomic<uint64_t> opens{0}, enumerations{0}, closes{0};

PortableRegistryKey localMachine{nullptr, nullptr, "HKEY_LOCAL_MACHINE"};

}  // namespace

std::string RegistryStore::NormalizePath(const std::string& path) {
  std::string p = path;
  while (!p.empty() && p.back() == '\\') p.pop_back();
  static const char* const kShort[][2] = {{"HKLM", "HKEY_LOCAL_MACHINE"},
                                          {"HKCU", "HKEY_CURRENT_USER"},
                                          {"HKCR", "HKEY_CLASSES_ROOT"},
                                          {"HKU", "HKEY_USERS"}};
  const std::string head = Upper(p.substr(0, p.find('\\')));
  for (const auto& pair : kShort) {
    if (head == pair[0]) return pair[1] + p.substr(head.size());
  }
  return p;
}

RegistryKeyData* RegistryStore::Find(const std::string& path) {
  const std::string p = NormalizePath(path);
  for (RegistryKeyData& k : keys_) {
    if (SamePath(k.path, p)) return &k;
  }
  return nullptr;
}

const RegistryKeyData* RegistryStore::FindKey(const std::string& path) const {
  return const_cast<RegistryStore*>(this)->Find(path);
}

void RegistryStore::CreateKey(const std::string& path) {
  if (Find(path) == nullptr) keys_.push_back({NormalizePath(path), {}});
}

void RegistryStore::SetValue(const std::string& path, const std::string& name, uint32_t type,
                             std::vector<uint8_t> data) {
  CreateKey(path);
  RegistryKeyData* key = Find(path);
  for (RegistryValue& v : key->values) {
    if (SamePath(v.name, name)) {
      v.type = type;
      v.data = std::move(data);
      return;
    }
  }
  key->values.push_back({name, type, std::move(data)});
}

void RegistryStore::SetDword(const std::string& path, const std::string& name, uint32_t value) {
  SetValue(path, name, kRegDword,
           {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)});
}

void RegistryStore::SetString(const std::string& path, const std::string& name,
                              const std::string& text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  SetValue(path, name, kRegSz, std::move(data));
}

void RegistryStore::DeleteValue(const std::string& path, const std::string& name) {
  RegistryKeyData* key = Find(path);
  if (key == nullptr) return;
  auto& values = key->values;
  values.erase(std::remove_if(values.begin(), values.end(),
                              [&](const RegistryValue& v) { return SamePath(v.name, name); }),
               values.end());
}

void RegistryStore::DeleteKey(const std::string& path) {
  const std::string p = Upper(NormalizePath(path));
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(),
                             [&](const RegistryKeyData& k) {
                               const std::string u = Upper(k.path);
                               return u == p || u.rfind(p + "\\", 0) == 0;
                             }),
              keys_.end());
}

std::string SlotStorePath(uint32_t slot) {
  return "HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\" + std::to_string(slot);
}

void InstallRegistryStore(const RegistryStore& store) {
  std::atomic_store(&installed,
                    std::shared_ptr<const RegistryStore>(std::make_shared<RegistryStore>(store)));
}

std::shared_ptr<const RegistryStore> InstalledRegistryStore() {
  return std::atomic_load(&installed);
}

RegistryCallCounts RegistryCalls() { return {opens.load(), enumerations.load(), closes.load()}; }

RegistryKey RegistryLocalMachine() { return &localMachine; }

int32_t RegistryOpenKeyForReading(RegistryKey root, const char* path, RegistryKey* key) {
  ++opens;
  if (root == nullptr || root->rootName.empty()) return kRegistryFileNotFound;
  std::shared_ptr<const RegistryStore> store = InstalledRegistryStore();
  const RegistryKeyData* found = store->FindKey(root->rootName + "\\" + path);
  if (found == nullptr) return kRegistryFileNotFound;
  *key = new PortableRegistryKey{std::move(store), found, ""};
  return kRegistrySuccess;
}

int32_t RegistryEnumValue(RegistryKey key, uint32_t index, char* name, uint32_t* nameCapacity,
                          uint32_t* type, uint8_t* data, uint32_t* dataCapacity) {
  ++enumerations;
  if (key == nullptr || key->key == nullptr) return 6;  // ERROR_INVALID_HANDLE
  if (index >= key->key->values.size()) return kRegistryNoMoreItems;
  const RegistryValue& v = key->key->values[index];
  // The name's capacity counts its terminating zero.
  if (v.name.size() + 1 > *nameCapacity || v.data.size() > *dataCapacity) {
    return kRegistryMoreData;
  }
  std::memcpy(name, v.name.c_str(), v.name.size() + 1);
  *nameCapacity = static_cast<uint32_t>(v.name.size());
  if (!v.data.empty()) std::memcpy(data, v.data.data(), v.data.size());
  *dataCapacity = static_cast<uint32_t>(v.data.size());
  *type = v.type;
  return kRegistrySuccess;
}

void RegistryCloseKey(RegistryKey key) {
  ++closes;
  if (key != &localMachine) delete key;
}

}  // namespace zu::platform
