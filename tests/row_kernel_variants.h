#pragma once
// Every vector row kernel beside its C reference, as one callable shape, with the arguments that
// the frame loops can pass (and a few more), so that one set of tests covers them all.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "compose/kernels/cpu_level.h"
#include "compose/kernels/kernel_tables.h"
#include "compose/kernels/row_kernels.h"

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

inline RowCall CallOf(MergeWordsRowFn f) {
  return [f](uint8_t* a, const uint8_t* b, size_t n, int o) {
    f(a, b, n, WordMaskOptions()[o].first, WordMaskOptions()[o].second);
  };
}
inline RowCall CallOf(MergeGroupsRowFn f) {
  return [f](uint8_t* a, const uint8_t* b, size_t n, int o) { f(a, b, n, GroupMaskOption(o)); };
}
inline RowCall CallOf(LuminanceRowFn f) {
  return [f](uint8_t* a, const uint8_t* b, size_t n, int o) { f(a, b, n, LuminanceOption(o)); };
}
inline int OptionCount(MergeWordsRowFn) { return static_cast<int>(WordMaskOptions().size()); }
inline int OptionCount(MergeGroupsRowFn) { return 2; }
inline int OptionCount(LuminanceRowFn) { return 8; }

// "SSSE3" for kSsse3: the suffix of a kernel's name.
inline std::string LevelSuffix(CpuLevel level) {
  std::string name = CpuLevelName(level);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

// Every vector kernel of compose/kernels/kernel_tables.h, once each: a level whose entry repeats
// the one below it adds nothing.
inline std::vector<RowKernelVariant> AllRowKernelVariants() {
  std::vector<RowKernelVariant> all;
  ForEachRowKernelTable([&](const auto& table) {
    for (CpuLevel level : kCpuLevels) {
      if (level == CpuLevel::kC) continue;
      const auto fn = table.For(level);
      if (fn == table.For(static_cast<CpuLevel>(static_cast<int>(level) - 1))) continue;
      all.push_back({std::string(table.name) + "_" + LevelSuffix(level), level, table.unitBytes,
                     OptionCount(fn), CallOf(fn), CallOf(table.For(CpuLevel::kC))});
    }
  });
  return all;
}

// Seeded random data; ZU_TEST_SEED replaces the fixed seed to explore further.
inline uint32_t TestSeed() {
  const char* env = std::getenv("ZU_TEST_SEED");
  return env != nullptr ? static_cast<uint32_t>(std::strtoul(env, nullptr, 0)) : 0x5EED2024u;
}

}  // namespace zu::testing
