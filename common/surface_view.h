#pragma once
#include <cstdint>

#include "common/rectangle.h"

namespace zu {

// One surface as a composer sees it: locked memory, its pitch and the view's rectangle.
struct SurfaceView {
  uint8_t* base;  // top-left pixel of the surface
  int32_t pitch;  // bytes from one row to the next; negative for bottom-up rows
  Rectangle rect;
};

}  // namespace zu
