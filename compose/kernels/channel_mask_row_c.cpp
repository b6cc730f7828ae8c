/*
 * Merges two rows into the first, one 32-bit word at a time, under a single mask pair or under
 * three pairs that repeat every 12 bytes.
 */
#include <cstring>

#include "compose/kernels/row_kernels.h"

namespace zu {

namespace {
// memcpy lets p have any alignment, which a cast to uint32_t* would not.
inline uint32_t LoadWord(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}
inline void StoreWord(uint8_t* p, uint32_t w) { std::memcpy(p, &w, 4); }
}  // namespace

void MergeWordsRow_C(uint8_t* first, const uint8_t* second, size_t words, uint32_t firstMask,
                     uint32_t secondMask) {
  for (size_t i = 0; i < words; ++i) {
    const uint32_t a = LoadWord(first + 4 * i);
    const uint32_t b = LoadWord(second + 4 * i);
    StoreWord(first + 4 * i, (a & firstMask) | (b & secondMask));
  }
}

void MergeGroupsRow_C(uint8_t* first, const uint8_t* second, size_t groups,
                      const GroupMasks& masks) {
  for (size_t g = 0; g < groups; ++g) {
    for (size_t i = 0; i < 3; ++i) {
      // Group 1, word 2 is at byte 20 and takes mask pair 2.
      const size_t at = 12 * g + 4 * i;
      const uint32_t a = LoadWord(first + at);
      const uint32_t b = LoadWord(second + at);
      StoreWord(first + at, (a & masks.first[i]) | (b & masks.second[i]));
    }
  }
}

}  // namespace zu
