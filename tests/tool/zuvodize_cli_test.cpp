// The built zuvodize binary end to end: demo, compose in every format and input form, the
// settings file against the flags, and the refusals with their exit statuses.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "tests/tool/tool_test_support.h"
#include "tests/tool/zuvodize_run.h"
#include "tool/codec.h"

namespace zu::tool {
namespace {

using testing::Gradient;
using testing::Jpeg;
using testing::MakeMpo;
using testing::MpoOptions;
using testing::Pattern;
using testing::Png;
using testing::Quote;
using testing::Result;
using testing::ScratchFolder;
using testing::Slurp;
using testing::ZuvodizeTest;

Rgb At(const Image& image, uint32_t x, uint32_t y) {
  const uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Colours of full or no intensity per channel, which every surface format holds exactly.
const std::vector<Rgb> kCorners = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};

// Help is a success, not a usage error: status 0, the text on standard output and nothing on
// standard error. A bare "compose" exits 2 in the next test, so --help has to win over the missing
// inputs.
TEST_F(ZuvodizeTest, HelpForEveryCommand) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"demo", "--help"}, {"compose", "--help"}, {"compose", "-h"}}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_NE(r.out.find("usage: zuvodize"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(ZuvodizeTest, UsageErrorsExitTwoWithOneLineAndAHintAndWriteNothing) {
  const std::string a = dir.Write("a.png", Png(MakeImage(4, 4)));
  // x.reg is never created. The case that joins --settings with --type must therefore be refused
  // for the combination, with the usage hint, although the file does not exist.
  const std::string reg = dir.File("x.reg");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"demo", "extra"},
      {"demo", "--out"},
      {"compose"},
      {"compose", a, a, "-o", "out.gif"},
      {"compose", a, a, "-o", "out"},
      {"compose", a, a, "-o", "out.png", "--slot", "-1"},
      {"compose", a, a},
      {"compose", a, a, "-o"},
      {"compose", a, a, a, "-o", "out.png"},
      {"compose", a, a, "-o", "out.png", "--bogus"},
      {"compose", a, a, "-o", "out.png", "--type", "3"},
      {"compose", a, a, "-o", "out.png", "--type", "-1"},
      {"compose", a, a, "-o", "out.png", "--format", "8"},
      {"compose", a, a, "-o", "out.png", "--slot", "one"},
      {"compose", a, a, "-o", "out.png", "--red-left=2"},
      {"compose", a, a, "-o", "out.png", "--red-left", "yes"},
      {"compose", a, "--sbs", "--ou", "-o", "out.png"},
      {"compose", a, a, "--sbs", "-o", "out.png"},
      {"compose", a, a, "-o", "out.png", "--settings", reg, "--type", "1"},
      {"compose", a, a, "-o", "out.jpg", "--quality", "0"},
      {"compose", a, a, "-o", "out.jpg", "--quality", "101"},
      {"compose", a, a, "-o", "out.png", "--quality", "50"},
      {"compose", a, a, "-o", "-"},
      {"compose", a, a, "-o", "-", "--output-type", "gif"},
      {"compose", a, a, "-o", "out.png", "--output-type", "jpeg"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& s : args) shown += s + " ";
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << shown;
    // The hint names the command only when the first argument is a real one: "frobnicate" and an
    // empty command line point to 'zuvodize --help', while "compose" alone points to 'zuvodize
    // compose --help'.
    const bool known = !args.empty() && (args[0] == "demo" || args[0] == "compose");
    const std::string command = known ? "zuvodize " + args[0] : "zuvodize";
    // Splitting at the first newline checks the whole of standard error: one line that starts with
    // the program's name, then exactly the hint and nothing after it.
    const size_t end = r.err.find('\n');
    ASSERT_NE(end, std::string::npos) << shown;
    EXPECT_EQ(r.err.rfind("zuvodize: ", 0), 0u) << shown << r.err;
    EXPECT_EQ(r.err.substr(end + 1), "see '" + command + " --help'\n") << shown << r.err;
    EXPECT_EQ(r.out, "") << shown;
  }
  // One listing after all the cases is enough, since an output or a leftover temporary file from
  // an earlier run would still be in the folder.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"a.png"});
  // "-1" begins with a dash, yet it must be taken as the value of --slot and refused for its
  // range, not reported as an unknown option.
  EXPECT_NE(Run({"compose", a, a, "-o", "x.png", "--slot", "-1"}).err.find("must be 0, 1, 2 or 3"),
            std::string::npos);
  EXPECT_NE(Run({"compose", a, a, "-o", "out.gif"}).err.find("must end in .png, .jpg or .jpeg"),
            std::string::npos);
}

