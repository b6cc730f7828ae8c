#pragma once
// Test controls of the portable report sink: lines go to stderr unless captured.
#include <string>
#include <vector>

namespace zu::platform {

// While capturing, the calling thread's report lines are kept here instead of going to stderr.
void CaptureDebugLines(bool on);  // also clears what was captured
std::vector<std::string>& CapturedDebugLines();

}  // namespace zu::platform
