/*
 * Picks the command from the first argument and gives it the rest, and holds the helpers for
 * messages and option parsing that commands share. RunZuvodize wraps RunCommand so that running
 * out of memory becomes an ordinary failure. Text that was asked for, such as the help and the
 * version, goes to stdout with status 0. Problems go to stderr with the program's name in front,
 * and a usage error adds a second line that points to the command's help.
 */
#include <cstdio>
#include <cstring>
#include <new>

#include "tool/commands.h"
#include "zu_version.h"
#ifdef _WIN32
#include "tool/windows/windows_commands.h"
#endif

namespace zu::tool {

namespace {
constexpr const char* kUsage =
    "usage: zuvodize <command> [options]\n"
    "       zuvodize --help | --version\n"
    "\n"
    "Runs the hooks of the ZUVODIZE_ZU anaglyph driver on pictures, as its host does.\n"
    "\n"
    "commands:\n"
    "  demo      make a synthetic stereo pair, all its anaglyphs and a contact sheet\n"
    "  compose   compose the anaglyph of your own stereo pair\n"
#ifdef _WIN32
    "  check     load ZUVODIZE_ZU.dll and prove it on real DirectDraw surfaces\n"
    "  show      present a stereo pair or a glasses check through the DLL, as a host\n"
    "  settings  show or change the four slots' settings in the registry\n"
#endif
    "\n"
    "A yes/no option (--red-left, --other-green, --fullscreen) takes the same forms in every\n"
    "command: --red-left or --red-left=1 or --red-left 1 for yes, --red-left=0 or --red-left 0\n"
    "for no.\n"
    "\n"
    "'zuvodize <command> --help' tells more.\n";

// "zuvodize compose" from "usage: zuvodize compose LEFT RIGHT ...": the words before the first
// placeholder or option.
std::string CommandOf(const char* usage) {
  const char* prefix = "usage: ";
  std::string text = std::strncmp(usage, prefix, std::strlen(prefix)) == 0
                         ? usage + std::strlen(prefix)
                         : "zuvodize";
  std::string command;
  size_t start = 0;
  // For "usage: zuvodize show [LEFT RIGHT" the words "zuvodize" and "show" start with a lower-case
  // letter and are kept, and "[LEFT" ends the loop, giving "zuvodize show". The end of the first
  // line stops it too, so nothing from the next line is taken in.
  while (start < text.size()) {
    const size_t end = text.find_first_of(" \n", start);
    const std::string word = text.substr(start, end - start);
    if (word.empty() || !(word[0] >= 'a' && word[0] <= 'z')) break;
    command += (command.empty() ? "" : " ") + word;
    if (end == std::string::npos || text[end] == '\n') break;
    start = end + 1;
  }
  return command.empty() ? "zuvodize" : command;
}
}  // namespace

int UsageError(const std::string& problem, const char* usage) {
  std::fprintf(stderr, "zuvodize: %s\nsee '%s --help'\n", problem.c_str(),
               CommandOf(usage).c_str());
  return kExitBadInput;
}

// A value returned is the exit status to end with; nullopt means that *parsed is ready and the
// command goes on.
std::optional<int> ParseCommandArguments(const std::vector<std::string>& args,
                                         const std::vector<OptionRule>& rules, const char* usage,
                                         ParsedArguments* parsed) {
  std::string problem;
  // Parsing comes first, so a problem it finds beside --help gives a usage error and the help is
  // not printed.
  if (!ParseArguments(args, rules, parsed, &problem)) return UsageError(problem, usage);
  if (parsed->Has("--help")) {
    std::fputs(usage, stdout);
    return kExitOk;
  }
  return std::nullopt;
}

int Fail(const std::string& problem, int status) {
  std::fprintf(stderr, "zuvodize: %s\n", problem.c_str());
  return status;
}

void Warn(const std::string& note) { std::fprintf(stderr, "zuvodize: %s\n", note.c_str()); }

namespace {
int RunCommand(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("no command given", kUsage);
  const std::string& command = args[0];
  // The check for empty arguments above is what makes args[0] and begin() + 1 valid.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "--version") {
    std::printf("zuvodize %s\n", ZU_VERSION_TEXT);
    return kExitOk;
  }
  if (command == "demo") return RunDemo(rest);
  if (command == "compose") return RunCompose(rest);
#ifdef _WIN32
  if (command == "check") return RunCheck(rest);
  if (command == "show") return RunShow(rest);
  if (command == "settings") return RunSettings(rest);
#endif
  // Outside Windows, check, show and settings also end here, as their branches are not compiled.
  return UsageError("unknown command '" + command + "'", kUsage);
}
}  // namespace

// Memory that runs out where no command looks for it ends the run in the same way as any other
// refusal: one line, exit 2, never the C++ runtime's own message.
int RunZuvodize(const std::vector<std::string>& args) {
  try {
    return RunCommand(args);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory", kExitBadInput);
  }
}

}  // namespace zu::tool
