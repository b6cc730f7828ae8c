/*
 * Marks in a byte map which bytes of the first surface a composition may write, working out the
 * area independently of the composer.
 */
#include "fuzz/composed_area.h"

#include <algorithm>

namespace zu::fuzz {

namespace {
// Subtracts unsigned because signed overflow is undefined: from INT32_MIN to INT32_MAX wraps to
// -1, which counts as empty.
int32_t Extent(int32_t low, int32_t high) {
  return static_cast<int32_t>(static_cast<uint32_t>(high) - static_cast<uint32_t>(low));
}
}  // namespace

bool MarkComposedArea(const Rectangle& firstRect, const Rectangle& secondRect, uint32_t code,
                      bool luminance, const FirstSurfaceLayout& layout,
                      std::vector<uint8_t>& writable) {
  if (code != 15 && code != 16 && code != 24 && code != 32) return true;
  const int32_t width =
      std::min(Extent(firstRect.left, firstRect.right), Extent(secondRect.left, secondRect.right));
  const int32_t height =
      std::min(Extent(firstRect.top, firstRect.bottom), Extent(secondRect.top, secondRect.bottom));
  if (width <= 0 || height <= 0) return true;

  // Rounds up to whole bytes, so 15 gives 22 / 8 = 2.
  const int64_t bpp = (code + 7) / 8;
  const int64_t rowBytes = int64_t{width} * bpp;
  for (int64_t y = 0; y < height; ++y) {
    int64_t offset = (int64_t{firstRect.top} + y) * layout.pitch;
    // 16-bit luminance rows are addressed in whole 2-byte units: an odd offset starts one lower.
    if (luminance && code <= 16) offset &= ~int64_t{1};
    const int64_t start = layout.topLeftIndex + offset + int64_t{firstRect.left} * bpp;
    // Tested before the row is filled; on false, the rows before it stay marked.
    if (start < 0 || start + rowBytes > static_cast<int64_t>(layout.memorySize)) return false;
    std::fill_n(writable.begin() + start, rowBytes, uint8_t{1});
  }
  return true;
}

}  // namespace zu::fuzz
