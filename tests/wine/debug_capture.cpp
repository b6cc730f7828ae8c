#include "tests/wine/debug_capture.h"

#include <windows.h>

namespace wine_tests {

namespace {

std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  if (record->ExceptionCode != DBG_PRINTEXCEPTION_C || record->NumberParameters < 2) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // Parameters: the length with the terminating zero, then the text.
  const ULONG_PTR length = record->ExceptionInformation[0];
  const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
  Lines().emplace_back(text, length > 0 ? length - 1 : 0);
  // Handled, as a debugger would: OutputDebugStringA returns at once.
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

void InstallDebugCapture() { AddVectoredExceptionHandler(1, OnException); }

void ClearDebugCapture() { Lines().clear(); }

const std::vector<std::string>& CapturedDebugLines() { return Lines(); }

}  // namespace wine_tests