// One parser reads --slot for every command: 0 to 3, anything else refused in the same words.
TEST_F(ZuvodizeTest, SlotIsZeroToThreeAndEverythingElseIsRefusedAlike) {
  const std::string a = dir.Write("a.png", Png(MakeImage(2, 2)));
  // A leading zero is accepted, so "03" is slot 3.
  for (const std::string slot : {"0", "3", "03"}) {
    const Result r = Run({"compose", a, a, "-o", "out.png", "--slot", slot});
    EXPECT_EQ(r.status, 0) << slot << ": " << r.err;
  }
  // 4294967295 and 4294967296 sit on either side of the 32-bit limit. A parser that wrapped would
  // turn the second into 0 and accept it as a valid slot.
  for (const std::string slot :
       {"4", "-1", "", "one", "3.0", "+1", "4294967295", "4294967296", "99999999999"}) {
    // Both spellings must give the same text, also for the empty value, which arrives once as
    // "--slot=" and once as an empty argument of its own, and is quoted as '' in the message.
    for (const bool joined : {false, true}) {
      const Result r = joined ? Run({"compose", a, a, "-o", "out.png", "--slot=" + slot})
                              : Run({"compose", a, a, "-o", "out.png", "--slot", slot});
      EXPECT_EQ(r.status, 2) << slot;
      EXPECT_EQ(r.err, "zuvodize: --slot must be 0, 1, 2 or 3, not '" + slot +
                           "'\nsee 'zuvodize compose --help'\n");
    }
  }
}

