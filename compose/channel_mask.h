#pragma once
#include <cstdint>

#include "common/pixel_format_code.h"
#include "common/slot_table.h"
#include "common/status.h"
#include "common/surface_view.h"
#include "compose/composition_area.h"
#include "compose/view_memory.h"

namespace zu {

struct ChannelMaskSettings {
  uint32_t redLeft;  // non-zero: red from the first view
};

// Red from one view, green and blue (and the rest) from the other, bit for bit, written into
// the first view. `buffers` are the slot's, kept from frame to frame; `area` is
// AreaOf(first.rect, second.rect). With kVideo the views are read through StreamedRows.
Status ComposeChannelMask(StagingBuffers& buffers, const SurfaceView& first,
                          const SurfaceView& second, CompositionArea area, PixelFormatCode code,
                          ChannelMaskSettings settings, ViewMemory memory = ViewMemory::kSystem);

// A rectangle's row length raised to a multiple of 12; 0 for widths of 0 or less.
uint64_t WantedStagingSize(int32_t width, uint32_t bytesPerPixel);

}  // namespace zu
