// The channel-mask composer's two staging buffers, as the driver's own GlobalAlloc and
// GlobalFree calls show them: zero-filled fixed blocks of the row length raised to a multiple
// of 12, kept while the widths stay, replaced when a width changes, and given back, first then
// second, at de-initialisation.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "tests/wine/dd_surface.h"
#include "tests/wine/import_watch.h"
#include "tests/wine/printed.h"
#include "tests/wine/slot_registry.h"
#include "tests/wine/test_context.h"

namespace wine_tests {

namespace {

constexpr uint32_t kSlot = 1;

// Hands back the calls recorded since the last clear and empties the record, so each check sees
// just the driver calls made right before it.
std::vector<BlockEvent> Take() {
  std::vector<BlockEvent> events = BlockEvents();
  ClearWatchedEvents();
  return events;
}

// GMEM_FIXED is 0, so flags equal to GMEM_ZEROINIT alone mean a fixed block, whose handle is its
// address; GlobalHandle giving the same value back confirms it. GlobalSize may round up, hence >=
// there, while the requested size must match exactly.
bool IsAllocation(const BlockEvent& e, SIZE_T size) {
  return e.allocated && e.flags == GMEM_ZEROINIT && e.size == size && e.block != nullptr &&
         GlobalSize(e.block) >= size && GlobalHandle(e.block) == e.block;
}

bool IsFree(const BlockEvent& e, HGLOBAL block) { return !e.allocated && e.block == block; }

// Reads through the handle as a pointer, which works only for a fixed block that is still
// allocated.
bool AllZero(HGLOBAL block, SIZE_T size) {
  const auto* bytes = static_cast<const uint8_t*>(block);
  for (SIZE_T i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// Rows all start on a 4-byte boundary when the base address and the pitch are both multiples of 4.
// A failed lock counts as not aligned, so the caller skips its check instead of failing.
bool RowsAligned(const DdSurface& s) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  if (s.get()->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  const bool aligned = (reinterpret_cast<uintptr_t>(d.lpSurface) & 3) == 0 && s.pitch() % 4 == 0;
  s.get()->Unlock(d.lpSurface);
  return aligned;
}

}  // namespace

// Each step relies on the blocks that the step before left allocated, so the order matters. Row
// lengths at 16 bits: 640 x 2 = 1280 bytes, raised to 1284 = 12 x 107; 800 x 2 = 1600 bytes,
// raised to 1608 = 12 x 134.
TEST(StagingBufferTest, BlocksFollowTheRowLengthAndComeBackAtDeinitialisation) {
  ASSERT_TRUE(HostReady());
  TestContext& context = Context();
  DriverDll& driver = context.driver;
  DdSurface first(context.dd, 800, 600, 16), second(context.dd, 800, 600, 16);
  ASSERT_TRUE(first.ok() && second.ok());
  first.FillRandom(context.seed + 11);
  second.FillRandom(context.seed + 12);
  const RECT r640{0, 0, 640, 480}, r800{0, 0, 800, 480};

  WriteSlotSettings(kSlot, SlotSettings());
  driver.PostInitialize(kSlot);
  ClearWatchedEvents();
  EXPECT_TRUE(driver.PreDeinitialize(kSlot) == 0 && Take().empty())
      << "de-initialising a slot without buffers called GlobalAlloc or GlobalFree";

  driver.PreDisplayRect(kSlot, first.get(), &r640, second.get(), &r640);
  std::vector<BlockEvent> e = Take();
  // Fatal on failure, because the handles read below need two entries.
  ASSERT_TRUE(e.size() == 2 && IsAllocation(e[0], 1284) && IsAllocation(e[1], 1284) &&
              e[0].block != e[1].block)
      << "first frame, 640 wide at 16 bits: " << e.size()
      << " calls, expected two GlobalAlloc(GMEM_ZEROINIT, 1284)";
  HGLOBAL firstBlock = e[0].block;
  const HGLOBAL secondBlock = e[1].block;
  if (RowsAligned(first) && RowsAligned(second)) {
    EXPECT_TRUE(AllZero(firstBlock, 1284) && AllZero(secondBlock, 1284))
        << "aligned rows of even width were staged: the buffers were written";
  }

  driver.PreDisplayRect(kSlot, first.get(), &r640, second.get(), &r640);
  EXPECT_TRUE(Take().empty()) << "an unchanged width allocated or freed";

  // Only the first width changes, so exactly two calls are allowed: the second buffer must stay
  // where it is.
  driver.PreDisplayRect(kSlot, first.get(), &r800, second.get(), &r640);
  e = Take();
  EXPECT_TRUE(e.size() == 2 && IsFree(e[0], firstBlock) && IsAllocation(e[1], 1608))
      << "first width 640 -> 800: expected GlobalFree(first) and GlobalAlloc(1608), got "
      << e.size() << " calls";
  // After a wrong number of calls the old handle stays, so the test goes on without indexing past
  // the end.
  if (e.size() == 2) firstBlock = e[1].block;

  // A narrower row replaces the block too; the 1608 bytes are not kept for reuse.
  driver.PreDisplayRect(kSlot, first.get(), &r640, second.get(), &r640);
  e = Take();
  EXPECT_TRUE(e.size() == 2 && IsFree(e[0], firstBlock) && IsAllocation(e[1], 1284))
      << "first width 800 -> 640: expected GlobalFree(first) and GlobalAlloc(1284), got "
      << e.size() << " calls";
  if (e.size() == 2) firstBlock = e[1].block;

  // Luminance frames use no buffers.
  WriteSlotSettings(kSlot, SlotSettings().WithAnaglyphType(1).WithRedLeft(1));
  // Initialised again with no de-initialisation between, the slot still holds the two blocks for
  // 640 pixels. The next frame is 800 wide, so a channel-mask frame would have replaced both.
  driver.PostInitialize(kSlot);
  ClearWatchedEvents();
  driver.PreDisplayRect(kSlot, first.get(), &r800, second.get(), &r800);
  EXPECT_TRUE(Take().empty()) << "a luminance frame allocated or freed";

  EXPECT_EQ(driver.PreDeinitialize(kSlot), 0u) << "ZRV_DDPreDeinitialize";
  e = Take();
  EXPECT_TRUE(e.size() == 2 && IsFree(e[0], firstBlock) && IsFree(e[1], secondBlock))
      << "de-initialisation: expected GlobalFree of the first, then the second buffer; got "
      << e.size() << " calls";
  driver.PreDeinitialize(kSlot);
  EXPECT_TRUE(Take().empty()) << "a second de-initialisation freed again";

  WriteSlotSettings(kSlot, SlotSettings());
  driver.PostInitialize(kSlot);
  ClearWatchedEvents();
  driver.PreDisplayRect(kSlot, first.get(), &r640, second.get(), &r640);
  e = Take();
  EXPECT_TRUE(e.size() == 2 && IsAllocation(e[0], 1284) && IsAllocation(e[1], 1284))
      << "the frame after de-initialisation: " << e.size() << " calls, expected two allocations";
  // Leaves neither blocks nor recorded calls behind for the next test.
  driver.PreDeinitialize(kSlot);
  ClearWatchedEvents();
}

}  // namespace wine_tests
