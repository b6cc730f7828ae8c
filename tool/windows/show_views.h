#pragma once
// Pictures into DirectDraw surfaces of the display's format, as a host fills the two surfaces
// of a stereo pair before it calls the driver.
#include <ddraw.h>

#include <cstdint>

#include "tool/image.h"

namespace zu::tool {

// The picture scaled (nearest pixel, aspect kept, black borders) to width x height.
Image FitImage(const Image& image, uint32_t width, uint32_t height);

// Writes the picture, which must be the surface's size, through a lock of the whole surface;
// `code` is the surface's format code (8: the grey level as the palette index). Returns Lock's
// answer.
HRESULT WriteImage(IDirectDrawSurface7* surface, uint32_t code, const Image& image);

}  // namespace zu::tool
