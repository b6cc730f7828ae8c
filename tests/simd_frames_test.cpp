// Whole frames at every CPU level against a model that follows the documented order of reads and
// writes (staged rows read both rows in full first; in-place rows and luminance go word by word or
// pixel by pixel): two surfaces with odd, padded and negative pitches and unaligned bases, and one
// surface holding both views at shifts of up to 8 pixels and one row. Also: frames allocate
// nothing after the first. Every case runs once per level that this CPU (and ZUVODIZE_CPU)
// allows, the active level set through CapCpuLevel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "compose/channel_mask.h"
#include "compose/kernels/cpu_level.h"
#include "compose/luminance.h"
#include "driver/hooks.h"
#include "model/pixel_model.h"
#include "row_kernel_variants.h"
#include "test_support.h"
#include "tests/support/cpu_level_environment.h"
#include "tests/support/frame_model.h"
#include "tests/support/guarded_surface.h"

namespace zu::testing {
namespace {

using platform::FormatForCode;

// Both views of a frame; `second` may be the same surface as `first`.
struct Views {
  GuardedSurface* first;
  Rectangle firstRect;
  GuardedSurface* second;
  Rectangle secondRect;
  uint32_t code;
};

struct Composition {
  bool luminance;
  uint32_t redLeft, otherGreen, cyan;
  std::string Name() const {
    if (!luminance) return "channel mask, redLeft " + std::to_string(redLeft);
    return "luminance, redLeft " + std::to_string(redLeft) + " otherGreen " +
           std::to_string(otherGreen) + " cyan " + std::to_string(cyan);
  }
};

Status Compose(const Views& v, const Composition& c, ViewMemory memory) {
  const SurfaceView first{v.first->topLeft(), v.first->pitch(), v.firstRect};
  const SurfaceView second{v.second->topLeft(), v.second->pitch(), v.secondRect};
  const CompositionArea area = AreaOf(v.firstRect, v.secondRect);
  if (!c.luminance)
    return ComposeChannelMask(SlotTable[0].staging, first, second, area, v.code, {c.redLeft},
                              memory);
  return ComposeLuminance(first, second, area, v.code, {c.redLeft, c.otherGreen, c.cyan}, memory);
}

class SimdFrameTest : public DriverTest, public ::testing::WithParamInterface<CpuLevel> {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    CapCpuLevel(GetParam());
    ASSERT_EQ(ActiveCpuLevel(), GetParam());
  }
  void TearDown() override {
    LiftCpuLevelCap();
    DriverTest::TearDown();
  }

