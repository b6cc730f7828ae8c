#pragma once
// The instruction-set level the row kernels may use: what the CPU and the operating system
// support, capped by CapCpuLevel. Every level gives the same bytes; only the speed differs. The
// driver never caps it; test builds do (tests/support/cpu_level_environment.h).
namespace zu {

enum class CpuLevel : int { kC = 0, kSse2 = 1, kSsse3 = 2, kAvx2 = 3 };

// What the hardware and the operating system allow; asked once, then cached.
CpuLevel SupportedCpuLevel();
// SupportedCpuLevel, lowered by CapCpuLevel. The frame loops ask this once per call.
CpuLevel ActiveCpuLevel();
// An in-process cap for the tests and the benchmark; kAvx2 lifts it.
void CapCpuLevel(CpuLevel cap);

const char* CpuLevelName(CpuLevel level);

}  // namespace zu
