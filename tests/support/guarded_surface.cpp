/*
 * Surrounds a surface's memory with sentinel bytes and, under AddressSanitizer, poisons them. The
 * constructor sets the guards up, GuardsIntact compares them and the destructor lifts the poison.
 */
#include "tests/support/guarded_surface.h"

#include <algorithm>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define ZU_ASAN_GUARDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_ASAN_GUARDS 1
#endif
#endif
#ifdef ZU_ASAN_GUARDS
#include <sanitizer/asan_interface.h>
#define ZU_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ZU_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#define ZU_NO_ASAN __attribute__((no_sanitize("address")))
#else
#define ZU_POISON(p, n) ((void)(p), (void)(n))
#define ZU_UNPOISON(p, n) ((void)(p), (void)(n))
#define ZU_NO_ASAN
#endif

namespace zu::testing {

namespace {
// At least this many guard bytes lie on each side of the memory.
constexpr size_t kGuard = 64;
constexpr uint8_t kGuardSentinel = 0x99;
}  // namespace

GuardedSurface::GuardedSurface(uint32_t width, uint32_t height,
                               platform::MemorySurfaceFormat format, int32_t pitch,
                               uint32_t baseOffset)
    : MemorySurface(width, height, format, pitch, baseOffset, kGuard) {
  uint8_t* const begin = block();
  uint8_t* const end = memory() + memorySize();
  std::fill(begin, memory(), kGuardSentinel);
  std::fill(end, begin + blockSize(), kGuardSentinel);
  // Poisoning has to follow the fills, which would themselves be reported as stray writes.
  ZU_POISON(begin, static_cast<size_t>(memory() - begin));
  ZU_POISON(end, static_cast<size_t>(begin + blockSize() - end));
}

// Runs before the base class's destructor, so the block is no longer poisoned when the base gives
// it up.
GuardedSurface::~GuardedSurface() { ZU_UNPOISON(block(), blockSize()); }

// Reads the poisoned bands on purpose, so this function must be exempt from the sanitizer's
// checks.
ZU_NO_ASAN bool GuardedSurface::GuardsIntact() const {
  const uint8_t* const begin = block();
  const uint8_t* const end = memory() + memorySize();
  for (const uint8_t* p = begin; p < memory(); ++p) {
    if (*p != kGuardSentinel) return false;
  }
  for (const uint8_t* p = end; p < begin + blockSize(); ++p) {
    if (*p != kGuardSentinel) return false;
  }
  return true;
}

void GuardedSurface::FillRandom(uint32_t seed) {
  std::mt19937 random(seed);
  uint8_t* const bytes = memory();
  // Keeps the low 8 bits of each number; the same seed repeats the same bytes.
  for (size_t i = 0; i < memorySize(); ++i) bytes[i] = static_cast<uint8_t>(random());
}

}  // namespace zu::testing