  // The model's bytes, then the driver's at this level, from the same starting bytes: with the
  // views in system memory, then read through the streaming block as for video memory.
  void ExpectMatchesTheModel(const Views& v, const Composition& c) {
    std::vector<GuardedSurface*> surfaces{v.first};
    if (v.second != v.first) surfaces.push_back(v.second);
    std::vector<std::vector<uint8_t>> before, model;
    for (GuardedSurface* s : surfaces) before.push_back(s->Snapshot());
    const auto restore = [&] {
      for (size_t i = 0; i < surfaces.size(); ++i) {
        std::copy(before[i].begin(), before[i].end(), surfaces[i]->memory());
      }
    };
    const uint32_t type = !c.luminance ? 0 : c.cyan != 0 ? 1 : 2;
    model.push_back(ModelFirstSurface(
        *v.first, v.firstRect, *v.second, v.secondRect, v.code,
        SlotSettings().WithAnaglyphType(type).WithRedLeft(c.redLeft).WithOtherGreen(c.otherGreen)));
    if (v.second != v.first) model.push_back(before[1]);
    for (ViewMemory memory : {ViewMemory::kSystem, ViewMemory::kVideo}) {
      restore();
      ASSERT_EQ(Compose(v, c, memory), RESULT_OK);
      for (size_t i = 0; i < surfaces.size(); ++i) {
        EXPECT_TRUE(surfaces[i]->Snapshot() == model[i])
            << c.Name() << ", surface " << i
            << (memory == ViewMemory::kVideo ? ", video memory" : ", system memory");
        EXPECT_TRUE(surfaces[i]->GuardsIntact());
      }
    }
    restore();
  }
};

const Composition kEveryComposition[] = {
    {false, 0, 0, 0}, {false, 1, 0, 0}, {true, 0, 0, 1}, {true, 1, 0, 1}, {true, 0, 1, 1},
    {true, 1, 1, 1},  {true, 0, 0, 0},  {true, 1, 0, 0}, {true, 0, 1, 0}, {true, 1, 1, 0},
};

TEST_P(SimdFrameTest, TwoSurfaces) {
  struct Geometry {
    const char* name;
    uint32_t width, height;
    int32_t firstPitchPad, secondPitchPad;  // bytes past the row; negative pitch when flipped
    bool firstFlipped, secondFlipped;
    uint32_t firstOffset, secondOffset;
    Rectangle firstRect, secondRect;
  };
  const Geometry geometries[] = {
      {"tight, aligned", 200, 4, 0, 0, false, false, 0, 0, {0, 0, 200, 4}, {0, 0, 200, 4}},
      {"odd width", 133, 4, 0, 0, false, false, 0, 0, {0, 0, 133, 4}, {0, 0, 133, 4}},
      {"odd pitches", 131, 5, 1, 3, false, false, 0, 0, {0, 0, 131, 5}, {0, 0, 130, 5}},
      {"unaligned bases", 190, 3, 0, 0, false, false, 1, 3, {0, 0, 190, 3}, {0, 0, 190, 3}},
      {"half-word bases", 96, 3, 0, 0, false, false, 2, 2, {0, 0, 96, 3}, {0, 0, 96, 3}},
      {"bottom-up, padded", 101, 6, 6, 2, true, true, 0, 1, {1, 1, 98, 6}, {0, 0, 97, 5}},
      {"one bottom-up", 160, 4, 0, 5, true, false, 0, 0, {0, 0, 160, 4}, {0, 0, 160, 4}},
      {"rectangles apart", 180, 9, 4, 0, false, false, 3, 0, {7, 2, 150, 9}, {29, 0, 180, 6}},
  };
  uint32_t seed = TestSeed();
  std::printf("seed %#x\n", seed);
  for (const Geometry& g : geometries) {
    for (uint32_t code : {15u, 16u, 24u, 32u}) {
      SCOPED_TRACE(::testing::Message() << g.name << ", code " << code);
      const int32_t row = static_cast<int32_t>(g.width * BytesPerPixel(code));
      const auto pitch = [&](int32_t pad, bool flipped) {
        return (row + pad) * (flipped ? -1 : 1);
      };
      GuardedSurface a(g.width, g.height, FormatForCode(code),
                       pitch(g.firstPitchPad, g.firstFlipped), g.firstOffset);
      GuardedSurface b(g.width, g.height, FormatForCode(code),
                       pitch(g.secondPitchPad, g.secondFlipped), g.secondOffset);
      a.FillRandom(seed++);
      b.FillRandom(seed++);
      for (const Composition& c : kEveryComposition) {
        ExpectMatchesTheModel({&a, g.firstRect, &b, g.secondRect, code}, c);
      }
    }
  }
}

// Same memory: the second view dx pixels right (left when negative) and dy rows below the first.
TEST_P(SimdFrameTest, OverlappingViewsInOneSurface) {
  uint32_t seed = TestSeed() + 1000;
  std::printf("seed %#x\n", seed);
  size_t rotation = 0;
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    const int32_t row = static_cast<int32_t>(160 * BytesPerPixel(code));
    for (int32_t pitch : {row, row + 1, row + 3, -row}) {
      GuardedSurface s(160, 8, FormatForCode(code), pitch);
      for (int32_t width : {37, 130}) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
          for (int32_t dx = -8; dx <= 8; ++dx) {
            SCOPED_TRACE(::testing::Message()
                         << "code " << code << ", pitch " << pitch << ", width " << width
                         << ", shift " << dx << ", " << dy);
            s.FillRandom(seed++);
            const Rectangle first{10, 1, 10 + width, 6};
            const Rectangle second{10 + dx, 1 + dy, 10 + dx + width, 6 + dy};
            const Views v{&s, first, &s, second, code};
            ExpectMatchesTheModel(v, kEveryComposition[rotation++ % 2]);
            ExpectMatchesTheModel(v, kEveryComposition[2 + rotation % 8]);
          }
        }
      }
    }
  }
}

// A pitch a few bytes short of the row length: each row's end overlaps the next row's start, so
// with the views one row apart a second-view row ends 1 to 9 bytes inside the first-view row
// (or starts inside it, with the views the other way round).
TEST_P(SimdFrameTest, RowsEndingInsideTheOtherViewsRow) {
  uint32_t seed = TestSeed() + 2000;
  std::printf("seed %#x\n", seed);
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    for (int32_t width : {5, 37, 70}) {
      const int32_t row = width * static_cast<int32_t>(BytesPerPixel(code));
      for (int32_t pitch = row - 9; pitch <= row + 2; ++pitch) {
        GuardedSurface s(static_cast<uint32_t>(width), 5, FormatForCode(code), pitch);
        for (bool secondAbove : {true, false}) {
          SCOPED_TRACE(::testing::Message() << "code " << code << ", width " << width << ", pitch "
                                            << pitch << ", second above " << secondAbove);
          s.FillRandom(seed++);
          const Rectangle upper{0, 0, width, 4}, lower{0, 1, width, 5};
          const Views v{&s, secondAbove ? lower : upper, &s, secondAbove ? upper : lower, code};
          for (const Composition& c : kEveryComposition) ExpectMatchesTheModel(v, c);
        }
      }
    }
  }
}

