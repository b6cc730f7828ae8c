// Seeded random pixels in 15, 16, 24 and 32 bits, every composition and setting, through both
// frame hooks: whole surfaces of equal and of different sizes, rectangles at offsets and of odd
// widths, one surface passed as both views, a rectangle reaching outside its surface and an
// inverted one; on system-memory surfaces and on video-memory ones, whose rows the driver reads
// through its streaming block. The first surface must match the frame model byte for byte,
// padding included.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "tests/wine/dd_surface.h"
#include "tests/wine/frame_check.h"
#include "tests/wine/printed.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

const SlotSettings kSettings[] = {
    SlotSettings(),
    SlotSettings().WithRedLeft(1),
    SlotSettings().WithAnaglyphType(1),
    SlotSettings().WithAnaglyphType(1).WithRedLeft(1),
    SlotSettings().WithAnaglyphType(1).WithOtherGreen(1),
    SlotSettings().WithAnaglyphType(1).WithRedLeft(1).WithOtherGreen(1),
    SlotSettings().WithAnaglyphType(2),
    SlotSettings().WithAnaglyphType(2).WithRedLeft(1),
    SlotSettings().WithAnaglyphType(2).WithOtherGreen(1),
    SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1),
};

enum class FrameHook { kWhole, kRect };

struct Geometry {
  const char* name;
  uint32_t firstWidth, firstHeight;
  uint32_t secondWidth, secondHeight;  // 0: the first surface serves as both views
  FrameHook hook;
  RECT firstRect, secondRect;
  bool mustFail;  // reaches outside a surface: refused, nothing changes
  // The second view lies in the same rows just left of the first, so pixels are read after
  // the frame wrote them. The frame model's pixel order holds for the luminance composer and
  // the in-place 32-bit channel mask; the staged and two-pixel-word channel-mask rows read
  // differently and are left out.
  bool readsWritten = false;
};

const Geometry kGeometries[] = {
    {"whole, equal sizes", 37, 23, 37, 23, FrameHook::kWhole, {}, {}, false},
    {"whole, long odd rows", 643, 9, 643, 9, FrameHook::kWhole, {}, {}, false},
    {"whole, different sizes", 40, 30, 33, 41, FrameHook::kWhole, {}, {}, false},
    {"rectangles at offsets, odd widths",
     64,
     48,
     50,
     40,
     FrameHook::kRect,
     {3, 2, 20, 11},
     {5, 7, 24, 18},
     false},
    {"rectangles at odd lefts, even width",
     64,
     48,
     64,
     48,
     FrameHook::kRect,
     {1, 1, 31, 21},
     {2, 0, 32, 20},
     false},
    {"whole, one surface twice", 29, 17, 0, 0, FrameHook::kWhole, {}, {}, false},
    {"one surface twice, apart",
     64,
     48,
     0,
     0,
     FrameHook::kRect,
     {0, 0, 30, 20},
     {33, 24, 63, 44},
     false},
    {"one surface twice, second view one row up",
     64,
     48,
     0,
     0,
     FrameHook::kRect,
     {4, 5, 41, 30},
     {4, 4, 41, 29},
     false},
    {"one surface twice, second view 3 pixels right",
     80,
     12,
     0,
     0,
     FrameHook::kRect,
     {2, 1, 69, 11},
     {5, 1, 72, 11},
     false},
    {"one surface twice, second view 1 pixel left",
     80,
     12,
     0,
     0,
     FrameHook::kRect,
     {9, 1, 78, 11},
     {8, 1, 77, 11},
     false,
     true},
    {"one surface twice, second view 7 pixels left",
     80,
     12,
     0,
     0,
     FrameHook::kRect,
     {9, 1, 78, 11},
     {2, 1, 71, 11},
     false,
     true},
    {"inverted rectangle", 32, 16, 32, 16, FrameHook::kRect, {10, 3, 5, 12}, {0, 0, 32, 16}, false},
    {"whole, rows longer than the streaming block",
     1031,
     5,
     1031,
     5,
     FrameHook::kWhole,
     {},
     {},
     false},
    {"one surface twice, long rows, second view 1 pixel left",
     1100,
     3,
     0,
     0,
     FrameHook::kRect,
     {1, 0, 1100, 3},
     {0, 0, 1099, 3},
     false,
     true},
    {"rectangle outside its surface",
     64,
     48,
     64,
     48,
     FrameHook::kRect,
     {50, 40, 70, 50},
     {0, 0, 20, 10},
     true},
};

