#include "compose/channel_mask.h"

#include <cstddef>
#include <cstring>

#include "compose/composition_area.h"
#include "compose/direct_row.h"
#include "compose/kernels/cpu_level.h"
#include "compose/kernels/kernel_tables.h"
#include "compose/row_loop.h"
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

// Where each row of the area starts in both views. Each row is found from row 0, so that no
// pointer is ever formed past the area's last row.
struct AreaRows {
  uint8_t* first;
  const uint8_t* second;
  ptrdiff_t firstPitch;
  ptrdiff_t secondPitch;
  size_t width;  // pixels of a row
  int32_t height;
  size_t rowBytes;

  // For an area that is not empty. Where AreaIsOneRow holds, the area is taken as one row.
  AreaRows(const SurfaceView& f, const SurfaceView& s, CompositionArea a, uint32_t bpp)
      : first(f.base + RowStartOffset(f, bpp)),
        second(s.base + RowStartOffset(s, bpp)),
        firstPitch(f.pitch),
        secondPitch(s.pitch),
        width(static_cast<size_t>(a.width)),
        height(a.height),
        rowBytes(width * bpp) {
    if (AreaIsOneRow(first, second, firstPitch, secondPitch, rowBytes, height)) {
      width *= static_cast<size_t>(height);
      rowBytes *= static_cast<size_t>(height);
      height = 1;
    }
  }
  RowPair At(int32_t y) const { return {first + y * firstPitch, second + y * secondPitch}; }
  auto RowAtFn() const {
    return [this](int32_t y) { return At(y); };
  }

 private:
  static ptrdiff_t RowStartOffset(const SurfaceView& v, uint32_t bpp) {
    return static_cast<ptrdiff_t>(v.rect.top) * v.pitch + static_cast<ptrdiff_t>(v.rect.left) * bpp;
  }
};

// A staged row: both views' rows are copied into the slot's buffers in full before anything is
// written back. The buffers' smaller size (a multiple of 12, at least the row) is merged, so the
// merge has no tail; only the row's own bytes go back.
template <typename Merge>
void ComposeStagedRow(const RowPair& row, size_t rowBytes, StagingBuffers& buffers, Merge merge) {
  std::memcpy(buffers.first.block, row.first, rowBytes);
  std::memcpy(buffers.second.block, row.second, rowBytes);
  merge(buffers.first.block, buffers.second.block);
  std::memcpy(row.first, buffers.first.block, rowBytes);
}

bool WordAligned(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 3u) == 0; }

// Both buffers at their wanted sizes, or neither held.
bool HoldStagingBuffers(StagingBuffers& buffers, const SurfaceView& first,
                        const SurfaceView& second, uint32_t bpp) {
  EnsureStagingBuffer(buffers.first, WantedStagingSize(RectangleWidth(first.rect), bpp));
  EnsureStagingBuffer(buffers.second, WantedStagingSize(RectangleWidth(second.rect), bpp));
  if (buffers.first.block != nullptr && buffers.second.block != nullptr) return true;
  ReleaseStagingBuffers(buffers);
  return false;
}

// The bytes that a staged row merges: the smaller buffer, a multiple of 12.
size_t MergedBytes(const StagingBuffers& buffers) {
  return buffers.first.size < buffers.second.size ? buffers.first.size : buffers.second.size;
}

// In place or staged, chosen per row. 32-bit rows, and 16-bit rows of even width with both views'
// rows on 4-byte boundaries, are merged in place word by word: where one surface holds both views,
// a second-view word that this row has already written is read as written. Every other row is
// staged, and its second-view bytes are all read before any first-view byte is written. A staged
// row whose second-view row starts at or after its first-view row, or shares no byte with it,
// still gives those bytes when merged straight in the surface (every second-view byte is read
// before the first-view row's writes reach it), so only a first-view row that begins inside the
// second-view row (one surface, the second view less than a row before the first) goes through
// the buffers.

// 24 bits: 12-byte groups of four pixels.
void MergeGroupRows(const AreaRows& rows, ViewMemory memory, CpuLevel level,
                    StagingBuffers& buffers, const GroupMasks& masks, MergeGroupsRowFn kernel) {
  const size_t mergedGroups = MergedBytes(buffers) / 12;
  ComposeEachRow(rows.height, rows.rowBytes, memory, level, rows.RowAtFn(),
                 [&](uint8_t* first, const uint8_t* second, size_t rowBytes) {
                   if (DirectMergeKeepsStagedResult(first, second, rowBytes)) {
                     MergeGroupsDirect(first, second, rowBytes, kernel, masks);
                     return;
                   }
                   ComposeStagedRow(
                       {first, second}, rowBytes, buffers,
                       [&](uint8_t* a, const uint8_t* b) { kernel(a, b, mergedGroups, masks); });
                 });
}

// 15, 16 and 32 bits: 32-bit words of one or two pixels.
void MergeWordRows(const AreaRows& rows, ViewMemory memory, CpuLevel level, PixelFormatCode code,
                   StagingBuffers& buffers, RowMasks masks, MergeWordsRowFn kernel) {
  const size_t bpp = BytesPerPixel(code);
  const size_t mergedWords = MergedBytes(buffers) / 4;
  const auto mergeStaged = [&](uint8_t* a, const uint8_t* b) {
    kernel(a, b, mergedWords, masks.first, masks.second);
  };
  ComposeEachRow(
      rows.height, rows.rowBytes, memory, level, rows.RowAtFn(),
      [&](uint8_t* first, const uint8_t* second, size_t rowBytes) {
        const size_t width = rowBytes / bpp;
        if (code == 32) {
          kernel(first, second, width, masks.first, masks.second);
        } else if (code == 16 && width % 2 == 0 && WordAligned(first) && WordAligned(second)) {
          kernel(first, second, width / 2, masks.first, masks.second);
        } else if (DirectMergeKeepsStagedResult(first, second, rowBytes)) {
          MergeWordsDirect(first, second, rowBytes, kernel, masks.first, masks.second);
        } else {
          ComposeStagedRow({first, second}, rowBytes, buffers, mergeStaged);
        }
      });
}

}  // namespace

uint64_t WantedStagingSize(int32_t width, uint32_t bytesPerPixel) {
  if (width <= 0) return 0;
  const uint64_t rowBytes = static_cast<uint64_t>(width) * bytesPerPixel;
  return (rowBytes + 11) / 12 * 12;
}

Status ComposeChannelMask(StagingBuffers& buffers, const SurfaceView& first,
                          const SurfaceView& second, CompositionArea area, PixelFormatCode code,
                          ChannelMaskSettings settings, ViewMemory memory) {
  const uint32_t bpp = BytesPerPixel(code);
  if (!HoldStagingBuffers(buffers, first, second, bpp)) return RESULT_OUT_OF_MEMORY;
  if (code == 8) return RESULT_UNSUPPORTED_FORMAT;
  if (code != 15 && code != 16 && code != 24 && code != 32) return RESULT_OK;
  if (area.empty()) return RESULT_OK;
  const AreaRows rows(first, second, area, bpp);

  const bool redFromFirst = settings.redLeft != 0;
  const CpuLevel level = FrameCpuLevel();
  if (code == 24) {
    MergeGroupRows(rows, memory, level, buffers, GroupMasksFor(redFromFirst),
                   kMergeGroupsRows.For(level));
  } else {
    const WordMasks& m = code == 15 ? kMasks15 : code == 16 ? kMasks16 : kMasks32;
    MergeWordRows(rows, memory, level, code, buffers, MasksFor(m, redFromFirst),
                  kMergeWordsRows.For(level));
  }
  return RESULT_OK;
}

}  // namespace zu
