#pragma once
// The predefined registry roots that a portable store path or a .reg key section may start with.
#include <string_view>

#include "common/name_compare.h"

namespace zu::platform {

struct RegistryRootName {
  const char* full;
  const char* abbreviation;
};

inline constexpr RegistryRootName kRegistryRoots[] = {{"HKEY_LOCAL_MACHINE", "HKLM"},
                                                      {"HKEY_CURRENT_USER", "HKCU"},
                                                      {"HKEY_CLASSES_ROOT", "HKCR"},
                                                      {"HKEY_USERS", "HKU"},
                                                      {"HKEY_CURRENT_CONFIG", "HKCC"}};

// The full name of the root that `name` spells, in either form and any case; null for none.
inline const char* FullRootName(std::string_view name) {
  for (const RegistryRootName& root : kRegistryRoots) {
    if (CompareNameNoCase(name, root.full) == 0 ||
        CompareNameNoCase(name, root.abbreviation) == 0) {
      return root.full;
    }
  }
  return nullptr;
}

}  // namespace zu::platform
