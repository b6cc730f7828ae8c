#include <cstdio>

#include "tool/commands.h"

namespace zu::tool {

namespace {
constexpr const char* kUsage =
    "usage: zuvodize <command> [options]\n"
    "\n"
    "Runs the hooks of the ZUVODIZE_ZU anaglyph driver on pictures, as its host does.\n"
    "\n"
    "commands:\n"
    "  demo      make a synthetic stereo pair, every anaglyph of it and a contact sheet\n"
    "  compose   compose the anaglyph of your own stereo pair\n"
    "\n"
    "'zuvodize <command> --help' tells more.\n";
}  // namespace

int UsageError(const std::string& problem, const char* usage) {
  std::fprintf(stderr, "zuvodize: %s\n\n%s", problem.c_str(), usage);
  return kExitBadInput;
}

std::optional<int> ParseCommandArguments(const std::vector<std::string>& args,
                                         const std::vector<OptionRule>& rules, const char* usage,
                                         ParsedArguments* parsed) {
  std::string problem;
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

int RunZuvodize(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("no command given", kUsage);
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (command == "demo") return RunDemo(rest);
  if (command == "compose") return RunCompose(rest);
  return UsageError("unknown command '" + command + "'", kUsage);
}

}  // namespace zu::tool
