// Pictures into driver surfaces and back: the field layout of each format, rounding of narrow
// samples, and that full scale survives the round trip.
#include "tool/surface_pixels.h"

#include "tests/support/guarded_surface.h"
#include "tests/tool/tool_test_support.h"

namespace zu::tool {
namespace {

std::vector<uint8_t> SurfaceBytes(uint32_t bits, Rgb colour) {
  platform::MemorySurfaceFormat format{};
  EXPECT_TRUE(SurfaceFormatForBits(bits, &format));
  zu::testing::GuardedSurface surface(1, 1, format);
  WriteToSurface(MakeImage(1, 1, colour), &surface);
  return surface.Snapshot();
}

TEST(SurfacePixels, FieldsLieWhereTheComposersReadThem) {
  struct Case {
    uint32_t bits;
    Rgb colour;
    std::vector<uint8_t> bytes;  // in address order
  };
  const std::vector<Case> cases = {
      {15, {255, 0, 0}, {0x00, 0x7C}},
      {15, {0, 255, 0}, {0xE0, 0x03}},
      {15, {0, 0, 255}, {0x1F, 0x00}},
      {16, {255, 0, 0}, {0x00, 0xF8}},
      {16, {0, 255, 0}, {0xE0, 0x07}},
      {16, {0, 0, 255}, {0x1F, 0x00}},
      {24, {1, 2, 3}, {3, 2, 1}},
      {32, {1, 2, 3}, {3, 2, 1, 0}},
      // Rounded to the nearest level: 132 is 16.05 of 31 and 32.6 of 63.
      {16, {132, 132, 132}, {0x30, 0x84}},
      {15, {4, 4, 4}, {0x00, 0x00}},
      {15, {5, 5, 5}, {0x21, 0x04}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SurfaceBytes(c.bits, c.colour), c.bytes)
        << c.bits << " bits, " << int{c.colour.r} << "," << int{c.colour.g} << ","
        << int{c.colour.b};
  }
}

TEST(SurfacePixels, RoundTripKeepsFullScaleAndEveryLevel) {
  // Every 8-bit value once in each channel, on a padded surface to catch row addressing that
  // ignores the pitch.
  Image image = MakeImage(256, 3);
  for (uint32_t x = 0; x < 256; ++x) {
    for (uint32_t c = 0; c < 3; ++c) image.pixel(x, c)[c] = static_cast<uint8_t>(x);
  }
  for (const uint32_t bits : {15u, 16u, 24u, 32u}) {
    platform::MemorySurfaceFormat format{};
    ASSERT_TRUE(SurfaceFormatForBits(bits, &format));
    zu::testing::GuardedSurface surface(256, 3, format, 256 * 4 + 12);
    WriteToSurface(image, &surface);
    const Image back = ReadFromSurface(&surface, 256, 3);
    for (uint32_t x = 0; x < 256; ++x) {
      for (uint32_t c = 0; c < 3; ++c) {
        const int levels = bits >= 24 ? 256 : (bits == 16 && c == 1 ? 64 : 32);
        const int tolerance = 255 / (levels - 1) / 2 + 1;
        const int got = back.pixel(x, c)[c];
        EXPECT_LE(std::abs(got - static_cast<int>(x)), bits >= 24 ? 0 : tolerance)
            << bits << " bits, channel " << c << ", value " << x;
      }
    }
    EXPECT_EQ(back.pixel(255, 0)[0], 255) << bits;
    EXPECT_EQ(back.pixel(255, 1)[1], 255) << bits;
    EXPECT_EQ(back.pixel(0, 2)[2], 0) << bits;
  }
}

// An interlaced picture is read back from its surface and packed again on every pass, so
// unpacking then packing must give every surface word back unchanged.
TEST(SurfacePixels, UnpackingThenPackingGivesEveryWordBack) {
  for (const uint32_t bits : {15u, 16u}) {
    const uint32_t words = bits == 15 ? 0x8000 : 0x10000;  // bit 15 of 5-5-5 is always 0
    std::vector<uint8_t> in(size_t{words} * 2), rgb(size_t{words} * 3), out(in.size());
    for (uint32_t w = 0; w < words; ++w) {
      in[2 * w] = static_cast<uint8_t>(w);
      in[2 * w + 1] = static_cast<uint8_t>(w >> 8);
    }
    UnpackRow(in.data(), words, bits, rgb.data());
    PackRow(rgb.data(), words, bits, out.data());
    EXPECT_EQ(out, in) << bits << " bits";
  }
}

TEST(SurfacePixels, OnlyTheFourFormatsAreOffered) {
  platform::MemorySurfaceFormat format{};
  for (const uint32_t bits : {0u, 8u, 12u, 17u, 31u, 64u}) {
    EXPECT_FALSE(SurfaceFormatForBits(bits, &format)) << bits;
  }
}

}  // namespace
}  // namespace zu::tool
