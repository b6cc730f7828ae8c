#include "tool/windows/check_settings.h"

#include <windows.h>

#include <cstring>

namespace zu::tool {

namespace {

const char* const kValueNames[3] = {"RedLeft", "OtherGreen", "AnaglyphType"};

std::string SlotKeyPath(uint32_t slot) {
  return "SOFTWARE\\ZRV\\MORVANE\\PELIX\\" + std::to_string(slot);
}

std::string Because(const char* step, LSTATUS result) {
  return std::string(step) + " failed (Windows error " + std::to_string(result) + ")";
}

// The scratch key lives directly under HKCU\Software, so deleting it leaves nothing behind.
std::string ScratchPath() {
  return "Software\\ZUVODIZE_ZU check " + std::to_string(GetCurrentProcessId());
}

bool WriteComposition(HKEY root, uint32_t slot, const SlotSettings& c, std::string* error) {
  HKEY key = nullptr;
  LSTATUS result = RegCreateKeyExA(root, SlotKeyPath(slot).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                   KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) {
    *error = Because("creating the scratch slot key", result);
    return false;
  }
  const DWORD values[3] = {c.redLeft, c.otherGreen, c.anaglyphType};
  for (int i = 0; i < 3 && result == ERROR_SUCCESS; ++i) {
    result = RegSetValueExA(key, kValueNames[i], 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&values[i]), sizeof values[i]);
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) *error = Because("writing the scratch values", result);
  return result == ERROR_SUCCESS;
}

bool SameNameIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const auto fold = [](char c) {
      return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    if (fold(*a) != fold(*b)) return false;
    if (*a == 0) return true;
  }
}

uint32_t ReadAsDriverDoes(HKEY key, const char* wanted) {
  char name[80] = {};
  BYTE data[256] = {};
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = sizeof name, dataLength = sizeof data;
    if (RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, data, &dataLength) !=
        ERROR_SUCCESS) {
      return 0;
    }
    if (SameNameIgnoringCase(name, wanted)) {
      uint32_t value;
      std::memcpy(&value, data, sizeof value);
      return value;
    }
  }
}

}  // namespace

bool InitializeWithComposition(const DriverLibrary& driver, uint32_t slot,
                               const SlotSettings& composition, uint32_t* status,
                               std::string* error) {
  const std::string scratch = ScratchPath();
  HKEY root = nullptr;
  LSTATUS result = RegCreateKeyExA(HKEY_CURRENT_USER, scratch.c_str(), 0, nullptr,
                                   REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &root, nullptr);
  if (result != ERROR_SUCCESS) {
    *error = Because("creating a scratch key under HKEY_CURRENT_USER", result);
    return false;
  }
  bool done = WriteComposition(root, slot, composition, error);
  if (done) {
    result = RegOverridePredefKey(HKEY_LOCAL_MACHINE, root);
    done = result == ERROR_SUCCESS;
    if (!done) *error = Because("RegOverridePredefKey", result);
  }
  if (done) {
    *status = driver.PostInitialize(slot);
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  }
  RegCloseKey(root);
  RegDeleteTreeA(HKEY_CURRENT_USER, scratch.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, scratch.c_str());
  return done;
}

SlotSettings InstalledComposition(uint32_t slot) {
  SlotSettings c;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SlotKeyPath(slot).c_str(), 0, KEY_READ | KEY_WOW64_32KEY,
                    &key) != ERROR_SUCCESS) {
    return c;
  }
  c.redLeft = ReadAsDriverDoes(key, kValueNames[0]);
  c.otherGreen = ReadAsDriverDoes(key, kValueNames[1]);
  c.anaglyphType = ReadAsDriverDoes(key, kValueNames[2]);
  RegCloseKey(key);
  return c;
}

}  // namespace zu::tool
