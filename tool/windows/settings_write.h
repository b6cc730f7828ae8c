#pragma once
// Changes to one slot's three values, all made or none.
#include <cstdint>
#include <vector>

#include "tool/windows/registry_view.h"

namespace zu::tool {

struct SlotValueChange {
  const char* name;  // one of kSlotValueNames
  bool remove = false;
  uint32_t value = 0;  // written as a REG_DWORD unless removed
};

// Opens the slot's key for writing (creating it for a write, not for a removal), then makes
// the changes. On a failure it puts back what was there (removing the keys that it created),
// prints one line and returns kExitBadInput; kExitOk otherwise.
int ChangeSlotValues(RegistryView& registry, uint32_t slot,
                     const std::vector<SlotValueChange>& changes);

}  // namespace zu::tool
