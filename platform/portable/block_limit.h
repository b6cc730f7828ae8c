#pragma once
#include <cstdint>

namespace zu::platform {

// Block requests above this size fail, as they would in a 32-bit process.
constexpr uint32_t kLargestBlock = 512u << 20;

}  // namespace zu::platform