constexpr uint32_t kCodes[] = {15, 16, 24, 32};

bool Composed(const Geometry& g, const SlotSettings& s, uint32_t code) {
  return !(g.readsWritten && s.anaglyphType == 0 && code != 32);
}

// Frames are numbered across all cases in order (codes, then geometries, then settings), so that
// each frame's slot and seed stay the same whichever cases run.
uint32_t FirstFrame(size_t codeIndex, size_t geometryIndex) {
  uint32_t frame = 0;
  for (size_t c = 0; c < std::size(kCodes); ++c) {
    for (size_t g = 0; g < std::size(kGeometries); ++g) {
      if (c == codeIndex && g == geometryIndex) return frame;
      for (const SlotSettings& s : kSettings) frame += Composed(kGeometries[g], s, kCodes[c]);
    }
  }
  return frame;
}

}  // namespace

using zu::host::MemoryKind;

class RandomFrameTest : public ::testing::TestWithParam<std::tuple<size_t, size_t, MemoryKind>> {};

TEST_P(RandomFrameTest, FirstSurfaceMatchesTheFrameModelInEverySetting) {
  ASSERT_TRUE(HostReady());
  TestContext& context = Context();
  const auto [codeIndex, geometryIndex, kind] = GetParam();
  const uint32_t code = kCodes[codeIndex];
  const Geometry& g = kGeometries[geometryIndex];
  if (kind == MemoryKind::kVideo) {
    const zu::host::Surface probe(context.dd, kind, 1, 1, code);
    if (probe.created() == DDERR_NODIRECTDRAWHW) {
      GTEST_SKIP() << "video-memory surfaces need a display (DirectDraw answered "
                      "DDERR_NODIRECTDRAWHW); the display stage runs these on Xvfb";
    }
  }
  DdSurface first(context.dd, g.firstWidth, g.firstHeight, code, kind);
  std::unique_ptr<DdSurface> other;
  if (g.secondWidth != 0) {
    other = std::make_unique<DdSurface>(context.dd, g.secondWidth, g.secondHeight, code, kind);
  }
  DdSurface* second = other ? other.get() : &first;
  ASSERT_TRUE(first.ok() && second->ok());
  uint32_t frame = FirstFrame(codeIndex, geometryIndex);
  for (const SlotSettings& s : kSettings) {
    if (!Composed(g, s, code)) continue;
    const uint32_t slot = frame % 4;
    const uint32_t seed = context.seed + 1000 + 2 * frame++;
    first.FillRandom(seed);
    if (second != &first) second->FillRandom(seed + 1);
    WriteSlotSettings(slot, s);
    context.driver.PostInitialize(slot);
    char label[160];
    std::snprintf(label, sizeof label,
                  "%u bits, %s, %s, slot %u, AnaglyphType %u RedLeft %u OtherGreen %u, seed %u",
                  code, g.name, zu::host::MemoryKindName(kind), slot, s.anaglyphType, s.redLeft,
                  s.otherGreen, seed);
    FrameCase f{label, slot, &first, second, nullptr, nullptr, s, 0};
    if (g.hook == FrameHook::kRect) {
      f.firstRect = &g.firstRect;
      f.secondRect = &g.secondRect;
    }
    f.anyFailure = g.mustFail;
    RunFrameCase(context, f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormatAndGeometry, RandomFrameTest,
                         ::testing::Combine(::testing::Range(size_t{0}, std::size(kCodes)),
                                            ::testing::Range(size_t{0}, std::size(kGeometries)),
                                            ::testing::Values(MemoryKind::kSystem,
                                                              MemoryKind::kVideo)),
                         [](const ::testing::TestParamInfo<RandomFrameTest::ParamType>& param) {
                           return std::to_string(kCodes[std::get<0>(param.param)]) +
                                  "bits_geometry" + std::to_string(std::get<1>(param.param)) +
                                  (std::get<2>(param.param) == MemoryKind::kVideo ? "_video_memory"
                                                                                  : "");
                         });

}  // namespace wine_tests
