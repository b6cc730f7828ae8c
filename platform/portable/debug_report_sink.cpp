#include "platform/portable/debug_report_sink.h"

#include <cerrno>
#include <cstdio>

#include "platform/debug_report.h"

namespace zu::platform {

namespace {
thread_local bool capturing = false;
}

void CaptureDebugLines(bool on) {
  capturing = on;
  CapturedDebugLines().clear();
}

std::vector<std::string>& CapturedDebugLines() {
  thread_local std::vector<std::string> lines;
  return lines;
}

void WriteDebugLine(const char* text) {
  if (capturing) {
    CapturedDebugLines().emplace_back(text);
  } else {
    std::fputs(text, stderr);
  }
}

uint32_t ReadLastError() { return static_cast<uint32_t>(errno); }

}  // namespace zu::platform
