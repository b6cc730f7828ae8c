// Every injectable failure point, under every composition and both frame hooks: the status, the
// surfaces' locks, the staging buffers afterwards and the exact report line.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <tuple>

#include "driver/hooks.h"
#include "test_support.h"

namespace zu::testing {
namespace {

// Inject turns each value into one armed failure. The allocation faults count allocations from the
// moment of arming, so first and second mean the first and second staging buffer of the frame
// under test.
enum class Fault {
  kNone,
  kFirstDescription,
  kSecondDescription,
  kFirstPixelFormat,
  kSecondPixelFormat,
  kFirstLock,
  kSecondLock,
  kFirstAllocation,
  kSecondAllocation,
};

// What the slot's staging buffers hold afterwards. Before the frame they hold 12 bytes each;
// the frame's rectangles want 36 and 24, so a channel-mask frame replaces both.
enum class Staging { kKept, kReplaced, kAbsent };

struct Outcome {
  Status status;
  const char* locks;  // lock and unlock calls in order: L1 = lock first, U2 = unlock second...
  Staging staging;
};

struct Row {
  const char* name;
  Fault fault;
  Outcome channelMask;  // AnaglyphType 0
  Outcome luminance;    // AnaglyphType 1 and 2: never allocates
};

constexpr Status kLockFailed = RESULT_LOCK_FAILED;
// The rows follow the order of a frame. A failed query stops it before any lock; a failed first
// lock leaves nothing to unlock; a failed second lock releases the first. Allocation comes after
// both locks, so its failure unlocks both in reverse order. It also costs the slot both buffers,
// even when only one allocation failed.
const Row kMatrix[] = {
    {"None",
     Fault::kNone,
     {0, "L1 L2 U2 U1", Staging::kReplaced},
     {0, "L1 L2 U2 U1", Staging::kKept}},
    {"FirstDescription",
     Fault::kFirstDescription,
     {kLockFailed, "", Staging::kKept},
     {kLockFailed, "", Staging::kKept}},
    {"SecondDescription",
     Fault::kSecondDescription,
     {kLockFailed, "", Staging::kKept},
     {kLockFailed, "", Staging::kKept}},
    {"FirstPixelFormat",
     Fault::kFirstPixelFormat,
     {kLockFailed, "", Staging::kKept},
     {kLockFailed, "", Staging::kKept}},
    {"SecondPixelFormat",
     Fault::kSecondPixelFormat,
     {kLockFailed, "", Staging::kKept},
     {kLockFailed, "", Staging::kKept}},
    {"FirstLock",
     Fault::kFirstLock,
     {kLockFailed, "L1", Staging::kKept},
     {kLockFailed, "L1", Staging::kKept}},
    {"SecondLock",
     Fault::kSecondLock,
     {kLockFailed, "L1 L2 U1", Staging::kKept},
     {kLockFailed, "L1 L2 U1", Staging::kKept}},
    {"FirstAllocation",
     Fault::kFirstAllocation,
     {RESULT_OUT_OF_MEMORY, "L1 L2 U2 U1", Staging::kAbsent},
     {0, "L1 L2 U2 U1", Staging::kKept}},
    {"SecondAllocation",
     Fault::kSecondAllocation,
     {RESULT_OUT_OF_MEMORY, "L1 L2 U2 U1", Staging::kAbsent},
     {0, "L1 L2 U2 U1", Staging::kKept}},
};

constexpr uint32_t kSlot = 2;
constexpr uint32_t kHost = 0xC0FFEE;
// Placed in errno before the frame and expected back in the report line.
constexpr int kLastError = 0x26;

std::string ExpectedReport(const TestSurface& first, const TestSurface& second, Status status) {
  return ExpectedReportLine(kSlot, kHost, &first, &second, status,
                            static_cast<uint32_t>(kLastError));
}

// The lock and unlock calls of the frame, as in Outcome::locks.
std::string LockCalls(const TestSurface& first) {
  std::string calls;
  for (const SurfaceCall& call : SurfaceCallLog()) {
    // Descriptions and pixel format queries are left out, because the whole-surface hook asks for
    // more of them than the rectangle hook and the matrix has one expectation for both.
    if (call.op != SurfaceOp::kLock && call.op != SurfaceOp::kUnlock) continue;
    if (!calls.empty()) calls += ' ';
    // A failed lock is logged as well, so a lone L1 in the matrix means that the lock was tried
    // and refused.
    calls += call.op == SurfaceOp::kLock ? 'L' : 'U';
    calls += call.surface == &first ? '1' : '2';
  }
  return calls;
}

// Arm this only after HoldNarrowBuffers: the setup frame allocates too and would use up an
// allocation fault. Surface flags end with their surface, whereas an allocation fault stays armed
// until FailNthAllocation(0).
void Inject(Fault fault, TestSurface& first, TestSurface& second) {
  switch (fault) {
    case Fault::kFirstDescription:
      first.failDescribe = true;
      break;
    case Fault::kSecondDescription:
      second.failDescribe = true;
      break;
    case Fault::kFirstPixelFormat:
      first.failPixelFormat = true;
      break;
    case Fault::kSecondPixelFormat:
      second.failPixelFormat = true;
      break;
    case Fault::kFirstLock:
      first.failLock = true;
      break;
    case Fault::kSecondLock:
      second.failLock = true;
      break;
    case Fault::kFirstAllocation:
      FailNthAllocation(1);
      break;
    case Fault::kSecondAllocation:
      FailNthAllocation(2);
      break;
    case Fault::kNone:
      break;
  }
}

using MatrixParam = std::tuple<Row, uint32_t, bool>;  // row, AnaglyphType, rectangle hook

class FaultMatrixTest : public DriverTest, public ::testing::WithParamInterface<MatrixParam> {
 protected:
  // Leaves the slot holding two 12-byte staging buffers, as after earlier narrow frames.
  void HoldNarrowBuffers() {
    // Four 16-bit pixels take 8 bytes, held in a 12-byte buffer. The sizes expected in these tests
    // all fit a row's bytes rounded up to a multiple of 12: 32 becomes 36, and 20 becomes 24. The
    // frame has to run with AnaglyphType 0, as the luminance types allocate nothing.
    TestSurface a(4, 4, platform::kFormat565), b(4, 4, platform::kFormat565);
    ASSERT_EQ(ZRV_DDPreDisplay(0, kSlot, kHost, &a, &b), RESULT_OK);
    ASSERT_EQ(SlotTable[kSlot].staging.first.size, 12u);
    ASSERT_EQ(SlotTable[kSlot].staging.second.size, 12u);
  }
};

TEST_P(FaultMatrixTest, StatusLocksBuffersAndReport) {
  const auto& [row, type, rectHook] = GetParam();
  const Outcome& expected = type == 0 ? row.channelMask : row.luminance;
  HoldNarrowBuffers();
  // Copies of the buffer records, so that the block pointers can be compared after the frame has
  // changed the slot.
  const StagingBuffer heldFirst = SlotTable[kSlot].staging.first;
  const StagingBuffer heldSecond = SlotTable[kSlot].staging.second;
  // Set only after the setup frame, which needs the channel-mask type to obtain its buffers.
  SlotTable[kSlot].anaglyphType = type;
  SlotTable[kSlot].redLeft = 1;

  TestSurface first(16, 4, platform::kFormat565), second(10, 4, platform::kFormat565);
  first.FillRandom(1);
  second.FillRandom(2);
  const std::vector<uint8_t> firstBefore = first.Snapshot();
  // The rectangles cover their whole surfaces, so both hooks ask for the same buffer sizes and
  // share one expected outcome.
  const Rectangle firstRect{0, 0, 16, 4}, secondRect{0, 0, 10, 4};
  // Starts a new log, so the locks of the setup frame do not count.
  RecordSurfaceCalls(true);
  CaptureDebugLines(true);
  Inject(row.fault, first, second);
  // Comes last before the hook, because any library call in between could overwrite errno.
  errno = kLastError;
  const Status status =
      rectHook ? ZRV_DDPreDisplayRect(0, kSlot, kHost, &first, &firstRect, &second, &secondRect)
               : ZRV_DDPreDisplay(0, kSlot, kHost, &first, &second);
  // Luminance frames never reach an armed allocation fault; left armed, it would strike a later
  // allocation.
  FailNthAllocation(0);

  EXPECT_EQ(status, expected.status);
  EXPECT_EQ(LockCalls(first), expected.locks);
  EXPECT_FALSE(first.locked());
  EXPECT_FALSE(second.locked());
  // Covers allocation failures too: no pixel may be written until both buffers exist.
  if (status != RESULT_OK) {
    EXPECT_EQ(first.Snapshot(), firstBefore) << "a failed frame wrote";
  }

  const SlotState& slot = SlotTable[kSlot];
  switch (expected.staging) {
    case Staging::kKept:
      EXPECT_EQ(slot.staging.first.block, heldFirst.block);
      // Equal pointers together with the unchanged sizes and block count show that the frame did
      // not touch the buffers.
      EXPECT_EQ(slot.staging.second.block, heldSecond.block);
      EXPECT_EQ(slot.staging.first.size, 12u);
      EXPECT_EQ(slot.staging.second.size, 12u);
      EXPECT_EQ(LiveBlockCount(), 2u);
      break;
    case Staging::kReplaced:
      // The new pointers are not compared with the old ones, since an allocator may hand out a
      // freed address again. The sizes show the replacement, and the count of 2 shows that the old
      // blocks were freed.
      ASSERT_NE(slot.staging.first.block, nullptr);
      ASSERT_NE(slot.staging.second.block, nullptr);
      EXPECT_EQ(slot.staging.first.size, 36u);
      EXPECT_EQ(slot.staging.second.size, 24u);
      EXPECT_EQ(LiveBlockCount(), 2u);
      break;
    case Staging::kAbsent:
      EXPECT_EQ(slot.staging.first.block, nullptr);
      EXPECT_EQ(slot.staging.second.block, nullptr);
      // In the SecondAllocation row the first new block already exists when the fault strikes, so
      // a count of 0 shows that it was released as well.
      EXPECT_EQ(LiveBlockCount(), 0u);
      break;
  }

  const std::vector<std::string>& lines = CapturedDebugLines();
  if (expected.status == RESULT_OK) {
    EXPECT_TRUE(lines.empty());
  } else {
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], ExpectedReport(first, second, expected.status));
  }
}

