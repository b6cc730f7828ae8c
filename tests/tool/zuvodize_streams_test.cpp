// What goes in and out of zuvodize compose besides plain files: standard input and output, pipes
// and their size limit, the temporary output file's permissions, and the JPEG it writes.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tool/raw_jpeg.h"
#include "tests/tool/tool_test_support.h"
#include "tests/tool/zuvodize_run.h"
#include "tool/file_io.h"

namespace zu::tool {
namespace {

using testing::Gradient;
using testing::Jpeg;
using testing::MakeMpo;
using testing::Png;
using testing::Quote;
using testing::Result;
using testing::Slurp;
using testing::ZuvodizeTest;

// Two runs on named files set the expected bytes; every case then feeds one of those inputs
// through standard input and must give exactly the same bytes, once to a file and once to standard
// output.
TEST_F(ZuvodizeTest, StandardInputGivesOneViewAndStandardOutputTakesThePicture) {
  const Image left = Gradient(12, 8, 1), right = Gradient(12, 8, 3);
  const std::string l = dir.Write("l.png", Png(left)), r = dir.Write("r.png", Png(right));
  Image both = MakeImage(24, 8);
  // Each row is 12 pixels of 3 bytes, so 36 bytes from the left view fill columns 0 to 11 and 36
  // from the right fill columns 12 to 23. Cut down the middle, the picture gives back both views,
  // which is why the --sbs case can expect the same bytes as two files.
  for (uint32_t y = 0; y < 8; ++y) {
    std::copy_n(left.pixel(0, y), 12 * 3, both.pixel(0, y));
    std::copy_n(right.pixel(0, y), 12 * 3, both.pixel(12, y));
  }
  const std::string sbs = dir.Write("sbs.png", Png(both));
  const std::string mpo = dir.Write("pair.mpo", MakeMpo(Jpeg(left), Jpeg(right)));
  ASSERT_EQ(Run({"compose", l, r, "-o", "files.png", "--red-left"}).status, 0);
  // The MPO needs its own reference: its views went through JPEG, which is lossy, so its anaglyph
  // can't be expected to match the one made from the PNGs.
  ASSERT_EQ(Run({"compose", mpo, "-o", "mpo.png", "--red-left"}).status, 0);
  const std::string byFiles = Slurp(dir.File("files.png"));
  const struct {
    std::vector<std::string> inputs;
    std::string stdinFile;
    std::string expected;
  } cases[] = {
      {{"-", r}, l, byFiles},
      {{l, "-"}, r, byFiles},
      {{"-", "--sbs"}, sbs, byFiles},
      {{"-"}, mpo, Slurp(dir.File("mpo.png"))},
  };
  for (const auto& c : cases) {
    for (const bool toStdout : {false, true}) {
      std::vector<std::string> args = {"compose"};
      args.insert(args.end(), c.inputs.begin(), c.inputs.end());
      args.push_back("--red-left");
      if (toStdout) {
        // The name "-" has no extension to show the format, so the type is given outright.
        args.insert(args.end(), {"-o", "-", "--output-type", "png"});
      } else {
        args.insert(args.end(), {"-o", "out.png"});
      }
      const Result run = Run(args, c.stdinFile);
      ASSERT_EQ(run.status, 0) << c.stdinFile << ": " << run.err;
      EXPECT_EQ(toStdout ? run.out : Slurp(dir.File("out.png")), c.expected) << c.stdinFile;
      // The report moves to stderr when the picture takes stdout.
      EXPECT_NE((toStdout ? run.err : run.out).find("zuvodize: wrote "), std::string::npos);
    }
  }
  const Result jpeg = Run({"compose", l, r, "-o", "-", "--output-type", "jpeg"});
  ASSERT_EQ(jpeg.status, 0) << jpeg.err;
  // A JPEG stream opens with the marker FF D8, followed by the FF of the next marker.
  EXPECT_EQ(jpeg.out.substr(0, 3), "\xFF\xD8\xFF");
  // Standard input holds a good picture here, so the refusal can only come from naming it twice.
  const Result twice = Run({"compose", "-", "-", "-o", "out.png"}, l);
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "zuvodize: standard input can give only one of the pictures\n");
  // /dev/zero never ends, yet the expected message is about the format and not the size: the input
  // has to be turned down on its leading bytes, well before any size limit.
  const Result bad = Run({"compose", "-", r, "-o", "out.png"}, "/dev/zero");
  EXPECT_EQ(bad.err, "zuvodize: standard input: not a PNG or JPEG picture\n");
}

// A pipe has no size to refuse it by before it is read: it is read up to 1 GiB, then refused,
// however the picture is taken from it.
TEST_F(ZuvodizeTest, APipeIsCutOffAfterOneGibibyte) {
  const std::string jpeg = dir.Write("good.jpg", Jpeg(Gradient(8, 8, 1)));
  const std::string png = dir.Write("good.png", Png(Gradient(8, 8, 1)));
  // The three real JPEG bytes get the stream past the format check that plain zeros fail, so
  // reading goes on until the limit. The leading '|' makes Run pipe this command's output into the
  // program instead of redirecting a file.
  const std::string endless = "|head -c 3 " + Quote(jpeg) + "; cat /dev/zero";
  const struct {
    std::vector<std::string> inputs;
    std::string message;
  } cases[] = {
      {{"-", png},
       "zuvodize: standard input: file too large (more than 1 GiB read; the limit is "
       "1 GiB)\n"},
      {{png, "-"}, "zuvodize: standard input: file too large (more than 1 GiB read"},
      {{"-"}, "zuvodize: standard input: file too large (more than 1 GiB read"},
      {{"-", "--ou"}, "zuvodize: standard input: file too large (more than 1 GiB read"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"compose"};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    args.insert(args.end(), {"-o", "out.png"});
    const Result r = Run(args, endless);
    EXPECT_EQ(r.status, 2) << c.message;
    // rfind with position 0 tests for a prefix. The first case spells out the whole line with its
    // newline; the others give only its start, and the newline count below holds them to one line.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
}

// The temporary file that becomes the output has the output's final permissions from the
// moment it exists: the replaced file's, else a new file's (0666 less the umask).
TEST(OutputFileTest, TheTemporaryFileHasTheFinalPermissionsFromTheStart) {
  testing::ScratchFolder dir;
  namespace fs = std::filesystem;
  // umask can be read only by setting it, and it belongs to the whole process, so the old value is
  // kept here and put back after the loop.
  const mode_t mask = ::umask(022);
  // New files take 0666 with the mask's bits cleared: 022 gives 0644, 002 gives 0664 and 0 gives
  // 0666. The first two cases have modes that differ from the 0644 a new file would get under the
  // same mask, so they show that the replaced file's mode wins.
  const struct {
    const char* name;
    int existingMode;  // -1: no file yet
    mode_t umask;
    int expected;
  } cases[] = {{"private.png", 0600, 022, 0600},
               {"shared.png", 0640, 022, 0640},
               {"new.png", -1, 022, 0644},
               {"group.png", -1, 002, 0664},
               {"everyone.png", -1, 0, 0666}};
  for (const auto& c : cases) {
    ::umask(c.umask);
    const std::string path = dir.File(c.name);
    if (c.existingMode >= 0) {
      dir.Write(c.name, {'o', 'l', 'd'});
      // chmod ignores the umask, so the old file has exactly the mode in the table however it was
      // created.
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.existingMode)), 0);
    }
    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.Open(path, &error)) << error;
    std::string temporary;
    // The temporary's full name isn't known, so it is found by prefix, such as ".new.png.tmp".
    // This has to happen between Open and Commit, while the output is still under that name.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("." + std::string(c.name) + ".tmp", 0) == 0) temporary = entry.path();
    }
    ASSERT_FALSE(temporary.empty()) << c.name;
    struct stat status {};
    ASSERT_EQ(::stat(temporary.c_str(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, static_cast<mode_t>(c.expected)) << c.name;
    const uint8_t bytes[] = {'n', 'e', 'w'};
    ASSERT_TRUE(out.Write(bytes, sizeof bytes));
    ASSERT_TRUE(out.Commit(&error)) << error;
    EXPECT_EQ(Slurp(path), "new");
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, static_cast<mode_t>(c.expected)) << c.name;
  }
  ::umask(mask);
  // The names are expected in alphabetical order, not in the order of the cases.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"everyone.png", "group.png", "new.png",
                                                   "private.png", "shared.png"}));
}

