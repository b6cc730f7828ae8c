// Every pixel value, not a sample: a grey output channel depends on one view's pixel alone, and a
// channel-mask bit on one input bit, so rows holding every 16-bit word (every 15-bit pixel with
// bit 15 both ways) and every 24-bit colour (at 32 bits with a varied fourth byte) prove a kernel
// on all of its inputs. The first row holds the values in order and the second the same values
// scrambled, so one pass puts every value in each view's role, beside varied data in the other.
// Every vector kernel runs them with every option at every level the run allows, against the C
// reference; the C reference of the grey rows runs them against the pixel model. Under the
// sanitizers the 24-bit rows take the options in turn (RowTakesOption).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/pixel_model.h"
#include "row_kernel_variants.h"
#include "tests/support/cpu_level_environment.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZU_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZU_SANITIZED 1
#endif
#endif

namespace zu::testing {
namespace {

struct PixelLayout {
  const char* name;
  uint32_t pixelBytes;
  uint32_t valueBits;  // the pixel values that the rows hold: all of these bits' values
};
constexpr PixelLayout kHalfWords{"16-bit words", 2, 16};
constexpr PixelLayout kTriples{"24-bit colours", 3, 24};
constexpr PixelLayout kWords{"24-bit colours beside a varied fourth byte", 4, 24};

// The values go through the kernels in rows of this many pixels, cache-sized.
constexpr size_t kRowPixels = size_t{1} << 14;

size_t RowsOf(const PixelLayout& l) { return (size_t{1} << l.valueBits) / kRowPixels; }

// Whether row `row` of the layout runs with option `option` of `options`: all of them, but under
// the sanitizers (ten to twenty times slower) the 24-bit rows take the options in turn, so that
// every value still meets every kernel and every option an eighth or more of the values.
bool RowTakesOption(const PixelLayout& l, size_t row, int option, int options) {
#ifdef ZU_SANITIZED
  if (l.valueBits == 24) return static_cast<int>(row % static_cast<size_t>(options)) == option;
#endif
  (void)l, (void)row, (void)option, (void)options;
  return true;
}

// A bijection of the `bits`-bit values (xor-shifts and odd multipliers) that scatters neighbours.
uint32_t Scramble(uint32_t v, uint32_t bits) {
  const uint32_t mask = (1u << bits) - 1;
  v = (v * 0x9E3779B1u + 0x7F4A7C15u) & mask;
  v ^= v >> (bits / 2);
  v = (v * 0x85EBCA6Bu) & mask;
  return v ^ (v >> (bits / 2 + 1));
}

// A pixel holding `value`, with a fourth byte that the 32-bit rows keep (only their first view's).
uint32_t PixelOf(uint32_t value, uint32_t salt) {
  return value | (((value ^ salt) * 0x2545F491u) >> 24 << 24);
}

// model::LoadPixel and StorePixel of a pixel size known at compile time, unrolled.
template <uint32_t kBytes>
uint32_t LoadAs(const uint8_t* p) {
  uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8;
  if constexpr (kBytes > 2) v |= uint32_t{p[2]} << 16;
  if constexpr (kBytes > 3) v |= uint32_t{p[3]} << 24;
  return v;
}
template <uint32_t kBytes>
void StoreAs(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  if constexpr (kBytes > 2) p[2] = static_cast<uint8_t>(v >> 16);
  if constexpr (kBytes > 3) p[3] = static_cast<uint8_t>(v >> 24);
}

struct ValueRows {
  uint32_t firstValue(size_t row, size_t i) const {
    return static_cast<uint32_t>(row * kRowPixels + i);
  }
  uint32_t secondValue(size_t row, size_t i) const {
    return Scramble(firstValue(row, i), layout.valueBits);
  }
  // Rows number `row` of both views.
  void Fill(size_t row) {
    first.resize(kRowPixels * layout.pixelBytes);
    second.resize(kRowPixels * layout.pixelBytes);
    switch (layout.pixelBytes) {
      case 2:
        return FillAs<2>(row);
      case 3:
        return FillAs<3>(row);
      default:
        return FillAs<4>(row);
    }
  }
  template <uint32_t kBytes>
  void FillAs(size_t row) {
    for (size_t i = 0; i < kRowPixels; ++i) {
      StoreAs<kBytes>(&first[i * kBytes], PixelOf(firstValue(row, i), 0));
      StoreAs<kBytes>(&second[i * kBytes], PixelOf(secondValue(row, i), 0x5A5A5Au));
    }
  }
  // Where two results first differ, with the values of both views there; empty when equal.
  std::string Difference(size_t row, const std::vector<uint8_t>& got,
                         const std::vector<uint8_t>& expected) const {
    const auto at = std::mismatch(got.begin(), got.end(), expected.begin());
    if (at.first == got.end()) return {};
    const size_t byte = static_cast<size_t>(at.first - got.begin());
    const size_t i = byte / layout.pixelBytes;
    const uint32_t n = layout.pixelBytes;
    char text[200];
    std::snprintf(text, sizeof text,
                  "pixel %#x (row %zu) of %s: first view %#x, second view %#x: wrote %#x, "
                  "expected %#x",
                  firstValue(row, i), row, layout.name, model::LoadPixel(&first[i * n], n),
                  model::LoadPixel(&second[i * n], n), model::LoadPixel(&got[i * n], n),
                  model::LoadPixel(&expected[i * n], n));
    return text;
  }

