// Every vector row kernel against its C reference, byte for byte: seeded random rows of every
// small width at every start alignment of both rows, large rows, rows that end at or start at an
// unmapped page, and rows that overlap in one buffer at every byte distance around the kernels'
// vector widths. Levels that the CPU (or ZUVODIZE_CPU) does not allow are skipped.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "row_kernel_variants.h"
#include "tests/guarded_pages.h"
#include "tests/support/cpu_level_environment.h"

namespace zu::testing {
namespace {

constexpr uint8_t kSentinel = 0x99;

const std::vector<RowKernelVariant>& Variants() {
  static const std::vector<RowKernelVariant> all = AllRowKernelVariants();
  return all;
}

void FillRandom(uint8_t* p, size_t n, std::mt19937& rng) {
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(rng() >> 24);
}

// Index of the first byte where the two differ, or -1.
ptrdiff_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

// Two rows, each in its own buffer at a chosen offset from a 64-byte boundary, with sentinel
// bytes before and after. The reference runs on copies at the same offsets.
class RowPair {
 public:
  static constexpr size_t kPad = 64;

  explicit RowPair(size_t maxRowBytes)
      : size_(kPad + 64 + maxRowBytes + kPad), first_(size_ + 64), second_(size_ + 64) {}

  // Returns false (after reporting) when the variant's bytes differ from the reference's.
  bool Check(const RowKernelVariant& v, size_t units, size_t firstAlign, size_t secondAlign,
             int option, std::mt19937& rng) {
    const size_t rowBytes = units * v.unitBytes;
    uint8_t* a = Aligned(first_);
    uint8_t* b = Aligned(second_);
    std::memset(a, kSentinel, size_);
    std::memset(b, kSentinel, size_);
    FillRandom(a + kPad + firstAlign, rowBytes, rng);
    FillRandom(b + kPad + secondAlign, rowBytes, rng);
    refFirst_.assign(a, a + size_);
    refSecond_.assign(b, b + size_);

    v.reference(refFirst_.data() + kPad + firstAlign, refSecond_.data() + kPad + secondAlign, units,
                option);
    v.run(a + kPad + firstAlign, b + kPad + secondAlign, units, option);

    const ptrdiff_t firstDiff = FirstDifference(a, refFirst_.data(), size_);
    const ptrdiff_t secondDiff = FirstDifference(b, refSecond_.data(), size_);
    if (firstDiff < 0 && secondDiff < 0) return true;
    const ptrdiff_t rowStart = static_cast<ptrdiff_t>(kPad + firstAlign);
    ADD_FAILURE() << v.name << ": width " << units << ", alignments " << firstAlign << "/"
                  << secondAlign << ", option " << option << ": "
                  << (firstDiff >= 0 ? "first row differs at byte " : "second row written at ")
                  << (firstDiff >= 0 ? firstDiff - rowStart : secondDiff)
                  << (firstDiff >= static_cast<ptrdiff_t>(rowStart + rowBytes) ? " (past the row)"
                                                                               : "");
    return false;
  }

 private:
  static uint8_t* Aligned(std::vector<uint8_t>& v) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(v.data());
    return v.data() + (64 - at % 64) % 64;
  }

  size_t size_;
  std::vector<uint8_t> first_, second_, refFirst_, refSecond_;
};

class RowKernelTest : public ::testing::TestWithParam<size_t> {
 protected:
  void SetUp() override {
    const RowKernelVariant& v = Variant();
    if (v.level > AllowedCpuLevel()) {
      GTEST_SKIP() << v.name << " needs " << CpuLevelName(v.level) << "; this run allows "
                   << CpuLevelName(AllowedCpuLevel());
    }
    seed_ = TestSeed() ^ static_cast<uint32_t>(GetParam() * 0x9E3779B9u);
    std::printf("%s: seed %#x (ZU_TEST_SEED=%#x)\n", v.name.c_str(), seed_, TestSeed());
    rng_.seed(seed_);
  }
  const RowKernelVariant& Variant() const { return Variants()[GetParam()]; }