// The picture as libjpeg writes it with its default 4:2:0 chroma, which halves the chroma.
std::vector<uint8_t> JpegWithHalvedChroma(const Image& image, int quality) {
  return testing::WriteRawJpeg(image.width, image.height, 3, quality, image.rgb);
}

// Returns the largest gap between two matching channel bytes, from 0 to 255. Pictures of different
// sizes fail the test, but the loop still stops at the shorter one and so never reads past its
// end.
int MaxDifference(const Image& a, const Image& b) {
  EXPECT_EQ(a.rgb.size(), b.rgb.size());
  int most = 0;
  for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) {
    most = std::max(most, std::abs(int{a.rgb[i]} - int{b.rgb[i]}));
  }
  return most;
}

// The depth of a channel-mask anaglyph is in its red and cyan fringes: stripes three pixels
// wide, so that every other edge falls inside a 2x2 chroma block.
TEST_F(ZuvodizeTest, JpegKeepsTheRedCyanEdgesOfTheChannelMask) {
  // Red stripes in the left view lie where the right view is black, and the other way round. The
  // edge between pixels 2 and 3 falls inside a chroma block, while the one between 5 and 6 falls
  // on a block border.
  const Image red = testing::Pattern(
      48, 16, {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const Image cyan = testing::Pattern(
      48, 16, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 255, 255}, {0, 255, 255}, {0, 255, 255}});
  const std::string l = dir.Write("l.png", Png(red)), r = dir.Write("r.png", Png(cyan));
  const Image png = Compose({l, r, "--red-left"});
  constexpr int kBound = 48;
  const Image halved = DecodeBytes(
      [&] {
        const std::vector<uint8_t> bytes = JpegWithHalvedChroma(png, kDefaultJpegQuality);
        return std::string(bytes.begin(), bytes.end());
      }(),
      "4:2:0");
  // This is the control: the same anaglyph with halved chroma must miss the bound, or staying
  // within it below would prove nothing about the chroma.
  EXPECT_GT(MaxDifference(halved, png), kBound) << "the bound does not tell 4:2:0 apart";
  // The empty string leaves --quality out, so the default is tried as well.
  for (const std::string quality : {"", "92", "75"}) {
    std::vector<std::string> args = {"compose", l, r, "--red-left", "-o", "out.jpg"};
    if (!quality.empty()) args.insert(args.end(), {"--quality", quality});
    const Result run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LE(MaxDifference(ReadPicture(dir.File("out.jpg")), png), kBound) << quality;
  }
}

