#pragma once
// The test builds' in-process cap on the kernel level: every binary that links
// tests/support/cpu_level_cap.cpp (the tests, the fuzzers, the benchmark and the levels/ build of
// the DLL) runs its frames at the supported level lowered to the cap. What ships has no cap: its
// ActiveCpuLevel is compose/kernels/active_cpu_level.cpp.
#include "compose/kernels/cpu_level.h"

namespace zu {

// Frames from now on use at most `cap`; kAvx512 lifts it.
void CapCpuLevel(CpuLevel cap);

}  // namespace zu
