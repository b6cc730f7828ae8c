#pragma once
// Windows registry export text (.reg) onto the portable registry store. Both the "REGEDIT4" and
// the "Windows Registry Editor Version 5.00" forms are read, as 8-bit text, UTF-8 with a byte
// order mark, or UTF-16 as the registry editor writes it (converted to 8-bit, which is what the
// driver's 8-bit registry calls see). String data given as hex(1), hex(2) or hex(7) in a 5.00
// file is UTF-16 and is converted to 8-bit the same way.
#include <string>

#include "platform/portable/registry_store.h"

namespace zu::platform {

// Parses the text and applies it onto `store`. On failure `store` is left exactly as it was and
// *error is one line: "<fileName>:<line>: expected <what>" (or another clear what-went-wrong).
bool ApplyRegText(const std::string& text, const std::string& fileName, RegistryStore& store,
                  std::string* error);
// Reads the file (error names the file when it cannot be read) and applies it the same way.
bool ApplyRegFile(const std::string& path, RegistryStore& store, std::string* error);

}  // namespace zu::platform
