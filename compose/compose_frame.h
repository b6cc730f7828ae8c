#pragma once
#include <cstdint>

#include "common/rectangle.h"
#include "common/status.h"
#include "platform/surface.h"

namespace zu {

// Chooses the composition by AnaglyphType: 0 channel mask, 1 grey red/cyan, 2 grey red/blue
// (red/green with OtherGreen).
Status ComposeFrame(uint32_t slot, SurfaceHandle first, const Rectangle& firstRect,
                    SurfaceHandle second, const Rectangle& secondRect, uint32_t redLeft,
                    uint32_t otherGreen, uint32_t anaglyphType);

}  // namespace zu
