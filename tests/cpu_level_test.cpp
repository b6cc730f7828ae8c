// The level and the AVX state chosen from CPUID and XCR0 values alone, so that systems unlike
// this machine (no AVX state saved, no OSXSAVE, old CPUs) are covered too.
#include "compose/kernels/cpu_level.h"

#include <gtest/gtest.h>

namespace zu::testing {
namespace {

constexpr uint32_t kSse2 = 1u << 26;                                     // leaf 1 EDX
constexpr uint32_t kSsse3 = 1u << 9;                                     // leaf 1 ECX
constexpr uint32_t kOsxsaveAvx = (1u << 27) | (1u << 28);                // leaf 1 ECX
constexpr uint32_t kAvx2 = 1u << 5;                                      // leaf 7 EBX
constexpr uint32_t kAvx512FBwVl = (1u << 16) | (1u << 30) | (1u << 31);  // leaf 7 EBX
constexpr uint32_t kVbmi = 1u << 1, kVnni = 1u << 11;                    // leaf 7 ECX
constexpr uint32_t kAll1 = kSsse3 | kOsxsaveAvx, kAll7 = kAvx2 | kAvx512FBwVl;

TEST(CpuLevelTest, ChosenFromTheRegistersAlone) {
  struct Case {
    const char* name;
    CpuRegisters r;
    CpuLevel level;
    bool avxState;  // frames below AVX2 clear the upper halves
  };
  const Case cases[] = {
      {"no SSE2", {7, kSsse3 | kOsxsaveAvx, 0, kAvx2, 0, 0x7}, CpuLevel::kC, true},
      {"no leaf 1", {0, kSsse3, kSse2, 0, 0, 0}, CpuLevel::kC, false},
      {"SSE2 only", {1, 0, kSse2, 0, 0, 0}, CpuLevel::kSse2, false},
      {"SSSE3", {1, kSsse3, kSse2, 0, 0, 0}, CpuLevel::kSsse3, false},
      {"AVX2, XCR0 bits 1-2 clear",
       {7, kSsse3 | kOsxsaveAvx, kSse2, kAvx2, 0, 0x1},
       CpuLevel::kSsse3,
       false},
      {"AVX2, XCR0 bit 2 clear",
       {7, kSsse3 | kOsxsaveAvx, kSse2, kAvx2, 0, 0x3},
       CpuLevel::kSsse3,
       false},
      {"AVX2, XCR0 bits 1-2 set",
       {7, kSsse3 | kOsxsaveAvx, kSse2, kAvx2, 0, 0x7},
       CpuLevel::kAvx2,
       true},
      {"AVX2 without leaf 7",
       {6, kSsse3 | kOsxsaveAvx, kSse2, kAvx2, 0, 0x7},
       CpuLevel::kSsse3,
       true},
      {"AVX without AVX2", {7, kSsse3 | kOsxsaveAvx, kSse2, 0, 0, 0x7}, CpuLevel::kSsse3, true},
      // Without OSXSAVE the XCR0 value is not the system's: it is never read.
      {"OSXSAVE clear", {7, kSsse3 | (1u << 28), kSse2, kAvx2, 0, 0x7}, CpuLevel::kSsse3, false},
      // AVX-512 needs its features and XCR0 bits 5-7 (opmask, ZMM upper halves, ZMM16-31).
      {"AVX-512, XCR0 bits 5-7 set",
       {7, kAll1, kSse2, kAll7, kVbmi | kVnni, 0xE7},
       CpuLevel::kAvx512,
       true},
      {"AVX-512, XCR0 bits 5-7 clear",
       {7, kAll1, kSse2, kAll7, kVbmi | kVnni, 0x7},
       CpuLevel::kAvx2,
       true},
      {"AVX-512, XCR0 bit 7 clear",
       {7, kAll1, kSse2, kAll7, kVbmi | kVnni, 0x67},
       CpuLevel::kAvx2,
       true},
      {"AVX-512, XCR0 bits 1-2 clear",
       {7, kAll1, kSse2, kAll7, kVbmi | kVnni, 0xE1},
       CpuLevel::kSsse3,
       false},
      {"AVX-512 without VBMI", {7, kAll1, kSse2, kAll7, kVnni, 0xE7}, CpuLevel::kAvx2, true},
      {"AVX-512 without VNNI", {7, kAll1, kSse2, kAll7, kVbmi, 0xE7}, CpuLevel::kAvx2, true},
      {"AVX-512 without BW",
       {7, kAll1, kSse2, kAll7 & ~(1u << 30), kVbmi | kVnni, 0xE7},
       CpuLevel::kAvx2,
       true},
      {"AVX-512, OSXSAVE clear",
       {7, kSsse3, kSse2, kAll7, kVbmi | kVnni, 0xE7},
       CpuLevel::kSsse3,
       false},
  };
  for (const Case& c : cases) {
    const CpuChoice choice = ChooseCpuLevel(c.r);
    EXPECT_STREQ(CpuLevelName(choice.level), CpuLevelName(c.level)) << c.name;
    EXPECT_EQ(choice.avxState, c.avxState) << c.name;
  }
}

// SSE4.1 is read with the other registers; no level needs it, the streaming copy at ssse3 does.
TEST(CpuLevelTest, Sse41FromItsOwnBit) {
  constexpr uint32_t kSse41 = 1u << 19, kSse42 = 1u << 20;  // leaf 1 ECX
  struct Case {
    const char* name;
    CpuRegisters r;
    bool sse41;
  };
  const Case cases[] = {
      {"SSSE3 without SSE4.1 (Core 2 of 65 nm, Bobcat)", {1, kSsse3, kSse2, 0, 0, 0}, false},
      {"SSE4.1 without SSE4.2 (Core 2 of 45 nm)", {1, kSsse3 | kSse41, kSse2, 0, 0, 0}, true},
      {"SSE4.2 bit alone", {1, kSsse3 | kSse42, kSse2, 0, 0, 0}, false},
      {"both", {7, kAll1 | kSse41 | kSse42, kSse2, kAll7, kVbmi | kVnni, 0xE7}, true},
      {"no leaf 1", {0, kSse41, kSse2, 0, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseCpuLevel(c.r).sse41, c.sse41) << c.name;
}

}  // namespace
}  // namespace zu::testing
