#pragma once
// A neighbour on the memory bus, as a host's video decoder is while the driver composes: a
// thread on another core that copies a buffer larger than the L3 back and forth until stopped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace zu::bench {

class StreamingNeighbour {
 public:
  // Two buffers of this many bytes each, far past any L3 of these machines.
  static constexpr size_t kBufferBytes = size_t{192} << 20;

  StreamingNeighbour() = default;
  StreamingNeighbour(const StreamingNeighbour&) = delete;
  StreamingNeighbour& operator=(const StreamingNeighbour&) = delete;
  ~StreamingNeighbour() { Stop(); }

  // Starts copying on the next CPU after the calling thread's (ZU_NEIGHBOUR_CPU names another);
  // returns once the first copy is under way.
  void Start();
  void Stop();
  // The CPU the neighbour ran on, -1 where it could not be pinned.
  int cpu() const { return cpu_; }
  uint64_t bytesCopied() const { return copied_.load(); }

 private:
  void Copy();

  std::vector<uint8_t> from_, to_;
  std::thread thread_;
  std::atomic<bool> stop_{false}, started_{false};
  std::atomic<uint64_t> copied_{0};
  int cpu_ = -1;
};

}  // namespace zu::bench
