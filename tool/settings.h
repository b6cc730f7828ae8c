#pragma once
// The three slot settings (common/slot_settings.h) in the registry store, and in words.
#include <cstdint>
#include <string>

#include "common/slot_settings.h"
#include "platform/portable/registry_store.h"

namespace zu::tool {

// A store whose slot key holds the three settings as REG_DWORD values.
platform::RegistryStore StoreWithSettings(uint32_t slot, const SlotSettings& settings);

// "channel mask", "grey red/cyan", "grey red/blue", "grey red/green" and the red view, for
// messages of both tools; settings are tested for zero or non-zero like the driver does.
std::string DescribeSettings(const SlotSettings& settings);

}  // namespace zu::tool
