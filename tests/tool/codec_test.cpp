// PNG and JPEG readers and writers: round trips, the colour types libpng hands over, and
// damaged or hostile bytes, which must come back as a refusal with a reason, never a crash.
#include "tool/codec.h"

#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <random>

#include "tests/tool/raw_jpeg.h"
#include "tests/tool/raw_png.h"
#include "tests/tool/tool_test_support.h"
#include "tool/file_io.h"

namespace zu::tool {
namespace {

using testing::Gradient;
using testing::Jpeg;
using testing::Pattern;
using testing::Png;

const std::vector<Rgb> kColours = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},   {12, 34, 56},
                                   {255, 255, 255}, {0, 0, 0},   {128, 64, 200}};

TEST(PngCodec, RoundTripIsExactAtOddSizes) {
  for (const auto& [w, h] : std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {7, 3}, {33, 17}}) {
    const Image image = Pattern(w, h, kColours);
    Image back;
    std::string error;
    const std::vector<uint8_t> bytes = Png(image);
    ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &back, &error)) << error;
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.rgb, image.rgb);
  }
}

using testing::WriteRawJpeg;
using testing::WriteRawPng;

TEST(PngCodec, OtherColourTypesBecomeRgb) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    std::vector<uint8_t> rgb;  // of the two pixels
  };
  const std::vector<Case> cases = {
      {"grey 8", WriteRawPng(2, 1, 8, PNG_COLOR_TYPE_GRAY, {10, 200}), {10, 10, 10, 200, 200, 200}},
      {"grey 1", WriteRawPng(2, 1, 1, PNG_COLOR_TYPE_GRAY, {0x40}), {0, 0, 0, 255, 255, 255}},
      {"palette",
       WriteRawPng(2, 1, 8, PNG_COLOR_TYPE_PALETTE, {1, 0}, {{1, 2, 3}, {4, 5, 6}}),
       {4, 5, 6, 1, 2, 3}},
      {"rgba (alpha dropped)",
       WriteRawPng(2, 1, 8, PNG_COLOR_TYPE_RGBA, {1, 2, 3, 0, 4, 5, 6, 255}),
       {1, 2, 3, 4, 5, 6}},
      {"rgb 16",
       WriteRawPng(1, 1, 16, PNG_COLOR_TYPE_RGB, {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}),
       {255, 0, 128}},
      // Scaled to the nearest of 255 levels (x / 257, rounded), where the low byte decides: the
      // high byte alone would give 0, 0 and 255.
      {"rgb 16 rounded",
       WriteRawPng(1, 1, 16, PNG_COLOR_TYPE_RGB, {0x00, 0x81, 0x00, 0x80, 0xFF, 0x00}),
       {1, 0, 254}},
  };
  for (const Case& c : cases) {
    Image image;
    std::string error;
    ASSERT_TRUE(DecodeImage(c.file.data(), c.file.size(), &image, &error)) << c.name << error;
    EXPECT_EQ(std::vector<uint8_t>(image.rgb.begin(), image.rgb.begin() + c.rgb.size()), c.rgb)
        << c.name;
  }
}

TEST(JpegCodec, RoundTripIsCloseAndGreyBecomesRgb) {
  const Image image = Gradient(64, 48, 1);
  const std::vector<uint8_t> bytes = Jpeg(image);
  Image back;
  std::string error;
  ASSERT_TRUE(DecodeImage(bytes.data(), bytes.size(), &back, &error)) << error;
  ASSERT_EQ(back.rgb.size(), image.rgb.size());
  int worst = 0;
  for (size_t i = 0; i < image.rgb.size(); ++i) {
    worst = std::max(worst, std::abs(int{image.rgb[i]} - int{back.rgb[i]}));
  }
  EXPECT_LE(worst, 24);
}

