#pragma once
// The frame fuzzer's counting mode: with ZU_FRAME_FUZZER_COUNTS set, the frames composed at each
// kernel level and, at each level, the rows of each row path (found from each composed frame's
// geometry as the composers find their rows) are printed to stderr when the process exits.
#include <cstdint>

#include "common/pixel_format_code.h"
#include "common/rectangle.h"
#include "compose/kernels/cpu_level.h"

namespace zu::fuzz {

enum class RowPath {
  kSystem,           // composed in the surface
  kStreamedOne,      // streamed, in one piece
  kStreamedPieces,   // streamed, in several pieces
  kSharedInBlock,    // both rows share bytes, their span streamed into the block
  kSharedOverBlock,  // both rows share bytes, their span longer than the block
};
constexpr int kRowPathCount = 5;

struct ViewPlace {
  const uint8_t* topLeft;
  int32_t pitch;
  Rectangle rect;
};

// One frame that reached the row kernels.
struct ComposedFrame {
  CpuLevel asked;  // the input's level
  CpuLevel level;  // what the frame ran at
  bool videoMemory;
  bool luminance;
  PixelFormatCode code;
  ViewPlace first;
  ViewPlace second;
};

// ZU_FRAME_FUZZER_COUNTS is set.
bool CountingRowPaths();
void CountComposedFrame(const ComposedFrame& frame);

}  // namespace zu::fuzz
