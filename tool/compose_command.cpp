/*
 * Runs the compose command from its arguments to the written picture. Interpret turns the parsed
 * options into ComposeOptions, and RunCompose then works in a fixed order: settings store, picture
 * sizes, surfaces, pixels, driver, output. The driver composes into the first surface, and the
 * output is encoded from there. Each step reports a problem as text, and the first one ends the
 * command with an exit status, so the output file is not opened until the driver has succeeded.
 */
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <new>

#include "platform/portable/reg_file.h"
#include "settings/slot_key_path.h"
#include "tool/arguments.h"
#include "tool/codec.h"
#include "tool/commands.h"
#include "tool/driver_run.h"
#include "tool/file_io.h"
#include "tool/settings.h"
#include "tool/status_names.h"
#include "tool/stereo_input.h"
#include "tool/surface_pixels.h"

namespace zu::tool {

namespace {

constexpr const char* kUsage =
    "usage: zuvodize compose LEFT RIGHT -o OUT.png [options]\n"
    "       zuvodize compose PAIR.mpo -o OUT.png [options]\n"
    "       zuvodize compose BOTH --sbs|--ou -o OUT.png [options]\n"
    "\n"
    "Composes the anaglyph of a stereo pair with the driver, as its host does: the slot's\n"
    "settings are read from a registry store by ZRV_DDPostInitialize, the views go into two\n"
    "surfaces, and the first surface after ZRV_DDPreDisplay is written out.\n"
    "\n"
    "inputs (PNG or JPEG, told by their content; files over 1 GiB, pictures over 16384\n"
    "pixels a side or 100 million pixels are refused; transparency is dropped, not blended;\n"
    "'-' reads one of them from standard input):\n"
    "  LEFT RIGHT          two pictures; LEFT goes into the first surface\n"
    "  PAIR.mpo            a stereo camera's MPO file (two JPEG pictures and their index)\n"
    "  --sbs               one side-by-side picture, the left view on the left; of an odd\n"
    "                      width, the middle column belongs to neither view\n"
    "  --ou                one over-under picture, the left view on top; of an odd height,\n"
    "                      the middle row belongs to neither view\n"
    "\n"
    "settings (written into an in-memory registry store):\n"
    "  --type 0|1|2        AnaglyphType: 0 channel mask (colour), 1 grey red/cyan,\n"
    "                      2 grey red/blue, or red/green with --other-green; default 0\n"
    "  --red-left[=0|1]    RedLeft 1: red from the first (left) view; default 0: from the\n"
    "                      second\n"
    "  --other-green[=0|1] OtherGreen 1: green instead of blue for --type 2; default 0\n"
#ifdef _WIN32
    "  --settings FILE     read the three settings from a .reg file instead (the package\n"
    "                      has one per composition beside zuvodize.exe: channel-mask.reg,\n"
    "                      grey-red-cyan.reg, red-blue.reg, red-green.reg)\n"
#else
    "  --settings FILE     read the three settings from a .reg file instead (see examples/)\n"
#endif
    "  --slot N            the slot (0 to 3) that is initialised and whose key is read;\n"
    "                      default 0\n"
    "\n"
    "output:\n"
    "  -o, --output FILE   the picture to write, PNG or JPEG as its name ends (.png, .jpg,\n"
    "                      .jpeg); written whole or not at all, a link's target is written\n"
    "                      and an existing file keeps its permissions; '-' writes to\n"
    "                      standard output, in the type --output-type names\n"
    "  --output-type png|jpeg  the picture type, for '-o -' (with a file name it must\n"
    "                      agree with the name)\n"
    "  --quality N         JPEG quality, 1 to 100; default 92 (JPEG keeps full chroma,\n"
    "                      4:4:4, so the red and cyan fringes stay sharp)\n"
    "  --format BITS       surface format: 15 (5-5-5), 16 (5-6-5), 24 or 32; default 32\n"
    "\n"
    "With the usual glasses (red filter over the left eye) give --red-left. Views of different\n"
    "sizes compose their common area (the smaller width and the smaller height, from the\n"
    "top-left corner), as the driver does. The memory needed is about that of the two\n"
    "surfaces (width x height x bytes per pixel each); a pair that does not fit is refused\n"
    "before its pixels are decoded. Exit status: 0 done, 1 the driver answered a non-zero\n"
    "status, 2 unreadable or broken input, too little memory, or a usage error.\n";

// The fields are long name, short name and whether a value follows; YesNoOption fills in the rest
// for the two yes/no settings. An option missing from this table is refused as unknown, so a new
// one needs an entry here as well as its handling in Interpret.
const std::vector<OptionRule> kOptions = {
    {"--help", "-h", false},   {"--output", "-o", true},     {"--type", "", true},
    YesNoOption("--red-left"), YesNoOption("--other-green"), {"--format", "", true},
    {"--settings", "", true},  {"--slot", "", true},         {"--sbs", "", false},
    {"--ou", "", false},       {"--quality", "", true},      {"--output-type", "", true},
};

std::string Lower(std::string text) {
  // Changes only A to Z, so the result does not depend on the locale.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

// The kind a name asks for: "png", "jpg" or "jpeg" in any case.
PictureKind KindNamed(const std::string& name) {
  const std::string lower = Lower(name);
  if (lower == "png") return PictureKind::kPng;
  if (lower == "jpg" || lower == "jpeg") return PictureKind::kJpeg;
  return PictureKind::kUnknown;
}

// The kind the output's name asks for, by its extension.
PictureKind KindOfOutputName(const std::string& name) {
  // The last dot counts: "pair.left.PNG" gives "PNG" and so PNG, while a name without a dot gives
  // kUnknown.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? PictureKind::kUnknown : KindNamed(name.substr(dot + 1));
}

// The defaults hold for options that are not given. Two of them are only starting points: source
// stays kTwoFiles until Interpret has looked at the flags and the number of pictures, and
// outputKind is set there from the name or --output-type.
struct ComposeOptions {
  PairSource source = PairSource::kTwoFiles;
  std::vector<std::string> inputs;
  std::string output;
  PictureKind outputKind = PictureKind::kPng;
  uint32_t quality = kDefaultJpegQuality;
  std::string settingsFile;
  SlotSettings flags;
  uint32_t slot = 0;
  uint32_t bits = 32;
};

// Returns an empty string, or what is wrong with the command line.
std::string Interpret(const ParsedArguments& parsed, ComposeOptions* options) {
  options->inputs = parsed.positional;
  if (parsed.Has("--sbs") && parsed.Has("--ou")) return "--sbs and --ou exclude each other";
  if (parsed.Has("--sbs")) options->source = PairSource::kSideBySide;
  if (parsed.Has("--ou")) options->source = PairSource::kOverUnder;
  const size_t count = options->inputs.size();
  // A layout flag settles the source and needs exactly one picture. Without a flag the number
  // decides: one is taken as an MPO file, two are the left and right views, and none or more than
  // two is an error.
  if (options->source != PairSource::kTwoFiles) {
    if (count != 1) return "--sbs and --ou take exactly one picture";
  } else if (count == 1) {
    options->source = PairSource::kMpo;
  } else if (count != 2) {
    return count == 0 ? "no pictures given" : "too many pictures given";
  }
  if (!parsed.Has("--output")) return "no output file given (-o OUT.png)";
  options->output = parsed.values.at("--output");
  if (options->output.empty()) return "empty output file name";
  if (parsed.Has("--output-type")) {
    options->outputKind = KindNamed(parsed.values.at("--output-type"));
    if (options->outputKind == PictureKind::kUnknown) return "--output-type must be png or jpeg";
    // Compares kinds, not spellings, so --output-type jpg agrees with a name ending in .jpeg.
    // Standard output has no name to compare.
    if (options->output != "-" && KindOfOutputName(options->output) != options->outputKind) {
      return options->output + ": the name does not end as --output-type " +
             parsed.values.at("--output-type") + " says";
    }
  } else if (options->output == "-") {
    // Without a file name there is no extension to tell the type from, and PNG is not assumed.
    return "-o - writes to standard output: say which type with --output-type png|jpeg";
  } else {
    options->outputKind = KindOfOutputName(options->output);
    if (options->outputKind == PictureKind::kUnknown) {
      return options->output + ": the output's name must end in .png, .jpg or .jpeg";
    }
  }
  if (parsed.Has("--quality")) {
    if (!ParseUnsigned(parsed.values.at("--quality"), &options->quality) || options->quality < 1 ||
        options->quality > 100) {
      return "--quality must be 1 to 100";
    }
    // Works only after the output kind is settled above, so this check must stay below that part.
    // It also means that --quality with a .png name is refused instead of ignored.
    if (options->outputKind != PictureKind::kJpeg) return "--quality is for JPEG output";
  }

  // The number is parsed into options->bits first and then compared, so the order of the two tests
  // matters.
  if (parsed.Has("--format") && (!ParseUnsigned(parsed.values.at("--format"), &options->bits) ||
                                 (options->bits != 15 && options->bits != 16 &&
                                  options->bits != 24 && options->bits != 32))) {
    return "--format must be 15, 16, 24 or 32";
  }
  if (std::string problem = ParseSlotOption(parsed, &options->slot); !problem.empty()) {
    return problem;
  }
  if (parsed.Has("--settings")) {
    // Has asks whether an option was given, not what it says, so even --red-left=0 conflicts with
    // --settings.
    if (parsed.Has("--type") || parsed.Has("--red-left") || parsed.Has("--other-green")) {
      return "--settings excludes --type, --red-left and --other-green";
    }
    options->settingsFile = parsed.values.at("--settings");
  }
  if (parsed.Has("--type") &&
      (!ParseUnsigned(parsed.values.at("--type"), &options->flags.anaglyphType) ||
       options->flags.anaglyphType > 2)) {
    return "--type must be 0, 1 or 2";
  }
  // Yes is false both for an option left out and for one given as 0, so both end as 0 here.
  options->flags.redLeft = parsed.Yes("--red-left") ? 1 : 0;
  options->flags.otherGreen = parsed.Yes("--other-green") ? 1 : 0;
  return "";
}

std::string SizeText(ViewSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Both surfaces, or the one line that says what they need when the memory is not there.
bool MakeSurfaces(ViewSize left, ViewSize right, uint32_t bits,
                  std::unique_ptr<platform::MemorySurface>* first,
                  std::unique_ptr<platform::MemorySurface>* second, std::string* error) {
  platform::MemorySurfaceFormat format{};
  SurfaceFormatForBits(bits, &format);
  // Only a failed allocation is turned into a message; any other exception passes through to the
  // caller.
  try {
    *first = std::make_unique<platform::MemorySurface>(left.width, left.height, format);
    *second = std::make_unique<platform::MemorySurface>(right.width, right.height, format);
    return true;
  } catch (const std::bad_alloc&) {
    // When the second surface is the one that did not fit, the first is already there and is given
    // back here. The second pointer was not assigned.
    first->reset();
    // Rounds bits up to whole bytes: 15 gives 22 / 8 = 2, 16 gives 2, 24 gives 3 and 32 gives 4.
    const uint64_t bytesPerPixel = (bits + 7) / 8;
    // Counted in 64 bits and shown in millions of bytes, rounded up. Two views of 4000 x 3000 at
    // 32 bits have 24,000,000 pixels, or 96,000,000 bytes, shown as 96 MB; one byte more would
    // show 97.
    const uint64_t need =
        (uint64_t{left.width} * left.height + uint64_t{right.width} * right.height) * bytesPerPixel;
    // Equal views are named once, as in "a 4000x3000 pair"; otherwise both sizes appear.
    const bool same = left.width == right.width && left.height == right.height;
    *error = "a " + (same ? SizeText(left) : SizeText(left) + " and " + SizeText(right)) +
             " pair needs about " + std::to_string((need + 999'999) / 1'000'000) +
             " MB for its two " + std::to_string(bits) +
             "-bit surfaces, and that much memory is not available";
    return false;
  }
}

}  // namespace

int RunCompose(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  ParsedArguments parsed;
  // A value here is the exit status to end with, which is 0 after --help, so it is returned even
  // when it means success.
  if (const auto done = ParseCommandArguments(args, kOptions, kUsage, &parsed)) return *done;
  ComposeOptions options;
  std::string problem = Interpret(parsed, &options);
  if (!problem.empty()) return UsageError(problem, kUsage);

  platform::RegistryStore store;
  // Interpret has already refused --settings together with the single settings, so exactly one of
  // the two sources fills the store.
  if (options.settingsFile.empty()) {
    store = StoreWithSettings(options.slot, options.flags);
  } else if (!platform::ApplyRegFile(options.settingsFile, store, &problem)) {
    return Fail(problem, kExitBadInput);
  } else if (store.FindKey(SlotStorePath(options.slot)) == nullptr) {
    // Only a warning: the file was read, but it holds nothing for this slot, so the driver runs
    // with zeros. This tells the user why a .reg file written for slot 0 has no effect with --slot
    // 1.
    Warn(options.settingsFile + ": no key " + SlotStorePath(options.slot) +
         ": every setting of slot " + std::to_string(options.slot) + " reads 0");
  }

  StereoInput input;
  // Must come before the surfaces are made, because they take their sizes from the opened input.
  if (!input.Open(options.source, options.inputs, &problem)) return Fail(problem, kExitBadInput);
  const ViewSize left = input.left(), right = input.right();
  // Width and height are taken separately, so the area can match neither view: 800x600 and 640x700
  // compose 640x600.
  const ViewSize common = {std::min(left.width, right.width), std::min(left.height, right.height)};
  std::unique_ptr<platform::MemorySurface> first, second;
  // Made between Open and Decode, so a pair too big for memory is refused before the work of
  // decoding, and the pixels go straight into the surfaces.
  if (!MakeSurfaces(left, right, options.bits, &first, &second, &problem)) {
    return Fail(problem, kExitBadInput);
  }
  if (!input.Decode(first.get(), second.get(), &problem)) return Fail(problem, kExitBadInput);
  // Printed only for a pair that decoded; a failed decode ends with its one error line instead.
  for (const std::string& note : input.notes()) Warn(note);
  if (left.width != right.width || left.height != right.height) {
    Warn("the views differ in size (" + SizeText(left) + " and " + SizeText(right) +
         "): composing the common area " + SizeText(common));
  }

  const DriverRun run = RunDriverOnSurfaces(first.get(), second.get(), store, options.slot);
  // The output has not been opened yet, so a driver failure leaves an existing file as it was.
  if (run.status != 0) {
    // snprintf cuts a longer message at 159 characters instead of writing past the end.
    char text[160];
    std::snprintf(text, sizeof text, "%s returned status 0x%X (%s) for slot %u",
                  run.failedHook.c_str(), static_cast<unsigned>(run.status), StatusName(run.status),
                  static_cast<unsigned>(options.slot));
    return Fail(text, kExitDriverFailed);
  }
  // The composed picture is in the first surface, so the second one's memory is given back before
  // encoding begins.
  second.reset();
  // Encoded row by row from the first surface straight into the output.
  const std::string outputName = DisplayName(options.output, true);
  OutputFile output;
  // Rows are handed out at the common width, since the first surface may be wider than the
  // composed area; the common height passed to the encoder limits the rows in the same way.
  SurfaceRows rows(first.get(), common.width);
  // The steps run left to right and stop at the first failure, so Commit is reached only after the
  // whole picture has been encoded. All three leave their reason in problem and end with the same
  // exit status.
  if (!output.Open(options.output, &problem) ||
      !EncodePicture(options.outputKind, common.width, common.height, &rows,
                     static_cast<int>(options.quality), &output, &problem) ||
      !output.Commit(&problem)) {
    return Fail(outputName + ": " + problem, kExitBadInput);
  }
  // Measured after Commit, so the time covers reading, composing and writing.
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // With the picture on standard output, the report goes to stderr.
  std::fprintf(options.output == "-" ? stderr : stdout,
               "zuvodize: wrote %s (%s, %s, %u-bit surfaces, slot %u) in %.1f ms\n",
               outputName.c_str(), SizeText(common).c_str(), DescribeSettings(run.settings).c_str(),
               static_cast<unsigned>(options.bits), static_cast<unsigned>(options.slot), ms);
  return kExitOk;
}

}  // namespace zu::tool
