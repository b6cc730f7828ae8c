/*
 * Writes report lines to stderr and reads the last-error value from errno.
 */
#include <cerrno>
#include <cstdio>

#include "platform/debug_report.h"

namespace zu::platform {

void WriteDebugLine(const char* text) { std::fputs(text, stderr); }

uint32_t ReadLastError() { return static_cast<uint32_t>(errno); }

}  // namespace zu::platform
