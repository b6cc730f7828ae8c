#pragma once
// The status a frame without injected faults and with valid arguments must give, from the rules
// the driver keeps, worked out here on their own: the composition chosen by AnaglyphType, the
// second surface's bytes per pixel, the bounds rule for each view, the staging allocations of
// the channel-mask composition, and the 8-bit refusal.
#include <cstdint>

#include "common/rectangle.h"
#include "common/status.h"

namespace zu::fuzz {

struct ViewGeometry {
  Rectangle rect;
  uint32_t width;  // of the surface
  uint32_t height;
  int32_t pitch;
};

struct CleanFrame {
  uint32_t anaglyphType;
  uint32_t firstBitCount;
  uint32_t firstGreenMask;
  uint32_t secondBitCount;
  bool sameObject;
  ViewGeometry first;
  ViewGeometry second;
  uint64_t largestBlock;  // the allocator refuses anything larger
};

Status ExpectedStatus(const CleanFrame& frame);

}  // namespace zu::fuzz
