/*
 * Sends debug lines to stderr or, on a thread that is capturing, to that thread's own list, so
 * threads do not mix their lines.
 */
#include "tests/support/report_capture.h"

#include <cerrno>
#include <cstdio>

#include "platform/debug_report.h"

namespace zu {

namespace {
thread_local bool capturing = false;
}

void testing::CaptureDebugLines(bool on) {
  capturing = on;
  CapturedDebugLines().clear();
}

std::vector<std::string>& testing::CapturedDebugLines() {
  thread_local std::vector<std::string> lines;
  return lines;
}

void platform::WriteDebugLine(const char* text) {
  if (capturing) {
    testing::CapturedDebugLines().emplace_back(text);
  } else {
    std::fputs(text, stderr);
  }
}

// Tests can choose the reported error by setting errno.
uint32_t platform::ReadLastError() { return static_cast<uint32_t>(errno); }

}  // namespace zu