// Builds names such as FirstLock_Type1_DisplayRect. All three parameters have to appear, because
// GoogleTest requires the names within a suite to be unique.
std::string CaseName(const ::testing::TestParamInfo<MatrixParam>& param) {
  const auto& [row, type, rectHook] = param.param;
  return std::string(row.name) + "_Type" + std::to_string(type) +
         (rectHook ? "_DisplayRect" : "_Display");
}

// Nine rows, three types and two hooks make 54 cases.
INSTANTIATE_TEST_SUITE_P(AllFaults, FaultMatrixTest,
                         ::testing::Combine(::testing::ValuesIn(kMatrix),
                                            ::testing::Values(0u, 1u, 2u), ::testing::Bool()),
                         CaseName);

// One object passed as both views is asked for its pixel format once; its faults fail the
// frame without a second lock.
class SameObjectFaultTest : public DriverTest {};

TEST_F(SameObjectFaultTest, PixelFormatAskedOnceAndLockedAtMostOnce) {
  for (const Fault fault : {Fault::kFirstPixelFormat, Fault::kFirstLock}) {
    // A new surface for each fault, so that the flag set in the first round does not carry over
    // into the second.
    TestSurface surface(8, 4, platform::kFormat32);
    RecordSurfaceCalls(true);
    // Both arguments are the same object; each fault used here sets a flag on the first one only.
    Inject(fault, surface, surface);
    EXPECT_EQ(ZRV_DDPreDisplay(0, kSlot, kHost, &surface, &surface), RESULT_LOCK_FAILED);
    size_t formats = 0, locks = 0, unlocks = 0;
    for (const SurfaceCall& call : SurfaceCallLog()) {
      formats += call.op == SurfaceOp::kPixelFormat;
      locks += call.op == SurfaceOp::kLock;
      unlocks += call.op == SurfaceOp::kUnlock;
    }
    EXPECT_EQ(formats, 1u);
    // The refused lock is the only attempt, and since it never succeeded there must be no unlock.
    // A failed pixel format query stops the frame before any lock.
    EXPECT_EQ(locks, fault == Fault::kFirstLock ? 1u : 0u);
    EXPECT_EQ(unlocks, 0u);
    EXPECT_FALSE(surface.locked());
  }
}

}  // namespace
}  // namespace zu::testing
