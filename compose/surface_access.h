#pragma once
#include <cstdint>

#include "common/rectangle.h"
#include "common/slot_table.h"
#include "common/status.h"
#include "compose/channel_mask.h"
#include "compose/luminance.h"
#include "platform/surface.h"

namespace zu {

// Describe both surfaces, check that the frame stays inside them, lock, compose, unlock (the
// second before the first), and pass the composer's status on.
// `buffers` are the slot's staging buffers.
Status ComposeChannelMaskOnSurfaces(StagingBuffers& buffers, SurfaceHandle first,
                                    const Rectangle& firstRect, SurfaceHandle second,
                                    const Rectangle& secondRect, ChannelMaskSettings settings);

Status ComposeLuminanceOnSurfaces(SurfaceHandle first, const Rectangle& firstRect,
                                  SurfaceHandle second, const Rectangle& secondRect,
                                  LuminanceSettings settings);

// The frame's row path from the two descriptions: either view in video memory streams both.
ViewMemory ViewMemoryOf(const platform::SurfaceDescription& first,
                        const platform::SurfaceDescription& second);

}  // namespace zu
