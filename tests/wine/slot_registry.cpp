#include "tests/wine/slot_registry.h"

#include <windows.h>

#include "tests/wine/check.h"

namespace wine_tests {

namespace {

bool SetDword(HKEY key, const char* name, uint32_t value) {
  const DWORD data = value;
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof data) == ERROR_SUCCESS;
}

HKEY CreateSlotKey(uint32_t slot) {
  DeleteSlotKey(slot);
  HKEY key = nullptr;
  const LONG created = RegCreateKeyExA(HKEY_LOCAL_MACHINE, SlotKeyPath(slot).c_str(), 0, nullptr, 0,
                                       KEY_WRITE, nullptr, &key, nullptr);
  if (!Setup(created == ERROR_SUCCESS, "RegCreateKeyExA(HKLM\\%s) answered %ld",
             SlotKeyPath(slot).c_str(), static_cast<long>(created))) {
    return nullptr;
  }
  return key;
}

}  // namespace

std::string SlotKeyPath(uint32_t slot) {
  return "SOFTWARE\\ZRV\\MORVANE\\PELIX\\" + std::to_string(slot);
}

bool WriteSlotSettings(uint32_t slot, const SlotSettings& s) {
  HKEY key = CreateSlotKey(slot);
  if (key == nullptr) return false;
  const bool written = SetDword(key, "RedLeft", s.redLeft) &&
                       SetDword(key, "OtherGreen", s.otherGreen) &&
                       SetDword(key, "AnaglyphType", s.anaglyphType);
  RegCloseKey(key);
  return Setup(written, "writing the settings of slot %u", slot);
}

bool WriteSlotValue(uint32_t slot, const char* name, uint32_t value) {
  HKEY key = CreateSlotKey(slot);
  if (key == nullptr) return false;
  const bool written = SetDword(key, name, value);
  RegCloseKey(key);
  return Setup(written, "writing %s of slot %u", name, slot);
}

bool DeleteSlotKey(uint32_t slot) {
  const LONG deleted = RegDeleteKeyA(HKEY_LOCAL_MACHINE, SlotKeyPath(slot).c_str());
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

}  // namespace wine_tests
