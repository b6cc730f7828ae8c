#pragma once
// Writes a slot's settings where the driver reads them: REG_DWORD values under
// HKEY_LOCAL_MACHINE\SOFTWARE\ZRV\MORVANE\PELIX\<slot> in the real (Wine) registry.
#include <cstdint>
#include <string>

#include "common/slot_settings.h"

namespace wine_tests {

using zu::SlotSettings;

std::string SlotKeyPath(uint32_t slot);
// Replaces the slot's key by one holding exactly the three values.
bool WriteSlotSettings(uint32_t slot, const SlotSettings& settings);
// Replaces the slot's key by one holding only this value.
bool WriteSlotValue(uint32_t slot, const char* name, uint32_t value);
bool DeleteSlotKey(uint32_t slot);

}  // namespace wine_tests
