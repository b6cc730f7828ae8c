#pragma once
// The report sink of the test builds: lines go to stderr unless captured.
#include <string>
#include <vector>

namespace zu::testing {

// While capturing, the calling thread's report lines are kept here instead of going to stderr.
void CaptureDebugLines(bool on);  // also clears what was captured
std::vector<std::string>& CapturedDebugLines();

}  // namespace zu::testing
