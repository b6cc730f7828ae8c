/*
 * Builds a stereo scene, composes it once per entry of kVariants and writes the views, the
 * anaglyphs and a sheet as PNG files. RunDemo settles arguments and folder first, then writes both
 * views, then runs the driver and writes one file per variant, and builds the sheet last. The
 * anaglyphs are kept in the order of kVariants, which ContactSheet relies on to pair pictures with
 * labels. The first failure ends the run with a message and an exit code; pictures already written
 * stay, but paths are printed only once the sheet is written.
 */
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "tool/arguments.h"
#include "tool/codec.h"
#include "tool/commands.h"
#include "tool/contact_sheet.h"
#include "tool/driver_run.h"
#include "tool/file_io.h"
#include "tool/settings.h"
#include "tool/status_names.h"
#include "tool/stereo_scene.h"

namespace zu::tool {

namespace {

constexpr const char* kUsage =
    "usage: zuvodize demo [--out DIR]\n"
    "\n"
    "Makes a synthetic stereo pair (640x400: discs, boxes and rings at several depths over a\n"
    "chequered background), composes it with the driver in every composition and colour option\n"
    "on 32-bit surfaces, and writes into DIR (default ./out/demo): left.png and right.png, one\n"
    "PNG per anaglyph, and contact-sheet.png with all of them side by side.\n"
    "\n"
    "  --out DIR   where the pictures go; created when missing\n";

const std::vector<OptionRule> kOptions = {{"--help", "-h", false}, {"--out", "", true}};

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 400;
// Used both to store a variant's settings and to run the driver; the two must agree, or the run
// would read another slot's settings.
constexpr uint32_t kSlot = 0;
constexpr uint32_t kBits = 32;

// `file` carries no extension, since RunDemo's `write` adds it, and it also names the variant in a
// driver failure.
struct Variant {
  const char* file;
  const char* label;
  SlotSettings settings;
};

// Both bases are constants, so each With... call in the table yields a new value and leaves the
// base as it is.
constexpr SlotSettings kRedSecond = SlotSettings();
constexpr SlotSettings kRedFirst = SlotSettings().WithRedLeft(1);

// Row by row on the contact sheet: RedLeft 0 above, RedLeft 1 below.
const Variant kVariants[] = {
    {"channel-mask_red-second", "CHANNEL MASK, REDLEFT 0", kRedSecond},
    {"grey-red-cyan_red-second", "GREY RED/CYAN, REDLEFT 0", kRedSecond.WithAnaglyphType(1)},
    {"red-blue_red-second", "RED/BLUE, REDLEFT 0", kRedSecond.WithAnaglyphType(2)},
    {"red-green_red-second", "RED/GREEN, REDLEFT 0",
     kRedSecond.WithAnaglyphType(2).WithOtherGreen(1)},
    {"channel-mask_red-first", "CHANNEL MASK, REDLEFT 1", kRedFirst},
    {"grey-red-cyan_red-first", "GREY RED/CYAN, REDLEFT 1", kRedFirst.WithAnaglyphType(1)},
    {"red-blue_red-first", "RED/BLUE, REDLEFT 1", kRedFirst.WithAnaglyphType(2)},
    {"red-green_red-first", "RED/GREEN, REDLEFT 1",
     kRedFirst.WithAnaglyphType(2).WithOtherGreen(1)},
};
// Must stay half the length of kVariants: ContactSheet builds two rows and indexes up to 2 * 4 - 1
// = 7.
constexpr size_t kVariantsPerRow = 4;

bool WritePng(const Image& image, const std::string& path, std::string* error) {
  std::vector<uint8_t> png;
  std::string problem;
  // The file is touched only when encoding succeeded; `problem` then holds the reason of whichever
  // step failed.
  if (EncodePng(image, &png, &problem) && WriteFileAtomically(path, png, &problem)) return true;
  *error = path + ": " + problem;
  return false;
}

// Each row: a view, then the anaglyphs of one RedLeft.
Image ContactSheet(const StereoPair& scene, const std::vector<Image>& anaglyphs) {
  // Tiles point at the caller's pictures, so `scene` and `anaglyphs` must stay unchanged until the
  // sheet is made.
  std::vector<SheetTile> tiles;
  for (size_t row = 0; row < 2; ++row) {
    tiles.push_back(row == 0 ? SheetTile{&scene.left, "LEFT VIEW (FIRST)"}
                             : SheetTile{&scene.right, "RIGHT VIEW (SECOND)"});
    for (size_t i = 0; i < kVariantsPerRow; ++i) {
      // Row 1, i 2 gives k = 6, the picture and label of RED/BLUE, REDLEFT 1.
      const size_t k = row * kVariantsPerRow + i;
      tiles.push_back({&anaglyphs[k], kVariants[k].label});
    }
  }
  SheetLayout layout;
  // One view and four anaglyphs make five columns, so the ten tiles fill two rows exactly.
  layout.columns = kVariantsPerRow + 1;
  layout.shrink = 2;
  layout.title = "ZUVODIZE_ZU ANAGLYPHS ON 32-BIT SURFACES. REDLEFT 0: RED FROM THE SECOND VIEW";
  return MakeContactSheet(tiles, layout);
}

}  // namespace

int RunDemo(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  ParsedArguments parsed;
  // A value here means that parsing already settled the outcome, and it becomes the exit code.
  if (const auto done = ParseCommandArguments(args, kOptions, kUsage, &parsed)) return *done;
  if (!parsed.positional.empty()) {
    return UsageError("unexpected argument '" + parsed.positional[0] + "'", kUsage);
  }
  const std::filesystem::path dir = parsed.Has("--out") ? parsed.values.at("--out") : "out/demo";
  std::error_code code;
  // The overload with an error code reports failure without throwing, and a folder that already
  // exists is no error.
  std::filesystem::create_directories(dir, code);
  if (code) return Fail(dir.string() + ": cannot create the folder: " + code.message(), 2);

  const StereoPair scene = MakeStereoScene(kWidth, kHeight);
  std::string problem;
  std::vector<std::string> written;
  // A path is recorded only after its file is complete, so `written` lists finished files in the
  // order they were made.
  const auto write = [&](const Image& image, const std::string& name) {
    const std::string path = (dir / (name + ".png")).string();
    if (!WritePng(image, path, &problem)) return false;
    written.push_back(path);
    return true;
  };
  if (!write(scene.left, "left") || !write(scene.right, "right")) {
    return Fail(problem, kExitBadInput);
  }

  std::vector<Image> anaglyphs;
  for (const Variant& v : kVariants) {
    DriverRun run =
        RunDriver(scene.left, scene.right, StoreWithSettings(kSlot, v.settings), kSlot, kBits);
    if (run.status != 0) {
      char text[160];
      std::snprintf(text, sizeof text, "%s: %s returned status 0x%X (%s)", v.file,
                    run.failedHook.c_str(), static_cast<unsigned>(run.status),
                    StatusName(run.status));
      return Fail(text, kExitDriverFailed);
    }
    if (!write(run.composed, v.file)) return Fail(problem, kExitBadInput);
    // Moved only after the file is written, because the move empties `run.composed`.
    anaglyphs.push_back(std::move(run.composed));
  }

  // The sheet takes pointers into `anaglyphs`, so it is built after the loop, when the vector no
  // longer grows and moves its elements.
  if (!write(ContactSheet(scene, anaglyphs), "contact-sheet")) {
    return Fail(problem, kExitBadInput);
  }

  for (const std::string& path : written) std::printf("%s\n", path.c_str());
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("zuvodize: %zu anaglyphs, both views and a contact sheet in %.0f ms\n",
              anaglyphs.size(), ms);
  return kExitOk;
}

}  // namespace zu::tool
