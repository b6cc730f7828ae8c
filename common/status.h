/*
 * Status values as plain 32-bit integers, zero for success; ComposeChannelMask, for one, returns
 * 13 when it cannot hold both staging buffers.
 */
#pragma once
#include <cstdint>

namespace zu {

using Status = uint32_t;

constexpr Status RESULT_OK = 0;
constexpr Status RESULT_INVALID_REQUEST = 1;
constexpr Status RESULT_NOT_SUPPORTED = 5;
constexpr Status RESULT_OUT_OF_MEMORY = 13;
constexpr Status RESULT_SETTING_NOT_FOUND = 24;
constexpr Status RESULT_UNSUPPORTED_FORMAT = 29;
constexpr Status RESULT_INVALID_ARGUMENT = 0x60001;
constexpr Status RESULT_LOCK_FAILED = 0x60013;

}  // namespace zu
