#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zu {

constexpr size_t kKeyPathCapacity = 260;

// "SOFTWARE\ZRV\MORVANE\PELIX\<slot>", the slot's key under HKEY_LOCAL_MACHINE, with its
// terminating zero. The only place that spells the path: the driver and the portable store's
// slot paths both come from here.
inline void BuildSlotKeyPath(uint32_t slot, char* path, size_t capacity = kKeyPathCapacity) {
  std::snprintf(path, capacity, "SOFTWARE\\ZRV\\MORVANE\\PELIX\\%u", static_cast<unsigned>(slot));
}

// The same key as a full path with its root, as the portable registry store names keys.
inline std::string SlotStorePath(uint32_t slot) {
  char path[kKeyPathCapacity];
  BuildSlotKeyPath(slot, path);
  return std::string("HKEY_LOCAL_MACHINE\\") + path;
}

}  // namespace zu
