// The Wine test host: loads ZUVODIZE_ZU.dll and runs one mode, the tests by default.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/wine/modes.h"

namespace {

struct Mode {
  const char* flag;  // first argument that selects it
  int (*run)(int argc, char** argv);
};

const Mode kModes[] = {
    {"--test", wine_tests::RunTests},
    {"--bench", wine_tests::RunBench},
};

// A crash ends the run at once with its exception code, instead of waiting for a debugger.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* r = info->ExceptionRecord;
  std::printf("crash: exception %08lX at %p\n", static_cast<unsigned long>(r->ExceptionCode),
              r->ExceptionAddress);
  std::fflush(stdout);
  ExitProcess(r->ExceptionCode);
}

}  // namespace

int main(int argc, char** argv) {
  SetUnhandledExceptionFilter(ReportCrash);
  if (argc > 1) {
    for (const Mode& mode : kModes) {
      if (std::strcmp(argv[1], mode.flag) == 0) return mode.run(argc - 1, argv + 1);
    }
  }
  return wine_tests::RunTests(argc, argv);
}
