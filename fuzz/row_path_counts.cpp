/*
 * Tallies, per kernel level, which row path the rows of a composed frame fall into, worked out
 * again from addresses and sizes without touching a pixel. CountComposedFrame finds each row's
 * start in both views, classifies the pair and adds to a static table. The table is printed at
 * exit only if CountingRowPaths has been called with the variable set, since that call registers
 * the printer.
 */
#include "fuzz/row_path_counts.h"

#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "compose/composition_area.h"
#include "compose/luminance.h"
#include "compose/row_loop.h"

namespace zu::fuzz {

namespace {

struct LevelCounts {
  uint64_t frames;
  uint64_t lowered;                       // frames that asked for a higher level
  uint64_t framesPerPath[kRowPathCount];  // a frame counts once for each path one of its rows took
  uint64_t rowsPerPath[kRowPathCount];
};
LevelCounts counts[kCpuLevelCount];

// Indexed by RowPath's numeric value, so the order here must follow the enum's.
const char* const kPathNames[kRowPathCount] = {"system", "streamed_one_piece", "streamed_pieces",
                                               "shared_in_block", "shared_over_block"};

// One line per level: its frames, those lowered to it, then frames and rows of each path.
void PrintCounts() {
  for (int level = 0; level < kCpuLevelCount; ++level) {
    const LevelCounts& c = counts[level];
    std::fprintf(stderr, "frame paths: %s frames=%" PRIu64 " lowered=%" PRIu64,
                 CpuLevelName(static_cast<CpuLevel>(level)), c.frames, c.lowered);
    for (int i = 0; i < kRowPathCount; ++i) {
      std::fprintf(stderr, " %s=%" PRIu64 ",%" PRIu64, kPathNames[i], c.framesPerPath[i],
                   c.rowsPerPath[i]);
    }
    std::fprintf(stderr, "\n");
  }
}

RowPath PathOf(uintptr_t f, uintptr_t s, size_t rowBytes, bool video) {
  if (!video) return RowPath::kSystem;
  switch (StreamedFormOf(reinterpret_cast<const uint8_t*>(f), reinterpret_cast<const uint8_t*>(s),
                         rowBytes)) {
    case StreamedForm::kPieces:
      // Exactly kStreamPieceBytes still counts as one piece.
      return rowBytes > kStreamPieceBytes ? RowPath::kStreamedPieces : RowPath::kStreamedOne;
    case StreamedForm::kSharedSpan:
      return RowPath::kSharedInBlock;
    case StreamedForm::kInSurface:
      // In video memory, a pair left in the surface is counted as a shared span longer than the
      // block.
      break;
  }
  return RowPath::kSharedOverBlock;
}

// Row y's start in a view, as the composer of that kind finds it.
uintptr_t RowStart(const ComposedFrame& frame, const ViewPlace& view, int32_t y) {
  const int64_t offset =
      frame.luminance
          ? LuminanceRowOffset(frame.code, int64_t{view.rect.top} + y, view.pitch, view.rect.left)
          : (int64_t{view.rect.top} + y) * view.pitch +
                int64_t{view.rect.left} * BytesPerPixel(frame.code);
  // A negative offset wraps in the unsigned cast and the addition wraps back: with pitch -64, top
  // 0 and left 0, row 2 starts 128 bytes below topLeft.
  return reinterpret_cast<uintptr_t>(view.topLeft) + static_cast<uintptr_t>(offset);
}

}  // namespace

bool CountingRowPaths() {
  // The static initializer runs once, so the environment is read on the first call only and
  // PrintCounts is registered a single time.
  static const bool on = [] {
    if (std::getenv("ZU_FRAME_FUZZER_COUNTS") == nullptr) return false;
    std::atexit(PrintCounts);
    return true;
  }();
  return on;
}

void CountComposedFrame(const ComposedFrame& frame) {
  const CompositionArea area = AreaOf(frame.first.rect, frame.second.rect);
  // Frames with an empty area have no rows and are left out of the frame total too.
  if (area.empty()) return;
  LevelCounts& c = counts[static_cast<int>(frame.level)];
  ++c.frames;
  if (frame.asked != frame.level) ++c.lowered;
  size_t rowBytes = static_cast<size_t>(area.width) * BytesPerPixel(frame.code);
  int32_t height = area.height;
  if (AreaIsOneRow(reinterpret_cast<const uint8_t*>(RowStart(frame, frame.first, 0)),
                   reinterpret_cast<const uint8_t*>(RowStart(frame, frame.second, 0)),
                   frame.first.pitch, frame.second.pitch, rowBytes, height)) {
    // The whole area becomes one long row, which can change its path: 50 rows of 400 bytes are
    // classified and counted as one row of 20000.
    rowBytes *= static_cast<size_t>(height);
    height = 1;
  }
  bool took[kRowPathCount] = {};
  for (int32_t y = 0; y < height; ++y) {
    const int path =
        static_cast<int>(PathOf(RowStart(frame, frame.first, y), RowStart(frame, frame.second, y),
                                rowBytes, frame.videoMemory));
    ++c.rowsPerPath[path];
    took[path] = true;
  }
  // Rows of one frame may take different paths, so these counts can add up to more than the
  // level's frames.
  for (int i = 0; i < kRowPathCount; ++i) c.framesPerPath[i] += took[i] ? 1 : 0;
}

}  // namespace zu::fuzz
