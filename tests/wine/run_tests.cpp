// Usage: zu_wine_tests [--test] [GoogleTest options] [--seed=N] [path of the DLL]
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/wine/modes.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

constexpr uint32_t kDefaultSeed = 20240607;

// The closing line that the test stage's CTest entries read.
class ClosingLine : public ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
    const int failed = unit.failed_test_count() + (unit.ad_hoc_test_result().Failed() ? 1 : 0);
    std::printf("wine tests: %d tests passed, %d failed\n", unit.successful_test_count(), failed);
    std::fflush(stdout);
  }
};

}  // namespace

int RunTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* dll = "ZUVODIZE_ZU.dll";
  uint32_t seed = kDefaultSeed;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seed=", 7) == 0) {
      seed = static_cast<uint32_t>(std::strtoul(argv[i] + 7, nullptr, 0));
    } else {
      dll = argv[i];
    }
  }
  setvbuf(stdout, nullptr, _IONBF, 0);
  ConfigureHost(dll, seed);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ClosingLine);
  return RUN_ALL_TESTS();
}

}  // namespace wine_tests
