#pragma once
// Whole files in and out. Errors are one line without the file name; callers add it.
#include <cstdint>
#include <string>
#include <vector>

namespace zu::tool {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);

// Writes to a temporary name in the same folder and renames it over `path`, so a failed run
// leaves neither a partial file nor the temporary one.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string* error);

}  // namespace zu::tool
