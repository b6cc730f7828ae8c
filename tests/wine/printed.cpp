/*
 * Formats into a 1024-byte buffer, so text beyond 1023 characters is cut off.
 */
#include "tests/wine/printed.h"

#include <cstdarg>
#include <cstdio>

namespace wine_tests {

std::string Printed(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

}  // namespace wine_tests
