// Each row kernel on one 1920-pixel row pair that stays in the L1 cache: what the arithmetic
// costs without the memory traffic, to tell compute-bound frames from bandwidth-bound ones.
#include "row_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compose/cpu_level.h"
#include "compose/kernel_choice.h"
#include "compose/row_kernels.h"
#include "tests/support/cpu_level_environment.h"

namespace zu::bench {

namespace {

constexpr size_t kWidth = 1920;
constexpr LuminanceChannels kCyan{true, true, true};

struct RowKernel {
  const char* name;
  CpuLevel level;
  size_t pixelBytes;
  LuminanceRowFn luminance;  // null: the channel-mask word kernel
  MergeWordsRowFn words;
};

void RunRow(benchmark::State& state, RowKernel k) {
  std::vector<uint8_t> first(kWidth * k.pixelBytes, 0x5A), second(kWidth * k.pixelBytes, 0x3C);
  for (auto _ : state) {
    if (k.luminance != nullptr) {
      k.luminance(first.data(), second.data(), kWidth, kCyan);
    } else {
      k.words(first.data(), second.data(), kWidth * k.pixelBytes / 4, 0xFFFF0000u, 0xFFFFu);
    }
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] =
      benchmark::Counter(double(kWidth), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

void RegisterRowBenchmarks() {
  std::vector<RowKernel> kernels = {
      {"MergeWordsRow_C/32", CpuLevel::kC, 4, nullptr, MergeWordsRow_C},
      {"LuminanceRow16_C", CpuLevel::kC, 2, LuminanceRow16_C, nullptr},
      {"LuminanceRow24_C", CpuLevel::kC, 3, LuminanceRow24_C, nullptr},
      {"LuminanceRow32_C", CpuLevel::kC, 4, LuminanceRow32_C, nullptr},
  };
#ifdef ZU_HAS_X86_ROW_KERNELS
  kernels.insert(kernels.end(),
                 {
                     {"MergeWordsRow_SSE2/32", CpuLevel::kSse2, 4, nullptr, MergeWordsRow_SSE2},
                     {"MergeWordsRow_AVX2/32", CpuLevel::kAvx2, 4, nullptr, MergeWordsRow_AVX2},
                     {"LuminanceRow15_SSE2", CpuLevel::kSse2, 2, LuminanceRow15_SSE2, nullptr},
                     {"LuminanceRow15_AVX2", CpuLevel::kAvx2, 2, LuminanceRow15_AVX2, nullptr},
                     {"LuminanceRow16_SSE2", CpuLevel::kSse2, 2, LuminanceRow16_SSE2, nullptr},
                     {"LuminanceRow16_AVX2", CpuLevel::kAvx2, 2, LuminanceRow16_AVX2, nullptr},
                     {"LuminanceRow24_SSSE3", CpuLevel::kSsse3, 3, LuminanceRow24_SSSE3, nullptr},
                     {"LuminanceRow24_AVX2", CpuLevel::kAvx2, 3, LuminanceRow24_AVX2, nullptr},
                     {"LuminanceRow32_SSE2", CpuLevel::kSse2, 4, LuminanceRow32_SSE2, nullptr},
                     {"LuminanceRow32_AVX2", CpuLevel::kAvx2, 4, LuminanceRow32_AVX2, nullptr},
                 });
#endif
  for (const RowKernel& k : kernels) {
    if (k.level > testing::AllowedCpuLevel()) continue;
    benchmark::RegisterBenchmark(("row-in-L1/" + std::string(k.name) + "/1920").c_str(), RunRow, k)
        ->Repetitions(3)
        ->MinTime(0.05);
  }
}

}  // namespace zu::bench
