#pragma once
#include <cstdint>

#include "common/pixel_format_code.h"
#include "common/rectangle.h"
#include "compose/composition_area.h"
#include "platform/surface.h"

namespace zu {

enum class Composer { kChannelMask, kLuminance };

// True when every byte the composer will touch for this view lies inside the memory that the
// surface's description gives: the area inside the surface, a pitch that holds a whole row, and
// no 15/16-bit luminance row start that steps below the first byte. An empty area touches
// nothing and always fits.
bool ViewFitsSurface(const Rectangle& rect, CompositionArea area,
                     const platform::SurfaceDescription& surface, PixelFormatCode code,
                     Composer composer);

}  // namespace zu
