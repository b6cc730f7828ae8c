/*
 * Finds the highest row-kernel level by CPUID and offers it lowered to a cap. Detection results
 * and the cap live in process-wide atomics; relaxed order is enough, since each value stands alone
 * and publishes no other data. On builds for other processors the level is kC and clearing the
 * registers does nothing.
 */
#include "compose/cpu_level.h"

#include <atomic>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace zu {

namespace {

constexpr int kUnknown = -1;
std::atomic<int> supported{kUnknown};
std::atomic<int> cap{static_cast<int>(CpuLevel::kAvx2)};
std::atomic<int> avxRegisters{kUnknown};  // 1 where the CPU and the system have them

#if defined(__i386__) || defined(__x86_64__)
// XCR0 bits 1 and 2: the operating system saves the SSE and AVX registers on a context switch.
bool OsSavesAvxState() {
  unsigned lo = 0, hi = 0;
  // Without OSXSAVE this instruction faults, so HasAvxRegisters tests that bit first and relies on
  // && to stop there.
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  (void)hi;
  // Both bits are needed: 7 passes, while 3 (no AVX state) fails.
  return (lo & 6u) == 6u;
}

bool HasAvxRegisters() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  return (c & bit_OSXSAVE) != 0 && (c & bit_AVX) != 0 && OsSavesAvxState();
}

void ClearUpperHalves() { __asm__ volatile("vzeroupper"); }

// Each level presumes the ones below it, so the first failed test settles the answer.
CpuLevel HardwareLevel() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (d & bit_SSE2) == 0) return CpuLevel::kC;
  if ((c & bit_SSSE3) == 0) return CpuLevel::kSse2;
  if (!HasAvxRegisters()) return CpuLevel::kSsse3;
  // Leaf 7 overwrites all four registers, so the leaf 1 bits must be tested before this call.
  if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0 || (b & bit_AVX2) == 0) {
    return CpuLevel::kSsse3;
  }
  return CpuLevel::kAvx2;
}
#else
bool HasAvxRegisters() { return false; }
void ClearUpperHalves() {}
CpuLevel HardwareLevel() { return CpuLevel::kC; }
#endif

int Lower(int a, int b) { return a < b ? a : b; }

}  // namespace

CpuLevel SupportedCpuLevel() {
  int level = supported.load(std::memory_order_relaxed);
  if (level == kUnknown) {
    // Two threads may both get here; they compute the same value.
    level = static_cast<int>(HardwareLevel());
    supported.store(level, std::memory_order_relaxed);
  }
  return static_cast<CpuLevel>(level);
}

CpuLevel ActiveCpuLevel() {
  // Relies on the enum's ascending values: supported 3 with cap 1 gives kSse2.
  return static_cast<CpuLevel>(
      Lower(static_cast<int>(SupportedCpuLevel()), cap.load(std::memory_order_relaxed)));
}

CpuLevel FrameCpuLevel() {
  const CpuLevel level = ActiveCpuLevel();
  if (level == CpuLevel::kAvx2) return level;  // VEX code does not mind the upper halves
  int avx = avxRegisters.load(std::memory_order_relaxed);
  if (avx == kUnknown) {
    avx = HasAvxRegisters() ? 1 : 0;
    avxRegisters.store(avx, std::memory_order_relaxed);
  }
  // vzeroupper is itself an AVX instruction and would fault on a CPU without them.
  if (avx == 1) ClearUpperHalves();
  return level;
}

void CapCpuLevel(CpuLevel level) { cap.store(static_cast<int>(level), std::memory_order_relaxed); }

const char* CpuLevelName(CpuLevel level) {
  switch (level) {
    case CpuLevel::kC:
      return "c";
    case CpuLevel::kSse2:
      return "sse2";
    case CpuLevel::kSsse3:
      return "ssse3";
    case CpuLevel::kAvx2:
      return "avx2";
  }
  return "?";
}

}  // namespace zu
