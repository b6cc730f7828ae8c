/*
 * Keeps the totals and the current group's name for the whole run; Check and Setup both pass their
 * failures to Fail, which counts, prints and flushes them.
 */
#include "tests/wine/check.h"

#include <cstdarg>
#include <cstdio>

namespace wine_tests {

namespace {
uint32_t passed = 0;
uint32_t failed = 0;
const char* group = "";

void Fail(const char* format, va_list args) {
  ++failed;
  std::printf("FAIL [%s]: ", group);
  std::vprintf(format, args);
  std::printf("\n");
  std::fflush(stdout);
}
}  // namespace

bool Check(bool ok, const char* format, ...) {
  if (ok) {
    ++passed;
    return true;
  }
  va_list args;
  va_start(args, format);
  Fail(format, args);
  va_end(args);
  return false;
}

bool Setup(bool ok, const char* format, ...) {
  if (ok) return true;
  va_list args;
  va_start(args, format);
  Fail(format, args);
  va_end(args);
  return false;
}

void BeginGroup(const char* name) {
  // Only the pointer is kept, so the name must outlive the group's checks, as a string literal
  // does.
  group = name;
  std::printf("-- %s\n", name);
  std::fflush(stdout);
}

uint32_t PassedChecks() { return passed; }
uint32_t FailedChecks() { return failed; }

}  // namespace wine_tests
