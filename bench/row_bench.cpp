// Each row kernel on one 1920-pixel row pair that stays in the L1 cache: what the arithmetic
// costs without the memory traffic, to tell compute-bound frames from bandwidth-bound ones.
// Beside it, the same kernels on a whole 1920x1080 frame of two views whose pitch is the row
// length, called row by row as the frame loops do and once over the frame as one long row: what
// coalescing such rows would save.
#include "row_bench.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compose/kernels/cpu_level.h"
#include "compose/kernels/kernel_tables.h"
#include "tests/support/cpu_level_environment.h"

namespace zu::bench {

namespace {

constexpr size_t kWidth = 1920;
constexpr LuminanceChannels kCyan{true, true, true};
// Red from the first view at 24 bits: bytes 2, 5, 8 and 11 of a group.
constexpr GroupMasks kGroupMasks{{0x00FF0000u, 0x0000FF00u, 0xFF0000FFu},
                                 {~0x00FF0000u, ~0x0000FF00u, ~0xFF0000FFu}};

// `bytes` bytes (`pixels` pixels) through the kernel.
void Run(MergeWordsRowFn f, uint8_t* a, const uint8_t* b, size_t bytes, size_t) {
  f(a, b, bytes / 4, 0xFFFF0000u, 0xFFFFu);  // the 32-bit masks
}
void Run(MergeGroupsRowFn f, uint8_t* a, const uint8_t* b, size_t bytes, size_t) {
  f(a, b, bytes / 12, kGroupMasks);
}
void Run(LuminanceRowFn f, uint8_t* a, const uint8_t* b, size_t, size_t pixels) {
  f(a, b, pixels, kCyan);
}

// Bytes of one row: channel-mask rows are taken at 4 and 3 bytes per pixel.
size_t RowBytes(const RowKernelTable<MergeWordsRowFn>&) { return 4 * kWidth; }
size_t RowBytes(const RowKernelTable<MergeGroupsRowFn>&) { return 3 * kWidth; }
size_t RowBytes(const RowKernelTable<LuminanceRowFn>& t) { return t.unitBytes * kWidth; }

template <typename Fn>
void RunRow(benchmark::State& state, Fn kernel, size_t bytes) {
  std::vector<uint8_t> first(bytes, 0x5A), second(bytes, 0x3C);
  for (auto _ : state) {
    Run(kernel, first.data(), second.data(), bytes, kWidth);
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] =
      benchmark::Counter(double(kWidth), benchmark::Counter::kIsIterationInvariantRate);
}

// rows: 1080 calls of one row each, or 1 call of 1080 rows.
template <typename Fn>
void RunFrame(benchmark::State& state, Fn kernel, size_t rowBytes, size_t rows) {
  constexpr size_t kHeight = 1080;
  std::vector<uint8_t> first(rowBytes * kHeight), second(rowBytes * kHeight);
  for (size_t i = 0; i < first.size(); ++i) {
    first[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    second[i] = static_cast<uint8_t>(i * 13 + (i >> 11));
  }
  const size_t calls = kHeight / rows;
  for (auto _ : state) {
    for (size_t y = 0; y < calls; ++y) {
      Run(kernel, first.data() + y * rows * rowBytes, second.data() + y * rows * rowBytes,
          rowBytes * rows, kWidth * rows);
    }
    benchmark::ClobberMemory();
  }
  state.counters["pixels"] =
      benchmark::Counter(double(kWidth * kHeight), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

void RegisterRowBenchmarks() {
  ForEachRowKernelTable([](const auto& table) {
    for (CpuLevel level : kCpuLevels) {
      if (level > testing::AllowedCpuLevel()) break;
      const auto kernel = table.For(level);
      if (level != CpuLevel::kC &&
          kernel == table.For(static_cast<CpuLevel>(static_cast<int>(level) - 1))) {
        continue;
      }
      std::string name = std::string("row-in-L1/") + table.name + "_" + CpuLevelName(level);
      benchmark::RegisterBenchmark((name + "/1920").c_str(), RunRow<decltype(kernel)>, kernel,
                                   RowBytes(table))
          ->Repetitions(3)
          ->MinTime(0.05);
      for (size_t rows : {size_t{1}, size_t{1080}}) {
        const std::string form = rows == 1 ? "frame-by-rows/" : "frame-as-one-row/";
        const std::string frameName = form + table.name + "_" + CpuLevelName(level) + "/1920x1080";
        benchmark::RegisterBenchmark(frameName.c_str(), RunFrame<decltype(kernel)>, kernel,
                                     RowBytes(table), rows)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  });
}

}  // namespace zu::bench
