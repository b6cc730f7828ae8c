/*
 * Walks the common area row by row and sets a 1 for each byte the frame may write, giving up at
 * the first row that leaves the memory.
 */
#include "fuzz/composed_area.h"

#include <algorithm>

#include "model/pixel_model.h"

namespace zu::fuzz {

bool MarkComposedArea(const Rectangle& firstRect, const Rectangle& secondRect, uint32_t code,
                      bool luminance, const FirstSurfaceLayout& layout,
                      std::vector<uint8_t>& writable) {
  if (code != 15 && code != 16 && code != 24 && code != 32) return true;
  const model::ModelArea area = model::CommonArea(firstRect, secondRect);
  if (area.empty()) return true;

  const int64_t bpp = (code + 7) / 8;
  const int64_t rowBytes = int64_t{area.width} * bpp;
  for (int64_t y = 0; y < area.height; ++y) {
    // The mask below rounds down, also for negative offsets: with a pitch of -101, row 1 starts at
    // -102, not -100.
    int64_t offset = (int64_t{firstRect.top} + y) * layout.pitch;
    // 16-bit luminance rows are addressed in whole 2-byte units: an odd offset starts one lower.
    if (luminance && code <= 16) offset &= ~int64_t{1};
    const int64_t start = layout.topLeftIndex + offset + int64_t{firstRect.left} * bpp;
    // Rows marked before a failing one stay marked.
    if (start < 0 || start + rowBytes > static_cast<int64_t>(layout.memorySize)) return false;
    std::fill_n(writable.begin() + start, rowBytes, uint8_t{1});
  }
  return true;
}

}  // namespace zu::fuzz
