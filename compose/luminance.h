#pragma once
#include <cstdint>

#include "common/pixel_format_code.h"
#include "common/status.h"
#include "common/surface_view.h"
#include "compose/composition_area.h"
#include "compose/view_memory.h"

namespace zu {

// Each only tested for zero.
struct LuminanceSettings {
  uint32_t redLeft;     // red from the first view
  uint32_t otherGreen;  // green instead of blue, where cyan is zero
  uint32_t cyan;        // green and blue (composition 1)
};

// Grey anaglyph in place: red carries one view's grey value, the second colour (cyan, blue or
// green) the other's. `area` is AreaOf(first.rect, second.rect). With kVideo the views are read
// through StreamedRows.
Status ComposeLuminance(const SurfaceView& first, const SurfaceView& second, CompositionArea area,
                        PixelFormatCode code, LuminanceSettings settings,
                        ViewMemory memory = ViewMemory::kSystem);

// Byte offset of row y of a view from its base: 15- and 16-bit rows start on whole 2-byte units
// of the offset (its lowest bit cleared), others at the exact offset.
int64_t LuminanceRowOffset(PixelFormatCode code, int64_t rowIndex, int32_t pitch, int32_t left);

}  // namespace zu
