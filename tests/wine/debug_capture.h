#pragma once
// Catches debugger output in-process: OutputDebugStringA raises DBG_PRINTEXCEPTION_C, which a
// vectored exception handler sees before anything else.
#include <string>
#include <vector>

namespace wine_tests {

void InstallDebugCapture();
// Starts a fresh capture; the lines written since are returned by CapturedDebugLines.
void ClearDebugCapture();
const std::vector<std::string>& CapturedDebugLines();

}  // namespace wine_tests
