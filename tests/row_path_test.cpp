// Which way a frame's rows go, made visible: the memory the two descriptions choose, the
// portable surface's description of it, and the row loop's pointers on each path (the surface's
// own rows in system memory; copies in the block for video memory, piece by piece or as one
// shared span; the surface again for a shared span longer than the block). Both paths give the
// same bytes, so only the pointers tell them apart.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "compose/row_loop.h"
#include "compose/surface_access.h"
#include "platform/portable/memory_surface.h"
#include "platform/surface.h"

namespace zu::testing {
namespace {

TEST(RowPath, EitherViewInVideoMemoryStreamsTheFrame) {
  struct Case {
    bool first, second;
    ViewMemory memory;
  };
  const Case cases[] = {{false, false, ViewMemory::kSystem},
                        {true, false, ViewMemory::kVideo},
                        {false, true, ViewMemory::kVideo},
                        {true, true, ViewMemory::kVideo}};
  for (const Case& c : cases) {
    platform::SurfaceDescription first{4, 4, 16, c.first}, second{4, 4, 16, c.second};
    EXPECT_EQ(ViewMemoryOf(first, second), c.memory) << c.first << ", " << c.second;
  }
}

TEST(RowPath, MemorySurfaceDescribesItsMemory) {
  for (bool video : {false, true}) {
    platform::MemorySurface surface(5, 3, platform::kFormat24, 20);
    surface.SetVideoMemory(video);
    platform::SurfaceDescription d{};
    d.videoMemory = !video;
    ASSERT_TRUE(platform::DescribeSurface(&surface, &d));
    EXPECT_EQ(d.videoMemory, video);
    EXPECT_EQ(d.width, 5u);
    EXPECT_EQ(d.height, 3u);
    EXPECT_EQ(d.pitch, 20);
  }
}

struct RowPointers {
  uint8_t* first;
  const uint8_t* second;
};

// One call of the row code: where its rows were and how long.
struct RowCall {
  uintptr_t first, second;
  size_t bytes;
};

// Runs ComposeEachRow over `height` rows of `rowBytes` at first + y * pitch and second + y * pitch;
// the row code adds 1 to every byte of the first row.
std::vector<RowCall> Walk(uint8_t* first, const uint8_t* second, int32_t height, size_t rowBytes,
                          ptrdiff_t pitch, ViewMemory memory) {
  std::vector<RowCall> calls;
  ComposeEachRow(
      height, rowBytes, memory, CpuLevel::kC,
      [&](int32_t y) {
        return RowPointers{first + y * pitch, second + y * pitch};
      },
      [&](uint8_t* a, const uint8_t* b, size_t n) {
        calls.push_back({reinterpret_cast<uintptr_t>(a), reinterpret_cast<uintptr_t>(b), n});
        for (size_t i = 0; i < n; ++i) a[i] = static_cast<uint8_t>(a[i] + 1);
      });
  return calls;
}

bool Inside(uintptr_t p, size_t n, const std::vector<uint8_t>& buffer) {
  const uintptr_t lo = reinterpret_cast<uintptr_t>(buffer.data());
  return p >= lo && p + n <= lo + buffer.size();
}

TEST(RowPath, SystemMemoryComposesInTheSurface) {
  std::vector<uint8_t> first(3 * 5000), second(3 * 5000);
  const auto calls = Walk(first.data(), second.data(), 3, 5000, 5000, ViewMemory::kSystem);
  ASSERT_EQ(calls.size(), 3u);
  for (size_t y = 0; y < 3; ++y) {
    EXPECT_EQ(calls[y].first, reinterpret_cast<uintptr_t>(first.data() + y * 5000));
    EXPECT_EQ(calls[y].second, reinterpret_cast<uintptr_t>(second.data() + y * 5000));
    EXPECT_EQ(calls[y].bytes, 5000u);
  }
}

// Rows of 2.5 pieces: each row in three pieces, each copied into the block at its surface
// offset in a line, and written back.
TEST(RowPath, VideoMemoryGoesPieceByPieceThroughTheBlock) {
  const size_t rowBytes = 2 * kStreamPieceBytes + kStreamPieceBytes / 2;
  std::vector<uint8_t> first(2 * rowBytes + 64), second(2 * rowBytes + 64);
  uint8_t* const a = first.data() + 7;
  const uint8_t* const b = second.data() + 30;
  const auto calls = Walk(a, b, 2, rowBytes, static_cast<ptrdiff_t>(rowBytes), ViewMemory::kVideo);
  ASSERT_EQ(calls.size(), 6u);
  for (size_t i = 0; i < calls.size(); ++i) {
    const size_t done = (i % 3) * kStreamPieceBytes;
    const size_t row = (i / 3) * rowBytes;
    EXPECT_EQ(calls[i].bytes, i % 3 == 2 ? kStreamPieceBytes / 2 : kStreamPieceBytes) << i;
    EXPECT_FALSE(Inside(calls[i].first, calls[i].bytes, first)) << "piece " << i;
    EXPECT_FALSE(Inside(calls[i].second, calls[i].bytes, second)) << "piece " << i;
    EXPECT_EQ(calls[i].first % 64, reinterpret_cast<uintptr_t>(a + row + done) % 64) << i;
    EXPECT_EQ(calls[i].second % 64, reinterpret_cast<uintptr_t>(b + row + done) % 64) << i;
  }
  for (size_t i = 0; i < 2 * rowBytes; ++i) ASSERT_EQ(a[i], 1) << "byte " << i << " not back";
}

// One surface as both views: a span in the block where it fits, at the views' own distance;
// the surface itself where the span exceeds the block.
TEST(RowPath, SharedSpansGoThroughTheBlockWhereTheyFit) {
  struct Case {
    size_t rowBytes;
    size_t distance;
    bool inBlock;
  };
  const Case cases[] = {{1000, 3, true},
                        {3000, 2000, true},
                        {1100 * 3, 3, true},
                        {kStreamBlockBytes, 3, false},
                        {4000, 3000, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> surface(c.rowBytes + c.distance + 64);
    uint8_t* const a = surface.data() + 64;
    const uint8_t* const b = a + c.distance;
    const auto calls = Walk(a, b, 1, c.rowBytes, 0, ViewMemory::kVideo);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].second - calls[0].first, c.distance);
    EXPECT_EQ(Inside(calls[0].first, c.rowBytes, surface), !c.inBlock)
        << c.rowBytes << " bytes " << c.distance << " apart";
    for (size_t i = 0; i < c.rowBytes; ++i) ASSERT_EQ(a[i], 1) << "byte " << i << " not back";
  }
}

}  // namespace
}  // namespace zu::testing
