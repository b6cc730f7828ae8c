#pragma once
#include <cstdint>
#include <string_view>

namespace zu {

// Compares two names as the registry matches key and value names: byte by byte with a to z
// folded to upper case, the end of a name counting as a zero byte. 0 when they are equal;
// otherwise the difference of the first folded bytes that differ, as unsigned bytes.
inline int32_t CompareNameNoCase(std::string_view a, std::string_view b) {
  const auto fold = [](std::string_view s, size_t i) -> int32_t {
    if (i >= s.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[i]);
    return c >= 'a' && c <= 'z' ? c - 0x20 : c;
  };
  for (size_t i = 0;; ++i) {
    const int32_t difference = fold(a, i) - fold(b, i);
    if (difference != 0 || i >= a.size()) return difference;
  }
}

}  // namespace zu
