#pragma once
// One frame as the frame fuzzer's input describes it: two surfaces, the rectangles, the hook,
// the slot with its settings, and the faults to inject.
#include <cstdint>

#include "common/rectangle.h"
#include "common/slot_settings.h"
#include "compose/kernels/cpu_level.h"
#include "fuzz/byte_reader.h"
#include "platform/portable/memory_surface.h"

namespace zu::fuzz {

// Kept small so that one execution takes microseconds to a millisecond.
constexpr uint32_t kMaxSide = 64;
constexpr uint64_t kMaxSurfaceBytes = 1u << 16;
// The long-row form: surfaces up to this wide and at most two rows high, so that a video-memory
// row is streamed in several pieces and a span shared by both views can exceed the stack block.
constexpr uint32_t kMaxLongWidth = 4096;
constexpr uint32_t kMaxLongHeight = 2;

// How one surface is made: its size, format, pitch and where its memory starts.
struct SurfaceLayout {
  uint32_t width;
  uint32_t height;
  platform::MemorySurfaceFormat format;
  int32_t pitch;  // 0: the natural pitch
  uint32_t baseOffset;
};

enum class ArgumentFault {
  kNone,
  kHostValueZero,
  kNullFirst,
  kNullSecond,
  kNullFirstRect,
  kNullSecondRect
};

// Which platform calls of the frame fail.
struct FaultPlan {
  bool describe[2];
  bool pixelFormat[2];
  bool lock[2];
  uint32_t failAllocation;  // 0: none; 1 or 2: that allocation of the frame fails
};

// The slot's settings, and whether they reach it through the registry and initialisation or are
// written into the slot table directly.
struct SettingsChoice {
  bool viaRegistry;
  bool present[kSlotValueCount];  // registry only: which of the values are written
  SlotSettings values;
};

struct FrameCase {
  bool longRows;  // both surfaces in the long-row form
  bool rectHook;  // ZRV_DDPreDisplayRect instead of ZRV_DDPreDisplay
  bool sameObject;
  uint32_t slot;
  uint32_t hostValue;
  ArgumentFault argumentFault;
  SurfaceLayout surfaces[2];
  Rectangle rects[2];
  SettingsChoice settings;
  FaultPlan faults;
  uint32_t fillSeed;
  // The level of the frame's row kernels, c to avx512; the harness lowers it to what the process
  // may use (the CPU's, and ZUVODIZE_CPU's), and a frame composed above C runs again at C.
  CpuLevel cpuLevel;
  bool videoMemory;  // both surfaces described as video memory (the C comparison's too)
};

FrameCase DecodeFrame(ByteReader& in);

}  // namespace zu::fuzz
