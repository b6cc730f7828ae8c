// zuvodize compose's memory: pictures are decoded straight into the two surfaces and encoded from
// the first, so a compose needs about the two surfaces; memory that a picture's header asks for
// costs nothing until its rows arrive; and memory that runs out ends the run with one line.
#include <png.h>
#include <zlib.h>

#include "tests/tool/raw_png.h"
#include "tests/tool/tool_test_support.h"
#include "tests/tool/zuvodize_run.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZU_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define ZU_SANITIZED 1
#endif
#endif

namespace zu::tool {
namespace {

using testing::Gradient;
using testing::Png;
using testing::PutBig16;
using testing::Result;
using testing::ZuvodizeTest;

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  PutBig16(out, v >> 16);
  PutBig16(out, v & 0xFFFF);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, static_cast<uint32_t>(
                    crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A PNG whose header claims width x height but whose data ends after a handful of rows.
std::vector<uint8_t> ShortPngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, width);
  PutBig32(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(file, "IHDR", header);
  const std::vector<uint8_t> rows(2 * (size_t{width} * 3 + 1), 0);
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(rows.size())));
  uLongf size = static_cast<uLongf>(packed.size());
  EXPECT_EQ(compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
  packed.resize(size);
  PutChunk(file, "IDAT", packed);
  return file;
}

TEST_F(ZuvodizeTest, AShortFileThatClaimsAHugePictureFailsBeforeItCostsMemory) {
  // 16384 x 6103 is just inside the limits: 400 MB per 32-bit surface.
  const std::string claim = dir.Write("claim.png", ShortPngClaiming(16384, 6103));
  EXPECT_LT(std::filesystem::file_size(claim), 200u);
  const Result r = RunMeasured({"compose", claim, claim, "-o", "out.png"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "zuvodize: " + claim + ": bad PNG data: file is cut short\n");
#ifndef ZU_SANITIZED  // whose shadow memory covers the surfaces as they are set aside
  EXPECT_LT(r.peakKib, 40 * 1024) << "peak resident memory in KiB";
#endif
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
}

// The pictures' own copies and the anaglyph's are gone: what a compose holds at its peak is the
// two surfaces (here 2 x 48 MB) and a little more, for PNG and JPEG alike.
TEST_F(ZuvodizeTest, ComposingNeedsAboutTheTwoSurfaces) {
#ifdef ZU_SANITIZED
  GTEST_SKIP() << "the sanitizers' shadow memory and red zones add to the peak";
#endif
  const std::string l = dir.Write("l.png", Png(Gradient(4000, 3000, 1)));
  const std::string r = dir.Write("r.png", Png(Gradient(4000, 3000, 3)));
  const long surfacesKib = 2 * 4000 * 3000 * 4 / 1024;
  for (const std::string out : {"out.png", "out.jpg"}) {
    const Result run = RunMeasured({"compose", l, r, "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(run.peakKib, surfacesKib) << out;
    EXPECT_LT(run.peakKib, surfacesKib + 24 * 1024) << out;
  }
}

// Interlaced PNGs fill their rows in over seven passes, read back from the surfaces and written
// again each pass; that must give the same surfaces as a plain PNG, at every depth and when the
// picture holds both views.
TEST_F(ZuvodizeTest, InterlacedPngComposesAsItsPlainTwin) {
  const Image image = Gradient(37, 23, 2);
  const std::vector<uint8_t> interlaced = testing::WriteRawPng(
      image.width, image.height, 8, PNG_COLOR_TYPE_RGB, image.rgb, {}, PNG_INTERLACE_ADAM7);
  ASSERT_EQ(interlaced[28], 1) << "not interlaced";
  const std::string a = dir.Write("interlaced.png", interlaced);
  const std::string b = dir.Write("plain.png", Png(image));
  const std::string other = dir.Write("other.png", Png(Gradient(37, 23, 4)));
  for (const std::string format : {"15", "16", "24", "32"}) {
    EXPECT_EQ(Compose({a, other, "--format", format}).rgb,
              Compose({b, other, "--format", format}).rgb)
        << format;
    EXPECT_EQ(Compose({a, "--sbs", "--format", format}).rgb,
              Compose({b, "--sbs", "--format", format}).rgb)
        << format;
    EXPECT_EQ(Compose({a, "--ou", "--format", format}).rgb,
              Compose({b, "--ou", "--format", format}).rgb)
        << format;
  }
}

// Whatever allocation the address space limit makes fail, the run ends with one line and exit 2
// (never the C++ runtime's message), or succeeds: the surfaces' refusal names what they need, and
// an MPO file (read whole) that does not fit is refused as out of memory.
TEST_F(ZuvodizeTest, RunningOutOfMemoryAnywhereEndsWithOneLine) {
#ifdef ZU_SANITIZED
  GTEST_SKIP() << "the sanitizers need more address space than the limits leave";
#endif
  const std::string l = dir.Write("l.png", Png(Gradient(2000, 1500, 1)));
  const std::string r = dir.Write("r.png", Png(Gradient(2000, 1500, 3)));
  std::vector<uint8_t> padded =
      testing::MakeMpo(testing::Jpeg(Gradient(32, 16, 1)), testing::Jpeg(Gradient(32, 16, 2)));
  padded.resize(padded.size() + (24u << 20), 0);
  const std::string mpo = dir.Write("padded.mpo", padded);
  const struct {
    std::vector<std::string> args;
    std::string refusal;
  } cases[] = {
      {{l, r, "-o", "out.png"},
       "zuvodize: a 2000x1500 pair needs about 24 MB for its two 32-bit surfaces, and that much "
       "memory is not available\n"},
      {{l, r, "-o", "out.jpg"}, "zuvodize: a 2000x1500 pair needs about 24 MB"},
      {{mpo, "-o", "out.png"}, "zuvodize: out of memory\n"},
  };
  for (const auto& c : cases) {
    int refused = 0, succeeded = 0;
    for (uint64_t mib = 8; mib <= 96; mib += 8) {
      std::vector<std::string> args = {"compose"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Result run = RunMeasured(args, mib << 20);
      const std::string at = std::to_string(mib) + " MiB, " + c.refusal + ": ";
      const std::string out = dir.File(c.args[c.args.size() - 1]);
      if (run.status == 0) {
        ++succeeded;
        EXPECT_GT(ReadPicture(out).width, 0u) << at;
        std::filesystem::remove(out);
        continue;
      }
      // Below what the program needs to start at all, the loader fails before main.
      if (run.err.find("error while loading") != std::string::npos) continue;
      EXPECT_EQ(run.status, 2) << at << run.err;
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << at << run.err;
      EXPECT_EQ(run.err.rfind(c.refusal, 0), 0u) << at << run.err;
      refused += run.err.rfind(c.refusal, 0) == 0 ? 1 : 0;
      EXPECT_FALSE(std::filesystem::exists(out)) << at;
    }
    EXPECT_GT(refused, 0) << c.refusal;
    EXPECT_GT(succeeded, 0) << c.refusal;
  }
}

}  // namespace
}  // namespace zu::tool
