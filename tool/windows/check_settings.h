#pragma once
// How `check` gives the driver a slot's settings. By default a composition of its own, through
// a scratch registry key that stands in for HKEY_LOCAL_MACHINE for this process only, so no
// administrator rights are needed and the machine's settings stay as they were; with --slot,
// the settings installed for that slot.
#include <cstdint>
#include <string>

#include "tool/settings.h"
#include "tool/windows/host_library.h"

namespace zu::tool {

// Writes the three values under a scratch key in HKEY_CURRENT_USER, redirects
// HKEY_LOCAL_MACHINE there (RegOverridePredefKey), initialises the slot, then removes the
// redirection and the scratch key. False with the reason when the registry refuses a step;
// otherwise *status is ZRV_DDPostInitialize's answer.
bool InitializeWithComposition(const DriverLibrary& driver, uint32_t slot,
                               const SlotSettings& composition, uint32_t* status,
                               std::string* error);

}  // namespace zu::tool
