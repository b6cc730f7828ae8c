/*
 * Runs a background memcpy load for the busy benchmarks. Start fills the buffers on first use,
 * launches Copy on a thread, tries to pin it to another CPU and waits for its started flag; Stop
 * raises the stop flag and joins, after which Start may run again.
 */
#include "streaming_neighbour.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace zu::bench {

namespace {

int NeighbourCpu() {
  if (const char* named = std::getenv("ZU_NEIGHBOUR_CPU")) return std::atoi(named);
  const long cpus = sysconf(_SC_NPROCESSORS_ONLN);
  const int mine = sched_getcpu();
  // Wraps round: with 8 CPUs, a caller on CPU 7 gets CPU 0. A single CPU gives -1, which PinTo
  // refuses.
  return cpus > 1 && mine >= 0 ? static_cast<int>((mine + 1) % cpus) : -1;
}

bool PinTo(std::thread& thread, int cpu) {
  if (cpu < 0) return false;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  return pthread_setaffinity_np(thread.native_handle(), sizeof set, &set) == 0;
}

}  // namespace

void StreamingNeighbour::Start() {
  if (thread_.joinable()) return;
  if (from_.empty()) {
    from_.assign(kBufferBytes, 1);
    to_.assign(kBufferBytes, 2);
  }
  stop_ = false;
  // Cleared before the thread exists, or a second Start would return on the previous run's flag.
  started_ = false;
  const int cpu = NeighbourCpu();
  thread_ = std::thread([this] { Copy(); });
  cpu_ = PinTo(thread_, cpu) ? cpu : -1;
  while (!started_.load()) std::this_thread::yield();
}

void StreamingNeighbour::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
}

void StreamingNeighbour::Copy() {
  constexpr size_t kChunk = size_t{1} << 20;
  started_ = true;
  for (bool back = false; !stop_.load(std::memory_order_relaxed); back = !back) {
    uint8_t* const to = back ? from_.data() : to_.data();
    const uint8_t* const from = back ? to_.data() : from_.data();
    // Testing the flag at each 1 MiB chunk keeps Stop from waiting for a whole 192 MiB pass.
    for (size_t at = 0; at < kBufferBytes && !stop_.load(std::memory_order_relaxed); at += kChunk) {
      std::memcpy(to + at, from + at, kChunk);
      copied_.fetch_add(kChunk, std::memory_order_relaxed);
    }
  }
}

}  // namespace zu::bench
