// Each row kernel on one 1920-pixel row pair that stays in the L1 cache: what the arithmetic
// costs without the memory traffic, to tell compute-bound frames from bandwidth-bound ones.
// Beside it, the same kernels on a whole 1920x1080 frame of two views whose pitch is the row
// length, called row by row as the frame loops do and once over the frame as one long row: what
// coalescing such rows would save.
#include "row_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compose/cpu_level.h"
#include "compose/kernel_choice.h"
#include "compose/row_kernels.h"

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

// rows: 1080 calls of one row each, or 1 call of 1080 rows.
void RunFrame(benchmark::State& state, RowKernel k, size_t rows) {
  constexpr size_t kHeight = 1080;
  const size_t pitch = kWidth * k.pixelBytes;
  std::vector<uint8_t> first(pitch * kHeight), second(pitch * kHeight);
  for (size_t i = 0; i < first.size(); ++i) {
    first[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    second[i] = static_cast<uint8_t>(i * 13 + (i >> 11));
  }
  const size_t calls = kHeight / rows;
  for (auto _ : state) {
    for (size_t y = 0; y < calls; ++y) {
      uint8_t* f = first.data() + y * rows * pitch;
      const uint8_t* s = second.data() + y * rows * pitch;
      if (k.luminance != nullptr) {
        k.luminance(f, s, kWidth * rows, kCyan);
      } else {
        k.words(f, s, pitch * rows / 4, 0xFFFF0000u, 0xFFFFu);
      }
    }
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] =
      benchmark::Counter(double(kWidth * kHeight), benchmark::Counter::kIsIterationInvariantRate);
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
    if (k.level > SupportedCpuLevel()) continue;
    benchmark::RegisterBenchmark(("row-in-L1/" + std::string(k.name) + "/1920").c_str(), RunRow, k)
        ->Repetitions(3)
        ->MinTime(0.05);
  }
  for (const RowKernel& k : kernels) {
    if (k.level > SupportedCpuLevel()) continue;
    for (size_t rows : {size_t{1}, size_t{1080}}) {
      const std::string form = rows == 1 ? "frame-by-rows/" : "frame-as-one-row/";
      benchmark::RegisterBenchmark((form + k.name + "/1920x1080").c_str(), RunFrame, k, rows)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

}  // namespace zu::bench
