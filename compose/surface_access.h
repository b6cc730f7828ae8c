#pragma once
#include <cstdint>

#include "common/rectangle.h"
#include "common/status.h"
#include "platform/surface.h"

namespace zu {

// Describe both surfaces, check that the frame stays inside them, lock, compose, unlock (the
// second before the first), and pass the composer's status on.
Status ComposeChannelMaskOnSurfaces(uint32_t slot, SurfaceHandle first, const Rectangle& firstRect,
                                    SurfaceHandle second, const Rectangle& secondRect,
                                    uint32_t redLeft);

Status ComposeLuminanceOnSurfaces(uint32_t slot, SurfaceHandle first, const Rectangle& firstRect,
                                  SurfaceHandle second, const Rectangle& secondRect,
                                  uint32_t redLeft, uint32_t otherGreen, uint32_t cyan);

}  // namespace zu
