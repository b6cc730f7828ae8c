// The streaming copies as kernels: which one a frame takes for a level and the CPU's SSE4.1 bit,
// and each copy that this CPU (and ZUVODIZE_CPU) allows against memcpy, byte for byte, at every
// length up to a few hundred bytes and at longer ones, every source and destination offset in a
// 64-byte line, reading only inside the range (unmapped pages on both sides; exact heap blocks,
// which AddressSanitizer watches to the byte) and writing only inside it.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compose/kernels/kernel_tables.h"
#include "compose/row_loop.h"
#include "tests/guarded_pages.h"
#include "tests/support/cpu_level_environment.h"

namespace zu::testing {
namespace {

constexpr uint8_t kSentinel = 0xA5;

TEST(StreamCopyChoice, ByLevelAndTheSse41Bit) {
  struct Case {
    CpuLevel level;
    bool sse41;
    const char* copy;
  };
  const Case cases[] = {
      {CpuLevel::kC, true, "StreamCopy_Plain"},
      {CpuLevel::kSse2, true, "StreamCopy_Plain"},
      // Core 2 of 65 nm, Atom up to Saltwell, AMD Bobcat: SSSE3 without SSE4.1.
      {CpuLevel::kSsse3, false, "StreamCopy_Plain"},
      {CpuLevel::kSsse3, true, "StreamCopy_SSE41"},
      {CpuLevel::kAvx2, true, "StreamCopy_AVX2"},
      {CpuLevel::kAvx512, true, "StreamCopy_AVX2"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(StreamCopyFor(c.level, c.sse41).name, c.copy)
        << CpuLevelName(c.level) << (c.sse41 ? " with" : " without") << " SSE4.1";
  }
}

// The copies this run may call: their level allowed, and SSE4.1 where they need it.
std::vector<const StreamCopyKernel*> AllowedCopies() {
  std::vector<const StreamCopyKernel*> allowed;
  for (const StreamCopyKernel& k : kStreamCopies) {
    if (k.level <= AllowedCpuLevel() && (!k.needsSse41 || CpuHasSse41())) allowed.push_back(&k);
  }
  return allowed;
}

std::vector<size_t> Lengths() {
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 300; ++n) lengths.push_back(n);
  lengths.insert(lengths.end(), {1023, 1024, 1025, kStreamPieceBytes, kStreamPieceBytes + 17,
                                 kStreamBlockBytes - 1, kStreamBlockBytes});
  return lengths;
}

void FillRandom(uint8_t* p, size_t n, std::mt19937& rng) {
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(rng() >> 24);
}

class StreamCopyTest : public ::testing::TestWithParam<const StreamCopyKernel*> {
 protected:
  std::mt19937 rng_{0x5EED2026u};
};

// Every length at every source and destination offset in a line: exactly the bytes asked for,
// nothing written before or after them.
TEST_P(StreamCopyTest, CopiesExactlyTheBytesAskedFor) {
  const StreamCopyKernel& k = *GetParam();
  constexpr size_t kMargin = 64;
  std::vector<uint8_t> fromBuffer(kStreamBlockBytes + 128), toBuffer(kStreamBlockBytes + 256);
  std::vector<uint8_t> sentinels(kMargin, kSentinel);
  uint8_t* const from0 =
      fromBuffer.data() + (64 - reinterpret_cast<uintptr_t>(fromBuffer.data()) % 64);
  uint8_t* const to0 = toBuffer.data() + (64 - reinterpret_cast<uintptr_t>(toBuffer.data()) % 64);
  FillRandom(fromBuffer.data(), fromBuffer.size(), rng_);
  int failures = 0;
  for (size_t n : Lengths()) {
    const size_t step = n <= 300 ? 1 : 16;  // long copies at offsets 0, 16, 32 and 48
    for (size_t fromAt = 0; fromAt < 64; fromAt += step) {
      for (size_t toAt = 0; toAt < 64; toAt += step) {
        uint8_t* const to = to0 + kMargin + toAt;
        std::memset(to - kMargin, kSentinel, n + 2 * kMargin);
        k.copy(to, from0 + fromAt, n);
        if (std::memcmp(to, from0 + fromAt, n) != 0 ||
            std::memcmp(to - kMargin, sentinels.data(), kMargin) != 0 ||
            std::memcmp(to + n, sentinels.data(), kMargin) != 0) {
          ADD_FAILURE() << k.name << ": " << n << " bytes from offset " << fromAt << " to offset "
                        << toAt;
          if (++failures == 5) return;
        }
      }
    }
  }
}

// Sources that start just after an unmapped page or end just before one (a read across either
// faults), and sources in heap blocks of exactly their length (AddressSanitizer reports a read
// past the end to the byte).
TEST_P(StreamCopyTest, ReadsNothingOutsideTheSource) {
  const StreamCopyKernel& k = *GetParam();
  std::vector<uint8_t> to(kStreamBlockBytes);
#ifdef ZU_HAVE_GUARD_PAGES
  GuardedPages pages(kStreamBlockBytes + 64);
  ASSERT_TRUE(pages.ok());
  // A page starts a line, so an end at the page shows every start offset as the lengths vary.
  for (size_t n : Lengths()) {
    for (const uint8_t* from : {pages.AtStart(), pages.EndingAtEnd(n)}) {
      k.copy(to.data(), from, n);
      ASSERT_EQ(std::memcmp(to.data(), from, n), 0) << k.name << ": " << n << " bytes";
    }
  }
#endif
  for (size_t n : Lengths()) {
    if (n == 0) continue;
    std::vector<uint8_t> from(n);
    FillRandom(from.data(), n, rng_);
    k.copy(to.data(), from.data(), n);
    ASSERT_EQ(std::memcmp(to.data(), from.data(), n), 0) << k.name << ": " << n << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(AllowedCopies, StreamCopyTest, ::testing::ValuesIn(AllowedCopies()),
                         [](const ::testing::TestParamInfo<const StreamCopyKernel*>& param) {
                           return std::string(param.param->name);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StreamCopyTest);

}  // namespace
}  // namespace zu::testing
