#pragma once
// The registry calls of 'zuvodize settings', behind a seam so that the test build of the
// program can make them fail. Every key is opened in one view of HKEY_LOCAL_MACHINE: by default
// the 32-bit view (KEY_WOW64_32KEY), the one that the 32-bit driver reads on 64-bit Windows; the
// 64-bit view only to tell the user what landed there by mistake. Results are Windows error codes.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "settings/setting_lookup.h"

namespace zu::tool {

struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

class RegistryView {
 public:
  virtual ~RegistryView() = default;
  virtual LONG OpenForReading(const std::string& path, HKEY* key) = 0;
  // With the right to set and delete values. `created` (may be null) tells whether the key
  // was made by this call.
  virtual LONG CreateForWriting(const std::string& path, HKEY* key, bool* created) = 0;
  virtual LONG OpenForWriting(const std::string& path, HKEY* key) = 0;
  // RegEnumValueA: nameLength and dataLength are in/out.
  virtual LONG EnumValue(HKEY key, DWORD index, char* name, DWORD* nameLength, BYTE* data,
                         DWORD* dataLength) = 0;
  // The value's type and size in bytes, without its data.
  virtual LONG QueryType(HKEY key, const char* name, DWORD* type, DWORD* size) = 0;
  virtual LONG QueryValue(HKEY key, const char* name, RegistryValue* value) = 0;
  virtual LONG SetValue(HKEY key, const char* name, const RegistryValue& value) = 0;
  virtual LONG DeleteValue(HKEY key, const char* name) = 0;
  // Deletes a key that has no subkeys.
  virtual LONG DeleteKey(const std::string& path) = 0;
  virtual void Close(HKEY key) = 0;
};

// The machine's registry.
class SystemRegistryView : public RegistryView {
 public:
  // KEY_WOW64_32KEY or KEY_WOW64_64KEY.
  explicit SystemRegistryView(REGSAM view = KEY_WOW64_32KEY) : view_(view) {}
  LONG OpenForReading(const std::string& path, HKEY* key) override;
  LONG CreateForWriting(const std::string& path, HKEY* key, bool* created) override;
  LONG OpenForWriting(const std::string& path, HKEY* key) override;
  LONG EnumValue(HKEY key, DWORD index, char* name, DWORD* nameLength, BYTE* data,
                 DWORD* dataLength) override;
  LONG QueryType(HKEY key, const char* name, DWORD* type, DWORD* size) override;
  LONG QueryValue(HKEY key, const char* name, RegistryValue* value) override;
  LONG SetValue(HKEY key, const char* name, const RegistryValue& value) override;
  LONG DeleteValue(HKEY key, const char* name) override;
  LONG DeleteKey(const std::string& path) override;
  void Close(HKEY key) override;

 private:
  REGSAM view_;
};

std::unique_ptr<RegistryView> MakeSystemRegistryView(REGSAM view = KEY_WOW64_32KEY);

// The slot's values as the driver reads them, by the driver's own lookup over this view.
SlotValues DriverReadsSlot(RegistryView& registry, uint32_t slot);

// "HKEY_LOCAL_MACHINE\<path>" for messages.
std::string LocalMachineName(const std::string& path);

}  // namespace zu::tool
