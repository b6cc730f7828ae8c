#pragma once
// A staged row merged straight from the surfaces into the first surface, where that gives the
// bytes of the staged form (both rows copied out in full before anything is written back).
#include <cstddef>
#include <cstdint>

#include "compose/kernels/row_kernels.h"

namespace zu {

// True when merging in place from left to right reads every byte of the second row before it is
// written: the second row starts at or after the first, or the two rows share no byte.
bool DirectMergeKeepsStagedResult(const uint8_t* first, const uint8_t* second, size_t rowBytes);

// Whole words (or 12-byte groups) through the kernel; the last part of a word or group goes
// through a copy on the stack, so that no byte after either row is read or written. With masks
// of two equal 16-bit halves, a first row 2 bytes past a word boundary merges its first pixel
// that way too, so that the kernel's words are aligned.
void MergeWordsDirect(uint8_t* first, const uint8_t* second, size_t rowBytes,
                      MergeWordsRowFn kernel, uint32_t firstMask, uint32_t secondMask);
void MergeGroupsDirect(uint8_t* first, const uint8_t* second, size_t rowBytes,
                       MergeGroupsRowFn kernel, const GroupMasks& masks);

}  // namespace zu
