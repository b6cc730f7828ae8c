#pragma once
// The three slot settings as the tool names them, and the registry store that holds them.
#include <cstdint>
#include <string>

#include "platform/portable/registry_store.h"

namespace zu::tool {

struct SlotSettings {
  uint32_t anaglyphType = 0;
  uint32_t redLeft = 0;
  uint32_t otherGreen = 0;
};

// A store whose slot key holds the three settings as REG_DWORD values, in the order a
// registry export lists them.
platform::RegistryStore StoreWithSettings(uint32_t slot, const SlotSettings& settings);

// "channel mask", "grey red/cyan", "grey red/blue", "grey red/green" and the red view, for
// messages; settings are tested for zero or non-zero like the driver does.
std::string DescribeSettings(const SlotSettings& settings);

}  // namespace zu::tool