TEST_F(ZuvodizeTest, ChannelMaskPixelsAreExactInEveryFormat) {
  const Image left = Pattern(5, 3, kCorners);
  // The reversed list pairs each colour with a different one, black with white for example, so a
  // channel taken from the wrong view shows up. The 15 pixels of a 5x3 picture go through all
  // eight colours.
  std::vector<Rgb> shifted(kCorners.rbegin(), kCorners.rend());
  const Image right = Pattern(5, 3, shifted);
  const std::string l = dir.Write("l.png", Png(left)), r = dir.Write("r.png", Png(right));
  for (const std::string format : {"15", "16", "24", "32"}) {
    for (const bool redLeft : {false, true}) {
      std::vector<std::string> args = {l, r, "--format", format};
      if (redLeft) args.push_back("--red-left");
      const Image out = Compose(args);
      ASSERT_EQ(out.width, 5u);
      ASSERT_EQ(out.height, 3u);
      for (uint32_t y = 0; y < 3; ++y) {
        for (uint32_t x = 0; x < 5; ++x) {
          const Rgb a = At(left, x, y), b = At(right, x, y);
          // By default red comes from the second view and green and blue from the first;
          // --red-left swaps the roles. Pixel (0, 0) is black on the left and white on the right,
          // so it becomes (255, 0, 0) by default and (0, 255, 255) with --red-left.
          const Rgb want = redLeft ? Rgb{a.r, b.g, b.b} : Rgb{b.r, a.g, a.b};
          EXPECT_EQ(At(out, x, y), want)
              << format << " bits, red-left " << redLeft << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(ZuvodizeTest, LuminanceCompositionsGiveTheWorkedGreyValues) {
  // Grey of pure red: (19 * 255) >> 6 = 75; of pure green: (38 * 255) >> 6 = 151.
  const std::string l = dir.Write("l.png", Png(MakeImage(3, 2, {255, 0, 0})));
  const std::string r = dir.Write("r.png", Png(MakeImage(3, 2, {0, 255, 0})));
  // The left view's grey is 75 and the right view's is 151, so each expected channel tells which
  // view it came from. Type 1 puts one grey in red and the other in both green and blue, and
  // --other-green changes nothing there. Type 2 fills only one of green and blue, and
  // --other-green chooses green.
  const struct {
    std::vector<std::string> flags;
    Rgb want;
  } cases[] = {
      {{"--type", "1"}, {151, 75, 75}},
      {{"--type", "1", "--red-left"}, {75, 151, 151}},
      {{"--type", "1", "--other-green"}, {151, 75, 75}},
      {{"--type", "2"}, {151, 0, 75}},
      {{"--type", "2", "--red-left"}, {75, 0, 151}},
      {{"--type", "2", "--other-green"}, {151, 75, 0}},
      {{"--type", "2", "--other-green", "--red-left"}, {75, 151, 0}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {l, r};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    const Image out = Compose(args);
    // Pixel (2, 1) is the last one of the 3x2 picture, so the check also depends on the second row
    // being addressed correctly.
    EXPECT_EQ(At(out, 2, 1), c.want) << c.flags.size() << " flags, " << c.flags.back();
  }
}

// Runs the demo into a named folder, then checks that each picture is announced, has the expected
// size and differs from the others.
TEST_F(ZuvodizeTest, DemoWritesEveryAnaglypAndTheContactSheet) {
  const Result r = Run({"demo", "--out", "pictures"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> names = {
      "left",
      "right",
      "channel-mask_red-second",
      "channel-mask_red-first",
      "grey-red-cyan_red-second",
      "grey-red-cyan_red-first",
      "red-blue_red-second",
      "red-blue_red-first",
      "red-green_red-second",
      "red-green_red-first",
  };
  std::vector<std::vector<uint8_t>> seen;
  for (const std::string& name : names) {
    const std::string path = "pictures/" + name + ".png";
    // The newline is part of the search, so the path has to end its printed line.
    EXPECT_NE(r.out.find(path + "\n"), std::string::npos) << "path not printed: " << path;
    const Image image = ReadPicture(dir.File(path));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 400u);
    // Each picture is compared with all those before it, so two modes that gave the same pixels,
    // or a flag that had no effect, would fail here.
    for (const auto& other : seen) EXPECT_NE(image.rgb, other) << name << " repeats a picture";
    seen.push_back(image.rgb);
  }
  const Image sheet = ReadPicture(dir.File("pictures/contact-sheet.png"));
  // The sheet must be larger than five columns by two rows of half-size pictures, 1600x400. Its
  // exact margins are left open, so the layout can change without breaking the test.
  EXPECT_GT(sheet.width, 5u * 320);
  EXPECT_GT(sheet.height, 2u * 200);
  EXPECT_NE(r.out.find(" ms\n"), std::string::npos) << r.out;

  // The demo and compose take the same path through the driver.
  const Image composed = Compose(
      {"pictures/left.png", "pictures/right.png", "--type", "2", "--other-green", "--red-left"});
  // Type 2 with --other-green and --red-left is the mode the demo names red-green_red-first.
  // Decoded pixels are compared, not file bytes, so the encoding of the two files may differ.
  EXPECT_EQ(composed.rgb, ReadPicture(dir.File("pictures/red-green_red-first.png")).rgb);
}

// Without --out the pictures go to out/demo below the working folder, which starts without either
// level, so the demo has to create both.
TEST_F(ZuvodizeTest, DemoWritesIntoOutDemoByDefault) {
  const Result r = Run({"demo"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadPicture(dir.File("out/demo/contact-sheet.png")).rgb.empty(), false);
}

TEST_F(ZuvodizeTest, OnePictureSplitSideBySideOrOverUnderMatchesTwoFiles) {
  const Image left = Gradient(6, 4, 1), right = Gradient(6, 4, 3);
  const std::string l = dir.Write("l.png", Png(left)), r = dir.Write("r.png", Png(right));
  // The same two views given as separate files are the reference for both split forms.
  const Image expected = Compose({l, r, "--type", "1"});
  // Side by side with an odd width: the middle column belongs to neither view.
  Image sbs = MakeImage(13, 4, {9, 9, 9});
  Image ou = MakeImage(6, 8);
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 6; ++x) {
      std::copy_n(left.pixel(x, y), 3, sbs.pixel(x, y));
      // The right view starts at column 7, leaving column 6 with its fill of 9. Taking 13 / 2 = 6
      // as the start would shift the right view by one column and bring the fill into the result.
      std::copy_n(right.pixel(x, y), 3, sbs.pixel(x + 7, y));
      std::copy_n(left.pixel(x, y), 3, ou.pixel(x, y));
      std::copy_n(right.pixel(x, y), 3, ou.pixel(x, y + 4));
    }
  }
  // Comparing the pixel arrays also catches a wrong split size, because a view of 7 columns would
  // give 7 * 4 * 3 bytes instead of 6 * 4 * 3.
  EXPECT_EQ(Compose({dir.Write("sbs.png", Png(sbs)), "--sbs", "--type", "1"}).rgb, expected.rgb);
  EXPECT_EQ(Compose({dir.Write("ou.png", Png(ou)), "--ou", "--type", "1"}).rgb, expected.rgb);
}

TEST_F(ZuvodizeTest, MpoComposesLikeItsTwoJpegs) {
  // The two gradients differ only in blue, about 60 on the left and 240 on the right. With
  // --red-left the output takes blue from the second view, so swapped pictures would be noticed.
  const std::vector<uint8_t> left = Jpeg(Gradient(24, 16, 1)), right = Jpeg(Gradient(24, 16, 4));
  // Named .png: the kind is told by the content.
  const Image expected =
      Compose({dir.Write("left.png", left), dir.Write("right.jpg", right), "--red-left"});
  // Both ways of finding the second picture must end in the same pixels. The comparison can be
  // exact because the MPO file holds the same two pictures as the separate files and the output is
  // PNG, which loses nothing.
  for (const bool withIndex : {true, false}) {
    MpoOptions options;
    options.withIndex = withIndex;
    const std::string mpo = dir.Write("pair.mpo", MakeMpo(left, right, options));
    const std::string out = dir.File("mpo.png");
    const Result r = Run({"compose", mpo, "-o", out, "--red-left"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadPicture(out).rgb, expected.rgb) << "index " << withIndex;
    // The note about the missing index must appear exactly when there is no index, and on standard
    // error, so that it stays out of what a script reads from standard output.
    EXPECT_EQ(r.err.find("no MP index") != std::string::npos, !withIndex) << r.err;
    EXPECT_EQ(r.out.find("no MP index"), std::string::npos) << r.out;
  }
}

TEST_F(ZuvodizeTest, BrokenInputExitsTwoWithOneLineAndNoOutputFile) {
  const std::string good = dir.Write("good.png", Png(Gradient(8, 8, 1)));
  const std::vector<uint8_t> png = Png(Gradient(8, 8, 2));
  const std::vector<uint8_t> jpeg = Jpeg(Gradient(64, 48, 2));
  // The files fail at different stages: nothing to read, the wrong kind, and data that ends early.
  // The first 40 bytes of a PNG hold the 8-byte signature and the 25-byte IHDR chunk and stop
  // inside the next chunk, while cut.jpg keeps its tables and loses half of its coded pixels.
  const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"empty.png", {}},
      {"text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}},
      {"cut.png", {png.begin(), png.begin() + 40}},
      {"cut.jpg", testing::CutInPixels(jpeg)},
  };
  std::vector<std::string> bad = {dir.File("missing.png"), dir.path().string()};
  for (const auto& [name, bytes] : files) bad.push_back(dir.Write(name, bytes));
  // Taken after the bad files are written, so that any name added by the runs below stands out.
  const std::vector<std::string> before = dir.Names();
  for (const std::string& b : bad) {
    // Each bad file is tried in both positions, and the message must name that file and not the
    // good one. A single newline means that the usage hint is not printed, since the command line
    // itself was correct.
    for (const bool badFirst : {true, false}) {
      const Result r = Run({"compose", badFirst ? b : good, badFirst ? good : b, "-o", "out.png"});
      EXPECT_EQ(r.status, 2) << b;
      EXPECT_EQ(r.err.rfind("zuvodize: " + b + ": ", 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // A lone picture is a pair only when it is an MPO file.
  for (const std::string& lone : {good, dir.Write("one.jpg", jpeg)}) {
    const Result r = Run({"compose", lone, "-o", "out.png"});
    EXPECT_EQ(r.status, 2) << lone;
    EXPECT_EQ(r.err.rfind("zuvodize: " + lone + ": ", 0), 0u) << r.err;
  }
  // one.jpg was written by the test itself after the first listing, so it is the one new name
  // allowed. The list is sorted again because Names() returns its names in order.
  std::vector<std::string> after = before;
  after.push_back("one.jpg");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(dir.Names(), after);
}

// Inputs are told by their first bytes and their size before they are read: an endless device
// or a huge sparse file is refused at once, not after a gigabyte of reading.
TEST_F(ZuvodizeTest, InputsAreRefusedByTheirFirstBytesAndSizeBeforeReading) {
  const std::string good = dir.Write("good.png", Png(Gradient(8, 8, 1)));
  const std::string huge = dir.Write("huge.png", Png(Gradient(8, 8, 1)));
  // Extending the file leaves a hole, so 2 GiB takes hardly any disk space where the file system
  // supports sparse files. The real PNG start gets past the check of the kind, and only the size
  // can refuse it. off_t{2} matters because 2 << 30 does not fit in a 32-bit int.
  ASSERT_EQ(::truncate(huge.c_str(), off_t{2} << 30), 0);
  const std::string hugeJpeg = dir.Write("huge.mpo", Jpeg(Gradient(8, 8, 1)));
  ASSERT_EQ(::truncate(hugeJpeg.c_str(), off_t{2} << 30), 0);
  // /dev/zero has no useful size and is refused by its first bytes, while the huge files have a
  // valid start and are refused by their size. A lone input takes the MPO route, hence the other
  // wording for /dev/zero and a JPEG start for the huge lone file.
  const struct {
    std::vector<std::string> inputs;
    std::string message;
  } cases[] = {
      {{"/dev/zero", good}, "zuvodize: /dev/zero: not a PNG or JPEG picture\n"},
      {{good, "/dev/zero"}, "zuvodize: /dev/zero: not a PNG or JPEG picture\n"},
      {{"/dev/zero"}, "zuvodize: /dev/zero: one picture that is not an MPO file"},
      {{huge, good},
       "zuvodize: " + huge + ": file too large (2147483648 bytes; the limit is 1 GiB)"},
      {{hugeJpeg}, "zuvodize: " + hugeJpeg + ": file too large (2147483648 bytes"},
      {{huge, "--sbs"}, "zuvodize: " + huge + ": file too large"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"compose"};
    args.insert(args.end(), c.inputs.begin(), c.inputs.end());
    args.insert(args.end(), {"-o", "out.png"});
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << c.message;
    // Only the start is compared, as some of the expected messages are given without their ending.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.png")));
}

// A pipe cannot seek back to its start: it is decoded in a stream that gives its first bytes
// again, so an endless one is refused at its first bad chunk, not after a gigabyte.
TEST_F(ZuvodizeTest, APipeIsDecodedInAStreamLikeTheFile) {
  const std::vector<uint8_t> left = Png(Gradient(12, 6, 1));
  const std::string l = dir.Write("l.png", left), r = dir.Write("r.png", Png(Gradient(12, 6, 3)));
  const std::string fifo = dir.File("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer must run in the background: opening a pipe for writing blocks until a reader opens
  // it, and the reader is started only after this returns. Each call serves one run, since the
  // writer ends with its data. The ASSERT leaves only the lambda, not the test.
  const auto feed = [&](const std::string& writer) {
    const std::string command = "(" + writer + ") > " + Quote(fifo) + " 2>/dev/null &";
    ASSERT_EQ(std::system(command.c_str()), 0);
  };
  feed("cat " + Quote(l));
  const Image fromPipe = Compose({fifo, r, "--red-left"});
  EXPECT_EQ(fromPipe.rgb, Compose({l, r, "--red-left"}).rgb);
  // The eight bytes are the PNG signature, so the input passes as a PNG, and the endless zeros
  // then stand where the first chunk should be. Once the tool exits, cat fails to write to the
  // pipe and ends too.
  feed("head -c 8 " + Quote(l) + "; cat /dev/zero");
  const Result endless = Run({"compose", fifo, r, "-o", "out.png"});
  EXPECT_EQ(endless.status, 2);
  EXPECT_EQ(endless.err.rfind("zuvodize: " + fifo + ": bad PNG data: ", 0), 0u) << endless.err;
}

TEST_F(ZuvodizeTest, OutputKindFollowsTheName) {
  const Image left = Gradient(32, 16, 1), right = Gradient(32, 16, 3);
  const std::string l = dir.Write("l.png", Png(left)), r = dir.Write("r.png", Png(right));
  const Image png = Compose({l, r, "--type", "1"});
  // The ending is matched without regard to case, and .jpeg counts like .jpg.
  for (const std::string name : {"out.jpg", "OUT.JPEG", "out.Jpg"}) {
    const Result run = Run({"compose", l, r, "--type", "1", "-o", name});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = Slurp(dir.File(name));
    ASSERT_GE(bytes.size(), 3u);
    // A JPEG file starts with the marker FF D8, and the third byte begins the next marker.
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << name;
    const Image jpeg = ReadPicture(dir.File(name));
    ASSERT_EQ(jpeg.rgb.size(), png.rgb.size());
    // JPEG is lossy, so each sample may be off by up to 16 from the PNG result. The size check
    // above keeps the index in range, and ASSERT stops at the first bad sample instead of
    // reporting up to 1536 of them.
    for (size_t i = 0; i < png.rgb.size(); ++i) {
      ASSERT_NEAR(jpeg.rgb[i], png.rgb[i], 16) << name << " at byte " << i;
    }
  }
  ASSERT_EQ(Run({"compose", l, r, "-o", "OUT.PNG"}).status, 0);
  // The first byte of a PNG signature is not a letter, so the readable part starts at index 1.
  EXPECT_EQ(Slurp(dir.File("OUT.PNG")).substr(1, 3), "PNG");
}

// The output replaces what a link points to, not the link, and an existing file keeps its mode.
TEST_F(ZuvodizeTest, OutputThroughALinkKeepsTheLinkAndTheFilesMode) {
  const std::string l = dir.Write("l.png", Png(Gradient(4, 4, 1)));
  const Image expected = Compose({l, l});
  namespace fs = std::filesystem;
  fs::create_directory(dir.File("pictures"));
  const std::string target = dir.Write("pictures/target.png", {'o', 'l', 'd'});
  // Only the owner may read and write the old file, a mode that a newly created file would not
  // normally get, so losing it in the replacement is noticed below.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  fs::create_symlink("pictures/target.png", dir.File("hop.png"));
  fs::create_symlink("hop.png", dir.File("link.png"));  // a chain of relative links
  fs::create_symlink("pictures/new.png", dir.File("dangling.png"));
  // The first name leads through hop.png to an existing file, the second to a file that is not
  // there yet and must be created at the place the link names. Both links must still be links
  // afterwards.
  for (const std::string link : {"link.png", "dangling.png"}) {
    const Result r = Run({"compose", l, l, "-o", link});
    ASSERT_EQ(r.status, 0) << link << ": " << r.err;
    EXPECT_TRUE(fs::is_symlink(dir.File(link))) << link;
  }
  EXPECT_EQ(ReadPicture(target).rgb, expected.rgb);
  EXPECT_EQ(ReadPicture(dir.File("pictures/new.png")).rgb, expected.rgb);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The two results lie inside pictures, so the top folder must hold just these five names. A
  // temporary file left there, or an output written beside a link, would add another.
  EXPECT_EQ(dir.Names(),
            (std::vector<std::string>{"dangling.png", "hop.png", "l.png", "link.png", "pictures"}));
  // A folder in the way: refused with its name, and no temporary file is left behind.
  fs::create_directory(dir.File("folder.png"));
  // A folder cannot be replaced by a file, so the failure comes at the final rename, when the
  // result has already been written under a temporary name.
  const Result r = Run({"compose", l, l, "-o", "folder.png"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("zuvodize: folder.png: cannot rename", 0), 0u) << r.err;
  EXPECT_TRUE(fs::is_empty(dir.File("folder.png")));
  // Six names are the five from above and folder.png, so the temporary file has been removed.
  EXPECT_EQ(dir.Names().size(), 6u);
}

TEST_F(ZuvodizeTest, ViewsOfDifferentSizesComposeTheirCommonArea) {
  // Each view is smaller in one direction, so the result must take the smaller width and the
  // smaller height separately: 5 from the right view and 6 from the left.
  const Image left = Pattern(8, 6, kCorners), right = Pattern(5, 7, kCorners);
  const std::string out = dir.File("out.png");
  const Result r = Run({"compose", dir.Write("l.png", Png(left)), dir.Write("r.png", Png(right)),
                        "-o", out, "--format", "16"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("differ in size (8x6 and 5x7): composing the common area 5x6"),
            std::string::npos)
      << r.err;
  const Image composed = ReadPicture(out);
  ASSERT_EQ(composed.width, 5u);
  ASSERT_EQ(composed.height, 6u);
  for (uint32_t y = 0; y < 6; ++y) {
    for (uint32_t x = 0; x < 5; ++x) {
      // Both views are read at the same coordinates, so the common area starts at the top left of
      // each. At (0, 4) the left pixel is black and the right one has index 20 % 8 = 4, yellow,
      // which gives (255, 0, 0).
      const Rgb a = At(left, x, y), b = At(right, x, y);
      EXPECT_EQ(At(composed, x, y), (Rgb{b.r, a.g, a.b})) << x << "," << y;
    }
  }
}

TEST_F(ZuvodizeTest, EachExampleSettingsFileGivesTheSameBytesAsItsFlags) {
  const std::string l = dir.Write("l.png", Png(Gradient(16, 10, 1)));
  const std::string r = dir.Write("r.png", Png(Gradient(16, 10, 3)));
  // Each settings file is paired with the flags that should mean the same.
  const std::vector<std::pair<std::string, std::vector<std::string>>> examples = {
      {"channel-mask", {"--type", "0", "--red-left"}},
      {"grey-red-cyan", {"--type", "1", "--red-left"}},
      {"red-blue", {"--type", "2", "--red-left"}},
      {"red-green", {"--type", "2", "--red-left", "--other-green"}},
  };
  std::vector<std::string> seen;
  for (const auto& [name, flags] : examples) {
    const std::string reg = std::string(ZU_SOURCE_DIR) + "/examples/" + name + ".reg";
    for (const std::string format : {"16", "32"}) {
      std::vector<std::string> byFlags = {"compose", l, r, "-o", "flags.png", "--format", format};
      byFlags.insert(byFlags.end(), flags.begin(), flags.end());
      const Result a = Run(byFlags);
      // --slot may go with --settings, unlike --type, because it chooses which key of the file is
      // read.
      const Result b = Run({"compose", l, r, "-o", "file.png", "--format", format, "--settings",
                            reg, "--slot", "0"});
      ASSERT_EQ(a.status, 0) << a.err;
      ASSERT_EQ(b.status, 0) << name << ": " << b.err;
      const std::string bytes = Slurp(dir.File("file.png"));
      EXPECT_EQ(bytes, Slurp(dir.File("flags.png"))) << name << " at " << format << " bits";
      // One result per example is kept, at 32 bits, for the comparison after the loop.
      if (format == "32") seen.push_back(bytes);
    }
  }
  // Neighbouring examples must differ, otherwise settings and flags that were both ignored would
  // still agree with each other. Only neighbours are compared, which makes three checks for the
  // four examples.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);
}

TEST_F(ZuvodizeTest, SettingsComeFromTheChosenSlotsKey) {
  const std::string l = dir.Write("l.png", Png(Gradient(4, 4, 1)));
  const std::string r = dir.Write("r.png", Png(Gradient(4, 4, 3)));
  // Slot 2's OtherGreen as the driver takes it: a name in other case, one byte of REG_BINARY.
  const std::string reg = dir.Write("slots.reg", [] {
    // Slot 1 sets RedLeft and another type, so reading the wrong key, or mixing values from both
    // keys, would change the picture expected for slot 2.
    const std::string text =
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\1]\r\n"
        "\"AnaglyphType\"=dword:00000001\r\n\"RedLeft\"=dword:00000001\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\2]\r\n"
        "\"AnaglyphType\"=dword:00000002\r\n\"otherGREEN\"=hex:01\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
  }());
  const Image slot2 = Compose({l, r, "--settings", reg, "--slot", "2"});
  // No --red-left here: slot 2 does not name RedLeft, so the value has to read 0 and must not be
  // carried over from slot 1.
  EXPECT_EQ(slot2.rgb, Compose({l, r, "--type", "2", "--other-green"}).rgb);
  const Result r2 = Run({"compose", l, r, "-o", "x.png", "--settings", reg, "--slot", "2"});
  EXPECT_NE(r2.out.find(", grey red/green, red from the second view, 32-bit surfaces, slot 2)"),
            std::string::npos)
      << r2.out;
  // Slot 0 has no key in that file: every setting reads 0, and the tool says so.
  EXPECT_EQ(Compose({l, r, "--settings", reg}).rgb, Compose({l, r}).rgb);
  // Without --slot the tool uses slot 0. A missing key is not an error, but the message on
  // standard error lets the user see that the file had no effect.
  const Result r0 = Run({"compose", l, r, "-o", "x.png", "--settings", reg});
  EXPECT_NE(r0.err.find("every setting of slot 0 reads 0"), std::string::npos) << r0.err;
}

TEST_F(ZuvodizeTest, DriverRefusalsExitOneWithTheStatusInHex) {
  const std::string l = dir.Write("l.png", Png(Gradient(4, 4, 1)));
  const std::string reg = dir.Write("bad-type.reg", [] {
    // Type 7 is given through a settings file because the command line refuses a bad --type
    // itself, with status 2. From the file the value gets as far as the driver call, whose refusal
    // gives status 1.
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\\MORVANE\\PELIX\\0]\r\n"
        "\"AnaglyphType\"=dword:00000007\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
  }());
  const struct {
    std::vector<std::string> extra;
    const char* message;
  } cases[] = {
      {{"--settings", reg}, "ZRV_DDPreDisplay returned status 0x1 (RESULT_INVALID_REQUEST)"},
      {{"--settings", reg, "--format", "16"}, "ZRV_DDPreDisplay returned status 0x1"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"compose", l, l, "-o", "out.png"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const Result r = Run(args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The refused runs must leave no out.png behind.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"bad-type.reg", "l.png"}));
}

TEST_F(ZuvodizeTest, UnwritableOutputAndMalformedSettingsExitTwo) {
  const std::string l = dir.Write("l.png", Png(Gradient(4, 4, 1)));
  const std::string reg = dir.Write("broken.reg", [] {
    // The key on the third line lacks its closing bracket, which is why the expected message has
    // ":3:" after the file's name.
    const std::string text = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\ZRV\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
  }());
  Result r = Run({"compose", l, l, "-o", "out.png", "--settings", reg});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("zuvodize: " + reg + ":3: ", 0), 0u) << r.err;
  // compose does not create missing folders for its output, unlike the demo, and the message gives
  // the path as it was typed.
  r = Run({"compose", l, l, "-o", "no/such/folder/out.png"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind("zuvodize: no/such/folder/out.png: cannot create", 0), 0u) << r.err;
}

}  // namespace
}  // namespace zu::tool
