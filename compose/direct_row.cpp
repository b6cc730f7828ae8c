#include "compose/direct_row.h"

#include <cstring>

namespace zu {

bool DirectMergeKeepsStagedResult(const uint8_t* first, const uint8_t* second, size_t rowBytes) {
  const uintptr_t f = reinterpret_cast<uintptr_t>(first);
  const uintptr_t s = reinterpret_cast<uintptr_t>(second);
  return s >= f || f - s >= rowBytes;
}

namespace {

// The merge masks repeat with the unit (a word or a group), so a partial unit at the end of the
// row is merged like the start of a whole one.
template <typename MergeUnit>
void MergePartialUnit(uint8_t* first, const uint8_t* second, size_t bytes, MergeUnit merge) {
  uint8_t a[12] = {};
  uint8_t b[12] = {};
  std::memcpy(a, first, bytes);
  std::memcpy(b, second, bytes);
  merge(a, b);
  std::memcpy(first, a, bytes);
}

bool HalvesAlike(uint32_t mask) { return (mask >> 16) == (mask & 0xFFFFu); }

}  // namespace

void MergeWordsDirect(uint8_t* first, const uint8_t* second, size_t rowBytes,
                      MergeWordsRowFn kernel, uint32_t firstMask, uint32_t secondMask) {
  const auto mergeWord = [&](uint8_t* a, const uint8_t* b) {
    MergeWordsRow_C(a, b, 1, firstMask, secondMask);
  };
  // With masks of two equal halves (15- and 16-bit pixels) words may start on any 2-byte
  // boundary: one pixel first when that puts the first row's words on 4-byte boundaries.
  size_t lead = 0;
  if (reinterpret_cast<uintptr_t>(first) % 4 == 2 && rowBytes >= 2 && HalvesAlike(firstMask) &&
      HalvesAlike(secondMask)) {
    lead = 2;
    MergePartialUnit(first, second, lead, mergeWord);
  }
  const size_t words = (rowBytes - lead) / 4;
  kernel(first + lead, second + lead, words, firstMask, secondMask);
  const size_t done = lead + 4 * words;
  if (done < rowBytes) MergePartialUnit(first + done, second + done, rowBytes - done, mergeWord);
}

void MergeGroupsDirect(uint8_t* first, const uint8_t* second, size_t rowBytes,
                       MergeGroupsRowFn kernel, const GroupMasks& masks) {
  const size_t whole = rowBytes / 12 * 12;
  kernel(first, second, rowBytes / 12, masks);
  if (whole == rowBytes) return;
  MergePartialUnit(first + whole, second + whole, rowBytes - whole,
                   [&](uint8_t* a, const uint8_t* b) { MergeGroupsRow_C(a, b, 1, masks); });
}

}  // namespace zu
