#pragma once
// Shared by the SIMD kernel files. Each kernel carries its instruction set as a function
// attribute, so the rest of the build stays at the baseline (the 32-bit DLL runs on CPUs
// without SSE2). What a kernel file may include is the table's rule for compose/kernels/ in
// docs/ARCHITECTURE.md, which scripts/check-includes enforces.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <numeric>

#if defined(__i386__)
// The 32-bit Windows ABI promises only 4-byte stack alignment; vector spills need 16 or 32.
#define ZU_SIMD_ENTRY __attribute__((force_align_arg_pointer))
#else
#define ZU_SIMD_ENTRY
#endif

#define ZU_TARGET_SSE2 __attribute__((target("sse2")))
#define ZU_TARGET_SSSE3 __attribute__((target("ssse3")))
#define ZU_TARGET_AVX2 __attribute__((target("avx2")))

// Starts the function's loops on a 64-byte line (GCC; other compilers keep their own placement).
#if defined(__GNUC__) && !defined(__clang__)
#define ZU_LOOPS_ON_A_LINE __attribute__((optimize("align-loops=64")))
#else
#define ZU_LOOPS_ON_A_LINE
#endif

namespace zu::simd {

// A kernel that loads `span` bytes of both rows before it stores `span` bytes of the first
// one sees only the writes of earlier spans. The word-by-word (or pixel-by-pixel) order sees
// every earlier write, so the two differ exactly when the second row starts less than `span`
// bytes before the first: then it must take the order-keeping path. A second row at or after
// the first only reads bytes that neither order has written yet.
inline bool ReadsBehindWrites(const uint8_t* first, const uint8_t* second, size_t span) {
  const uintptr_t f = reinterpret_cast<uintptr_t>(first);
  const uintptr_t s = reinterpret_cast<uintptr_t>(second);
  return s < f && f - s < span;
}

// The number of units (words, groups or pixels) of `unitBytes` after which `p` is a multiple of
// `align` (16 or 32), or 0 when no whole number of units gets there. The 256-bit kernels run
// that many units through the 128-bit kernel first, so that their stores do not straddle cache
// lines (DirectDraw surfaces are often only 16-byte aligned).
inline size_t UnitsToAlignment(const uint8_t* p, size_t unitBytes, size_t align) {
  const size_t offset = reinterpret_cast<uintptr_t>(p) % align;
  for (size_t k = 0; k < align; ++k) {
    if ((offset + k * unitBytes) % align == 0) return k;
  }
  return 0;
}

inline size_t Smaller(size_t a, size_t b) { return a < b ? a : b; }

// Copies n bytes, n below 2 * kChunk, in fixed-size pieces of kChunk, kChunk / 2, ... 1 bytes.
template <size_t kChunk>
__attribute__((always_inline)) inline void CopyShort(uint8_t* to, const uint8_t* from, size_t n) {
  if constexpr (kChunk > 0) {
    if ((n & kChunk) != 0) {
      std::memcpy(to, from, kChunk);
      to += kChunk;
      from += kChunk;
    }
    CopyShort<kChunk / 2>(to, from, n);
  }
}

// One row of `units` units through a vector kernel's body, the same bytes as the _C kernel:
// - rows that `ReadsBehindWrites` within one block go whole to `lower` (a lower level's kernel),
//   which keeps the order of reads and writes at that distance;
// - with kAlign (16 or 32), the units before the first row's stores become aligned go first;
// - `body(first, second, n)` runs as many whole blocks of kBlockUnits as fit into n units, in
//   place, and returns the units it did;
// - a part shorter than a block (the aligning units, the rest of the row) is run through `body`
//   once on a block on the stack that holds it, and only its own bytes go back, so that nothing
//   before or after the rows is written. The block is a copy of the row's first or last block
//   bytes (of the part alone, in a row shorter than a block), so nothing outside the rows is
//   read either. The part's second-row bytes are read before any of its first-row bytes is
//   written, which the per-unit order also sees: rows that do not read behind writes within a
//   block never read, within such a part, a byte written in it.
// - with kPartsToLower, those parts go to `lower` in place instead: cheaper where the lower
//   level covers them in whole blocks of its own (the 128-bit kernels under the 256-bit ones).
template <size_t kUnitBytes, size_t kBlockUnits, size_t kAlign, bool kPartsToLower = false,
          typename Body, typename Lower>
__attribute__((always_inline)) inline void AnyRow(uint8_t* first, const uint8_t* second,
                                                  size_t units, const Body& body, Lower lower) {
  constexpr size_t kBlockBytes = kUnitBytes * kBlockUnits;
  // UnitsToAlignment gives fewer than kAlign / gcd units: they must fit into one block.
  static_assert(kAlign / std::gcd(kUnitBytes, kAlign) <= kBlockUnits, "head longer than a block");
  constexpr size_t kTopChunk = kBlockBytes > 64 ? 64 : kBlockBytes > 32 ? 32 : 16;
  if (ReadsBehindWrites(first, second, kBlockBytes)) {
    lower(first, second, units);
    return;
  }
  // Units [at, at + n) through the block; `from` is the unit of the row where the block starts.
  const auto staged = [&](size_t at, size_t n, size_t from) {
    alignas(32) uint8_t a[kBlockBytes];
    alignas(32) uint8_t b[kBlockBytes];
    std::memcpy(a, first + from * kUnitBytes, kBlockBytes);
    std::memcpy(b, second + from * kUnitBytes, kBlockBytes);
    body(a, b, kBlockUnits);
    CopyShort<kTopChunk>(first + at * kUnitBytes, a + (at - from) * kUnitBytes, n * kUnitBytes);
  };
  const auto stagedShort = [&](size_t at, size_t n) {
    alignas(32) uint8_t a[kBlockBytes] = {};
    alignas(32) uint8_t b[kBlockBytes] = {};
    CopyShort<kTopChunk>(a, first + at * kUnitBytes, n * kUnitBytes);
    CopyShort<kTopChunk>(b, second + at * kUnitBytes, n * kUnitBytes);
    body(a, b, kBlockUnits);
    CopyShort<kTopChunk>(first + at * kUnitBytes, a, n * kUnitBytes);
  };
  // The head starts the row, a later part ends it: staged, that part takes the row's last block.
  const auto part = [&](size_t at, size_t n) {
    if constexpr (kPartsToLower) {
      lower(first + at * kUnitBytes, second + at * kUnitBytes, n);
    } else if (units >= kBlockUnits) {
      staged(at, n, at == 0 ? 0 : units - kBlockUnits);
    } else {
      stagedShort(at, n);
    }
  };
  size_t done = 0;
  if (kAlign != 0) {
    done = Smaller(UnitsToAlignment(first, kUnitBytes, kAlign), units);
    if (done != 0) part(0, done);
  }
  done += body(first + done * kUnitBytes, second + done * kUnitBytes, units - done);
  if (done != units) part(done, units - done);
}

}  // namespace zu::simd
