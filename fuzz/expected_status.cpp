/*
 * Predicts a frame's status by trying the refusals in a fixed order, where the first that applies
 * decides. Bounds are checked with the size of the common area, but staging sizes with each
 * rectangle's own width. A frame that passes every check gives RESULT_OK.
 */
#include "fuzz/expected_status.h"

#include "model/pixel_model.h"

namespace zu::fuzz {

namespace {

uint32_t BytesPer(uint32_t bits) { return (bits + 7u) / 8u; }

// Every byte that the composer touches for this view lies inside the surface's memory.
bool ViewInside(const ViewGeometry& v, int32_t w, int32_t h, uint32_t code, bool luminance) {
  const int64_t left = v.rect.left, top = v.rect.top;
  if (left < 0 || top < 0 || left + w > v.width || top + h > v.height) return false;
  const int64_t pitch = v.pitch;
  const int64_t bpp = BytesPer(code);
  if ((pitch < 0 ? -pitch : pitch) < int64_t{v.width} * bpp) return false;
  // With pitch -7, height 2 and left 0, row 1 starts at -8, below the lowest row's -7, and is
  // refused; left 1 gives -6 and fits.
  if (luminance && (code == 15 || code == 16) && pitch < 0) {
    // Rows start at the even byte at or below their offset; the lowest row is the last one.
    const int64_t start = (((top + h - 1) * pitch) & ~int64_t{1}) + 2 * left;
    if (start < (int64_t{v.height} - 1) * pitch) return false;
  }
  return true;
}

// Rounds the row's bytes up to a multiple of 12: 5 pixels of 3 bytes are 15, which gives 24.
uint64_t WantedSize(int32_t width, uint32_t bpp) {
  if (width <= 0) return 0;
  return (uint64_t(width) * bpp + 11) / 12 * 12;
}

}  // namespace

Status ExpectedStatus(const CleanFrame& f) {
  if (f.anaglyphType > 2) return RESULT_INVALID_REQUEST;
  const bool luminance = f.anaglyphType != 0;
  const uint32_t code = f.firstBitCount == 16 && f.firstGreenMask == 0x3E0 ? 15u : f.firstBitCount;
  if (!f.sameObject && BytesPer(f.secondBitCount) != BytesPer(code)) {
    return RESULT_UNSUPPORTED_FORMAT;
  }
  const model::ModelArea area = model::CommonArea(f.first.rect, f.second.rect);
  if (!area.empty() && (!ViewInside(f.first, area.width, area.height, code, luminance) ||
                        !ViewInside(f.second, area.width, area.height, code, luminance))) {
    return RESULT_INVALID_ARGUMENT;
  }
  if (!luminance) {
    const uint32_t bpp = BytesPer(code);
    if (WantedSize(RectangleWidth(f.first.rect), bpp) > f.largestBlock ||
        WantedSize(RectangleWidth(f.second.rect), bpp) > f.largestBlock) {
      return RESULT_OUT_OF_MEMORY;
    }
  }
  // The 8-bit refusal comes last, so a frame that also breaks an earlier rule reports that one
  // instead.
  return code == 8 ? RESULT_UNSUPPORTED_FORMAT : RESULT_OK;
}

}  // namespace zu::fuzz
