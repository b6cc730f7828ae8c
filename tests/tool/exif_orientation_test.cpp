// A JPEG's EXIF orientation: read in either byte order, 0 for anything damaged or absent, and a
// warning (not a refusal) from compose, which composes the picture as stored.
#include "tool/exif_orientation.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/tool/zuvodize_run.h"

namespace zu::tool {
namespace {

// "Exif\0\0", a TIFF header and one directory of `entries` (tag, type, value), big- or
// little-endian.
std::vector<uint8_t> ExifBlock(bool bigEndian, std::vector<std::array<uint16_t, 3>> entries) {
  std::vector<uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
  // Big-endian writes the high byte first: 0x0112 becomes 01 12, or 12 01 in little-endian.
  const auto put16 = [&](uint32_t v) {
    b.push_back(static_cast<uint8_t>(bigEndian ? v >> 8 : v));
    b.push_back(static_cast<uint8_t>(bigEndian ? v : v >> 8));
  };
  // The halves are ordered here and the bytes within them by put16: 8 becomes 00 00 00 08 or 08 00
  // 00 00.
  const auto put32 = [&](uint32_t v) {
    put16(bigEndian ? v >> 16 : v & 0xFFFF);
    put16(bigEndian ? v & 0xFFFF : v >> 16);
  };
  // TIFF names its byte order by a doubled letter, MM for big-endian and II for little-endian.
  b.push_back(bigEndian ? 'M' : 'I');
  b.push_back(bigEndian ? 'M' : 'I');
  put16(42);
  // Offsets count from the byte-order letters, not from "Exif": two letters, 42 in two bytes and
  // this four-byte field make 8, so the directory follows at once.
  put32(8);
  put16(static_cast<uint32_t>(entries.size()));
  // An entry takes 12 bytes: tag, type, a count of one, and a 16-bit value at the front of its
  // four-byte field, padded with zeros. The block ends after the last entry, with no offset of a
  // next directory.
  for (const auto& [tag, type, value] : entries) {
    put16(tag);
    put16(type);
    put32(1);
    put16(value);
    put16(0);
  }
  return b;
}

TEST(ExifOrientation, ReadFromTheFirstDirectory) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    uint32_t orientation;
  };
  // One entry makes 6 + 8 + 2 + 12 = 28 bytes; dropping 5 leaves 23, which ends inside the entry
  // that starts at byte 16.
  std::vector<uint8_t> cut = ExifBlock(true, {{0x0112, 3, 6}});
  cut.resize(cut.size() - 5);
  std::vector<uint8_t> farDirectory = ExifBlock(false, {{0x0112, 3, 6}});
  // Byte 10 is the low byte of the little-endian offset, so 8 becomes 255 in a block of 28 bytes.
  farDirectory[10] = 0xFF;  // the directory's offset past the block
  const Case cases[] = {
      {"big-endian, turned", ExifBlock(true, {{0x010F, 2, 0}, {0x0112, 3, 6}}), 6},
      {"little-endian, mirrored", ExifBlock(false, {{0x0112, 3, 2}}), 2},
      {"as stored", ExifBlock(false, {{0x0112, 3, 1}}), 1},
      {"no orientation tag", ExifBlock(true, {{0x010F, 2, 0}}), 0},
      {"orientation of another type", ExifBlock(true, {{0x0112, 4, 6}}), 0},
      {"cut inside its entry", cut, 0},
      {"directory past the end", farDirectory, 0},
      {"not EXIF", {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b'}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExifOrientation(c.block.data(), c.block.size()), c.orientation) << c.name;
  }
}

using testing::Result;
using testing::ZuvodizeTest;

TEST_F(ZuvodizeTest, ATurnedJpegIsComposedAsStoredWithAWarning) {
  std::vector<uint8_t> jpeg = testing::Jpeg(MakeImage(8, 8));
  const std::vector<uint8_t> exif = ExifBlock(true, {{0x0112, 3, 6}});
  // A JPEG segment's length counts its own two bytes but not the marker: 28 bytes of EXIF give 30,
  // stored high byte first as 00 1E.
  const size_t length = exif.size() + 2;
  std::vector<uint8_t> segment = {0xFF, 0xE1, static_cast<uint8_t>(length >> 8),
                                  static_cast<uint8_t>(length)};
  segment.insert(segment.end(), exif.begin(), exif.end());
  jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());  // after SOI
  const std::string turned = dir.Write("turned.jpg", jpeg);
  const std::string plain = dir.Write("plain.jpg", testing::Jpeg(MakeImage(8, 8)));
  const Result r = Run({"compose", turned, plain, "-o", "out.png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("zuvodize: " + turned +
                       ": its EXIF orientation (6) asks for it to be turned or mirrored; "
                       "composed as stored\n"),
            std::string::npos)
      << r.err;
  // The picture without EXIF must not be named in any message, so the warning belongs to the
  // turned one alone.
  EXPECT_EQ(r.err.find("plain.jpg"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zu::tool
