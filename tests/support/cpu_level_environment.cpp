/*
 * Matches ZUVODIZE_CPU against the level names once, keeps the result in a function-local static,
 * and has a static object's constructor apply it as the cap while the binary loads.
 */
#include "tests/support/cpu_level_environment.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace zu::testing {

namespace {
CpuLevel ReadEnvironment() {
  const char* value = std::getenv("ZUVODIZE_CPU");
  if (value == nullptr) return kHighestCpuLevel;
  for (CpuLevel level : kCpuLevels) {
    if (std::strcmp(value, CpuLevelName(level)) == 0) return level;
  }
  return kHighestCpuLevel;
}

// The level is a function-local static, so it is ready here whatever the order of the
// initializers.
struct CapAtLoad {
  CapAtLoad() { LiftCpuLevelCap(); }
} capAtLoad;
}  // namespace

CpuLevel CpuLevelFromEnvironment() {
  static const CpuLevel level = ReadEnvironment();
  return level;
}

CpuLevel AllowedCpuLevel() {
  const CpuLevel supported = SupportedCpuLevel(), named = CpuLevelFromEnvironment();
  return supported < named ? supported : named;
}

void LiftCpuLevelCap() { CapCpuLevel(CpuLevelFromEnvironment()); }

}  // namespace zu::testing
