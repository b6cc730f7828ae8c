#pragma once
// The composers written again from their rules alone, on copies of the surfaces' memory, so
// that the frame fuzzer can tell the right bytes from the driver's whatever the geometry: odd
// pitches, views that overlap in one surface, staged and in-place rows alike.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/rectangle.h"

namespace zu::fuzz {

struct ReferenceView {
  std::vector<uint8_t>* memory;  // the whole memory of the surface, lowest address first
  ptrdiff_t topLeftIndex;
  uintptr_t memoryAddress;  // where the real memory lies: the 16-bit in-place test needs it
  int32_t pitch;
  Rectangle rect;
};

struct ReferenceSettings {
  uint32_t anaglyphType;  // 0, 1 or 2
  uint32_t redLeft;
  uint32_t otherGreen;
};

// Composes into *first.memory; second.memory may be the same vector (one object as both views).
// Only codes 15, 16, 24 and 32 change anything.
void ReferenceCompose(const ReferenceView& first, const ReferenceView& second, uint32_t code,
                      const ReferenceSettings& settings);

}  // namespace zu::fuzz
