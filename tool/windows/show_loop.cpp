/*
 * Runs the presentation: opens the presenter, initialises the slot, then for each frame writes
 * both views, lets the driver compose them and presents the result. A frame that fails on the way
 * is tallied and dropped, and the loop goes on. Lost surfaces set a flag that turns later frames
 * into restore attempts until one succeeds. After the loop the slot is deinitialised, and the
 * tally and driver times are printed and decide the exit status.
 */
#include "tool/windows/show_loop.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "tool/commands.h"
#include "tool/windows/host_library.h"
#include "tool/windows/pattern_views.h"
#include "tool/windows/show_presenter.h"
#include "tool/windows/show_timing.h"
#include "tool/windows/show_views.h"

namespace zu::tool {

namespace {

constexpr uint32_t kFullscreenWidth = 640, kFullscreenHeight = 480, kFullscreenBits = 32;
constexpr uint32_t kLockFailed = 0x60013;
// About 16.7 ms.
constexpr double kFrameBudgetMs = 1000.0 / 60;

// The window for a picture: its own size, shrunk to fit within 1024 x 768.
void WindowSize(const ShowOptions& options, uint32_t* width, uint32_t* height) {
  *width = 640, *height = 480;
  if (options.pattern) return;
  const Image& p = options.left;
  // The 1.0 keeps small pictures from being enlarged. 2048 x 1536 gives 0.5 and a window of 1024 x
  // 768; 4096 x 2 gives 0.25, where the height would round down to 0 and is held at 1. Only the
  // left picture sets the size; the right one is fitted to it.
  const double scale = std::min({1.0, 1024.0 / p.width, 768.0 / p.height});
  *width = std::max(1u, static_cast<uint32_t>(p.width * scale));
  *height = std::max(1u, static_cast<uint32_t>(p.height * scale));
}

// Failures are kept by their answer, so that each kind can be reported with its own count.
struct Tally {
  // attempted also numbers the frames: its value before the increment is the current frame.
  uint32_t attempted = 0, shown = 0, lost = 0, remade = 0;
  std::map<uint32_t, uint32_t> refused;       // driver status -> frames
  std::map<HRESULT, uint32_t> presentFailed;  // Blt's or Flip's answer -> frames
  std::map<HRESULT, uint32_t> restoreFailed;  // Restore's answer -> attempts
};

bool IsLost(HRESULT result) { return result == DDERR_SURFACELOST; }

}  // namespace

int RunShowLoop(const DriverLibrary& driver, const ShowOptions& options) {
  uint32_t width = 0, height = 0;
  if (options.fullscreen) {
    width = kFullscreenWidth, height = kFullscreenHeight;
  } else {
    WindowSize(options, &width, &height);
  }
  Presenter presenter;
  std::string error;
  if (!presenter.Open(options.fullscreen, width, height, kFullscreenBits, &error)) {
    return Fail(error, kExitBadInput);
  }
  if (options.testHooks && !options.testHooks->Start(driver, &error)) return Fail(error, 1);
  // Comes before the first PreDisplay; PreDeinitialize after the loop is its counterpart.
  const uint32_t initialised = driver.PostInitialize(options.slot);
  if (initialised != 0) {
    return Fail("ZRV_DDPostInitialize answered " + DescribeStatus(initialised), 1);
  }

  // Both images have the size of the surfaces. Pictures are fitted once here, while the pattern is
  // drawn anew for each frame.
  Image left = MakeImage(width, height), right = MakeImage(width, height);
  if (!options.pattern) {
    left = FitImage(options.left, width, height);
    right = FitImage(options.right, width, height);
  }
  FrameTimes times;
  Tally tally;
  // The division drops the fraction: 10,000,000 ticks per second give a period of 166,666.
  const int64_t start = times.Now(), period = times.TicksPerSecond() / 60;
  bool broken = false;  // lost surfaces not restored yet: another program may hold the screen
  const auto restore = [&]() {
    bool remade = false;
    const HRESULT restored = presenter.Restore(&remade);
    tally.remade += remade;
    broken = restored != DD_OK;
    // The old count is 0 only the first time an answer appears, so repeated attempts do not flood
    // the output.
    if (broken && tally.restoreFailed[restored]++ == 0) {
      std::printf("frame %u: restoring the surfaces answered %s; trying again\n",
                  tally.attempted - 1, DescribeHresult(restored).c_str());
    }
  };
  // Counts a new loss. The retries in the loop call restore directly, so one long loss is counted
  // once.
  const auto lost = [&]() {
    ++tally.lost;
    restore();
  };
  while (presenter.PumpMessages()) {
    // Frame n starts n / 60 s after the first, whatever became of the frames before it.
    const int64_t early = start + static_cast<int64_t>(tally.attempted) * period - times.Now();
    // Multiplying first keeps the milliseconds: 100,000 ticks at 10,000,000 per second give 10. A
    // late frame does not sleep, so the loop catches up with the schedule.
    if (early > 0) Sleep(static_cast<DWORD>(1000 * early / times.TicksPerSecond()));
    const int64_t now = times.Now();
    // Tested before the frame is counted, so --frames 3 attempts frames 0, 1 and 2. Refused and
    // lost frames use up the limit too.
    if (options.frames != 0 && tally.attempted >= options.frames) break;
    if (options.seconds != 0 && now - start >= times.TicksPerSecond() * options.seconds) break;
    const uint32_t frame = tally.attempted++;
    if (broken) {
      // Slows the attempts while the screen is not to be had. The frame still counts as attempted,
      // and message pumping goes on between attempts, so Esc keeps working.
      Sleep(100);
      restore();
      continue;
    }
    if (options.pattern) DrawPattern(frame, &left, &right);
    // Written again for every frame, even for still pictures, because the driver composes into
    // this surface.
    const HRESULT written = WriteImage(presenter.back(), presenter.code(), left);
    // After a failed first write the second is skipped and takes over its result.
    const HRESULT writtenSecond =
        written == DD_OK ? WriteImage(presenter.second(), presenter.code(), right) : written;
    if (IsLost(written) || IsLost(writtenSecond)) {
      lost();
      continue;
    }
    if (options.testHooks) options.testHooks->BeforeDriver(frame, presenter);
    // The clock readings enclose the driver call alone, and only frames with status 0 enter the
    // statistics.
    const int64_t before = times.Now();
    const uint32_t status =
        driver.PreDisplay(options.slot, presenter.backForDriver(), presenter.secondForDriver());
    const int64_t after = times.Now();
    if (status != 0) {
      ++tally.refused[status];
      // A failed lock is handled as a loss and leads to a restore. Any other status is only
      // counted, and the frame is not presented.
      if (status == kLockFailed) {
        // A surface the driver left locked would accept this Unlock.
        const HRESULT first = presenter.back()->Unlock(nullptr);
        const HRESULT second = presenter.second()->Unlock(nullptr);
        std::printf("frame %u: the driver answered %s; Unlock afterwards answered %s and %s\n",
                    frame, DescribeStatus(status).c_str(), DescribeHresult(first).c_str(),
                    DescribeHresult(second).c_str());
        lost();
      }
      continue;
    }
    times.Add(before, after);
    const HRESULT presented = presenter.Present();
    if (presented == DD_OK) {
      ++tally.shown;
    } else if (IsLost(presented)) {
      lost();
    } else if (tally.presentFailed[presented]++ == 0) {
      // Every such answer is counted, but only its first occurrence is printed.
      std::printf("frame %u: presenting answered %s\n", frame, DescribeHresult(presented).c_str());
    }
  }
  const uint32_t deinitialised = driver.PreDeinitialize(options.slot);
  const double seconds =
      static_cast<double>(times.Now() - start) / static_cast<double>(times.TicksPerSecond());

  std::printf("show: %u frames shown of %u in %.1f s, %s, %ux%u at %u bits, surfaces in %s\n",
              tally.shown, tally.attempted, seconds,
              options.fullscreen ? "full screen (flip chain)" : "windowed (Blt to the primary)",
              width, height, presenter.code(),
              presenter.inVideoMemory() ? "video memory" : "system memory");
  uint32_t refusedFrames = 0;
  bool otherRefusals = false;
  for (const auto& [status, count] : tally.refused) {
    refusedFrames += count;
    // Failed locks are left out, since losing a surface is expected and must not fail the run.
    otherRefusals |= status != kLockFailed;
  }
  std::printf("frames the driver refused: %u", refusedFrames);
  // The first entry follows a colon and later ones a comma, as in "3: 2 x ..., 1 x ...".
  const char* separator = ": ";
  for (const auto& [status, count] : tally.refused) {
    std::printf("%s%u x %s", separator, count, DescribeStatus(status).c_str());
    separator = ", ";
  }
  for (const auto& [answer, count] : tally.presentFailed) {
    std::printf("\nframes not presented: %u x %s", count, DescribeHresult(answer).c_str());
  }
  std::printf("\nsurfaces lost and restored: %u (made again: %u)%s\n", tally.lost, tally.remade,
              broken ? "; still lost at the end" : "");
  std::printf(
      "driver time per frame: median %.3f ms, 99th percentile %.3f ms, over %zu frames "
      "(frame budget at 60 Hz: %.1f ms)\n",
      times.Percentile(0.5), times.Percentile(0.99), times.count(), kFrameBudgetMs);
  if (options.testHooks) options.testHooks->Report(deinitialised);
  // Presentation failures are reported above but do not change the exit status; a failed
  // deinitialisation does.
  return otherRefusals || deinitialised != 0 ? kExitDriverFailed : kExitOk;
}

}  // namespace zu::tool
