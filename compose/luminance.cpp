#include "compose/luminance.h"

#include <cstddef>

#include "compose/composition_area.h"
#include "compose/kernel_choice.h"

namespace zu {

int64_t LuminanceRowOffset(PixelFormatCode code, int64_t rowIndex, int32_t pitch, int32_t left) {
  const int64_t offset = rowIndex * pitch;
  if (code == 15 || code == 16) return (offset & ~int64_t{1}) + 2 * static_cast<int64_t>(left);
  return offset + static_cast<int64_t>(left) * (code / 8);
}

Status ComposeLuminance(uint32_t /*slot*/, uint8_t* firstBase, const Rectangle& firstRect,
                        const uint8_t* secondBase, const Rectangle& secondRect, int32_t firstPitch,
                        int32_t secondPitch, PixelFormatCode code, uint32_t redLeft,
                        uint32_t otherGreen, uint32_t cyan) {
  if (code == 8) return RESULT_UNSUPPORTED_FORMAT;
  const LuminanceRowFn kernel = ChooseLuminanceRow(code);
  if (kernel == nullptr) return RESULT_OK;
  const CompositionArea area = AreaOf(firstRect, secondRect);
  if (area.empty()) return RESULT_OK;

  const LuminanceChannels channels{redLeft != 0, otherGreen != 0 || cyan != 0,
                                   !(otherGreen != 0 && cyan == 0)};
  for (int32_t y = 0; y < area.height; ++y) {
    uint8_t* first = firstBase + LuminanceRowOffset(code, int64_t{firstRect.top} + y, firstPitch,
                                                    firstRect.left);
    const uint8_t* second = secondBase + LuminanceRowOffset(code, int64_t{secondRect.top} + y,
                                                            secondPitch, secondRect.left);
    kernel(first, second, static_cast<size_t>(area.width), channels);
  }
  return RESULT_OK;
}

}  // namespace zu
