#include "compose/kernel_choice.h"

namespace zu {

ChannelMaskKernels ChooseChannelMaskKernels() { return {MergeWordsRow_C, MergeGroupsRow_C}; }

LuminanceRowFn ChooseLuminanceRow(PixelFormatCode code) {
  switch (code) {
    case 15:
      return LuminanceRow15_C;
    case 16:
      return LuminanceRow16_C;
    case 24:
      return LuminanceRow24_C;
    case 32:
      return LuminanceRow32_C;
    default:
      return nullptr;
  }
}

}  // namespace zu
