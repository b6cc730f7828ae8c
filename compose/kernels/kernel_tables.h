#pragma once
// The one list of kernels: for each row operation its kernel at every CpuLevel, and the
// streaming copies. The frame loops pick an entry once per frame; the tests and the benchmark
// walk the same tables.
#include <cstddef>

#include "common/pixel_format_code.h"
#include "compose/kernels/cpu_level.h"
#include "compose/kernels/row_kernels.h"
#include "compose/kernels/stream_copy.h"

namespace zu {

template <typename Fn>
struct RowKernelTable {
  const char* name;  // a kernel's name adds its level: LuminanceRow24_SSSE3
  size_t unitBytes;  // one word, group or pixel
  // Indexed by CpuLevel; a level without a kernel of its own repeats the one below it.
  Fn byLevel[kCpuLevelCount];
  Fn For(CpuLevel level) const { return byLevel[static_cast<int>(level)]; }
};

#ifdef ZU_HAS_X86_ROW_KERNELS
#define ZU_ROW_LEVELS(c, sse2, ssse3, avx2, avx512) \
  { c, sse2, ssse3, avx2, avx512 }
#else
#define ZU_ROW_LEVELS(c, sse2, ssse3, avx2, avx512) \
  { c, c, c, c, c }
#endif

inline constexpr RowKernelTable<MergeWordsRowFn> kMergeWordsRows{
    "MergeWordsRow", 4,
    ZU_ROW_LEVELS(MergeWordsRow_C, MergeWordsRow_SSE2, MergeWordsRow_SSE2, MergeWordsRow_AVX2,
                  MergeWordsRow_AVX512)};
inline constexpr RowKernelTable<MergeGroupsRowFn> kMergeGroupsRows{
    "MergeGroupsRow", 12,
    ZU_ROW_LEVELS(MergeGroupsRow_C, MergeGroupsRow_SSE2, MergeGroupsRow_SSE2, MergeGroupsRow_AVX2,
                  MergeGroupsRow_AVX512)};
inline constexpr RowKernelTable<LuminanceRowFn> kLuminanceRows15{
    "LuminanceRow15", 2,
    ZU_ROW_LEVELS(LuminanceRow15_C, LuminanceRow15_SSE2, LuminanceRow15_SSE2, LuminanceRow15_AVX2,
                  LuminanceRow15_AVX512)};
inline constexpr RowKernelTable<LuminanceRowFn> kLuminanceRows16{
    "LuminanceRow16", 2,
    ZU_ROW_LEVELS(LuminanceRow16_C, LuminanceRow16_SSE2, LuminanceRow16_SSE2, LuminanceRow16_AVX2,
                  LuminanceRow16_AVX512)};
inline constexpr RowKernelTable<LuminanceRowFn> kLuminanceRows24{
    "LuminanceRow24", 3,
    ZU_ROW_LEVELS(LuminanceRow24_C, LuminanceRow24_C, LuminanceRow24_SSSE3, LuminanceRow24_AVX2,
                  LuminanceRow24_AVX512)};
inline constexpr RowKernelTable<LuminanceRowFn> kLuminanceRows32{
    "LuminanceRow32", 4,
    ZU_ROW_LEVELS(LuminanceRow32_C, LuminanceRow32_SSE2, LuminanceRow32_SSE2, LuminanceRow32_AVX2,
                  LuminanceRow32_AVX512)};

#undef ZU_ROW_LEVELS

// Calls visit(table) for every table above.
template <typename Visit>
void ForEachRowKernelTable(Visit&& visit) {
  visit(kMergeWordsRows);
  visit(kMergeGroupsRows);
  visit(kLuminanceRows15);
  visit(kLuminanceRows16);
  visit(kLuminanceRows24);
  visit(kLuminanceRows32);
}

// Null for a code without a luminance row form.
inline const RowKernelTable<LuminanceRowFn>* LuminanceRowsFor(PixelFormatCode code) {
  switch (code) {
    case 15:
      return &kLuminanceRows15;
    case 16:
      return &kLuminanceRows16;
    case 24:
      return &kLuminanceRows24;
    case 32:
      return &kLuminanceRows32;
    default:
      return nullptr;
  }
}

// Where a view lies in video memory, rows are copied out by streaming loads (compose/row_loop.h).
struct StreamCopyKernel {
  const char* name;
  CpuLevel level;  // the lowest level that uses it
  bool needsSse41;
  StreamCopyFn copy;
};

// The streaming copies, lowest first.
inline constexpr StreamCopyKernel kStreamCopies[] = {
    {"StreamCopy_Plain", CpuLevel::kC, false, StreamCopy_Plain},
    {"StreamCopy_SSE41", CpuLevel::kSsse3, true, StreamCopy_SSE41},
    {"StreamCopy_AVX2", CpuLevel::kAvx2, false, StreamCopy_AVX2},
};

// The last entry of kStreamCopies that the level and the CPU's SSE4.1 bit allow: avx2 and avx512
// StreamCopy_AVX2; ssse3 with SSE4.1 StreamCopy_SSE41; else (c, sse2, or no SSE4.1) memcpy.
const StreamCopyKernel& StreamCopyFor(CpuLevel level, bool sse41);

}  // namespace zu