  const PixelLayout& layout;
  std::vector<uint8_t> first, second;
};

// The rows that each kernel table takes.
std::vector<const PixelLayout*> LayoutsOf(const std::string& table) {
  if (table == "MergeWordsRow") return {&kHalfWords, &kWords};
  if (table == "MergeGroupsRow" || table == "LuminanceRow24") return {&kTriples};
  if (table == "LuminanceRow15" || table == "LuminanceRow16") return {&kHalfWords};
  if (table == "LuminanceRow32") return {&kWords};
  return {};
}

std::vector<std::string> TableNames() {
  std::vector<std::string> names;
  ForEachRowKernelTable([&](const auto& table) { names.push_back(table.name); });
  return names;
}

// The table's vector kernels that this run allows.
std::vector<RowKernelVariant> AllowedVariantsOf(const std::string& table) {
  std::vector<RowKernelVariant> variants;
  for (RowKernelVariant& v : AllRowKernelVariants()) {
    if (v.name.compare(0, v.name.rfind('_'), table) == 0 && v.level <= AllowedCpuLevel()) {
      variants.push_back(std::move(v));
    }
  }
  return variants;
}

class EveryPixelValueTest : public ::testing::TestWithParam<std::string> {};

// Each row with each option runs once through the C reference and then through the table's
// kernel at every allowed level.
TEST_P(EveryPixelValueTest, EveryLevelMatchesTheCReferenceWithEveryOption) {
  const std::vector<RowKernelVariant> variants = AllowedVariantsOf(GetParam());
  if (variants.empty()) GTEST_SKIP() << "no vector kernel of " << GetParam() << " allowed";
  const std::vector<const PixelLayout*> layouts = LayoutsOf(GetParam());
  ASSERT_FALSE(layouts.empty()) << GetParam() << ": no rows for this table";
  const RowKernelVariant& any = variants.front();
  std::vector<uint8_t> got, expected;
  for (const PixelLayout* layout : layouts) {
    ValueRows rows{*layout, {}, {}};
    const size_t units = kRowPixels * layout->pixelBytes / any.unitBytes;
    for (size_t row = 0; row < RowsOf(*layout); ++row) {
      rows.Fill(row);
      for (int option = 0; option < any.options; ++option) {
        if (!RowTakesOption(*layout, row, option, any.options)) continue;
        expected = rows.first;
        any.reference(expected.data(), rows.second.data(), units, option);
        for (const RowKernelVariant& v : variants) {
          got = rows.first;
          v.run(got.data(), rows.second.data(), units, option);
          if (got == expected) continue;
          FAIL() << v.name << ", option " << option << ": " << rows.Difference(row, got, expected);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTables, EveryPixelValueTest, ::testing::ValuesIn(TableNames()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                           return param.param;
                         });

// The model's bytes of a row of grey pixels.
template <uint32_t kCode, uint32_t kBytes>
void ModelRow(const uint8_t* first, const uint8_t* second, uint8_t* out,
              model::LuminanceOptions o) {
  for (size_t i = 0; i < kRowPixels; ++i) {
    const uint32_t f = LoadAs<kBytes>(first + i * kBytes), s = LoadAs<kBytes>(second + i * kBytes);
    StoreAs<kBytes>(out + i * kBytes, model::LuminancePixel(kCode, f, s, o));
  }
}

// The C grey rows against the pixel model, with each setting of a slot that composes grey.
struct GreyFormat {
  uint32_t code;
  const PixelLayout* layout;
  void (*model)(const uint8_t*, const uint8_t*, uint8_t*, model::LuminanceOptions);
};

void PrintTo(const GreyFormat& f, std::ostream* os) { *os << "code " << f.code; }

class EveryPixelValueReferenceTest : public ::testing::TestWithParam<GreyFormat> {};

TEST_P(EveryPixelValueReferenceTest, GreyRowsMatchThePixelModel) {
  const GreyFormat& f = GetParam();
  std::vector<model::LuminanceOptions> settings;
  for (bool redLeft : {false, true}) {
    settings.push_back({redLeft, false, true});   // red and cyan
    settings.push_back({redLeft, false, false});  // red and blue
    settings.push_back({redLeft, true, false});   // red and green
  }
  const LuminanceRowFn reference = LuminanceRowsFor(f.code)->For(CpuLevel::kC);
  ValueRows rows{*f.layout, {}, {}};
  std::vector<uint8_t> got, expected;
  for (size_t row = 0; row < RowsOf(*f.layout); ++row) {
    rows.Fill(row);
    for (int k = 0; k < static_cast<int>(settings.size()); ++k) {
      if (!RowTakesOption(*f.layout, row, k, static_cast<int>(settings.size()))) continue;
      const model::LuminanceOptions& o = settings[k];
      got = rows.first;
      expected.resize(got.size());
      reference(got.data(), rows.second.data(), kRowPixels,
                {o.redLeft, o.cyan || o.otherGreen, o.cyan || !o.otherGreen});
      f.model(rows.first.data(), rows.second.data(), expected.data(), o);
      if (got == expected) continue;
      FAIL() << "redLeft " << o.redLeft << ", otherGreen " << o.otherGreen << ", cyan " << o.cyan
             << ": " << rows.Difference(row, got, expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllCodes, EveryPixelValueReferenceTest,
                         ::testing::Values(GreyFormat{15, &kHalfWords, ModelRow<15, 2>},
                                           GreyFormat{16, &kHalfWords, ModelRow<16, 2>},
                                           GreyFormat{24, &kTriples, ModelRow<24, 3>},
                                           GreyFormat{32, &kWords, ModelRow<32, 4>}),
                         [](const ::testing::TestParamInfo<GreyFormat>& param) {
                           return "Code" + std::to_string(param.param.code);
                         });

}  // namespace
}  // namespace zu::testing
