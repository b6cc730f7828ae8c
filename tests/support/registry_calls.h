#pragma once
// The registry seam of the test builds: the portable store's, with its calls counted.
#include <cstdint>

namespace zu::testing {

struct RegistryCallCounts {
  uint64_t opens;
  uint64_t enumerations;
  uint64_t closes;
};
// Process-wide counts of the seam's calls.
RegistryCallCounts RegistryCalls();

}  // namespace zu::testing
