#pragma once
// Row kernels: pure functions on row pointers. The _C functions are the reference; every faster
// variant must give the same bytes for the same arguments, overlapping rows included.
#include <cstddef>
#include <cstdint>

namespace zu {

// Channel mask, one 32-bit word at a time from left to right: each word of `first` becomes
// (first & firstMask) | (second & secondMask), written right after its two words are read, so
// rows that overlap see the words already written. Rows may have any alignment.
void MergeWordsRow_C(uint8_t* first, const uint8_t* second, size_t words, uint32_t firstMask,
                     uint32_t secondMask);

// The same over 12-byte groups of 24-bit pixels (four pixels in three words); word i of a group
// takes its masks from index i.
struct GroupMasks {
  uint32_t first[3];
  uint32_t second[3];
};
void MergeGroupsRow_C(uint8_t* first, const uint8_t* second, size_t groups,
                      const GroupMasks& masks);

// Luminance: which grey value goes to which channel. Red carries F (the first view's grey value)
// or S; green and blue, where enabled, carry the other one.
struct LuminanceChannels {
  bool redFromFirst;
  bool green;
  bool blue;
};

// Pixel by pixel from left to right, both reads before the write. Rows may overlap.
void LuminanceRow15_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow16_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow24_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
// Leaves the fourth byte of every pixel alone, in both rows.
void LuminanceRow32_C(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);

using MergeWordsRowFn = void (*)(uint8_t*, const uint8_t*, size_t, uint32_t, uint32_t);
using MergeGroupsRowFn = void (*)(uint8_t*, const uint8_t*, size_t, const GroupMasks&);
using LuminanceRowFn = void (*)(uint8_t*, const uint8_t*, size_t, LuminanceChannels);

// Vector variants: the same bytes as the _C function for the same arguments. Each runs its
// vector loop over whole blocks and, for the rest of the row, a block on the stack (with AVX2
// also for the units before its stores are aligned; AVX-512 takes head and tail as masked
// blocks, compose/kernels/simd_avx512.h), or hands rows that would read behind its writes to a
// lower level's kernel (compose/kernels/simd_support.h, AnyRow): the 128-bit ones to the C row,
// the 256-bit ones to a 128-bit kernel or the C row, the 512-bit ones to the 256-bit one. Call
// one only when CpuLevel allows it; compose/kernels/kernel_tables.h lists them by level.
#if defined(__i386__) || defined(__x86_64__)
#define ZU_HAS_X86_ROW_KERNELS 1

void MergeWordsRow_SSE2(uint8_t* first, const uint8_t* second, size_t words, uint32_t firstMask,
                        uint32_t secondMask);
void MergeWordsRow_AVX2(uint8_t* first, const uint8_t* second, size_t words, uint32_t firstMask,
                        uint32_t secondMask);
void MergeGroupsRow_SSE2(uint8_t* first, const uint8_t* second, size_t groups,
                         const GroupMasks& masks);
void MergeGroupsRow_AVX2(uint8_t* first, const uint8_t* second, size_t groups,
                         const GroupMasks& masks);

void LuminanceRow15_SSE2(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow15_AVX2(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow16_SSE2(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow16_AVX2(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
// 24-bit pixels need byte shuffles (pshufb); below SSSE3 the C kernel serves.
void LuminanceRow24_SSSE3(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow24_AVX2(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow32_SSE2(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);
void LuminanceRow32_AVX2(uint8_t* first, const uint8_t* second, size_t width, LuminanceChannels c);

// AVX-512 F, BW, VL, VBMI and VNNI, 512-bit vectors; a row's ends go through masked blocks.
void MergeWordsRow_AVX512(uint8_t* first, const uint8_t* second, size_t words, uint32_t firstMask,
                          uint32_t secondMask);
void MergeGroupsRow_AVX512(uint8_t* first, const uint8_t* second, size_t groups,
                           const GroupMasks& masks);
void LuminanceRow15_AVX512(uint8_t* first, const uint8_t* second, size_t width,
                           LuminanceChannels c);
void LuminanceRow16_AVX512(uint8_t* first, const uint8_t* second, size_t width,
                           LuminanceChannels c);
void LuminanceRow24_AVX512(uint8_t* first, const uint8_t* second, size_t width,
                           LuminanceChannels c);
void LuminanceRow32_AVX512(uint8_t* first, const uint8_t* second, size_t width,
                           LuminanceChannels c);
#endif

}  // namespace zu
