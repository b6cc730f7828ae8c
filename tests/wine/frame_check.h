#pragma once
// One frame on real surfaces, checked byte for byte: the first surface's whole memory against
// the frame model (or unchanged, when the frame must not compose), the second surface's memory
// unchanged, and both surfaces left unlocked.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "tests/wine/dd_surface.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

struct FrameCase {
  const char* label;
  uint32_t slot;
  DdSurface* first;
  DdSurface* second;      // may be the first
  const RECT* firstRect;  // both null: ZRV_DDPreDisplay on whole surfaces
  const RECT* secondRect;
  SlotSettings settings;    // what the slot was initialised with
  uint32_t expectedStatus;  // 0: composed by the model; else nothing may change
  bool anyFailure = false;  // any non-zero status will do (and nothing may change)
};

bool RunFrameCase(TestContext& context, const FrameCase& frame);

// First byte where two memories differ, as row and byte within the row; -1 when equal.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace wine_tests
