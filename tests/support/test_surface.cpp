/*
 * Wraps the guarded surface's operations with forced failures and a log of calls. The log and its
 * switch are per thread, while the failure flags and lock depth belong to each surface.
 */
#include "tests/support/test_surface.h"

namespace zu::testing {

namespace {
thread_local bool recording = false;

void Record(SurfaceOp op, const testing::GuardedSurface* surface, const uint8_t* base) {
  if (recording) SurfaceCallLog().push_back({op, surface, base});
}
}  // namespace

bool TestSurface::Describe(uint32_t* width, uint32_t* height, int32_t* pitch) {
  Record(SurfaceOp::kDescribe, this, nullptr);
  return !failDescribe && GuardedSurface::Describe(width, height, pitch);
}

bool TestSurface::PixelFormat(uint32_t* bitCount, uint32_t* greenMask) {
  Record(SurfaceOp::kPixelFormat, this, nullptr);
  return !failPixelFormat && GuardedSurface::PixelFormat(bitCount, greenMask);
}

bool TestSurface::Lock(uint8_t** base) {
  // A forced failure skips the real lock, so the depth stays unchanged and the log shows a null
  // base.
  if (failLock || !GuardedSurface::Lock(base)) {
    Record(SurfaceOp::kLock, this, nullptr);
    return false;
  }
  ++lockDepth_;
  Record(SurfaceOp::kLock, this, *base);
  return true;
}

void TestSurface::Unlock(uint8_t* base) {
  Record(SurfaceOp::kUnlock, this, base);
  // Keeps a surplus unlock from driving the depth negative, which would hide the next lock from
  // locked().
  if (lockDepth_ > 0) --lockDepth_;
  GuardedSurface::Unlock(base);
}

std::vector<SurfaceCall>& SurfaceCallLog() {
  thread_local std::vector<SurfaceCall> log;
  return log;
}

void RecordSurfaceCalls(bool on) {
  recording = on;
  SurfaceCallLog().clear();
}

}  // namespace zu::testing
