/*
 * Collects frame times as raw counter ticks and converts them to milliseconds only when they are
 * read out.
 */
#include "tool/windows/show_timing.h"

#include <algorithm>

namespace zu::tool {

FrameTimes::FrameTimes() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  // The fallback of 1 keeps Milliseconds from dividing by zero.
  frequency_ = f.QuadPart > 0 ? f.QuadPart : 1;
}

int64_t FrameTimes::Now() const {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double FrameTimes::Milliseconds(int64_t ticks) const {
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency_);
}

double FrameTimes::Percentile(double fraction) const {
  if (ticks_.empty()) return 0;
  std::vector<int64_t> sorted = ticks_;
  // The nearest-rank percentile: the smallest time that at least this fraction of frames meet.
  size_t rank = static_cast<size_t>(fraction * static_cast<double>(sorted.size()) + 0.999999);
  // The sum above rounds up: 0.5 of 5 frames gives 3.499999, so rank 3, the middle one. A fraction
  // of 0 would give rank 0, which the clamp lifts to 1.
  rank = std::clamp<size_t>(rank, 1, sorted.size());
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<ptrdiff_t>(rank - 1), sorted.end());
  return Milliseconds(sorted[rank - 1]);
}

}  // namespace zu::tool
