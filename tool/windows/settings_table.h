#pragma once
// The four slots' settings as the driver reads them, for 'zuvodize settings'.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tool/windows/registry_view.h"

namespace zu::tool {

constexpr uint32_t kSlotCount = 4;

// One of a slot's values (kSlotValueNames) as the registry holds it and as the driver takes it.
struct InstalledValue {
  LONG query = ERROR_FILE_NOT_FOUND;  // ERROR_SUCCESS when the value is there
  DWORD type = REG_NONE;
  DWORD size = 0;
  bool driverFinds = false;
  uint32_t driverReads = 0;  // the number the driver takes, 0 when it finds nothing
};

struct InstalledSlot {
  uint32_t slot = 0;
  std::string path;                  // SOFTWARE\ZRV\MORVANE\PELIX\<slot>
  LONG open = ERROR_FILE_NOT_FOUND;  // ERROR_SUCCESS when the key could be opened for reading
  InstalledValue values[kSlotValueCount];
};

InstalledSlot ReadInstalledSlot(RegistryView& registry, uint32_t slot);

// What the three numbers make the driver do: "grey red/cyan, red from the first surface".
std::string DescribeSlot(uint32_t redLeft, uint32_t otherGreen, uint32_t anaglyphType);

void PrintSettingsHeading(std::FILE* out);
void PrintInstalledSlot(const InstalledSlot& state, std::FILE* out);

}  // namespace zu::tool