// A flat CMYK JPEG as Photoshop writes one: an Adobe marker, inverted values (255 is no ink).
std::vector<uint8_t> CmykJpeg(uint32_t width, uint32_t height, const uint8_t cmyk[4]) {
  std::vector<uint8_t> rows;
  for (uint32_t i = 0; i < width * height; ++i) rows.insert(rows.end(), cmyk, cmyk + 4);
  return WriteRawJpeg(width, height, 4, 100, rows);
}

TEST(JpegCodec, AdobeCmykBecomesRgb) {
  const struct {
    uint8_t cmyk[4];
    Rgb rgb;
  } cases[] = {
      {{255, 255, 255, 255}, {255, 255, 255}},  // no ink
      {{200, 100, 50, 255}, {200, 100, 50}},
      {{200, 100, 50, 128}, {100, 50, 25}},  // half black darkens every colour
      {{255, 255, 255, 0}, {0, 0, 0}},       // full black
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> file = CmykJpeg(16, 8, c.cmyk);
    Image image;
    std::string error;
    ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image, &error)) << error;
    ASSERT_EQ(image.width, 16u);
    const uint8_t* p = image.pixel(9, 5);
    EXPECT_NEAR(p[0], c.rgb.r, 3) << c.rgb;
    EXPECT_NEAR(p[1], c.rgb.g, 3) << c.rgb;
    EXPECT_NEAR(p[2], c.rgb.b, 3) << c.rgb;
  }
}

// The IHDR of a PNG with the given size; the rest of the file does not matter, since the size
// must be refused before any pixel memory is allocated.
std::vector<uint8_t> PngHeaderOnly(uint32_t width, uint32_t height) {
  std::vector<uint8_t> file = Png(MakeImage(1, 1));
  for (int i = 0; i < 4; ++i) {
    file[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    file[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  const uint32_t crc = static_cast<uint32_t>(crc32(0, file.data() + 12, 17));
  for (int i = 0; i < 4; ++i) file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return file;
}

// A JPEG with the frame size in its SOF0 segment replaced.
std::vector<uint8_t> JpegWithSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> file = Jpeg(MakeImage(8, 8));
  for (size_t i = 2; i + 9 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == 0xC0) {
      file[i + 5] = static_cast<uint8_t>(height >> 8);
      file[i + 6] = static_cast<uint8_t>(height);
      file[i + 7] = static_cast<uint8_t>(width >> 8);
      file[i + 8] = static_cast<uint8_t>(width);
      break;
    }
  }
  return file;
}

TEST(Decoders, RefuseDamagedAndOversizedFilesWithAReason) {
  const std::vector<uint8_t> png = Png(Pattern(40, 30, kColours));
  const std::vector<uint8_t> jpeg = Jpeg(Gradient(40, 30, 2));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // part of the message
  };
  std::vector<uint8_t> badCrc = png;
  badCrc[30] ^= 0xFF;  // inside IHDR
  const std::vector<Case> cases = {
      {"empty", {}, "empty"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
      {"png signature only", {png.begin(), png.begin() + 8}, "bad PNG"},
      {"png cut in its pixels", {png.begin(), png.end() - 30}, "bad PNG"},
      {"png header damaged", badCrc, "bad PNG"},
      {"jpeg markers only", {0xFF, 0xD8, 0xFF, 0xD9}, "bad JPEG"},
      {"jpeg cut in its pixels", testing::CutInPixels(jpeg), "bad JPEG"},
      {"png too wide", PngHeaderOnly(16385, 1), "too large"},
      {"png over 100 Mpixel", PngHeaderOnly(16384, 6104), "too large"},
      // Past libpng's own limits (1,000,000 a side; less in a 32-bit program): still the tool's.
      {"png of 2^31 - 1 a side", PngHeaderOnly(2147483647, 2147483647), "picture too large"},
      {"png a million and one wide", PngHeaderOnly(1000001, 1), "picture too large"},
      {"jpeg too wide", JpegWithSize(20000, 8), "too large"},
      {"jpeg over 100 Mpixel", JpegWithSize(16384, 16384), "too large"},
      {"jpeg of height 0", JpegWithSize(8, 0), "JPEG"},
      // A Huffman table that declares more codes than a table can hold.
      {"jpeg dht of more than 256 codes",
       testing::FileBytes(ZU_SOURCE_DIR
                          "/fuzz/corpus/image_fuzzer/jpeg_dht_more_than_256_codes.jpg"),
       "Huffman table"},
  };
  for (const Case& c : cases) {
    Image image;
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), &image, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(image.rgb.empty()) << c.name;
  }
}

