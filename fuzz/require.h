#pragma once
// A broken invariant ends the process, so that libFuzzer records the input as a crash.
#include <cstdio>
#include <cstdlib>

namespace zu::fuzz {

[[noreturn]] inline void Violation(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

}  // namespace zu::fuzz

#define ZU_REQUIRE(condition) \
  ((condition) ? (void)0 : ::zu::fuzz::Violation(#condition, __FILE__, __LINE__))
