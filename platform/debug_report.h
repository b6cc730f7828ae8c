#pragma once
// Where a failed frame's report line goes (OutputDebugStringA on Windows) and the calling
// thread's last-error value (GetLastError on Windows, errno elsewhere).
#include <cstdint>

namespace zu::platform {

void WriteDebugLine(const char* text);
uint32_t ReadLastError();

}  // namespace zu::platform
