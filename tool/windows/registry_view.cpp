/*
 * Carries registry calls to the Windows API under HKEY_LOCAL_MACHINE, adding the object's view
 * flag wherever a key is opened, created or deleted by path. Calls on an open handle need no flag,
 * because the handle already belongs to its view. An adapter hands the same view object to the
 * shared slot look-up, so any implementation of the interface can feed it. Errors come back as the
 * API's own codes.
 */
#include "tool/windows/registry_view.h"

namespace zu::tool {

namespace {

// Enough to query, set and delete values through one handle, but not to make subkeys with it.
constexpr REGSAM kWriteAccess = KEY_QUERY_VALUE | KEY_SET_VALUE;

// The view as settings/setting_lookup.h reads a registry.
struct LookUpThrough {
  using Key = HKEY;
  // Borrowed, not owned: the view must outlive the look-up that uses this adapter.
  RegistryView& view;

  int32_t OpenKeyForReading(const char* path, Key* key) { return view.OpenForReading(path, key); }
  int32_t EnumValue(Key key, uint32_t index, char* name, uint32_t* nameCapacity, uint32_t* type,
                    uint8_t* data, uint32_t* dataCapacity) {
    // DWORD and uint32_t are different types on Windows, so the lengths go through locals and are
    // copied back whatever the result. The view's EnumValue hands out no type, so the look-up is
    // given 0 for it.
    DWORD nameLength = *nameCapacity, dataLength = *dataCapacity;
    const LONG result = view.EnumValue(key, index, name, &nameLength, data, &dataLength);
    *nameCapacity = nameLength;
    *dataCapacity = dataLength;
    *type = 0;
    return result;
  }
  void CloseKey(Key key) { view.Close(key); }
};

}  // namespace

LONG SystemRegistryView::OpenForReading(const std::string& path, HKEY* key) {
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view_, key);
}

LONG SystemRegistryView::CreateForWriting(const std::string& path, HKEY* key, bool* created) {
  DWORD disposition = 0;
  const LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                      kWriteAccess | view_, nullptr, key, &disposition);
  // The disposition counts only after success, so a failed call reports that no key was created.
  if (created != nullptr) *created = result == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY;
  return result;
}

LONG SystemRegistryView::OpenForWriting(const std::string& path, HKEY* key) {
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, kWriteAccess | view_, key);
}

LONG SystemRegistryView::EnumValue(HKEY key, DWORD index, char* name, DWORD* nameLength, BYTE* data,
                                   DWORD* dataLength) {
  DWORD type = 0;
  return RegEnumValueA(key, index, name, nameLength, nullptr, &type, data, dataLength);
}

LONG SystemRegistryView::QueryType(HKEY key, const char* name, DWORD* type, DWORD* size) {
  return RegQueryValueExA(key, name, nullptr, type, nullptr, size);
}

LONG SystemRegistryView::QueryValue(HKEY key, const char* name, RegistryValue* value) {
  DWORD size = 0;
  LONG result = QueryType(key, name, &value->type, &size);
  if (result != ERROR_SUCCESS) return result;
  // The size is asked first and the data fetched second, so the value can change in between. If it
  // grew, the second call answers ERROR_MORE_DATA and the data must not be used; if it shrank, the
  // last resize drops the spare bytes.
  value->data.assign(size, 0);
  result = RegQueryValueExA(key, name, nullptr, &value->type, value->data.data(), &size);
  value->data.resize(size);
  return result;
}

LONG SystemRegistryView::SetValue(HKEY key, const char* name, const RegistryValue& value) {
  // The bytes are written as they are, so string data must already include its terminating null.
  return RegSetValueExA(key, name, 0, value.type, value.data.data(),
                        static_cast<DWORD>(value.data.size()));
}

LONG SystemRegistryView::DeleteValue(HKEY key, const char* name) {
  return RegDeleteValueA(key, name);
}

LONG SystemRegistryView::DeleteKey(const std::string& path) {
  return RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), view_, 0);
}

void SystemRegistryView::Close(HKEY key) { RegCloseKey(key); }

SlotValues DriverReadsSlot(RegistryView& registry, uint32_t slot) {
  LookUpThrough lookUp{registry};
  return LookUpSlotValues(lookUp, slot);
}

std::unique_ptr<RegistryView> MakeSystemRegistryView(REGSAM view) {
  return std::make_unique<SystemRegistryView>(view);
}

std::string LocalMachineName(const std::string& path) { return "HKEY_LOCAL_MACHINE\\" + path; }

}  // namespace zu::tool
