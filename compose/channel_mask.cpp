#include "compose/channel_mask.h"

#include <cstddef>
#include <cstring>

#include "common/slot_table.h"
#include "compose/composition_area.h"
#include "compose/direct_row.h"
#include "compose/kernel_choice.h"
#include "compose/staging_buffers.h"

namespace zu {

namespace {

struct WordMasks {
  uint32_t red;
  uint32_t other;
};

// Red of both pixels, and green and blue of both pixels; bit 15 of each pixel is in neither.
constexpr WordMasks kMasks15{0x7C007C00u, 0x03FF03FFu};
constexpr WordMasks kMasks16{~0x07FF07FFu, 0x07FF07FFu};
// The fourth byte travels with red.
constexpr WordMasks kMasks32{~0xFFFFu, 0xFFFFu};
// Bytes 2, 5, 8 and 11 of a group are the red bytes of its four pixels.
constexpr uint32_t kRedOfGroupWord[3] = {0x00FF0000u, 0x0000FF00u, ~0x00FFFF00u};

struct RowMasks {
  uint32_t first;
  uint32_t second;
};

RowMasks MasksFor(WordMasks m, bool redFromFirst) {
  return redFromFirst ? RowMasks{m.red, m.other} : RowMasks{m.other, m.red};
}

GroupMasks GroupMasksFor(bool redFromFirst) {
  GroupMasks g{};
  for (int i = 0; i < 3; ++i) {
    const RowMasks m = MasksFor({kRedOfGroupWord[i], ~kRedOfGroupWord[i]}, redFromFirst);
    g.first[i] = m.first;
    g.second[i] = m.second;
  }
  return g;
}

struct RowPair {
  uint8_t* first;
  const uint8_t* second;
};

// Each row is found from row 0, so that no pointer is ever formed past the area's last row.
struct RowStarts {
  uint8_t* first;
  const uint8_t* second;
  ptrdiff_t firstPitch;
  ptrdiff_t secondPitch;
  RowPair At(int32_t y) const { return {first + y * firstPitch, second + y * secondPitch}; }
};

// Staged rows keep the merge free of tail cases: M bytes are merged in the buffers, only R
// bytes go back, and both rows are copied out before anything is written. Rows whose in-place
// merge gives the same bytes (compose/direct_row.h) skip the three copies; the buffers are
// allocated and kept all the same.
template <typename Merge>
void ComposeStagedRow(const RowPair& row, size_t rowBytes, SlotState& slot, Merge merge) {
  std::memcpy(slot.firstStaging.block, row.first, rowBytes);
  std::memcpy(slot.secondStaging.block, row.second, rowBytes);
  merge(slot.firstStaging.block, slot.secondStaging.block);
  std::memcpy(row.first, slot.firstStaging.block, rowBytes);
}

bool WordAligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 3u) == 0; }

}  // namespace

uint64_t WantedStagingSize(int32_t width, uint32_t bytesPerPixel) {
  if (width <= 0) return 0;
  const uint64_t rowBytes = static_cast<uint64_t>(width) * bytesPerPixel;
  return (rowBytes + 11) / 12 * 12;
}

Status ComposeChannelMask(uint32_t slot, uint8_t* firstBase, const Rectangle& firstRect,
                          const uint8_t* secondBase, const Rectangle& secondRect,
                          int32_t firstPitch, int32_t secondPitch, PixelFormatCode code,
                          uint32_t redLeft) {
  const CompositionArea area = AreaOf(firstRect, secondRect);
  const uint32_t bpp = BytesPerPixel(code);
  SlotState& state = SlotTable[slot];

  EnsureStagingBuffer(state.firstStaging, WantedStagingSize(RectangleWidth(firstRect), bpp));
  EnsureStagingBuffer(state.secondStaging, WantedStagingSize(RectangleWidth(secondRect), bpp));
  if (state.firstStaging.block == nullptr || state.secondStaging.block == nullptr) {
    ReleaseSlotBuffers(slot);
    return RESULT_OUT_OF_MEMORY;
  }

  if (code == 8) return RESULT_UNSUPPORTED_FORMAT;
  if (code != 15 && code != 16 && code != 24 && code != 32) return RESULT_OK;
  if (area.empty()) return RESULT_OK;

  const size_t width = static_cast<size_t>(area.width);
  const size_t rowBytes = width * bpp;
  const size_t merged = state.firstStaging.size < state.secondStaging.size
                            ? state.firstStaging.size
                            : state.secondStaging.size;
  const bool redFromFirst = redLeft != 0;
  const ChannelMaskKernels kernels = ChooseChannelMaskKernels();

  const RowStarts rows{firstBase + static_cast<ptrdiff_t>(firstRect.top) * firstPitch +
                           static_cast<ptrdiff_t>(firstRect.left) * bpp,
                       secondBase + static_cast<ptrdiff_t>(secondRect.top) * secondPitch +
                           static_cast<ptrdiff_t>(secondRect.left) * bpp,
                       firstPitch, secondPitch};

  if (code == 24) {
    const GroupMasks masks = GroupMasksFor(redFromFirst);
    for (int32_t y = 0; y < area.height; ++y) {
      const RowPair row = rows.At(y);
      if (DirectMergeKeepsStagedResult(row.first, row.second, rowBytes)) {
        MergeGroupsDirect(row.first, row.second, rowBytes, kernels.groups, masks);
        continue;
      }
      ComposeStagedRow(row, rowBytes, state, [&](uint8_t* a, const uint8_t* b) {
        kernels.groups(a, b, merged / 12, masks);
      });
    }
    return RESULT_OK;
  }

  const RowMasks masks = MasksFor(code == 15   ? kMasks15
                                  : code == 16 ? kMasks16
                                               : kMasks32,
                                  redFromFirst);
  const auto mergeStaged = [&](uint8_t* a, const uint8_t* b) {
    kernels.words(a, b, merged / 4, masks.first, masks.second);
  };
  for (int32_t y = 0; y < area.height; ++y) {
    const RowPair row = rows.At(y);
    if (code == 32) {
      kernels.words(row.first, row.second, width, masks.first, masks.second);
    } else if (code == 16 && width % 2 == 0 && WordAligned(row.first) && WordAligned(row.second)) {
      kernels.words(row.first, row.second, width / 2, masks.first, masks.second);
    } else if (DirectMergeKeepsStagedResult(row.first, row.second, rowBytes)) {
      MergeWordsDirect(row.first, row.second, rowBytes, kernels.words, masks.first, masks.second);
    } else {
      ComposeStagedRow(row, rowBytes, state, mergeStaged);
    }
  }
  return RESULT_OK;
}

}  // namespace zu
