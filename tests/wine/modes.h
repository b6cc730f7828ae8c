#pragma once
// Each mode of the test host is one function in a file of its own, listed in main.cpp.

namespace wine_tests {

// The default mode: the GoogleTest tests (run_tests.cpp); returns the process exit code.
int RunTests(int argc, char** argv);
// --bench: times the DLL's frames beside memcpy (bench_mode.cpp); returns the exit code.
int RunBench(int argc, char** argv);

}  // namespace wine_tests
