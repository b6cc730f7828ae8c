#pragma once
// Copies out of memory that the CPU may map write-combined (a surface in video memory) into
// cached memory. An ordinary load from such memory is uncached: each one waits for its own read
// of the bus. A streaming load (SSE4.1 movntdqa) instead fills a buffer with the whole 64-byte
// line, from which the line's other loads are served, so each line is read once.
#include <cstddef>
#include <cstdint>

namespace zu {

// Copies n bytes, reading exactly those bytes: the 16-byte chunks that lie wholly inside them by
// streaming loads (a line's loads back to back), the few bytes before and after by ordinary loads.
using StreamCopyFn = void (*)(uint8_t* to, const uint8_t* from, size_t n);

void StreamCopy_Plain(uint8_t* to, const uint8_t* from, size_t n);  // memcpy
void StreamCopy_SSE41(uint8_t* to, const uint8_t* from, size_t n);  // 4 x movntdqa a line
void StreamCopy_AVX2(uint8_t* to, const uint8_t* from, size_t n);   // 2 x vmovntdqa a line

}  // namespace zu
