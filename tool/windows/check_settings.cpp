/*
 * Hands a composition to the driver by way of the registry. The values are written to a scratch
 * key, HKEY_LOCAL_MACHINE is pointed at that key while the driver initialises the slot, and both
 * the redirection and the key are then removed.
 */
#include "tool/windows/check_settings.h"

#include <windows.h>

#include "host/windows/windows_error.h"
#include "settings/setting_lookup.h"

namespace zu::tool {

namespace {

std::string SlotKeyPath(uint32_t slot) {
  char path[kKeyPathCapacity];
  BuildSlotKeyPath(slot, path);
  return path;
}

std::string Because(const char* step, LSTATUS result) {
  return std::string(step) +
         " failed: " + host::WindowsErrorText(static_cast<unsigned long>(result));
}

// The scratch key lives directly under HKCU\Software, so deleting it leaves nothing behind.
std::string ScratchPath() {
  // The process id keeps two checks that run at the same time from sharing a key.
  return "Software\\ZUVODIZE_ZU check " + std::to_string(GetCurrentProcessId());
}

bool WriteComposition(HKEY root, uint32_t slot, const SlotSettings& c, std::string* error) {
  HKEY key = nullptr;
  // Volatile like the scratch key above it: Windows refuses a lasting subkey under a volatile one.
  LSTATUS result = RegCreateKeyExA(root, SlotKeyPath(slot).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                   KEY_SET_VALUE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) {
    *error = Because("creating the scratch slot key", result);
    return false;
  }
  // Stops at the first value that cannot be written, and `result` keeps that error for the message
  // after the key is closed.
  for (uint32_t i = 0; i < kSlotValueCount && result == ERROR_SUCCESS; ++i) {
    const DWORD value = c[SlotValue(i)];
    result = RegSetValueExA(key, kSlotValueNames[i], 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) *error = Because("writing the scratch values", result);
  return result == ERROR_SUCCESS;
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
    // Undone straight after the call, so the driver finds the composition only in what it reads
    // during PostInitialize; the frames run later, with the real key back in place.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  }
  // The clean-up runs on failure too, and its own results do not change the answer.
  RegCloseKey(root);
  RegDeleteTreeA(HKEY_CURRENT_USER, scratch.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, scratch.c_str());
  return done;
}

}  // namespace zu::tool
