#pragma once
// The instruction-set level the row kernels may use: what the CPU and the operating system
// support, capped by CapCpuLevel. Every level gives the same bytes; only the speed differs. The
// driver never caps it; test builds do (tests/support/cpu_level_environment.h).
namespace zu {

enum class CpuLevel : int { kC = 0, kSse2 = 1, kSsse3 = 2, kAvx2 = 3 };

// What the hardware and the operating system allow; asked once, then cached.
CpuLevel SupportedCpuLevel();
// SupportedCpuLevel, lowered by CapCpuLevel.
CpuLevel ActiveCpuLevel();
// ActiveCpuLevel for one frame's rows, asked once per frame, with the vector registers made ready
// for it: below AVX2, on a CPU with AVX registers, their upper halves are cleared first
// (vzeroupper). SSE code that runs while an earlier AVX instruction left those halves in use is
// far slower on some CPUs (the SSE2 grey rows 1.3 to 3.5 times on an AMD Zen 3), and the thread
// that calls the driver is the host's, whose own code may have left them so.
CpuLevel FrameCpuLevel();
// An in-process cap for the tests and the benchmark; kAvx2 lifts it.
void CapCpuLevel(CpuLevel cap);

const char* CpuLevelName(CpuLevel level);

}  // namespace zu
