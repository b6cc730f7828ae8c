#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/portable/reg_file.h"
#include "settings/slot_key_path.h"
#include "tool/arguments.h"
#include "tool/codec.h"
#include "tool/commands.h"
#include "tool/driver_run.h"
#include "tool/file_io.h"
#include "tool/settings.h"
#include "tool/stereo_input.h"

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
    "pixels a side or 100 million pixels are refused; transparency is dropped, not blended):\n"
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
    "  --red-left          RedLeft 1: red from the first (left) view; default: from the second\n"
    "  --other-green       OtherGreen 1: green instead of blue for --type 2\n"
    "  --settings FILE     read the three settings from a .reg file instead (see examples/)\n"
    "  --slot N            the slot (0 to 3) that is initialised and whose key is read;\n"
    "                      default 0\n"
    "\n"
    "output:\n"
    "  -o, --output FILE   the picture to write, PNG or JPEG as its name ends (.png, .jpg,\n"
    "                      .jpeg); written whole or not at all, a link's target is written\n"
    "                      and an existing file keeps its permissions\n"
    "  --format BITS       surface format: 15 (5-5-5), 16 (5-6-5), 24 or 32; default 32\n"
    "\n"
    "With the usual glasses (red filter over the left eye) give --red-left. Views of different\n"
    "sizes compose their common area (the smaller width and the smaller height, from the\n"
    "top-left corner), as the driver does. Exit status: 0 done, 1 the driver answered a\n"
    "non-zero status, 2 unreadable or broken input, or a usage error.\n";

const std::vector<OptionRule> kOptions = {
    {"--help", "-h", false},   {"--output", "-o", true},     {"--type", "", true},
    {"--red-left", "", false}, {"--other-green", "", false}, {"--format", "", true},
    {"--settings", "", true},  {"--slot", "", true},         {"--sbs", "", false},
    {"--ou", "", false},
};

enum class OutputKind { kPng, kJpeg };

constexpr int kJpegQuality = 92;

// The kind the output's name asks for, by its extension in any case.
bool OutputKindOf(const std::string& name, OutputKind* kind) {
  const size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (extension == "png") {
    *kind = OutputKind::kPng;
  } else if (extension == "jpg" || extension == "jpeg") {
    *kind = OutputKind::kJpeg;
  } else {
    return false;
  }
  return true;
}

struct ComposeOptions {
  PairSource source = PairSource::kTwoFiles;
  std::vector<std::string> inputs;
  std::string output;
  OutputKind outputKind = OutputKind::kPng;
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
  if (!OutputKindOf(options->output, &options->outputKind)) {
    return options->output + ": the output's name must end in .png, .jpg or .jpeg";
  }

  if (parsed.Has("--format") && (!ParseUnsigned(parsed.values.at("--format"), &options->bits) ||
                                 (options->bits != 15 && options->bits != 16 &&
                                  options->bits != 24 && options->bits != 32))) {
    return "--format must be 15, 16, 24 or 32";
  }
  if (parsed.Has("--slot") && !ParseUnsigned(parsed.values.at("--slot"), &options->slot)) {
    return "--slot must be 0 to 3";
  }
  if (parsed.Has("--settings")) {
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
  options->flags.redLeft = parsed.Has("--red-left") ? 1 : 0;
  options->flags.otherGreen = parsed.Has("--other-green") ? 1 : 0;
  return "";
}

std::string SizeText(const Image& image) {
  return std::to_string(image.width) + "x" + std::to_string(image.height);
}

}  // namespace

int RunCompose(const std::vector<std::string>& args) {
  const auto start = std::chrono::steady_clock::now();
  ParsedArguments parsed;
  if (const auto done = ParseCommandArguments(args, kOptions, kUsage, &parsed)) return *done;
  ComposeOptions options;
  std::string problem = Interpret(parsed, &options);
  if (!problem.empty()) return UsageError(problem, kUsage);

  platform::RegistryStore store;
  if (options.settingsFile.empty()) {
    store = StoreWithSettings(options.slot, options.flags);
  } else if (!platform::ApplyRegFile(options.settingsFile, store, &problem)) {
    return Fail(problem, kExitBadInput);
  } else if (store.FindKey(SlotStorePath(options.slot)) == nullptr) {
    Warn(options.settingsFile + ": no key " + SlotStorePath(options.slot) +
         ": every setting of slot " + std::to_string(options.slot) + " reads 0");
  }

  LoadedPair pair;
  if (!LoadStereoPair(options.source, options.inputs, &pair, &problem)) {
    return Fail(problem, kExitBadInput);
  }
  for (const std::string& note : pair.notes) Warn(note);
  if (pair.left.width != pair.right.width || pair.left.height != pair.right.height) {
    const Image common = MakeImage(std::min(pair.left.width, pair.right.width),
                                   std::min(pair.left.height, pair.right.height));
    Warn("the views differ in size (" + SizeText(pair.left) + " and " + SizeText(pair.right) +
         "): composing the common area " + SizeText(common));
  }

  const DriverRun run = RunDriver(pair.left, pair.right, store, options.slot, options.bits);
  if (run.status != 0) {
    char text[160];
    std::snprintf(text, sizeof text, "%s returned status 0x%X (%s) for slot %u",
                  run.failedHook.c_str(), static_cast<unsigned>(run.status), StatusName(run.status),
                  static_cast<unsigned>(options.slot));
    return Fail(text, kExitDriverFailed);
  }
  std::vector<uint8_t> encoded;
  const bool ok = options.outputKind == OutputKind::kJpeg
                      ? EncodeJpeg(run.composed, kJpegQuality, &encoded, &problem)
                      : EncodePng(run.composed, &encoded, &problem);
  if (!ok || !WriteFileAtomically(options.output, encoded, &problem)) {
    return Fail(options.output + ": " + problem, kExitBadInput);
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("zuvodize: wrote %s (%s, %s, %u-bit surfaces, slot %u) in %.1f ms\n",
              options.output.c_str(), SizeText(run.composed).c_str(),
              DescribeSettings(run.settings).c_str(), static_cast<unsigned>(options.bits),
              static_cast<unsigned>(options.slot), ms);
  return kExitOk;
}

}  // namespace zu::tool
