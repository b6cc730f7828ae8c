// The guard regions around a memory surface, which the fuzzers and the kernel tests rely on to
// catch a stray byte next to a surface.
#include <gtest/gtest.h>

#include "platform/portable/memory_surface.h"
#include "tests/support/guarded_surface.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZU_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_TEST_ASAN 1
#endif
#endif

namespace zu::testing {
namespace {

struct Shape {
  uint32_t width, height;
  platform::MemorySurfaceFormat format;
  int32_t pitch;
  uint32_t baseOffset;
};

const Shape kShapes[] = {{7, 5, platform::kFormat565, 0, 0},
                         {7, 5, platform::kFormat24, -23, 3},
                         {3, 1, platform::kFormat32, 0, 63},
                         {5, 0, platform::kFormat555, 12, 1}};

TEST(MemorySurfaceGuardTest, WritingTheByteJustOutsideIsSeen) {
  for (const Shape& s : kShapes) {
    GuardedSurface surface(s.width, s.height, s.format, s.pitch, s.baseOffset);
    surface.FillRandom(5);
    EXPECT_TRUE(surface.GuardsIntact());
    EXPECT_EQ(surface.Snapshot().size(), surface.memorySize());
  }
  // Just below an unaligned base the byte shares ASan's 8-byte granule with the first byte of
  // the memory, so only the sentinel can tell.
  GuardedSurface surface(4, 2, platform::kFormat565, 0, 3);
  surface.memory()[-1] ^= 0xFF;
  EXPECT_FALSE(surface.GuardsIntact());
  surface.memory()[-1] ^= 0xFF;
  EXPECT_TRUE(surface.GuardsIntact());
}

#ifdef ZU_TEST_ASAN
TEST(MemorySurfaceGuardDeathTest, AsanReportsAReadNextToTheMemory) {
  GuardedSurface surface(6, 3, platform::kFormat24, 0, 0);
  const volatile uint8_t* memory = surface.memory();
  const size_t size = surface.memorySize();
  EXPECT_DEATH((void)memory[size], "use-after-poison");
  EXPECT_DEATH((void)memory[-1], "use-after-poison");
}
#endif

}  // namespace
}  // namespace zu::testing
