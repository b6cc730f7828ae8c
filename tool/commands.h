#pragma once
// The zuvodize commands. Each takes the arguments after its name and returns the exit status.
#include <optional>
#include <string>
#include <vector>

#include "tool/arguments.h"

namespace zu::tool {

constexpr int kExitOk = 0;
constexpr int kExitDriverFailed = 1;  // a hook answered a non-zero status
constexpr int kExitBadInput = 2;      // unreadable or broken files, usage errors

int RunZuvodize(const std::vector<std::string>& args);
int RunDemo(const std::vector<std::string>& args);
int RunCompose(const std::vector<std::string>& args);

// "zuvodize: <problem>" and the hint "see 'zuvodize <command> --help'" on stderr, the command
// taken from the usage text's first line; returns kExitBadInput.
int UsageError(const std::string& problem, const char* usage);
// Parses a command's arguments. Returns the exit status to end with (a usage error, or 0 once
// --help has printed the usage), or nothing when the command goes on.
std::optional<int> ParseCommandArguments(const std::vector<std::string>& args,
                                         const std::vector<OptionRule>& rules, const char* usage,
                                         ParsedArguments* parsed);
// "zuvodize: <problem>" on stderr; returns the status.
int Fail(const std::string& problem, int status);
// "zuvodize: <note>" on stderr, for warnings that do not stop the command.
void Warn(const std::string& note);

}  // namespace zu::tool
