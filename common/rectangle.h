#pragma once
#include <cstdint>

namespace zu {

// Same layout as the Windows RECT: right and bottom are exclusive.
struct Rectangle {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

// Differences are taken in 32-bit two's complement, as the host's RECT arithmetic does.
inline int32_t RectangleWidth(const Rectangle& r) {
  return static_cast<int32_t>(static_cast<uint32_t>(r.right) - static_cast<uint32_t>(r.left));
}
inline int32_t RectangleHeight(const Rectangle& r) {
  return static_cast<int32_t>(static_cast<uint32_t>(r.bottom) - static_cast<uint32_t>(r.top));
}

}  // namespace zu
