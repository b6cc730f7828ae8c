#include "host/windows/windows_error.h"

#include <windows.h>

namespace zu::host {

std::string WindowsErrorText(unsigned long code, const std::string& subject) {
  char text[512] = {};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
  std::string message(text, length);
  // One line: the system's messages end in a full stop and a line break, some hold more breaks.
  for (char& c : message) c = c == '\r' || c == '\n' ? ' ' : c;
  while (!message.empty() && (message.back() == ' ' || message.back() == '.')) message.pop_back();
  for (size_t at = message.find("%1"); at != std::string::npos; at = message.find("%1", at)) {
    message.replace(at, 2, subject);
    at += subject.size();
  }
  const std::string number = "Windows error " + std::to_string(code);
  return message.empty() ? number : message + " (" + number + ")";
}

}  // namespace zu::host
