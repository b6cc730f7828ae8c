/*
 * Turns two views of a surface into a grey anaglyph, written over the first view. ComposeLuminance
 * settles the format and the colour channels and picks a row kernel for the CPU level.
 * LuminanceRows then feeds that kernel either the whole area as one run or one row at a time.
 */
#include "compose/luminance.h"

#include <cstddef>

#include "compose/cpu_level.h"
#include "compose/row_kernel_tables.h"

namespace zu {

int64_t LuminanceRowOffset(PixelFormatCode code, int64_t rowIndex, int32_t pitch, int32_t left) {
  const int64_t offset = rowIndex * pitch;
  const int64_t leftBytes = static_cast<int64_t>(left) * BytesPerPixel(code);
  // Clearing the lowest bit rounds down, for negative offsets too: row 3 at pitch 101 gives 302,
  // row 1 at pitch -101 gives -102.
  if (IsFifteenOrSixteenBit(code)) return (offset & ~int64_t{1}) + leftBytes;
  return offset + leftBytes;
}

namespace {

uint8_t* RowOf(const SurfaceView& v, PixelFormatCode code, int32_t y) {
  return v.base + LuminanceRowOffset(code, int64_t{v.rect.top} + y, v.pitch, v.rect.left);
}

void LuminanceRows(const SurfaceView& first, const SurfaceView& second, CompositionArea area,
                   PixelFormatCode code, LuminanceChannels channels, LuminanceRowFn kernel) {
  const size_t width = static_cast<size_t>(area.width);
  const size_t rowBytes = width * BytesPerPixel(code);
  uint8_t* const firstRow = RowOf(first, code, 0);
  const uint8_t* const secondRow = RowOf(second, code, 0);
  if (AreaIsOneRow(firstRow, secondRow, first.pitch, second.pitch, rowBytes, area.height)) {
    kernel(firstRow, secondRow, width * static_cast<size_t>(area.height), channels);
    return;
  }
  // Each address is computed afresh because an odd pitch makes 16-bit row steps uneven: pitch 101
  // starts rows at 0, 100, 202.
  for (int32_t y = 0; y < area.height; ++y) {
    kernel(RowOf(first, code, y), RowOf(second, code, y), static_cast<size_t>(area.width),
           channels);
  }
}

}  // namespace

Status ComposeLuminance(const SurfaceView& first, const SurfaceView& second, CompositionArea area,
                        PixelFormatCode code, LuminanceSettings settings) {
  // Tested before the area, so code 8 fails even when the area is empty.
  if (code == 8) return RESULT_UNSUPPORTED_FORMAT;
  const RowKernelTable<LuminanceRowFn>* kernels = LuminanceRowsFor(code);
  if (kernels == nullptr) return RESULT_OK;
  if (area.empty()) return RESULT_OK;

  const bool green = settings.otherGreen != 0, cyan = settings.cyan != 0;
  // Cyan overrides otherGreen; with both zero, only blue accompanies red.
  const LuminanceChannels channels{settings.redLeft != 0, green || cyan, !(green && !cyan)};
  LuminanceRows(first, second, area, code, channels, kernels->For(FrameCpuLevel()));
  return RESULT_OK;
}

}  // namespace zu
