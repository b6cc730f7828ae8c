#pragma once
// A memory surface for tests: fault injection, a lock count and a per-thread log of the calls the
// driver makes on it.
#include <cstdint>
#include <vector>

#include "tests/support/guarded_surface.h"

namespace zu::testing {

class TestSurface : public GuardedSurface {
 public:
  using GuardedSurface::GuardedSurface;

  // Fault injection: the next calls of that operation fail while the flag is set.
  bool failDescribe = false;
  bool failPixelFormat = false;
  bool failLock = false;

  bool locked() const { return lockDepth_ > 0; }

  bool Describe(uint32_t* width, uint32_t* height, int32_t* pitch) override;
  bool PixelFormat(uint32_t* bitCount, uint32_t* greenMask) override;
  bool Lock(uint8_t** base) override;
  void Unlock(uint8_t* base) override;

 private:
  int lockDepth_ = 0;
};

enum class SurfaceOp { kDescribe, kPixelFormat, kLock, kUnlock };

struct SurfaceCall {
  SurfaceOp op;
  const testing::GuardedSurface* surface;
  const uint8_t* base;  // what Unlock was given, or what Lock yielded
  bool operator==(const SurfaceCall& o) const {
    return op == o.op && surface == o.surface && base == o.base;
  }
};

// Every operation on a TestSurface of the calling thread while recording is on, in order, failed
// ones included. Recording is off by default so that long runs do not grow the log.
std::vector<SurfaceCall>& SurfaceCallLog();
void RecordSurfaceCalls(bool on);  // also clears the log

}  // namespace zu::testing
