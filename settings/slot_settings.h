#pragma once
// The driver's reading of a slot's settings, over the platform's registry seam.
#include <cstdint>

#include "common/status.h"
#include "platform/registry.h"
#include "settings/setting_lookup.h"
#include "settings/slot_key_path.h"

namespace zu {

// LookUpSetting (settings/setting_lookup.h) in the key `keyPath` under `root`.
Status ReadSlotSetting(RegistryKey root, const char* keyPath, const char* valueName,
                       uint32_t* setting, uint32_t defaultValue);

// LookUpSlotValues under `root`.
SlotValues ReadSlotValues(RegistryKey root, uint32_t slot);

}  // namespace zu