TEST_F(ZuvodizeTest, JpegQualityTradesSizeForFidelity) {
  const std::string l = dir.Write("l.png", Png(Gradient(64, 48, 1)));
  const std::string r = dir.Write("r.png", Png(Gradient(64, 48, 3)));
  // PNG is lossless, so this is the exact anaglyph, and any difference from it is JPEG loss. The
  // --type must match the one in the runs below.
  const Image png = Compose({l, r, "--type", "1"});
  size_t lastSize = 0;
  // No byte difference exceeds 255, so 256 lets the first quality pass. After that the size must
  // strictly grow, while the difference may stay level but not rise.
  int lastDifference = 256;
  for (const std::string quality : {"1", "30", "90", "100"}) {
    const Result run = Run({"compose", l, r, "--type", "1", "-o", "q.jpg", "--quality", quality});
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t size = Slurp(dir.File("q.jpg")).size();
    const int difference = MaxDifference(ReadPicture(dir.File("q.jpg")), png);
    EXPECT_GT(size, lastSize) << quality;
    EXPECT_LE(difference, lastDifference) << quality;
    lastSize = size;
    lastDifference = difference;
  }
  // After the loop this holds the result for quality 100, the last one tried.
  EXPECT_LE(lastDifference, 4);
}

}  // namespace
}  // namespace zu::tool
