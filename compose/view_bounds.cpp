#include "compose/view_bounds.h"

#include "compose/luminance.h"

namespace zu {

bool ViewFitsSurface(const Rectangle& rect, CompositionArea area,
                     const platform::SurfaceDescription& surface, PixelFormatCode code,
                     Composer composer) {
  if (area.empty()) return true;
  if (rect.left < 0 || rect.top < 0) return false;
  if (int64_t{rect.left} + area.width > int64_t{surface.width}) return false;
  if (int64_t{rect.top} + area.height > int64_t{surface.height}) return false;

  const int64_t pitch = surface.pitch;
  const int64_t absPitch = pitch < 0 ? -pitch : pitch;
  if (absPitch < int64_t{surface.width} * BytesPerPixel(code)) return false;

  if (composer == Composer::kLuminance && IsFifteenOrSixteenBit(code) && pitch < 0) {
    // The lowest row of the area is the last one; its start may sit one byte below the offset.
    const int64_t lastRow = int64_t{rect.top} + area.height - 1;
    const int64_t lowestByte = (int64_t{surface.height} - 1) * pitch;
    if (LuminanceRowOffset(code, lastRow, surface.pitch, rect.left) < lowestByte) return false;
  }
  return true;
}

}  // namespace zu
