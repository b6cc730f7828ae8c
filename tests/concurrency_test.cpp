// Four threads, one per slot, each running thousands of frames with changing formats, sizes,
// settings and hooks, re-initialising and de-initialising its slot now and then. Every frame's
// outcome must equal that of the same frame run serially: slots share no state.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "driver/hooks.h"
#include "platform/portable/registry_store.h"
#include "settings/slot_key_path.h"
#include "test_support.h"

namespace zu::testing {
namespace {

using platform::MemorySurfaceFormat;

constexpr int kFramesPerSlot = 3000;
constexpr uint32_t kHost = 0x5107;

const MemorySurfaceFormat kFormats[] = {platform::kFormat555, platform::kFormat565,
                                        platform::kFormat24, platform::kFormat32,
                                        platform::kFormat8};

// Takes the whole 64-bit value in one step, not byte by byte. The product wraps modulo 2^64, and
// each result feeds the next call, so the digest depends on the order of the values too.
uint64_t Mix(uint64_t digest, uint64_t value) {
  return (digest ^ value) * 0x100000001B3u;  // FNV-1a step
}

// One frame of the slot, chosen by (slot, index) alone; returns a digest of everything the
// frame decides: status, report count, the first surface's bytes and the staging sizes.
uint64_t RunFrame(uint32_t slot, int index) {
  // A fresh generator for each frame makes the frame repeatable without any state from earlier
  // ones. Indexes stay below 3000, so seeds of different slots never meet: slot 2, frame 5 gives
  // 2000011.
  std::mt19937 random(slot * 1000003u + static_cast<uint32_t>(index));
  auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };

  // About one frame in 16 takes its settings from the registry store through the hook. The others
  // write them straight into the slot, including now and then type 3, which the hooks refuse.
  if (pick(16) == 0) {
    EXPECT_EQ(ZRV_DDPostInitialize(0, slot, kHost, 1, 1), RESULT_OK);
  } else {
    SlotTable[slot].redLeft = pick(2);
    SlotTable[slot].otherGreen = pick(2);
    SlotTable[slot].anaglyphType = pick(40) == 0 ? 3 : pick(3);
  }
  const MemorySurfaceFormat format = kFormats[pick(5)];
  const uint32_t width = 1 + pick(24), height = 1 + pick(8);
  const uint32_t bpp = (format.rgbBitCount + 7) / 8;
  // Rows get 0 to 5 bytes of padding, and about a third of the surfaces have a negative pitch.
  // Width 3 at 3 bytes per pixel with 4 spare bytes gives 13 or -13.
  const int32_t pitch = static_cast<int32_t>(width * bpp + pick(6)) * (pick(3) == 0 ? -1 : 1);
  TestSurface first(width, height, format, pitch, pick(4));
  TestSurface second(width + pick(3), height, format, 0, pick(4));
  first.FillRandom(pick(1u << 31));
  second.FillRandom(pick(1u << 31));

  Status status;
  if (pick(2) == 0) {
    status = ZRV_DDPreDisplay(0, slot, kHost, &first, &second);
  } else {
    const int32_t left = static_cast<int32_t>(pick(width));
    const int32_t top = static_cast<int32_t>(pick(height));
    // Both rectangles have the same size and lie inside their surfaces, as the second surface is
    // never narrower. With width 10 and left 3, a spans columns 3 to 10 and b spans 0 to 7.
    const Rectangle a{left, top, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    const Rectangle b{0, 0, static_cast<int32_t>(width) - left, static_cast<int32_t>(height) - top};
    status = ZRV_DDPreDisplayRect(0, slot, kHost, &first, &a, &second, &b);
  }
  // Holds for refused frames too: whatever the status, no lock may outlive the hook.
  EXPECT_FALSE(first.locked() || second.locked());

  uint64_t digest = Mix(0xCBF29CE484222325u, status);
  digest = Mix(digest, CapturedDebugLines().size());
  // Without this the next frame's report count would include the lines of this one.
  CapturedDebugLines().clear();
  for (const uint8_t byte : first.Snapshot()) digest = Mix(digest, byte);
  const SlotState& state = SlotTable[slot];
  // An absent block is mixed in as ~0u, so that it differs from a held block of 0 bytes.
  digest = Mix(digest, state.staging.first.block ? state.staging.first.size : ~0u);
  digest = Mix(digest, state.staging.second.block ? state.staging.second.size : ~0u);
  // Comes after the digest is complete; its effect shows in the staging sizes of the following
  // frames.
  if (pick(32) == 0) {
    EXPECT_EQ(ZRV_DDPreDeinitialize(0, slot, kHost, 1, 1), RESULT_OK);
  }
  return digest;
}

std::vector<uint64_t> RunSlot(uint32_t slot) {
  CaptureDebugLines(true);  // per thread
  std::vector<uint64_t> digests;
  digests.reserve(kFramesPerSlot);
  for (int i = 0; i < kFramesPerSlot; ++i) digests.push_back(RunFrame(slot, i));
  // Gives back the staging blocks that the last frames left, which the zero LiveBlockCount checks
  // of the test rely on. The reset below then lets the parallel run start from the same slot state
  // as the serial one.
  EXPECT_EQ(ZRV_DDPreDeinitialize(0, slot, kHost, 1, 1), RESULT_OK);
  SlotTable[slot] = SlotState{};
  CaptureDebugLines(false);
  return digests;
}

class ConcurrencyTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    // The call and block logs of this thread would only grow here.
    RecordSurfaceCalls(false);
    RecordBlockEvents(false);
    platform::RegistryStore store;
    for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
      // No two slots store the same triple: slot 2 gets type 2, RedLeft 0, OtherGreen 1, and slot
      // 3 gets 0, 1, 1.
      store.SetDword(SlotStorePath(slot), "AnaglyphType", slot % 3);
      store.SetDword(SlotStorePath(slot), "RedLeft", slot & 1);
      store.SetDword(SlotStorePath(slot), "OtherGreen", slot >> 1);
    }
    platform::InstallRegistryStore(store);
  }
  void TearDown() override {
    platform::InstallRegistryStore(platform::RegistryStore{});
    DriverTest::TearDown();
  }
};

TEST_F(ConcurrencyTest, OneThreadPerSlotGivesTheSerialResults) {
  // Both vectors have their full length before a thread starts, so each thread assigns only its
  // own element and nothing is reallocated under the others.
  std::vector<std::vector<uint64_t>> serial(kSlotCount), parallel(kSlotCount);
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) serial[slot] = RunSlot(slot);
  ASSERT_EQ(LiveBlockCount(), 0u);

  std::vector<std::thread> threads;
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    // The slot is captured by value because the loop variable changes while the threads run.
    threads.emplace_back([slot, &parallel] { parallel[slot] = RunSlot(slot); });
  }
  for (std::thread& t : threads) t.join();

  EXPECT_EQ(LiveBlockCount(), 0u);
  for (uint32_t slot = 0; slot < kSlotCount; ++slot) {
    ASSERT_EQ(parallel[slot].size(), serial[slot].size());
    for (size_t i = 0; i < serial[slot].size(); ++i) {
      ASSERT_EQ(parallel[slot][i], serial[slot][i]) << "slot " << slot << ", frame " << i;
    }
  }
}

}  // namespace
}  // namespace zu::testing
