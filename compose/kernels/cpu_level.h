#pragma once
// The instruction-set level the row kernels may use: what the CPU and the operating system
// support. Every level gives the same bytes; only the speed differs. The driver as shipped runs
// the supported level; test builds cap it (tests/support/cpu_level_cap.h).
#include <array>
#include <cstddef>
#include <cstdint>

namespace zu {

enum class CpuLevel : int { kC = 0, kSse2 = 1, kSsse3 = 2, kAvx2 = 3, kAvx512 = 4 };

// The one list of levels, lowest first, by name; a CpuLevel is its index. Whatever walks the
// levels derives from it: C++ code through kCpuLevels, CMake and the test scripts through
// cmake/cpu_levels.cmake, which reads this line.
inline constexpr const char* kCpuLevelNames[] = {"c", "sse2", "ssse3", "avx2", "avx512"};

inline constexpr int kCpuLevelCount = static_cast<int>(sizeof kCpuLevelNames / sizeof(char*));
static_assert(kCpuLevelCount == static_cast<int>(CpuLevel::kAvx512) + 1, "a name for each level");

inline constexpr std::array<CpuLevel, kCpuLevelCount> kCpuLevels = [] {
  std::array<CpuLevel, kCpuLevelCount> levels{};
  for (int i = 0; i < kCpuLevelCount; ++i)
    levels[static_cast<std::size_t>(i)] = static_cast<CpuLevel>(i);
  return levels;
}();
inline constexpr CpuLevel kHighestCpuLevel = kCpuLevels[kCpuLevelCount - 1];

// The registers that the level is chosen from, as CPUID and XGETBV answer them.
struct CpuRegisters {
  uint32_t maxLeaf;             // CPUID leaf 0, EAX
  uint32_t leaf1Ecx, leaf1Edx;  // CPUID leaf 1
  uint32_t leaf7Ebx, leaf7Ecx;  // CPUID leaf 7, sub-leaf 0 (read only where maxLeaf >= 7)
  uint32_t xcr0;                // XGETBV 0, low half (read only where OSXSAVE is set)
};

struct CpuChoice {
  CpuLevel level;
  // The system saves the AVX registers: frames below AVX2 clear their upper halves first.
  bool avxState;
  // CPUID's SSE4.1 bit, which no level needs (the streaming loads of compose/kernels/stream_copy.h
  // do).
  bool sse41;
};

// The level and the AVX state from the registers alone. A level needs the CPU's features and,
// from AVX2 on the system's saving of the registers it uses (XCR0 bits 1 and 2; for AVX-512 also
// the opmask and ZMM state, bits 5 to 7); without OSXSAVE XCR0 means nothing.
CpuChoice ChooseCpuLevel(const CpuRegisters& r);

// What the hardware and the operating system allow; asked once, then cached.
CpuLevel SupportedCpuLevel();
// The level that frames use. Defined once per binary: SupportedCpuLevel in what ships
// (compose/kernels/active_cpu_level.cpp), lowered by the test builds' cap
// (tests/support/cpu_level_cap.cpp).
CpuLevel ActiveCpuLevel();
// ActiveCpuLevel for one frame's rows, asked once per frame, with the vector registers made ready
// for it: below AVX2, on a CPU with AVX registers, their upper halves are cleared first
// (vzeroupper). SSE code that runs while an earlier AVX instruction left those halves in use is
// far slower on some CPUs (the SSE2 grey rows 1.3 to 3.5 times on an AMD Zen 3), and the thread
// that calls the driver is the host's, whose own code may have left them so.
CpuLevel FrameCpuLevel();

// ChooseCpuLevel's sse41 for this machine; asked once, then cached.
bool CpuHasSse41();

const char* CpuLevelName(CpuLevel level);

}  // namespace zu
