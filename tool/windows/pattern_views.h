#pragma once
// The glasses check that `show --pattern` presents: LEFT in the left view only, RIGHT in the
// right view only, and a bar that moves across both views at the same place, so it lies at the
// screen's depth. Through the glasses each eye alone should read its own word; the other word,
// faint, is what leaks into that eye, and words seen by the wrong eye mean the red filter is on
// the other side from what RedLeft says.
#include <cstdint>

#include "tool/image.h"

namespace zu::tool {

// Both views of frame `frame`, at the size of `left` and `right` (which must be equal and at
// least 160 x 120).
void DrawPattern(uint32_t frame, Image* left, Image* right);

}  // namespace zu::tool
