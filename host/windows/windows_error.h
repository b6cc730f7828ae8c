#pragma once
// A Windows error code as a person reads it: the system's message, then the number.
#include <string>

namespace zu::host {

// "The specified module could not be found (Windows error 126)"; "Windows error N" alone when
// the system has no message for the code. A message's "%1" (the file or name it is about, as
// in "%1 is not a valid Win32 application") becomes `subject`.
std::string WindowsErrorText(unsigned long code, const std::string& subject = "the file");

}  // namespace zu::host