  uint32_t seed_ = 0;
  std::mt19937 rng_;
};

TEST_P(RowKernelTest, EveryWidthAndAlignmentOfBothRows) {
  const RowKernelVariant& v = Variant();
  RowPair rows(70 * v.unitBytes);
  int failures = 0;
  for (size_t units = 1; units <= 70; ++units) {
    for (size_t a1 = 0; a1 < 64; ++a1) {  // every start of the first row's stores in a line
      for (size_t a2 = 0; a2 < 32; ++a2) {
        // Every option meets every width, at a third or more of the alignment pairs.
        const int option = static_cast<int>((a1 + 3 * a2 + units) % v.options);
        if (!rows.Check(v, units, a1, a2, option, rng_) && ++failures == 5) return;
      }
    }
  }
}

TEST_P(RowKernelTest, LargeRowsWithEveryOption) {
  const RowKernelVariant& v = Variant();
  const size_t widths[] = {1920, 3840, 3841};
  const std::pair<size_t, size_t> alignments[] = {{0, 0}, {1, 2}, {3, 17}, {16, 5}, {31, 30}};
  RowPair rows(3841 * v.unitBytes);
  for (size_t units : widths) {
    for (const auto& [a1, a2] : alignments) {
      for (int option = 0; option < v.options; ++option) {
        if (!rows.Check(v, units, a1, a2, option, rng_)) return;
      }
    }
  }
}

#ifdef ZU_HAVE_GUARD_PAGES
TEST_P(RowKernelTest, NeverTouchesMemoryBeforeOrAfterTheRows) {
  const RowKernelVariant& v = Variant();
  std::vector<size_t> widths;
  for (size_t w = 1; w <= 70; ++w) widths.push_back(w);
  widths.insert(widths.end(), {1920, 3841});
  GuardedPages firstPages(3841 * v.unitBytes), secondPages(3841 * v.unitBytes);
  ASSERT_TRUE(firstPages.ok() && secondPages.ok());
  std::vector<uint8_t> refFirst, refSecond;
  for (size_t units : widths) {
    const size_t bytes = units * v.unitBytes;
    for (bool atEnd : {true, false}) {
      uint8_t* a = atEnd ? firstPages.EndingAtEnd(bytes) : firstPages.AtStart();
      uint8_t* b = atEnd ? secondPages.EndingAtEnd(bytes) : secondPages.AtStart();
      FillRandom(a, bytes, rng_);
      FillRandom(b, bytes, rng_);
      refFirst.assign(a, a + bytes);
      refSecond.assign(b, b + bytes);
      const int option = static_cast<int>(units % v.options);
      v.reference(refFirst.data(), refSecond.data(), units, option);
      v.run(a, b, units, option);
      EXPECT_EQ(FirstDifference(a, refFirst.data(), bytes), -1)
          << "width " << units << (atEnd ? ", rows at the end" : ", rows at the start");
      EXPECT_EQ(FirstDifference(b, refSecond.data(), bytes), -1) << "width " << units;
    }
  }
}
#endif

// Both rows in one buffer, the second `distance` bytes after the first (before it when
// negative): same row, shifts of 1 to 8 pixels both ways, distances around every vector width
// (16, 32, 48, 64, 96, 192 bytes), and rows far enough apart not to overlap.
TEST_P(RowKernelTest, OverlappingRowsKeepTheOrderOfReadsAndWrites) {
  const RowKernelVariant& v = Variant();
  const size_t widths[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49, 64, 65, 100};
  constexpr ptrdiff_t kReach = 200;
  std::vector<uint8_t> buffer, reference;
  int failures = 0;
  for (size_t units : widths) {
    const size_t bytes = units * v.unitBytes;
    buffer.resize(bytes + 2 * kReach + 64);
    for (size_t misalign : {0, 1, 2}) {
      for (ptrdiff_t distance = -kReach; distance <= kReach; ++distance) {
        FillRandom(buffer.data(), buffer.size(), rng_);
        reference = buffer;
        const size_t at = static_cast<size_t>(kReach) + misalign;
        const size_t secondAt = static_cast<size_t>(static_cast<ptrdiff_t>(at) + distance);
        const int option = static_cast<int>((units + misalign + distance + kReach) % v.options);
        v.reference(reference.data() + at, reference.data() + secondAt, units, option);
        v.run(buffer.data() + at, buffer.data() + secondAt, units, option);
        const ptrdiff_t diff = FirstDifference(buffer.data(), reference.data(), buffer.size());
        if (diff >= 0) {
          ADD_FAILURE() << v.name << ": width " << units << ", second row " << distance
                        << " bytes from the first, option " << option << ": differs at byte "
                        << diff - static_cast<ptrdiff_t>(at) << " of the first row";
          if (++failures == 5) return;
        }
      }
    }
  }
}

std::vector<size_t> VariantIndices() {
  std::vector<size_t> indices;
  for (size_t i = 0; i < Variants().size(); ++i) indices.push_back(i);
  return indices;
}

INSTANTIATE_TEST_SUITE_P(AllVariants, RowKernelTest, ::testing::ValuesIn(VariantIndices()),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                           return Variants()[param.param].name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RowKernelTest);

}  // namespace
}  // namespace zu::testing
