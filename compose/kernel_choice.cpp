/*
 * Maps the active CPU level, and for luminance rows the pixel format code as well, to row kernel
 * pointers. The level is read anew at each call, so pointers obtained earlier do not follow a
 * later change of the cap.
 */
#include "compose/kernel_choice.h"

#include "compose/cpu_level.h"

namespace zu {

ChannelMaskKernels ChooseChannelMaskKernels() {
#ifdef ZU_HAS_X86_ROW_KERNELS
  switch (ActiveCpuLevel()) {
    case CpuLevel::kAvx2:
      return {MergeWordsRow_AVX2, MergeGroupsRow_AVX2};
    // Both levels share the SSE2 rows.
    case CpuLevel::kSsse3:
    case CpuLevel::kSse2:
      return {MergeWordsRow_SSE2, MergeGroupsRow_SSE2};
    case CpuLevel::kC:
      break;
  }
#endif
  return {MergeWordsRow_C, MergeGroupsRow_C};
}

namespace {

struct LuminanceRows {
  // Filled by position in ChooseLuminanceRow; the four share one type, so swapped entries would
  // still compile.
  LuminanceRowFn c, sse2, ssse3, avx2;
};

LuminanceRowFn Fastest(const LuminanceRows& rows) {
#ifdef ZU_HAS_X86_ROW_KERNELS
  switch (ActiveCpuLevel()) {
    case CpuLevel::kAvx2:
      return rows.avx2;
    case CpuLevel::kSsse3:
      return rows.ssse3;
    case CpuLevel::kSse2:
      return rows.sse2;
    case CpuLevel::kC:
      break;
  }
#endif
  return rows.c;
}

}  // namespace

LuminanceRowFn ChooseLuminanceRow(PixelFormatCode code) {
#ifdef ZU_HAS_X86_ROW_KERNELS
  switch (code) {
    case 15:
      return Fastest(
          {LuminanceRow15_C, LuminanceRow15_SSE2, LuminanceRow15_SSE2, LuminanceRow15_AVX2});
    case 16:
      return Fastest(
          {LuminanceRow16_C, LuminanceRow16_SSE2, LuminanceRow16_SSE2, LuminanceRow16_AVX2});
    // Here the sse2 entry repeats the C row, so kSse2 gets LuminanceRow24_C and kSsse3 gets
    // LuminanceRow24_SSSE3. The other formats repeat their SSE2 row in the ssse3 entry instead.
    case 24:
      return Fastest(
          {LuminanceRow24_C, LuminanceRow24_C, LuminanceRow24_SSSE3, LuminanceRow24_AVX2});
    case 32:
      return Fastest(
          {LuminanceRow32_C, LuminanceRow32_SSE2, LuminanceRow32_SSE2, LuminanceRow32_AVX2});
    default:
      return nullptr;
  }
#else
  switch (code) {
    case 15:
      return LuminanceRow15_C;
    case 16:
      return LuminanceRow16_C;
    case 24:
      return LuminanceRow24_C;
    case 32:
      return LuminanceRow32_C;
    default:
      return nullptr;
  }
#endif
}

}  // namespace zu
