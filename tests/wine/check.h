#pragma once
// Counting checks: every failure prints one line and the run ends non-zero.
#include <cstdint>

namespace wine_tests {

// Counts one check; prints "FAIL: <what>" when ok is false. Returns ok.
bool Check(bool ok, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A step that a check depends on: counted only when it fails.
bool Setup(bool ok, const char* format, ...) __attribute__((format(printf, 2, 3)));
void BeginGroup(const char* name);

uint32_t PassedChecks();
uint32_t FailedChecks();

}  // namespace wine_tests
