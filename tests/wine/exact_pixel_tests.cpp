// Hand-worked pixels: every pixel of a small surface pair holds the same value, and every pixel
// of the first surface must come out as the worked result.
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "tests/wine/dd_surface.h"
#include "tests/wine/frame_check.h"
#include "tests/wine/printed.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

constexpr uint32_t kSlot = 3;

struct ExactCase {
  uint32_t code;
  SlotSettings settings;
  uint32_t first, second, result;  // little-endian pixel values
};

// Channel mask: red from one view, the rest from the other. Luminance: grey values
// (19 R + 38 G + 7 B) >> 6 of both views in red and the second colour.
const ExactCase kCases[] = {
    {16, SlotSettings(), 0xFFFF, 0x0000, 0x07FF},
    {16, SlotSettings().WithRedLeft(1), 0xFFFF, 0x0000, 0xF800},
    {16, SlotSettings().WithRedLeft(7), 0xFFFF, 0x0000, 0xF800},
    {15, SlotSettings(), 0xFFFF, 0x0000, 0x03FF},
    {15, SlotSettings().WithRedLeft(1), 0xFFFF, 0x0000, 0x7C00},
    {24, SlotSettings(), 0x302010, 0x605040, 0x602010},
    {24, SlotSettings().WithRedLeft(1), 0x302010, 0x605040, 0x305040},
    {32, SlotSettings(), 0xA1B2C3D4, 0x11223344, 0x1122C3D4},
    {32, SlotSettings().WithRedLeft(1), 0xA1B2C3D4, 0x11223344, 0xA1B23344},
    {16, SlotSettings().WithAnaglyphType(1).WithRedLeft(1), 0xF800, 0x07E0, 0x4CB2},
    {16, SlotSettings().WithAnaglyphType(1), 0xF800, 0x07E0, 0x9249},
    {16, SlotSettings().WithAnaglyphType(2).WithRedLeft(1), 0xF800, 0x07E0, 0x4812},
    {16, SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1), 0xF800, 0x07E0,
     0x4CA0},
    {16, SlotSettings().WithAnaglyphType(1).WithRedLeft(1), 0xFFFF, 0xFFFF, 0xFFDF},
    {15, SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1), 0x7FFF, 0x001F,
     0x7C60},
    {15, SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1), 0xFFFF, 0x001F,
     0x7C60},
    {15, SlotSettings().WithAnaglyphType(1), 0x7FFF, 0x001F, 0x0FFF},
    {24, SlotSettings().WithAnaglyphType(2).WithRedLeft(1), 0xF08010, 0x0000FF, 0x95001B},
    {32, SlotSettings().WithAnaglyphType(1), 0x7FF08010, 0x330000FF, 0x7F1B9595},
    {32, SlotSettings().WithAnaglyphType(2).WithRedLeft(1).WithOtherGreen(1), 0x7FF08010,
     0x330000FF, 0x7F951B00},
};

bool EveryPixelIs(const DdSurface& s, const std::vector<uint8_t>& memory, uint32_t value) {
  const uint32_t bytes = s.bytesPerPixel();
  for (uint32_t y = 0; y < s.height(); ++y) {
    for (uint32_t x = 0; x < s.width(); ++x) {
      const size_t at = static_cast<size_t>(y) * static_cast<size_t>(s.pitch()) + x * bytes;
      for (uint32_t b = 0; b < bytes; ++b) {
        if (memory[at + b] != static_cast<uint8_t>(value >> (8 * b))) return false;
      }
    }
  }
  return true;
}

}  // namespace

// 4 x 2 pixels take the in-place row form at 16 bits, 5 x 2 the staged one.
class ExactPixelTest : public ::testing::TestWithParam<std::tuple<ExactCase, uint32_t>> {};

TEST_P(ExactPixelTest, EveryPixelComesOutAsWorked) {
  ASSERT_TRUE(HostReady());
  TestContext& context = Context();
  const auto& [c, width] = GetParam();
  DdSurface first(context.dd, width, 2, c.code), second(context.dd, width, 2, c.code);
  ASSERT_TRUE(first.ok() && second.ok());
  first.FillPixel(c.first);
  second.FillPixel(c.second);
  WriteSlotSettings(kSlot, c.settings);
  context.driver.PostInitialize(kSlot);
  const uint32_t status = context.driver.PreDisplay(kSlot, first.get(), second.get());
  const std::vector<uint8_t> got = first.Read();
  EXPECT_TRUE(status == 0 && !got.empty() && EveryPixelIs(first, got, c.result) &&
              EveryPixelIs(second, second.Read(), c.second))
      << Printed(
             "%u bits, width %u, AnaglyphType %u RedLeft %u OtherGreen %u: %X and %X gave "
             "status %X and %X, expected %X",
             c.code, width, c.settings.anaglyphType, c.settings.redLeft, c.settings.otherGreen,
             c.first, c.second, status,
             got.size() >= 4 ? got[0] | got[1] << 8 | got[2] << 16 | got[3] << 24 : 0, c.result);
}

INSTANTIATE_TEST_SUITE_P(WorkedByHand, ExactPixelTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(4u, 5u)));

// 8-bit surfaces are refused under every composition, and nothing changes.
TEST(EightBitSurfaceTest, RefusedInEveryCompositionAndLeftAlone) {
  ASSERT_TRUE(HostReady());
  TestContext& context = Context();
  DriverDll& driver = context.driver;
  DdSurface first(context.dd, 16, 4, 8), second(context.dd, 16, 4, 8);
  first.FillRandom(context.seed + 21);
  second.FillRandom(context.seed + 22);
  for (uint32_t type : {0u, 1u, 2u}) {
    WriteSlotSettings(kSlot, SlotSettings().WithAnaglyphType(type));
    driver.PostInitialize(kSlot);
    char label[64];
    std::snprintf(label, sizeof label, "8 bits, AnaglyphType %u", type);
    RunFrameCase(context, {label, kSlot, &first, &second, nullptr, nullptr,
                           SlotSettings().WithAnaglyphType(type), 29});
  }
  DeleteSlotKey(kSlot);
  driver.PostInitialize(kSlot);
}

}  // namespace wine_tests
