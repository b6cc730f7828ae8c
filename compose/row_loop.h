#pragma once
// The frame's row loop where a view lies in video memory, which the CPU maps write-combined:
// stores there combine into whole lines, but every ordinary load is uncached. Each row (a piece
// of it at a time, where the views share no byte) is copied by streaming loads into a block on
// the stack, composed there by the same row code as in system memory, and stored back: the form
// that Intel's paper on SSE4.1 streaming loads from USWC memory recommends (whole lines by
// back-to-back movntdqa, a few KB at a time into a cached buffer that the work then reads). The
// development machines have no write-combined memory: only the path's cost on ordinary memory is
// measured (bench/, zu/vidmem/).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "compose/kernels/cpu_level.h"
#include "compose/kernels/kernel_tables.h"
#include "compose/view_memory.h"

namespace zu {

// Bytes of each view per piece of a row: whole 64-byte lines and whole 12-byte groups, so that
// the pieces of a row compose as the row does.
constexpr size_t kStreamPieceBytes = 3072;
// Two pieces, each at its surface address's offset in a 64-byte line (the kernels choose their
// aligned parts by the address, and the staged form keeps the same alignment).
constexpr size_t kStreamBlockBytes = 2 * (kStreamPieceBytes + 64);

// How a streamed row goes: piece by piece where the two rows share no byte, else both rows as
// one span through the block, or, where that span exceeds the block, in the surface itself.
enum class StreamedForm { kPieces, kSharedSpan, kInSurface };

inline StreamedForm StreamedFormOf(const uint8_t* first, const uint8_t* second, size_t rowBytes) {
  const uintptr_t f = reinterpret_cast<uintptr_t>(first);
  const uintptr_t s = reinterpret_cast<uintptr_t>(second);
  if (f - s >= rowBytes && s - f >= rowBytes) return StreamedForm::kPieces;
  const uintptr_t lowest = f < s ? f : s;
  const size_t span = (f < s ? s - f : f - s) + rowBytes;
  // The span lies in the block at its surface address's offset in a 64-byte line.
  return lowest % 64 + span > kStreamBlockBytes ? StreamedForm::kInSurface
                                                : StreamedForm::kSharedSpan;
}

class StreamedRows {
 public:
  explicit StreamedRows(CpuLevel level)
      : copy_(StreamCopyFor(level, CpuHasSse41()).copy),
        block_(storage_ + (64 - reinterpret_cast<uintptr_t>(storage_) % 64) % 64) {}
  StreamedRows(const StreamedRows&) = delete;
  StreamedRows& operator=(const StreamedRows&) = delete;

  // composeRow(first, second, bytes) composes `bytes` bytes of a row in place, as in the surface.
  // Rows that share no byte go piece by piece: each piece composes alone as it does in the row.
  // Rows that share bytes (one surface holding both views) are copied as one span, both rows at
  // their distance and alignment, so the row code reads and writes the same bytes in the same
  // order as in the surface; where that span exceeds the block, the row is composed in the
  // surface itself with ordinary loads. Every row is stored back before the next is read.
  template <typename ComposeRow>
  void Compose(uint8_t* first, const uint8_t* second, size_t rowBytes, ComposeRow composeRow) {
    switch (StreamedFormOf(first, second, rowBytes)) {
      case StreamedForm::kPieces:
        for (size_t done = 0; done < rowBytes; done += kStreamPieceBytes) {
          const size_t n =
              rowBytes - done < kStreamPieceBytes ? rowBytes - done : kStreamPieceBytes;
          uint8_t* const a = Place(0, first + done);
          uint8_t* const b = Place(kStreamPieceBytes + 64, second + done);
          copy_(a, first + done, n);
          copy_(b, second + done, n);
          composeRow(a, static_cast<const uint8_t*>(b), n);
          std::memcpy(first + done, a, n);
        }
        return;
      case StreamedForm::kSharedSpan: {
        const uint8_t* const lowest = first < second ? first : second;
        const size_t span =
            static_cast<size_t>((first < second ? second - first : first - second)) + rowBytes;
        uint8_t* const copy = Place(0, lowest);
        copy_(copy, lowest, span);
        uint8_t* const a = copy + (first - lowest);
        composeRow(a, static_cast<const uint8_t*>(copy + (second - lowest)), rowBytes);
        std::memcpy(first, a, rowBytes);
        return;
      }
      case StreamedForm::kInSurface:
        composeRow(first, second, rowBytes);
        return;
    }
  }

 private:
  uint8_t* Place(size_t at, const uint8_t* p) {
    return block_ + at + reinterpret_cast<uintptr_t>(p) % 64;
  }

  StreamCopyFn copy_;
  uint8_t storage_[kStreamBlockBytes + 63];
  uint8_t* block_;
};

// rowAt(y) gives row y's first and second pointers; each row has rowBytes bytes.
template <typename RowAt, typename ComposeRow>
void ComposeEachRow(int32_t height, size_t rowBytes, ViewMemory memory, CpuLevel level, RowAt rowAt,
                    ComposeRow composeRow) {
  if (memory == ViewMemory::kSystem) {
    for (int32_t y = 0; y < height; ++y) {
      const auto row = rowAt(y);
      composeRow(row.first, row.second, rowBytes);
    }
    return;
  }
  StreamedRows streamed(level);
  for (int32_t y = 0; y < height; ++y) {
    const auto row = rowAt(y);
    streamed.Compose(row.first, row.second, rowBytes, composeRow);
  }
}

}  // namespace zu
