#pragma once
// Every vector row kernel beside its C reference, as one callable shape, with the arguments that
// the frame loops can pass (and a few more), so that one set of tests covers them all.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "compose/cpu_level.h"
#include "compose/kernel_choice.h"
#include "compose/row_kernels.h"

namespace zu::testing {

// Runs a kernel over `units` words, groups or pixels with argument set `option`.
using RowCall = std::function<void(uint8_t*, const uint8_t*, size_t units, int option)>;

struct RowKernelVariant {
  std::string name;
  CpuLevel level;
  size_t unitBytes;  // bytes of one word, group or pixel
  int options;
  RowCall run;
  RowCall reference;
};

// The masks of the four formats (both red sources) and one arbitrary pair.
inline const std::vector<std::pair<uint32_t, uint32_t>>& WordMaskOptions() {
  static const std::vector<std::pair<uint32_t, uint32_t>> masks = {
      {0x7C007C00u, 0x03FF03FFu}, {0x03FF03FFu, 0x7C007C00u}, {0xF800F800u, 0x07FF07FFu},
      {0x07FF07FFu, 0xF800F800u}, {0xFFFF0000u, 0x0000FFFFu}, {0x0000FFFFu, 0xFFFF0000u},
      {0x5A3C0FF1u, 0xA5C3F00Eu}};
  return masks;
}

inline GroupMasks GroupMaskOption(int option) {
  const uint32_t red[3] = {0x00FF0000u, 0x0000FF00u, 0xFF0000FFu};
  GroupMasks g{};
  for (int i = 0; i < 3; ++i) {
    g.first[i] = option == 0 ? red[i] : ~red[i];
    g.second[i] = ~g.first[i];
  }
  return g;
}

// Bit 0: red from the first view; bit 1: green; bit 2: blue. Every combination, including the
// one without a second colour that the frame loops never ask for.
inline LuminanceChannels LuminanceOption(int option) {
  return {(option & 1) != 0, (option & 2) != 0, (option & 4) != 0};
}

inline std::vector<RowKernelVariant> AllRowKernelVariants() {
  std::vector<RowKernelVariant> all;
#ifdef ZU_HAS_X86_ROW_KERNELS
  const auto words = [&](const char* name, CpuLevel level, MergeWordsRowFn fn) {
    const auto call = [](MergeWordsRowFn f) {
      return [f](uint8_t* a, const uint8_t* b, size_t n, int o) {
        f(a, b, n, WordMaskOptions()[o].first, WordMaskOptions()[o].second);
      };
    };
    all.push_back({name, level, 4, static_cast<int>(WordMaskOptions().size()), call(fn),
                   call(MergeWordsRow_C)});
  };
  const auto groups = [&](const char* name, CpuLevel level, MergeGroupsRowFn fn) {
    const auto call = [](MergeGroupsRowFn f) {
      return [f](uint8_t* a, const uint8_t* b, size_t n, int o) { f(a, b, n, GroupMaskOption(o)); };
    };
    all.push_back({name, level, 12, 2, call(fn), call(MergeGroupsRow_C)});
  };
  const auto luminance = [&](const char* name, CpuLevel level, size_t bytes, LuminanceRowFn fn,
                             LuminanceRowFn reference) {
    const auto call = [](LuminanceRowFn f) {
      return [f](uint8_t* a, const uint8_t* b, size_t n, int o) { f(a, b, n, LuminanceOption(o)); };
    };
    all.push_back({name, level, bytes, 8, call(fn), call(reference)});
  };
  words("MergeWordsRow_SSE2", CpuLevel::kSse2, MergeWordsRow_SSE2);
  words("MergeWordsRow_AVX2", CpuLevel::kAvx2, MergeWordsRow_AVX2);
  groups("MergeGroupsRow_SSE2", CpuLevel::kSse2, MergeGroupsRow_SSE2);
  groups("MergeGroupsRow_AVX2", CpuLevel::kAvx2, MergeGroupsRow_AVX2);
  luminance("LuminanceRow15_SSE2", CpuLevel::kSse2, 2, LuminanceRow15_SSE2, LuminanceRow15_C);
  luminance("LuminanceRow15_AVX2", CpuLevel::kAvx2, 2, LuminanceRow15_AVX2, LuminanceRow15_C);
  luminance("LuminanceRow16_SSE2", CpuLevel::kSse2, 2, LuminanceRow16_SSE2, LuminanceRow16_C);
  luminance("LuminanceRow16_AVX2", CpuLevel::kAvx2, 2, LuminanceRow16_AVX2, LuminanceRow16_C);
  luminance("LuminanceRow24_SSSE3", CpuLevel::kSsse3, 3, LuminanceRow24_SSSE3, LuminanceRow24_C);
  luminance("LuminanceRow24_AVX2", CpuLevel::kAvx2, 3, LuminanceRow24_AVX2, LuminanceRow24_C);
  luminance("LuminanceRow32_SSE2", CpuLevel::kSse2, 4, LuminanceRow32_SSE2, LuminanceRow32_C);
  luminance("LuminanceRow32_AVX2", CpuLevel::kAvx2, 4, LuminanceRow32_AVX2, LuminanceRow32_C);
#endif
  return all;
}

// Seeded random data; ZU_TEST_SEED replaces the fixed seed to explore further.
inline uint32_t TestSeed() {
  const char* env = std::getenv("ZU_TEST_SEED");
  return env != nullptr ? static_cast<uint32_t>(std::strtoul(env, nullptr, 0)) : 0x5EED2024u;
}

}  // namespace zu::testing
