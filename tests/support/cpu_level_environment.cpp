/*
 * Reads the level named in the environment and applies it as the cap during static initialisation,
 * before main runs.
 */
#include "tests/support/cpu_level_environment.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace zu::testing {

namespace {
CpuLevel ReadEnvironment() {
  const char* value = std::getenv("ZUVODIZE_CPU");
  if (value == nullptr) return CpuLevel::kAvx512;
  for (CpuLevel level :
       {CpuLevel::kC, CpuLevel::kSse2, CpuLevel::kSsse3, CpuLevel::kAvx2, CpuLevel::kAvx512}) {
    // The match is exact and case-sensitive; an unknown name ends at kAvx512, as an unset variable
    // does.
    if (std::strcmp(value, CpuLevelName(level)) == 0) return level;
  }
  return CpuLevel::kAvx512;
}

struct CapAtLoad {
  CapAtLoad() { LiftCpuLevelCap(); }
} capAtLoad;
}  // namespace

CpuLevel CpuLevelFromEnvironment() {
  // Initialised on first use, so it also works during static initialisation.
  static const CpuLevel level = ReadEnvironment();
  return level;
}

CpuLevel AllowedCpuLevel() {
  const CpuLevel supported = SupportedCpuLevel(), named = CpuLevelFromEnvironment();
  return supported < named ? supported : named;
}

void LiftCpuLevelCap() { CapCpuLevel(CpuLevelFromEnvironment()); }

}  // namespace zu::testing
