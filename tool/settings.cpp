/*
 * Turns a slot's settings into a fresh registry store, one DWORD for each value name, and
 * separately into a phrase for messages. The two functions share no state.
 */
#include "tool/settings.h"

#include "settings/slot_key_path.h"

namespace zu::tool {

platform::RegistryStore StoreWithSettings(uint32_t slot, const SlotSettings& settings) {
  platform::RegistryStore store;
  const std::string path = SlotStorePath(slot);
  for (uint32_t i = 0; i < kSlotValueCount; ++i) {
    // The index picks both the name and the value, so kSlotValueNames and SlotValue must keep the
    // same order.
    store.SetDword(path, kSlotValueNames[i], settings[SlotValue(i)]);
  }
  return store;
}

std::string DescribeSettings(const SlotSettings& settings) {
  std::string text;
  switch (settings.anaglyphType) {
    case 0:
      text = "channel mask";
      break;
    case 1:
      text = "grey red/cyan";
      break;
    case 2:
      text = settings.otherGreen != 0 ? "grey red/green" : "grey red/blue";
      break;
    // Returns at once, so no red view is named for a type that composes nothing.
    default:
      return "no composition: every frame of the slot fails with status 1 (AnaglyphType " +
             std::to_string(settings.anaglyphType) + ")";
  }
  return text +
         (settings.redLeft != 0 ? ", red from the first view" : ", red from the second view");
}

}  // namespace zu::tool
