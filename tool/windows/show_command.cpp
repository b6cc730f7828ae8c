/*
 * Turns the arguments of `show` into a ShowOptions and hands it, with the loaded driver, to
 * RunShowLoop, whose exit status becomes the command's. The checks go from cheap to costly: the
 * options first, then the pictures, then the DLL, and the first failure ends the command with one
 * message. The options and the driver are local objects here, so both last as long as the loop
 * that refers to them.
 */
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tool/codec.h"
#include "tool/commands.h"
#include "tool/file_io.h"
#include "tool/windows/host_library.h"
#include "tool/windows/show_loop.h"
#include "tool/windows/test_build.h"
#include "tool/windows/windows_commands.h"

namespace zu::tool {

namespace {

constexpr const char* kUsage =
    "usage: zuvodize show [LEFT RIGHT | --pattern] [--slot N] [--fullscreen] [--seconds S]\n"
    "                     [--frames N]\n"
    "\n"
    "Presents a stereo pair through the driver (ZUVODIZE_ZU.dll beside zuvodize.exe) as a\n"
    "DirectDraw host does: every frame both views are written into their surfaces, the driver\n"
    "composes the anaglyph into the first with the slot's installed settings, and the result is\n"
    "shown, in a window (Blt to the primary surface) or full screen at 640x480 (a flip chain).\n"
    "Lost surfaces (a display mode change, another program taking the screen) are restored and\n"
    "the loop goes on. Esc or closing the window ends every run, limited or not.\n"
    "\n"
    "  LEFT RIGHT     the two views, PNG or JPEG pictures\n"
    "  --pattern      a moving glasses check: LEFT in the left view only, RIGHT in the right\n"
    "                 view only, and a bar at the screen's depth. Each eye alone should read its\n"
    "                 own word; seeing the other word means the eyes are swapped (RedLeft), and\n"
    "                 a faint copy of it is what leaks through the filter\n"
    "  --slot N       the slot whose installed settings the driver reads (0 to 3; default 0)\n"
    "  --fullscreen[=0|1]  exclusive full screen in 640x480 instead of a window\n"
    "  --seconds S    stop after S seconds (0, the default: no limit)\n"
    "  --frames N     stop after N frames (0, the default: no limit)\n"
    "\n"
    "At the end it prints the frames shown, the frames the driver refused with their statuses,\n"
    "and the driver's time per frame beside the 60 Hz frame budget.\n"
    "Exit status: 0 done, 1 the driver refused a frame for another reason than a lost\n"
    "surface, 2 bad usage, unreadable pictures, or no display.\n";

// The three steps run in order and stop at the first that fails, so *error holds that step's
// reason. The path is put before it to tell which of the two pictures was bad.
bool ReadPicture(const std::string& path, Image* image, std::string* error) {
  InputFile input;
  std::vector<uint8_t> bytes;
  if (!input.Open(path, error) || !input.ReadAll(&bytes, error) ||
      !DecodeImage(bytes.data(), bytes.size(), image, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

// --seconds or --frames: a whole number, 0 for no limit; a negative one named as such.
std::string ParseLimit(const ParsedArguments& parsed, const std::string& name, uint32_t* value) {
  const auto given = parsed.values.find(name);
  // An option not given leaves *value as it was, which keeps the 0 that ShowOptions starts with.
  // The empty string returned means no problem.
  if (given == parsed.values.end() || ParseUnsigned(given->second, value)) return "";
  const std::string& text = given->second;
  uint32_t magnitude = 0;
  // "-5" parses as 5 after the sign and gets the message about negatives; "-" and "-x" do not, and
  // fall to the general one below.
  if (text.size() > 1 && text[0] == '-' && ParseUnsigned(text.substr(1), &magnitude)) {
    return name + " cannot be negative ('" + text + "'); 0, the default, sets no limit";
  }
  return name + " must be a whole number (0, the default, sets no limit), not '" + text + "'";
}

}  // namespace

int RunShow(const std::vector<std::string>& args) {
  ParsedArguments parsed;
  std::vector<OptionRule> rules = {{"--help", "-h", false}, {"--pattern", "", false},
                                   {"--slot", "", true},    YesNoOption("--fullscreen"),
                                   {"--seconds", "", true}, {"--frames", "", true}};
  for (const OptionRule& rule : TestOptionRules("show")) rules.push_back(rule);
  if (auto done = ParseCommandArguments(args, rules, kUsage, &parsed)) return *done;
  ShowOptions options;
  options.pattern = parsed.Has("--pattern");
  options.fullscreen = parsed.Yes("--fullscreen");
  // True in two cases: --pattern with pictures (true against false), and neither of them (false
  // against true). Past this point a run without --pattern has at least one picture, and the next
  // check narrows that to two.
  if (options.pattern != parsed.positional.empty()) {
    return UsageError(options.pattern ? "--pattern takes no pictures"
                                      : "give the two views LEFT RIGHT, or --pattern",
                      kUsage);
  }
  if (!options.pattern && parsed.positional.size() != 2) {
    return UsageError("give exactly two pictures, LEFT and RIGHT", kUsage);
  }
  if (const std::string problem = ParseSlotOption(parsed, &options.slot); !problem.empty()) {
    return UsageError(problem, kUsage);
  }
  for (const auto& [name, value] :
       {std::pair{"--seconds", &options.seconds}, std::pair{"--frames", &options.frames}}) {
    if (const std::string problem = ParseLimit(parsed, name, value); !problem.empty()) {
      return UsageError(problem, kUsage);
    }
  }
  std::string error;
  // Null hooks mean that no test option was given, and the loop tests for null before each use. A
  // bad value is reported before any picture is read.
  if (!MakeShowTestHooks(parsed, &options.testHooks, &error)) return UsageError(error, kUsage);
  if (!options.pattern) {
    if (!ReadPicture(parsed.positional[0], &options.left, &error) ||
        !ReadPicture(parsed.positional[1], &options.right, &error)) {
      return Fail(error, kExitBadInput);
    }
  }
  DriverLibrary driver(kHostValue);
  const std::string path = ProgramFolder() + "ZUVODIZE_ZU.dll";
  if (!driver.Load(path, &error)) return Fail(error, kExitBadInput);
  // A DLL that cannot be loaded counts as bad input (2), but one that loads without the hooks the
  // loop calls ends with 1.
  if (!driver.HasFrameHooks()) return Fail(path + " lacks the frame and slot hooks", 1);
  if (options.frames == 0 && options.seconds == 0) {
    std::printf("show: until Esc is pressed or the window is closed\n");
    // The loop may run for a long time, and a redirected stdout is usually buffered, so the line
    // is pushed out now.
    std::fflush(stdout);
  }
  return RunShowLoop(driver, options);
}

}  // namespace zu::tool