// Each scan of a progressive JPEG costs a pass over the picture, however few its bytes: 64 decode,
// one more is refused in one line, before any row.
TEST(Decoders, RefuseProgressiveJpegsOfMoreThan64Scans) {
  const Image image = Gradient(24, 16, 3);
  for (const int scans : {10, 64, 65, 190}) {
    const std::vector<uint8_t> file = WriteRawJpeg(24, 16, 3, 90, image.rgb, scans);
    Image back;
    std::string error;
    const bool ok = DecodeImage(file.data(), file.size(), &back, &error);
    EXPECT_EQ(ok, scans <= 64) << scans << " scans: " << error;
    if (!ok) {
      EXPECT_EQ(error, "too many scans (more than 64; at most 64 in a progressive JPEG)");
    }
  }
}

// The file through compose's reader (tool/file_io.h), in a stream, into a picture.
bool DecodeFile(const std::string& path, Image* out, std::string* error) {
  InputFile input;
  if (!input.Open(path, error)) return false;
  const auto decoder = MakeDecoder(KindOfPicture(input.head(), input.headSize()), &input);
  if (decoder == nullptr) {
    *error = "not a PNG or JPEG picture";
    return false;
  }
  if (!decoder->ReadHeader(error)) return false;
  Image image = MakeImage(decoder->width(), decoder->height());
  struct Rows : RowSink {
    Image* image;
    void PutRow(uint32_t y, const uint8_t* rgb) override {
      std::memcpy(image->pixel(0, y), rgb, size_t{image->width} * 3);
    }
    void GetRow(uint32_t y, uint8_t* rgb) override {
      std::memcpy(rgb, image->pixel(0, y), size_t{image->width} * 3);
    }
  } rows;
  rows.image = &image;
  if (!decoder->ReadRows(&rows, error)) return false;
  *out = std::move(image);
  return true;
}

// A bad Huffman code and a marker inside a scan's data give one text: which of the two a damaged
// scan meets first depends on the width of libjpeg-turbo's bit buffer, 64 bits on Linux and 32
// in zuvodize.exe.
TEST(Decoders, DamagedScanDataGivesOneMessageWhateverComesFirst) {
  for (const char* name : {"rgb-420-progressive-13.jpg", "cmyk-adobe-04.jpg",
                           "bad-huffman-code-before-a-marker.jpg"}) {
    const std::vector<uint8_t> file =
        testing::FileBytes(std::string(ZU_SOURCE_DIR "/tests/tool/damaged/") + name);
    ASSERT_FALSE(file.empty()) << name;
    Image image;
    std::string error;
    EXPECT_FALSE(DecodeImage(file.data(), file.size(), &image, &error)) << name;
    EXPECT_EQ(error,
              "bad JPEG data: Corrupt JPEG data: bad Huffman code or premature end of data "
              "segment")
        << name;
  }
}

