// Frames below AVX2 start with the upper halves of the YMM registers cleared: SSE code that runs
// while an AVX instruction of the caller left them in use is far slower on some CPUs. Checked
// through XINUSE (XGETBV 1), which says whether the AVX state is in use; skipped on CPUs that
// lack AVX or that bit.
#include <gtest/gtest.h>

#include "compose/channel_mask.h"
#include "compose/kernels/cpu_level.h"
#include "compose/luminance.h"
#include "test_support.h"
#include "tests/support/cpu_level_environment.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace zu::testing {
namespace {

#if defined(__x86_64__)

bool CanReadAvxInUse() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) {
    return false;
  }
  if (__get_cpuid_count(0xD, 1, &a, &b, &c, &d) == 0) return false;
  return (a & (1u << 2)) != 0;  // XGETBV with ECX = 1
}

bool AvxStateInUse() {
  unsigned lo = 0, hi = 0;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(1));
  return (lo & (1u << 2)) != 0;
}

// What a caller's AVX code without a closing vzeroupper leaves behind.
void LeaveUpperHalvesInUse() { __asm__ volatile("vpcmpeqb %%ymm0, %%ymm0, %%ymm0" ::: "xmm0"); }

class VectorStateTest : public DriverTest {
 protected:
  void TearDown() override {
    LiftCpuLevelCap();
    DriverTest::TearDown();
  }
};

TEST_F(VectorStateTest, FramesBelowAvx2ClearTheUpperHalvesFirst) {
  if (!CanReadAvxInUse()) GTEST_SKIP() << "no AVX, or no XGETBV 1";
  // Rows of whole vector blocks on aligned memory: nothing is staged, so no library call can
  // clear the halves on the driver's behalf.
  alignas(64) static uint8_t first[4][256], second[4][256];
  const Rectangle rect{0, 0, 64, 4};
  const SurfaceView a{&first[0][0], 256, rect}, b{&second[0][0], 256, rect};
  const CompositionArea area = AreaOf(rect, rect);
  ASSERT_EQ(ComposeChannelMask(SlotTable[0].staging, a, b, area, 32, {1}), RESULT_OK);  // allocates
  for (CpuLevel level : {CpuLevel::kC, CpuLevel::kSse2, CpuLevel::kSsse3}) {
    if (static_cast<int>(level) > static_cast<int>(AllowedCpuLevel())) continue;
    CapCpuLevel(level);
    for (bool luminance : {false, true}) {
      LeaveUpperHalvesInUse();
      if (!AvxStateInUse()) GTEST_SKIP() << "this CPU does not report the AVX state in use";
      const Status status = luminance
                                ? ComposeLuminance(a, b, area, 32, {1, 0, 1})
                                : ComposeChannelMask(SlotTable[0].staging, a, b, area, 32, {1});
      const bool inUse = AvxStateInUse();
      ASSERT_EQ(status, RESULT_OK);
      EXPECT_FALSE(inUse) << CpuLevelName(level) << (luminance ? ", luminance" : ", mask");
    }
  }
}

#endif

}  // namespace
}  // namespace zu::testing
