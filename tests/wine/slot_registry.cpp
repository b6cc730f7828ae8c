/*
 * Gives a test a driver slot key with known contents: both write functions delete the key, create
 * it anew, store their DWORDs, close it, and report a failure to the running test as well as to
 * the caller. The path and the three setting names come from the zu lookup code and are not
 * spelled out again here.
 */
#include "tests/wine/slot_registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "settings/setting_lookup.h"

namespace wine_tests {

namespace {

bool SetDword(HKEY key, const char* name, uint32_t value) {
  const DWORD data = value;
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof data) == ERROR_SUCCESS;
}

HKEY CreateSlotKey(uint32_t slot) {
  // RegCreateKeyExA opens an existing key with its values intact, so without this deletion, values
  // from an earlier test would still be there.
  DeleteSlotKey(slot);
  HKEY key = nullptr;
  const LONG created = RegCreateKeyExA(HKEY_LOCAL_MACHINE, SlotKeyPath(slot).c_str(), 0, nullptr, 0,
                                       KEY_WRITE, nullptr, &key, nullptr);
  if (created != ERROR_SUCCESS) {
    ADD_FAILURE() << "RegCreateKeyExA(HKLM\\" << SlotKeyPath(slot) << ") answered " << created;
    return nullptr;
  }
  return key;
}

}  // namespace

std::string SlotKeyPath(uint32_t slot) {
  char path[zu::kKeyPathCapacity];
  zu::BuildSlotKeyPath(slot, path);
  return path;
}

bool WriteSlotSettings(uint32_t slot, const SlotSettings& s) {
  HKEY key = CreateSlotKey(slot);
  if (key == nullptr) return false;
  // The chain stops at the first failed write, and the key is closed either way.
  const bool written = SetDword(key, zu::kSlotValueNames[zu::kRedLeft], s.redLeft) &&
                       SetDword(key, zu::kSlotValueNames[zu::kOtherGreen], s.otherGreen) &&
                       SetDword(key, zu::kSlotValueNames[zu::kAnaglyphType], s.anaglyphType);
  RegCloseKey(key);
  EXPECT_TRUE(written) << "writing the settings of slot " << slot;
  return written;
}

bool WriteSlotValue(uint32_t slot, const char* name, uint32_t value) {
  HKEY key = CreateSlotKey(slot);
  if (key == nullptr) return false;
  const bool written = SetDword(key, name, value);
  RegCloseKey(key);
  EXPECT_TRUE(written) << "writing " << name << " of slot " << slot;
  return written;
}

bool DeleteSlotKey(uint32_t slot) {
  const LONG deleted = RegDeleteKeyA(HKEY_LOCAL_MACHINE, SlotKeyPath(slot).c_str());
  // A missing key counts as success, since the wanted state is already reached.
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

}  // namespace wine_tests