// A progressive picture whose scans stop after the DC coefficients decodes to flat 8x8 blocks:
// no block smoothing, whose guesses of the missing coefficients overflow 32-bit arithmetic in
// zuvodize.exe and not on Linux. Grey, so that the chroma's upsampling blurs nothing.
TEST(JpegCodec, ProgressivePictureCutShortIsNotSmoothed) {
  Image grey = MakeImage(32, 32);
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      const auto v = static_cast<uint8_t>(x * 7 + y * 3);
      std::memset(grey.pixel(x, y), v, 3);
    }
  }
  const std::vector<uint8_t> file = WriteRawJpeg(32, 32, 3, 100, grey.rgb, 1);
  Image image;
  std::string error;
  ASSERT_TRUE(DecodeImage(file.data(), file.size(), &image, &error)) << error;
  int unlike = 0;
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      unlike += std::memcmp(image.pixel(x, y), image.pixel(x & ~7u, y & ~7u), 3) != 0;
    }
  }
  EXPECT_EQ(unlike, 0);
}

// Read in a stream from a file, a picture decodes as its bytes do, damaged ones are refused
// alike, and nothing past the picture's end is needed.
TEST(Decoders, AFileReadInAStreamDecodesAsItsBytes) {
  testing::ScratchFolder dir;
  const std::vector<uint8_t> png = Png(Pattern(9, 5, kColours));
  const std::vector<uint8_t> jpeg = Jpeg(Gradient(40, 30, 2));
  std::vector<uint8_t> pngWithTail = png;
  pngWithTail.resize(png.size() + 100000, 0xAB);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
      {"png", png},
      {"jpeg", jpeg},
      {"png with bytes after its end", pngWithTail},
      {"png cut in its pixels", {png.begin(), png.end() - 30}},
      {"png cut in its header", {png.begin(), png.begin() + 20}},
      {"jpeg cut in its pixels", testing::CutInPixels(jpeg)},
      {"jpeg markers only", {0xFF, 0xD8, 0xFF, 0xD9}},
      {"png too wide", PngHeaderOnly(16385, 1)},
  };
  for (const auto& [name, bytes] : files) {
    Image fromBytes, fromFile;
    std::string bytesError, fileError;
    const bool bytesOk = DecodeImage(bytes.data(), bytes.size(), &fromBytes, &bytesError);
    const bool fileOk = DecodeFile(dir.Write("picture", bytes), &fromFile, &fileError);
    EXPECT_EQ(fileOk, bytesOk) << name << ": " << fileError << " / " << bytesError;
    EXPECT_EQ(fromFile.rgb, fromBytes.rgb) << name;
    EXPECT_EQ(fromFile.width, fromBytes.width) << name;
    if (!bytesOk) {
      EXPECT_EQ(fileError.substr(0, 8), bytesError.substr(0, 8)) << name;
    }
  }
}

// Every prefix and a few thousand random corruptions of both formats: each decode either
// succeeds with a picture of consistent size or refuses; under the sanitizers this also checks
// that no byte outside the input is read.
TEST(Decoders, SurviveEveryPrefixAndRandomCorruption) {
  const std::vector<std::vector<uint8_t>> files = {Png(Pattern(23, 11, kColours)),
                                                   Jpeg(Gradient(23, 11, 3))};
  std::mt19937 random(20261222);
  for (const std::vector<uint8_t>& file : files) {
    for (size_t n = 0; n <= file.size(); ++n) {
      std::vector<uint8_t> prefix(file.begin(), file.begin() + static_cast<ptrdiff_t>(n));
      Image image;
      std::string error;
      if (DecodeImage(prefix.data(), prefix.size(), &image, &error)) {
        EXPECT_EQ(image.rgb.size(), size_t{image.width} * image.height * 3);
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
    for (int round = 0; round < 2000; ++round) {
      std::vector<uint8_t> bytes = file;
      const int flips = 1 + static_cast<int>(random() % 4);
      for (int f = 0; f < flips; ++f) {
        bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
      }
      Image image;
      std::string error;
      if (DecodeImage(bytes.data(), bytes.size(), &image, &error)) {
        EXPECT_EQ(image.rgb.size(), size_t{image.width} * image.height * 3);
      }
    }
  }
}

}  // namespace
}  // namespace zu::tool
