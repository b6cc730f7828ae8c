// The DLL's own surface calls (platform/windows/surface.cpp, compiled in here) on real DirectDraw
// surfaces of both kinds: the description that chooses a frame's row path says video memory
// exactly for a surface in video memory, and the size, pitch and format are DirectDraw's.
#include <gtest/gtest.h>

#include "platform/surface.h"
#include "tests/wine/dd_surface.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

using zu::host::MemoryKind;

void ExpectDescription(MemoryKind kind) {
  ASSERT_TRUE(HostReady());
  TestContext& context = Context();
  DdSurface surface(context.dd, 37, 5, 24, kind);
  if (kind == MemoryKind::kVideo && surface.created() == DDERR_NODIRECTDRAWHW) {
    GTEST_SKIP() << "video-memory surfaces need a display (DirectDraw answered "
                    "DDERR_NODIRECTDRAWHW); the display stage runs this on Xvfb";
  }
  ASSERT_TRUE(surface.ok());
  DDSURFACEDESC2 desc = zu::host::EmptyDescription2();
  ASSERT_EQ(surface.surface7()->GetSurfaceDesc(&desc), DD_OK);

  zu::platform::SurfaceDescription d{};
  d.videoMemory = kind != MemoryKind::kVideo;
  ASSERT_TRUE(zu::platform::DescribeSurface(surface.get(), &d));
  EXPECT_EQ(d.videoMemory, kind == MemoryKind::kVideo) << zu::host::MemoryKindName(kind);
  EXPECT_EQ(d.width, 37u);
  EXPECT_EQ(d.height, 5u);
  EXPECT_EQ(d.pitch, desc.lPitch);
  zu::platform::SurfacePixelFormat f{};
  ASSERT_TRUE(zu::platform::GetSurfacePixelFormat(surface.get(), &f));
  EXPECT_EQ(f.rgbBitCount, 24u);
  EXPECT_EQ(f.greenMask, 0xFF00u);
}

}  // namespace

TEST(PlatformSurface, DescribesSystemMemory) { ExpectDescription(MemoryKind::kSystem); }

TEST(PlatformSurface, Describes_video_memory) { ExpectDescription(MemoryKind::kVideo); }

}  // namespace wine_tests
