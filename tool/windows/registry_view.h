#pragma once
// The registry calls of 'zuvodize settings', behind a seam so that its tests can make them
// fail. Every key is opened in the 32-bit view of HKEY_LOCAL_MACHINE (KEY_WOW64_32KEY): the
// view that the 32-bit driver reads on 64-bit Windows. Results are Windows error codes.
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
std::unique_ptr<RegistryView> MakeSystemRegistryView();

// The machine's registry with one fault, for the tool's tests: "deny-open" answers
// ERROR_ACCESS_DENIED to every open for writing; "fail-change-N" (N from 1) fails the Nth set
// or delete of a value with ERROR_ACCESS_DENIED. Null for any other name.
std::unique_ptr<RegistryView> MakeFaultyRegistryView(const std::string& fault);

// The slot's values as the driver reads them, by the driver's own lookup over this view.
SlotValues DriverReadsSlot(RegistryView& registry, uint32_t slot);

// "HKEY_LOCAL_MACHINE\<path>" for messages.
std::string LocalMachineName(const std::string& path);
// The system's text for a Windows error code, on one line.
std::string ErrorText(LONG error);

}  // namespace zu::tool
