/*
 * Sends text to an attached debugger and reads the calling thread's last error code.
 */
#include "platform/debug_report.h"

#include <windows.h>

namespace zu::platform {

void WriteDebugLine(const char* text) { OutputDebugStringA(text); }

uint32_t ReadLastError() { return GetLastError(); }

}  // namespace zu::platform
