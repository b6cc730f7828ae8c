#pragma once
// The four slots' settings as the driver reads them, for 'zuvodize settings'.
#include <cstdint>
#include <cstdio>
#include <string>

#include "common/slot_settings.h"
#include "tool/windows/registry_view.h"

namespace zu::tool {

// One of a slot's values (kSlotValueNames) as the registry holds it and as the driver takes it.
struct InstalledValue {
  LONG query = ERROR_FILE_NOT_FOUND;  // ERROR_SUCCESS when the value is there
  DWORD type = REG_NONE;
  DWORD size = 0;
  bool driverFinds = false;
};

struct InstalledSlot {
  uint32_t slot = 0;
  std::string path;                  // SOFTWARE\ZRV\MORVANE\PELIX\<slot>
  LONG open = ERROR_FILE_NOT_FOUND;  // ERROR_SUCCESS when the key could be opened for reading
  InstalledValue values[kSlotValueCount];
  SlotSettings driverReads;  // what the driver takes: each value found, else 0
};

InstalledSlot ReadInstalledSlot(RegistryView& registry, uint32_t slot);

// What the driver makes of the slot, in the same words for `settings` and `check --slot`: its
// composition, or, without a key, that nothing is installed and every setting reads 0.
std::string InstalledWords(const InstalledSlot& state);

void PrintSettingsHeading(std::FILE* out);
void PrintInstalledSlot(const InstalledSlot& state, std::FILE* out);

}  // namespace zu::tool
