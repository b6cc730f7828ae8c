#pragma once
// The kernel-level cap of the test builds: ZUVODIZE_CPU (c, sse2, ssse3, avx2 or avx512) caps the
// level of every binary that links tests/support/cpu_level_environment.cpp (the tests, the fuzzers,
// the benchmark and the levels/ build of the DLL) from the moment it is loaded, so that one binary
// runs every kernel level. The driver as shipped reads no environment.
#include "compose/kernels/cpu_level.h"
#include "tests/support/cpu_level_cap.h"

namespace zu::testing {

// The level ZUVODIZE_CPU names, read once; kAvx512 when it is unset or names no level.
CpuLevel CpuLevelFromEnvironment();
// What this run may use: the supported level lowered to ZUVODIZE_CPU's.
CpuLevel AllowedCpuLevel();
// Back to ZUVODIZE_CPU's cap after a test capped the level lower.
void LiftCpuLevelCap();

}  // namespace zu::testing
