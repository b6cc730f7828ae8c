#pragma once
// The instruction-set level the row kernels may use: what the CPU and the operating system
// support, capped by the environment variable ZUVODIZE_CPU (c, sse2, ssse3 or avx2; read once
// per process) and by CapCpuLevel. Every level gives the same bytes; only the speed differs.
namespace zu {

enum class CpuLevel : int { kC = 0, kSse2 = 1, kSsse3 = 2, kAvx2 = 3 };

// What the hardware, the operating system and ZUVODIZE_CPU allow; asked once, then cached.
CpuLevel SupportedCpuLevel();
// SupportedCpuLevel, lowered by CapCpuLevel. The frame loops ask this once per call.
CpuLevel ActiveCpuLevel();
// An in-process cap for the tests and the benchmark; kAvx2 lifts it.
void CapCpuLevel(CpuLevel cap);

const char* CpuLevelName(CpuLevel level);

}  // namespace zu
