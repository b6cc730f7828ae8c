#pragma once
// The driver's time per frame, from QueryPerformanceCounter around each frame hook.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace zu::tool {

class FrameTimes {
 public:
  FrameTimes();
  int64_t Now() const;
  void Add(int64_t start, int64_t end) { ticks_.push_back(end - start); }
  size_t count() const { return ticks_.size(); }
  // Milliseconds at the given fraction (0.5 the median, 0.99 the 99th percentile); 0 if empty.
  double Percentile(double fraction) const;
  double Milliseconds(int64_t ticks) const;
  int64_t TicksPerSecond() const { return frequency_; }

 private:
  int64_t frequency_ = 1;
  std::vector<int64_t> ticks_;
};

}  // namespace zu::tool
