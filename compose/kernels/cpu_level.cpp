#include "compose/kernels/cpu_level.h"

#include <atomic>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace zu {

namespace {

constexpr int kUnknown = -1;
std::atomic<int> supported{kUnknown};
std::atomic<int> avxRegisters{kUnknown};  // 1 where the CPU and the system have them
std::atomic<int> sse41Bit{kUnknown};

constexpr uint32_t kLeaf1EdxSse2 = 1u << 26;
constexpr uint32_t kLeaf1EcxSsse3 = 1u << 9;
constexpr uint32_t kLeaf1EcxSse41 = 1u << 19;
constexpr uint32_t kLeaf1EcxOsxsave = 1u << 27;
constexpr uint32_t kLeaf1EcxAvx = 1u << 28;
constexpr uint32_t kLeaf7EbxAvx2 = 1u << 5;
constexpr uint32_t kXcr0SseAvx = 0x6u;  // XMM and YMM state
// The avx512 kernels' features (compose/kernels/simd_avx512.h): F and BW, VL (leaf 7 EBX), VBMI and
// VNNI (ECX), and the opmask, ZMM0-15 upper and ZMM16-31 state.
constexpr uint32_t kLeaf7EbxAvx512 = (1u << 16) | (1u << 30) | (1u << 31);
constexpr uint32_t kLeaf7EcxAvx512 = (1u << 1) | (1u << 11);
constexpr uint32_t kXcr0Avx512 = 0xE0u;

#if defined(__i386__) || defined(__x86_64__)
CpuRegisters ReadCpuRegisters() {
  CpuRegisters r{};
  unsigned a = 0, b = 0, c = 0, d = 0;
  r.maxLeaf = __get_cpuid_max(0, nullptr);
  if (r.maxLeaf >= 1 && __get_cpuid(1, &a, &b, &c, &d) != 0) {
    r.leaf1Ecx = c;
    r.leaf1Edx = d;
  }
  if (r.maxLeaf >= 7 && __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) {
    r.leaf7Ebx = b;
    r.leaf7Ecx = c;
  }
  // XGETBV faults where the system has not set CR4.OSXSAVE, which this bit reports.
  if ((r.leaf1Ecx & kLeaf1EcxOsxsave) != 0) {
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    (void)hi;
    r.xcr0 = lo;
  }
  return r;
}

void ClearUpperHalves() { __asm__ volatile("vzeroupper"); }
#else
CpuRegisters ReadCpuRegisters() { return CpuRegisters{}; }
void ClearUpperHalves() {}
#endif

CpuChoice MachineChoice() { return ChooseCpuLevel(ReadCpuRegisters()); }

}  // namespace

CpuChoice ChooseCpuLevel(const CpuRegisters& r) {
  const bool avxState = (r.leaf1Ecx & kLeaf1EcxOsxsave) != 0 && (r.leaf1Ecx & kLeaf1EcxAvx) != 0 &&
                        (r.xcr0 & kXcr0SseAvx) == kXcr0SseAvx;
  const bool sse41 = r.maxLeaf >= 1 && (r.leaf1Ecx & kLeaf1EcxSse41) != 0;
  if (r.maxLeaf < 1 || (r.leaf1Edx & kLeaf1EdxSse2) == 0) return {CpuLevel::kC, avxState, sse41};
  if ((r.leaf1Ecx & kLeaf1EcxSsse3) == 0) return {CpuLevel::kSse2, avxState, sse41};
  if (!avxState || r.maxLeaf < 7 || (r.leaf7Ebx & kLeaf7EbxAvx2) == 0) {
    return {CpuLevel::kSsse3, avxState, sse41};
  }
  if ((r.leaf7Ebx & kLeaf7EbxAvx512) != kLeaf7EbxAvx512 ||
      (r.leaf7Ecx & kLeaf7EcxAvx512) != kLeaf7EcxAvx512 || (r.xcr0 & kXcr0Avx512) != kXcr0Avx512) {
    return {CpuLevel::kAvx2, avxState, sse41};
  }
  return {CpuLevel::kAvx512, avxState, sse41};
}

CpuLevel SupportedCpuLevel() {
  int level = supported.load(std::memory_order_relaxed);
  if (level == kUnknown) {
    // Two threads may both get here; they compute the same value.
    level = static_cast<int>(MachineChoice().level);
    supported.store(level, std::memory_order_relaxed);
  }
  return static_cast<CpuLevel>(level);
}

CpuLevel FrameCpuLevel() {
  const CpuLevel level = ActiveCpuLevel();
  if (level >= CpuLevel::kAvx2) return level;  // VEX code does not mind the upper halves
  int avx = avxRegisters.load(std::memory_order_relaxed);
  if (avx == kUnknown) {
    avx = MachineChoice().avxState ? 1 : 0;
    avxRegisters.store(avx, std::memory_order_relaxed);
  }
  if (avx == 1) ClearUpperHalves();
  return level;
}

bool CpuHasSse41() {
  int has = sse41Bit.load(std::memory_order_relaxed);
  if (has == kUnknown) {
    has = MachineChoice().sse41 ? 1 : 0;
    sse41Bit.store(has, std::memory_order_relaxed);
  }
  return has == 1;
}

const char* CpuLevelName(CpuLevel level) {
  const int i = static_cast<int>(level);
  return i >= 0 && i < kCpuLevelCount ? kCpuLevelNames[i] : "?";
}

}  // namespace zu
