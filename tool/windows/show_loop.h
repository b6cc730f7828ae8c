#pragma once
// `show`'s presentation loop: each frame writes both views into their surfaces, times the
// driver's ZRV_DDPreDisplay on them (QueryPerformanceCounter), presents the first, and restores
// the surfaces whenever one is lost, at 60 frames a second; then the report.
#include <cstdint>
#include <memory>

#include "tool/image.h"
#include "tool/windows/host_library.h"
#include "tool/windows/test_build.h"

namespace zu::tool {

struct ShowOptions {
  bool pattern = false;  // else left and right hold the pictures
  Image left, right;
  uint32_t slot = 0;
  bool fullscreen = false;
  uint32_t seconds = 0;                      // 0: no limit
  uint32_t frames = 0;                       // 0: no limit
  std::unique_ptr<ShowTestHooks> testHooks;  // the test build's options; null as shipped
};

// Returns the exit status: 0 done, 1 the driver refused a frame other than for a failed lock,
// 2 no display.
int RunShowLoop(const DriverLibrary& driver, const ShowOptions& options);

}  // namespace zu::tool
