/*
 * Validates the request, turns the settings into channel switches and composes the area into the
 * first view. One row kernel, picked by pixel code and CPU level, serves the whole call. Rows
 * reach it through ComposeEachRow, which passes surface pointers or streams the bytes through a
 * stack block.
 */
#include "compose/luminance.h"

#include <cstddef>

#include "compose/kernels/cpu_level.h"
#include "compose/kernels/kernel_tables.h"
#include "compose/row_loop.h"

namespace zu {

int64_t LuminanceRowOffset(PixelFormatCode code, int64_t rowIndex, int32_t pitch, int32_t left) {
  const int64_t offset = rowIndex * pitch;
  const int64_t leftBytes = static_cast<int64_t>(left) * BytesPerPixel(code);
  // Only the row part is rounded down: at 2 bytes a pixel, row 1 with pitch 5 and left 1 gives 4 +
  // 2 = 6, not 7.
  if (IsFifteenOrSixteenBit(code)) return (offset & ~int64_t{1}) + leftBytes;
  return offset + leftBytes;
}

namespace {

uint8_t* RowOf(const SurfaceView& v, PixelFormatCode code, int32_t y) {
  return v.base + LuminanceRowOffset(code, int64_t{v.rect.top} + y, v.pitch, v.rect.left);
}

struct RowPair {
  uint8_t* first;
  const uint8_t* second;
};

void LuminanceRows(const SurfaceView& first, const SurfaceView& second, CompositionArea area,
                   PixelFormatCode code, LuminanceChannels channels, ViewMemory memory,
                   CpuLevel level, LuminanceRowFn kernel) {
  const size_t bpp = BytesPerPixel(code);
  const size_t rowBytes = static_cast<size_t>(area.width) * bpp;
  uint8_t* const firstRow = RowOf(first, code, 0);
  const uint8_t* const secondRow = RowOf(second, code, 0);
  const auto compose = [&](uint8_t* f, const uint8_t* s, size_t bytes) {
    // The length comes in bytes because a streamed row may arrive in pieces; 3072 holds whole
    // pixels of 2, 3 or 4 bytes.
    kernel(f, s, bytes / bpp, channels);
  };
  if (AreaIsOneRow(firstRow, secondRow, first.pitch, second.pitch, rowBytes, area.height)) {
    const auto row = [&](int32_t) { return RowPair{firstRow, secondRow}; };
    ComposeEachRow(1, rowBytes * static_cast<size_t>(area.height), memory, level, row, compose);
    return;
  }
  const auto row = [&](int32_t y) {
    return RowPair{RowOf(first, code, y), RowOf(second, code, y)};
  };
  ComposeEachRow(area.height, rowBytes, memory, level, row, compose);
}

}  // namespace

Status ComposeLuminance(const SurfaceView& first, const SurfaceView& second, CompositionArea area,
                        PixelFormatCode code, LuminanceSettings settings, ViewMemory memory) {
  if (code == 8) return RESULT_UNSUPPORTED_FORMAT;
  const RowKernelTable<LuminanceRowFn>* kernels = LuminanceRowsFor(code);
  // A code without a kernel table reports success and leaves the surface as it was.
  if (kernels == nullptr) return RESULT_OK;
  if (area.empty()) return RESULT_OK;

  const bool green = settings.otherGreen != 0, cyan = settings.cyan != 0;
  // A nonzero cyan wins over otherGreen and turns on both channels; otherGreen alone gives green,
  // neither gives blue.
  const LuminanceChannels channels{settings.redLeft != 0, green || cyan, !(green && !cyan)};
  const CpuLevel level = FrameCpuLevel();
  LuminanceRows(first, second, area, code, channels, memory, level, kernels->For(level));
  return RESULT_OK;
}

}  // namespace zu
