/*
 * Runs one frame on a pair of surfaces and compares their whole memory, padding included, with
 * what it should hold. RunFrameCase copies the memory, lets the model work out the expected bytes
 * on the copy, calls the hook and reads the surfaces again for SameMemory. The copies must be
 * taken before the hook call, which changes the first surface in place.
 */
#include "tests/wine/frame_check.h"

#include <gtest/gtest.h>

#include "tests/wine/frame_model.h"
#include "tests/wine/printed.h"

namespace wine_tests {

// Memories of different sizes count as different from byte 0 on; two empty ones are equal.
long FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<long>(i);
  }
  return -1;
}

namespace {

RECT Whole(const DdSurface& s) {
  return {0, 0, static_cast<LONG>(s.width()), static_cast<LONG>(s.height())};
}

bool SameMemory(const char* label, const char* what, const DdSurface& surface,
                const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
  // An empty read stands for a failed lock. It is tested before the comparison so that the message
  // tells of the lock and not of a difference at byte 0.
  if (got.empty()) {
    ADD_FAILURE() << label << ": " << what << " could not be locked after the frame";
    return false;
  }
  const long at = FirstDifference(got, want);
  const long pitch = surface.pitch();
  // The offset is split by the pitch: 70 with a pitch of 32 is row 2, byte 6.
  EXPECT_LT(at, 0) << Printed("%s: %s differs at row %ld, byte %ld: %02X, expected %02X", label,
                              what, at / pitch, at % pitch,
                              at < 0 ? 0 : got[static_cast<size_t>(at)],
                              at < 0 ? 0 : want[static_cast<size_t>(at)]);
  return at < 0;
}

}  // namespace

bool RunFrameCase(TestContext& context, const FrameCase& f) {
  const bool same = f.first == f.second;
  const std::vector<uint8_t> firstBefore = f.first->Read();
  const std::vector<uint8_t> secondBefore = same ? firstBefore : f.second->Read();

  // For a frame that must fail this copy stays as it is, so a single byte written by the hook
  // shows up as a difference.
  std::vector<uint8_t> expected = firstBefore;
  if (f.expectedStatus == 0 && !f.anyFailure) {
    const RECT firstRect = f.firstRect != nullptr ? *f.firstRect : Whole(*f.first);
    const RECT secondRect = f.secondRect != nullptr ? *f.secondRect : Whole(*f.second);
    // Reads of the second view see what the frame has already written when both are one.
    const uint8_t* secondMemory = same ? expected.data() : secondBefore.data();
    ApplyFrameModel(expected.data(), f.first->pitch(), firstRect, secondMemory, f.second->pitch(),
                    secondRect, f.first->code(), f.settings);
  }

  // The first rectangle alone picks the hook, so a case must give both rectangles or neither.
  const uint32_t status = f.firstRect == nullptr
                              ? context.driver.PreDisplay(f.slot, f.first->get(), f.second->get())
                              : context.driver.PreDisplayRect(f.slot, f.first->get(), f.firstRect,
                                                              f.second->get(), f.secondRect);
  bool ok;
  if (f.anyFailure) {
    ok = status != 0;
    EXPECT_NE(status, 0u) << f.label << ": status 0, expected a failure";
  } else {
    ok = status == f.expectedStatus;
    EXPECT_EQ(status, f.expectedStatus)
        << Printed("%s: status %08X, expected %08X", f.label, status, f.expectedStatus);
  }
  // The &= does not short-circuit: the memory is compared even when the status was wrong.
  ok &= SameMemory(f.label, "first surface", *f.first, f.first->Read(), expected);
  // When both are one surface, the comparison above has covered it, and secondBefore no longer
  // describes it once the frame has composed.
  if (!same) ok &= SameMemory(f.label, "second surface", *f.second, f.second->Read(), secondBefore);
  return ok;
}

}  // namespace wine_tests
