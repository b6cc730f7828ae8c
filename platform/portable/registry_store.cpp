/*
 * Keeps registry keys as a flat list of full paths and serves open, enumerate and close calls from
 * it. A RegistryStore is filled through its member functions, then InstallRegistryStore publishes
 * a copy. StoreOpenKey searches the installed copy and returns a handle, which StoreEnumValue
 * reads and StoreCloseKey frees. Names and paths are compared without regard to case.
 */
#include "platform/portable/registry_store.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>

#include "common/name_compare.h"
#include "platform/portable/registry_roots.h"

namespace zu::platform {

// Sharing ownership of store keeps the entry that key points to alive, even after another store
// has been installed. An opened key has an empty rootName.
struct PortableRegistryKey {
  std::shared_ptr<const RegistryStore> store;
  const RegistryKeyData* key = nullptr;
  std::string rootName;  // set for the predefined roots
};

namespace {

bool SameName(std::string_view a, std::string_view b) { return CompareNameNoCase(a, b) == 0; }

std::shared_ptr<const RegistryStore> installed = std::make_shared<RegistryStore>();

PortableRegistryKey localMachine{nullptr, nullptr, "HKEY_LOCAL_MACHINE"};

}  // namespace

std::string RegistryStore::NormalizePath(const std::string& path) {
  std::string p = path;
  while (!p.empty() && p.back() == '\\') p.pop_back();
  const size_t rootEnd = std::min(p.find('\\'), p.size());
  const char* root = FullRootName(std::string_view(p).substr(0, rootEnd));
  return root == nullptr ? p : root + p.substr(rootEnd);
}

// The result points into keys_, so adding or deleting a key can invalidate it.
RegistryKeyData* RegistryStore::Find(const std::string& path) {
  const std::string p = NormalizePath(path);
  for (RegistryKeyData& k : keys_) {
    if (SameName(k.path, p)) return &k;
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
  // Looked up after CreateKey, which may have moved the entries by growing keys_.
  RegistryKeyData* key = Find(path);
  for (RegistryValue& v : key->values) {
    // An existing value keeps its place in the enumeration order and the spelling of its name.
    if (SameName(v.name, name)) {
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

void RegistryStore::DeleteValue(const std::string& path, const std::string& name) {
  RegistryKeyData* key = Find(path);
  if (key == nullptr) return;
  auto& values = key->values;
  values.erase(std::remove_if(values.begin(), values.end(),
                              [&](const RegistryValue& v) { return SameName(v.name, name); }),
               values.end());
}

void RegistryStore::DeleteKey(const std::string& path) {
  const std::string p = NormalizePath(path);
  const auto atOrBelow = [&](const RegistryKeyData& k) {
    if (SameName(k.path, p)) return true;
    // The backslash test spares siblings: deleting HKLM\A also takes HKLM\A\B but leaves HKLM\AB.
    return k.path.size() > p.size() && k.path[p.size()] == '\\' &&
           SameName(std::string_view(k.path).substr(0, p.size()), p);
  };
  keys_.erase(std::remove_if(keys_.begin(), keys_.end(), atOrBelow), keys_.end());
}
void InstallRegistryStore(const RegistryStore& store) {
  // The copy is complete before the atomic swap, so a reader on another thread gets the old store
  // or the new one, never a mixture.
  std::atomic_store(&installed,
                    std::shared_ptr<const RegistryStore>(std::make_shared<RegistryStore>(store)));
}

std::shared_ptr<const RegistryStore> InstalledRegistryStore() {
  return std::atomic_load(&installed);
}

RegistryKey StoreLocalMachine() { return &localMachine; }

int32_t StoreOpenKey(RegistryKey root, const char* path, RegistryKey* key) {
  // Only a predefined root has a rootName, so a key that was itself opened cannot serve as root
  // here.
  if (root == nullptr || root->rootName.empty()) return kRegistryFileNotFound;
  std::shared_ptr<const RegistryStore> store = InstalledRegistryStore();
  const RegistryKeyData* found = store->FindKey(root->rootName + "\\" + path);
  if (found == nullptr) return kRegistryFileNotFound;
  *key = new PortableRegistryKey{std::move(store), found, ""};
  return kRegistrySuccess;
}

int32_t StoreEnumValue(RegistryKey key, uint32_t index, char* name, uint32_t* nameCapacity,
                       uint32_t* type, uint8_t* data, uint32_t* dataCapacity) {
  if (key == nullptr || key->key == nullptr) return 6;  // ERROR_INVALID_HANDLE
  if (index >= key->key->values.size()) return kRegistryNoMoreItems;
  const RegistryValue& v = key->key->values[index];
  // The name's capacity counts its terminating zero.
  if (v.name.size() + 1 > *nameCapacity || v.data.size() > *dataCapacity) {
    // Both capacities are checked before anything is written, so this result leaves the caller's
    // buffers and counts untouched.
    return kRegistryMoreData;
  }
  std::memcpy(name, v.name.c_str(), v.name.size() + 1);
  *nameCapacity = static_cast<uint32_t>(v.name.size());
  if (!v.data.empty()) std::memcpy(data, v.data.data(), v.data.size());
  *dataCapacity = static_cast<uint32_t>(v.data.size());
  *type = v.type;
  return kRegistrySuccess;
}

void StoreCloseKey(RegistryKey key) {
  // localMachine is a static object and was not made with new, so closing it does nothing.
  if (key != &localMachine) delete key;
}

}  // namespace zu::platform