// Rows longer than a piece of the streaming block (kStreamPieceBytes) and, in one surface, spans
// of both rows longer than the block itself, which compose in the surface.
TEST_P(SimdFrameTest, RowsLongerThanTheStreamingBlock) {
  uint32_t seed = TestSeed() + 3000;
  std::printf("seed %#x\n", seed);
  size_t rotation = 0;
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    for (uint32_t width : {1031u, 1601u, 2111u}) {
      const int32_t row = static_cast<int32_t>(width * BytesPerPixel(code));
      GuardedSurface a(width + 9, 3, FormatForCode(code), row + 40, 5);
      GuardedSurface b(width + 9, 3, FormatForCode(code), -(row + 36), 2);
      a.FillRandom(seed++);
      b.FillRandom(seed++);
      const int32_t w = static_cast<int32_t>(width);
      SCOPED_TRACE(::testing::Message() << "code " << code << ", width " << width);
      ExpectMatchesTheModel({&a, {1, 0, w + 1, 3}, &b, {0, 0, w, 3}, code},
                            kEveryComposition[rotation++ % 10]);
      for (int32_t dx : {-5, -1, 0, 3}) {
        for (int32_t dy : {-1, 0, 1}) {
          SCOPED_TRACE(::testing::Message() << "one surface, shift " << dx << ", " << dy);
          a.FillRandom(seed++);
          const Rectangle first{6, 1, 6 + w, 2};
          const Rectangle second{6 + dx, 1 + dy, 6 + dx + w, 2 + dy};
          ExpectMatchesTheModel({&a, first, &a, second, code}, kEveryComposition[rotation++ % 10]);
        }
      }
    }
  }
}

TEST_P(SimdFrameTest, SteadyFramesAllocateNothing) {
  struct Setting {
    uint32_t anaglyphType, otherGreen;
  };
  for (uint32_t code : {15u, 16u, 24u, 32u}) {
    for (Setting setting : {Setting{0, 0}, Setting{1, 0}, Setting{2, 0}, Setting{2, 1}}) {
      SCOPED_TRACE(::testing::Message()
                   << "code " << code << ", AnaglyphType " << setting.anaglyphType);
      ResetSlots();
      SlotTable[1].anaglyphType = setting.anaglyphType;
      SlotTable[1].otherGreen = setting.otherGreen;
      SlotTable[1].redLeft = 1;
      // An odd pitch makes every other 16-bit row staged.
      // In system memory, then with both surfaces described as video memory: the same bytes.
      std::vector<uint8_t> systemResult;
      for (bool video : {false, true}) {
        GuardedSurface a(67, 5, FormatForCode(code), 0, 1),
            b(67, 5, FormatForCode(code), 67 * 4 + 1);
        a.SetVideoMemory(video);
        b.SetVideoMemory(video);
        a.FillRandom(code);
        b.FillRandom(code + 1);
        ASSERT_EQ(ZRV_DDPreDisplay(0, 1, 1, &a, &b), RESULT_OK);
        const uint64_t requests = AllocationCount();
        const size_t live = LiveBlockCount();
        for (int frame = 0; frame < 50; ++frame) {
          ASSERT_EQ(ZRV_DDPreDisplay(0, 1, 1, &a, &b), RESULT_OK);
        }
        EXPECT_EQ(AllocationCount(), requests);
        EXPECT_EQ(LiveBlockCount(), live);
        if (video) {
          EXPECT_TRUE(a.Snapshot() == systemResult);
        } else {
          systemResult = a.Snapshot();
        }
      }
    }
  }
}

// The levels this run allows: with ZUVODIZE_CPU unset, every level the CPU has.
std::vector<CpuLevel> AllowedLevels() {
  std::vector<CpuLevel> levels;
  for (CpuLevel l : kCpuLevels) {
    if (l <= AllowedCpuLevel()) levels.push_back(l);
  }
  return levels;
}

INSTANTIATE_TEST_SUITE_P(Levels, SimdFrameTest, ::testing::ValuesIn(AllowedLevels()),
                         [](const ::testing::TestParamInfo<CpuLevel>& param) {
                           return std::string(CpuLevelName(param.param));
                         });

// ZUVODIZE_CPU caps what the frames use from the moment the process is loaded (stage 15 sets it):
// exactly the supported level lowered to the one it names; unset, or naming no level, no cap.
TEST(CpuLevelTest, EnvironmentCapsTheLevel) {
  const char* env = std::getenv("ZUVODIZE_CPU");
  int expected = static_cast<int>(SupportedCpuLevel());
  for (CpuLevel l : kCpuLevels) {
    if (env != nullptr && std::strcmp(env, CpuLevelName(l)) == 0 &&
        static_cast<int>(l) < expected) {
      expected = static_cast<int>(l);
    }
  }
  std::printf("ZUVODIZE_CPU=%s, running at %s\n", env != nullptr ? env : "(unset)",
              CpuLevelName(ActiveCpuLevel()));
  EXPECT_STREQ(CpuLevelName(ActiveCpuLevel()), CpuLevelName(static_cast<CpuLevel>(expected)));
  EXPECT_EQ(AllowedCpuLevel(), ActiveCpuLevel());
}

}  // namespace
}  // namespace zu::testing
