/*
 * Runs the frame loop of `show` and reports on it. RunShowLoop opens the presenter, the test hooks
 * and the driver's slot; then each turn of Run pumps messages, waits for the frame's time, writes
 * both views, has the driver compose them and presents the result. Outcomes go into one tally,
 * from which Finish prints the report and picks the exit status. While lost surfaces cannot be
 * restored no frame is composed, and each turn tries the restoring again. Finish ends the slot, so
 * it may only follow an Open that succeeded.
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
constexpr double kFrameBudgetMs = 1000.0 / 60;

// The window for a picture: its own size, shrunk to fit within 1024 x 768.
void WindowSize(const ShowOptions& options, uint32_t* width, uint32_t* height) {
  *width = 640, *height = 480;
  if (options.pattern) return;
  const Image& p = options.left;
  // The smallest of the three factors keeps the aspect: 2048 x 1024 gives min(1, 0.5, 0.75) = 0.5
  // and so 1024 x 512. A very flat picture of 4000 x 3 scales by 0.256 to a height of 0.768, which
  // truncates to 0 and is raised to 1.
  const double scale = std::min({1.0, 1024.0 / p.width, 768.0 / p.height});
  *width = std::max(1u, static_cast<uint32_t>(p.width * scale));
  *height = std::max(1u, static_cast<uint32_t>(p.height * scale));
}

// Turns spent on restoring count in attempted too, so shown can be lower without any refusal. The
// two HRESULT maps also tell whether an answer is new, so that each is printed once and not at
// every frame.
struct Tally {
  uint32_t attempted = 0, shown = 0, lost = 0, remade = 0;
  std::map<uint32_t, uint32_t> refused;       // driver status -> frames
  std::map<HRESULT, uint32_t> presentFailed;  // Blt's or Flip's answer -> frames
  std::map<HRESULT, uint32_t> restoreFailed;  // Restore's answer -> attempts
};

bool IsLost(HRESULT result) { return result == DDERR_SURFACELOST; }

// One run of the loop: the presenter, the two views, the frame clock and the tally.
class ShowLoop {
 public:
  ShowLoop(const DriverLibrary& driver, const ShowOptions& options)
      : driver_(driver), options_(options) {}

  // The window or the full screen, the test hooks and the slot; an exit status on failure.
  bool Open(int* exitStatus);
  void Run();
  // Ends the slot and prints the report; returns the exit status.
  int Finish();

 private:
  // Sleeps until the next frame's time; false once the frame or time limit is reached.
  bool WaitForNextFrame();
  void ComposeAndPresent(uint32_t frame);
  // Tells the driver's refusal; a failed lock also counts as lost surfaces.
  void Refused(uint32_t frame, uint32_t status);
  void Restore();
  void Lost() {
    ++tally_.lost;
    Restore();
  }
  void PrintReport(double seconds) const;

  const DriverLibrary& driver_;
  const ShowOptions& options_;
  uint32_t width_ = 0, height_ = 0;
  Presenter presenter_;
  Image left_, right_;
  FrameTimes times_;
  Tally tally_;
  int64_t start_ = 0, period_ = 0;
  bool broken_ = false;  // lost surfaces not restored yet: another program may hold the screen
};

bool ShowLoop::Open(int* exitStatus) {
  if (options_.fullscreen) {
    width_ = kFullscreenWidth, height_ = kFullscreenHeight;
  } else {
    WindowSize(options_, &width_, &height_);
  }
  std::string error;
  if (!presenter_.Open(options_.fullscreen, width_, height_, kFullscreenBits, &error)) {
    *exitStatus = Fail(error, kExitBadInput);
    return false;
  }
  if (options_.testHooks && !options_.testHooks->Start(driver_, &error)) {
    *exitStatus = Fail(error, 1);
    return false;
  }
  // Comes after the display and the hooks, so that a failure of either leaves no slot to end;
  // Finish makes the matching PreDeinitialize call.
  const uint32_t initialised = driver_.PostInitialize(options_.slot);
  if (initialised != 0) {
    *exitStatus = Fail("ZRV_DDPostInitialize answered " + DescribeStatus(initialised), 1);
    return false;
  }
  // The pattern is drawn into these anew for each frame. Pictures are fitted once, below, and the
  // same pixels are then written for every frame.
  left_ = MakeImage(width_, height_), right_ = MakeImage(width_, height_);
  if (!options_.pattern) {
    left_ = FitImage(options_.left, width_, height_);
    right_ = FitImage(options_.right, width_, height_);
  }
  // Taken last, so that the time spent opening counts neither for --seconds nor for the frame
  // schedule.
  start_ = times_.Now(), period_ = times_.TicksPerSecond() / 60;
  return true;
}

void ShowLoop::Run() {
  while (presenter_.PumpMessages() && WaitForNextFrame()) {
    const uint32_t frame = tally_.attempted++;
    if (broken_) {
      // The pause holds the retries to at most ten a second while the surfaces stay lost. The turn
      // has still used up a frame number, so --frames ends the run even if nothing can be
      // restored.
      Sleep(100);
      Restore();
      continue;
    }
    ComposeAndPresent(frame);
  }
}

bool ShowLoop::WaitForNextFrame() {
  // Frame n starts n / 60 s after the first, whatever became of the frames before it.
  const int64_t early = start_ + static_cast<int64_t>(tally_.attempted) * period_ - times_.Now();
  // A late frame does not sleep, so the loop catches up after a slow one. At 10,000,000 ticks a
  // second, period_ is 166,666 and a frame that is 50,000 ticks early sleeps 5 ms.
  if (early > 0) Sleep(static_cast<DWORD>(1000 * early / times_.TicksPerSecond()));
  const int64_t now = times_.Now();
  // The limits are tested after the sleep, so the last frame keeps its own sixtieth of a second on
  // the screen before the run ends.
  if (options_.frames != 0 && tally_.attempted >= options_.frames) return false;
  return options_.seconds == 0 || now - start_ < times_.TicksPerSecond() * options_.seconds;
}

void ShowLoop::ComposeAndPresent(uint32_t frame) {
  if (options_.pattern) DrawPattern(frame, &left_, &right_);
  const HRESULT written = WriteImage(presenter_.back(), presenter_.code(), left_);
  const HRESULT writtenSecond =
      written == DD_OK ? WriteImage(presenter_.second(), presenter_.code(), right_) : written;
  if (IsLost(written) || IsLost(writtenSecond)) return Lost();
  if (options_.testHooks) options_.testHooks->BeforeDriver(frame, presenter_);
  // Only the driver's call lies between the two clock readings, and a refused frame adds no time,
  // so the percentiles cover composed frames alone.
  const int64_t before = times_.Now();
  const uint32_t status =
      driver_.PreDisplay(options_.slot, presenter_.backForDriver(), presenter_.secondForDriver());
  const int64_t after = times_.Now();
  if (status != 0) return Refused(frame, status);
  times_.Add(before, after);
  const HRESULT presented = presenter_.Present();
  if (presented == DD_OK) {
    ++tally_.shown;
  } else if (IsLost(presented)) {
    Lost();
  } else if (tally_.presentFailed[presented]++ == 0) {
    std::printf("frame %u: presenting answered %s\n", frame, DescribeHresult(presented).c_str());
  }
}

void ShowLoop::Refused(uint32_t frame, uint32_t status) {
  ++tally_.refused[status];
  if (status != kLockFailed) return;
  // A surface the driver left locked would accept this Unlock.
  const HRESULT first = presenter_.back()->Unlock(nullptr);
  const HRESULT second = presenter_.second()->Unlock(nullptr);
  std::printf("frame %u: the driver answered %s; Unlock afterwards answered %s and %s\n", frame,
              DescribeStatus(status).c_str(), DescribeHresult(first).c_str(),
              DescribeHresult(second).c_str());
  Lost();
}

void ShowLoop::Restore() {
  bool remade = false;
  const HRESULT restored = presenter_.Restore(&remade);
  tally_.remade += remade;
  broken_ = restored != DD_OK;
  // Each different answer is printed once. Run has already counted the current frame, hence
  // attempted - 1 in the message.
  if (broken_ && tally_.restoreFailed[restored]++ == 0) {
    std::printf("frame %u: restoring the surfaces answered %s; trying again\n",
                tally_.attempted - 1, DescribeHresult(restored).c_str());
  }
}

int ShowLoop::Finish() {
  const uint32_t deinitialised = driver_.PreDeinitialize(options_.slot);
  PrintReport(static_cast<double>(times_.Now() - start_) /
              static_cast<double>(times_.TicksPerSecond()));
  if (options_.testHooks) options_.testHooks->Report(deinitialised);
  bool otherRefusals = false;
  // A failed lock is handled as a lost surface, so it does not count against the run; any other
  // refusal, or a PreDeinitialize that fails, does.
  for (const auto& entry : tally_.refused) otherRefusals |= entry.first != kLockFailed;
  return otherRefusals || deinitialised != 0 ? kExitDriverFailed : kExitOk;
}

void ShowLoop::PrintReport(double seconds) const {
  std::printf("show: %u frames shown of %u in %.1f s, %s, %ux%u at %u bits, surfaces in %s\n",
              tally_.shown, tally_.attempted, seconds,
              options_.fullscreen ? "full screen (flip chain)" : "windowed (Blt to the primary)",
              width_, height_, presenter_.code(),
              presenter_.inVideoMemory() ? "video memory" : "system memory");
  uint32_t refusedFrames = 0;
  for (const auto& entry : tally_.refused) refusedFrames += entry.second;
  std::printf("frames the driver refused: %u", refusedFrames);
  const char* separator = ": ";
  for (const auto& [status, count] : tally_.refused) {
    std::printf("%s%u x %s", separator, count, DescribeStatus(status).c_str());
    separator = ", ";
  }
  for (const auto& [answer, count] : tally_.presentFailed) {
    std::printf("\nframes not presented: %u x %s", count, DescribeHresult(answer).c_str());
  }
  std::printf("\nsurfaces lost and restored: %u (made again: %u)%s\n", tally_.lost, tally_.remade,
              broken_ ? "; still lost at the end" : "");
  std::printf(
      "driver time per frame: median %.3f ms, 99th percentile %.3f ms, over %zu frames "
      "(frame budget at 60 Hz: %.1f ms)\n",
      times_.Percentile(0.5), times_.Percentile(0.99), times_.count(), kFrameBudgetMs);
}

}  // namespace

int RunShowLoop(const DriverLibrary& driver, const ShowOptions& options) {
  ShowLoop loop(driver, options);
  int exitStatus = kExitOk;
  // The presenter is a member of loop, so its destructor gives the display back on both returns.
  if (!loop.Open(&exitStatus)) return exitStatus;
  loop.Run();
  return loop.Finish();
}

}  // namespace zu::tool
