#pragma once
// The frame-level loops ask here once per call for the row kernels to use.
#include "common/pixel_format_code.h"
#include "compose/row_kernels.h"

namespace zu {

using MergeWordsRowFn = void (*)(uint8_t*, const uint8_t*, size_t, uint32_t, uint32_t);
using MergeGroupsRowFn = void (*)(uint8_t*, const uint8_t*, size_t, const GroupMasks&);
using LuminanceRowFn = void (*)(uint8_t*, const uint8_t*, size_t, LuminanceChannels);

struct ChannelMaskKernels {
  MergeWordsRowFn words;
  MergeGroupsRowFn groups;
};

ChannelMaskKernels ChooseChannelMaskKernels();
// Null for a code without a luminance row form.
LuminanceRowFn ChooseLuminanceRow(PixelFormatCode code);

}  // namespace zu
