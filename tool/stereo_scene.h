#pragma once
// A synthetic stereo pair with clear depth: a chequered background a little behind the screen
// and discs, boxes and rings at several disparities, some behind, one at and some in front of
// the screen plane. Any size; the layout scales with it.
#include <cstdint>

#include "tool/image.h"

namespace zu::tool {

struct StereoPair {
  Image left;
  Image right;
};

StereoPair MakeStereoScene(uint32_t width, uint32_t height);

}  // namespace zu::tool
