// zuvodize.exe's entry: the commands as on Linux, and the words and the wait for a key that a
// console window of its own needs (tool/windows/own_console.h).
#include <cstdio>
#include <string>
#include <vector>

#include "tool/commands.h"
#include "tool/windows/own_console.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool ownConsole = zu::tool::StartedInOwnConsole();
  if (ownConsole && args.empty()) {
    std::fputs(zu::tool::kOwnConsoleIntroduction, stdout);
    args = {"--help"};
  }
  const int status = zu::tool::RunZuvodize(args);
  if (ownConsole) {
    std::fflush(stderr);
    zu::tool::WaitForKeyBeforeClosing();
  }
  return status;
}
