// Whole-surface frames through ZRV_DDPreDisplay on memory surfaces, for every composition and
// format at 1920x1080 and 3840x2160, with the fastest kernels the CPU allows and with the C
// kernels, and at the highest level with the surfaces described as video memory (zu/vidmem/);
// memcpy of the same bytes; FFmpeg's stereo3d on the same views. Counters: pixels and
// bytes of one frame per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_cases.h"
#include "common/pixel_format_code.h"
#include "common/slot_table.h"
#include "compose/kernels/cpu_level.h"
#include "compose/staging_buffers.h"
#include "driver/hooks.h"
#include "ffmpeg_peer.h"
#include "platform/portable/memory_surface.h"
#include "row_bench.h"
#include "streaming_neighbour.h"
#include "summary_reporter.h"
#include "tests/support/cpu_level_environment.h"
#include "tests/support/guarded_surface.h"

namespace zu::bench {

std::map<std::string, CaseInfo>& Cases() {
  static std::map<std::string, CaseInfo> cases;
  return cases;
}

namespace {

// Runs for the busy cases only, from before their first iteration to after their last.
class NeighbourDuring {
 public:
  explicit NeighbourDuring(bool busy) : busy_(busy) {
    if (busy_) Neighbour().Start();
  }
  ~NeighbourDuring() {
    if (busy_) Neighbour().Stop();
  }
  NeighbourDuring(const NeighbourDuring&) = delete;
  NeighbourDuring& operator=(const NeighbourDuring&) = delete;

 private:
  static StreamingNeighbour& Neighbour() {
    static StreamingNeighbour neighbour;
    return neighbour;
  }
  bool busy_;
};

// Shown per second with decimal prefixes: pixels 2.07G/s is 2,070 Mpixel/s; bytes are one
// frame's (width x height x bytes per pixel), the bytes that memcpy copies.
void SetCounters(benchmark::State& state, const CaseInfo& c) {
  const double pixels = double(c.width) * c.height;
  state.counters["pixels"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes"] = benchmark::Counter(pixels * BytesPerPixel(c.code),
                                               benchmark::Counter::kIsIterationInvariantRate);
}

void DriverFrames(benchmark::State& state, CaseInfo c) {
  CapCpuLevel(static_cast<CpuLevel>(c.level));
  const Composition& composition = kCompositions[c.composition];
  // A base 2 bytes past a word boundary puts every 16-bit row out of the in-place form.
  testing::GuardedSurface first(c.width, c.height, platform::FormatForCode(c.code), 0,
                                c.staged ? 2 : 0);
  testing::GuardedSurface second(c.width, c.height, platform::FormatForCode(c.code));
  first.FillRandom(1);
  second.FillRandom(2);
  first.SetVideoMemory(c.videoMemory);
  second.SetVideoMemory(c.videoMemory);
  SlotState& slot = SlotTable[0];
  slot.anaglyphType = composition.anaglyphType;
  slot.otherGreen = composition.otherGreen;
  slot.redLeft = 1;
  const NeighbourDuring neighbour(c.busy);
  for (auto _ : state) {
    if (ZRV_DDPreDisplay(0, 0, 1, &first, &second) != 0) {
      state.SkipWithError("ZRV_DDPreDisplay failed");
      break;
    }
    benchmark::ClobberMemory();
  }
  ReleaseSlotBuffers(0);
  testing::LiftCpuLevelCap();
  SetCounters(state, c);
}

void MemcpyFrames(benchmark::State& state, CaseInfo c) {
  const size_t bytes = size_t{c.width} * c.height * BytesPerPixel(c.code);
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  const NeighbourDuring neighbour(c.busy);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, c);
}

void PeerFrames(benchmark::State& state, CaseInfo c) {
  FfmpegAnaglyph peer(c.width, c.height, kCompositions[c.composition].peerMode);
  if (!peer.error().empty()) {
    state.SkipWithError(peer.error().c_str());
    return;
  }
  for (auto _ : state) {
    if (!peer.RunFrame()) {
      state.SkipWithError(peer.error().c_str());
      break;
    }
  }
  SetCounters(state, c);
}

void Register(const std::string& name, const CaseInfo& c,
              void (*body)(benchmark::State&, CaseInfo)) {
  Cases()[name] = c;
  // "min", the best repetition: on a shared machine a repetition is only ever slowed by the
  // other tenants, so the best one is the steadiest figure of the case itself.
  benchmark::RegisterBenchmark(name.c_str(), body, c)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
      });
}

// The case, and its twin busy/<name> with the streaming neighbour running.
void RegisterQuietAndBusy(const std::string& name, CaseInfo c,
                          void (*body)(benchmark::State&, CaseInfo)) {
  Register(name, c, body);
  c.busy = true;
  Register("busy/" + name, c, body);
}

void RegisterAll() {
  const char* shortNames[] = {"mask", "grey-rc", "grey-rb", "grey-rg"};
  struct Size {
    uint32_t width, height;
  };
  for (const Size size : {Size{1920, 1080}, Size{3840, 2160}}) {
    const std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
    for (uint32_t code : {16u, 24u, 32u}) {
      RegisterQuietAndBusy("memcpy/" + std::to_string(BytesPerPixel(code)) + "B/" + dims,
                           {Kind::kMemcpy, -1, code, false, size.width, size.height, -1, false},
                           MemcpyFrames);
    }
    for (int comp = 0; comp < 4; ++comp) {
      for (uint32_t code : {15u, 16u, 24u, 32u}) {
        for (bool staged : {false, true}) {
          if (staged && (comp != 0 || code != 16)) continue;
          const std::string what = std::string(shortNames[comp]) + "/" + std::to_string(code) +
                                   (staged ? "staged" : "") + "/" + dims;
          // zu/ at the highest level allowed, zu-C/, zu-sse2/, ... at each one below it.
          const int top = static_cast<int>(testing::AllowedCpuLevel());
          for (int level = 0; level <= top; ++level) {
            const std::string prefix =
                level == top ? "zu/"
                : level == 0
                    ? "zu-C/"
                    : "zu-" + std::string(CpuLevelName(static_cast<CpuLevel>(level))) + "/";
            const CaseInfo info{Kind::kDriver, comp,        code,  staged,
                                size.width,    size.height, level, false};
            // The C kernels are never the fastest: no busy twin.
            if (level == 0) {
              Register(prefix + what, info, DriverFrames);
            } else {
              RegisterQuietAndBusy(prefix + what, info, DriverFrames);
            }
          }
          // The same with the views described as video memory: at the highest level (vmovntdqa
          // from avx2 on) and at ssse3 (movntdqa where the CPU has SSE4.1).
          Register("zu/vidmem/" + what,
                   {Kind::kDriver, comp, code, staged, size.width, size.height, top, true},
                   DriverFrames);
          constexpr int kSsse3 = static_cast<int>(CpuLevel::kSsse3);
          if (top > kSsse3) {
            Register("zu-ssse3/vidmem/" + what,
                     {Kind::kDriver, comp, code, staged, size.width, size.height, kSsse3, true},
                     DriverFrames);
          }
        }
      }
    }
    if (!FfmpegAnaglyph::Available()) continue;
    for (int comp = 0; comp < 4; ++comp) {
      Register(std::string("ffmpeg/") + kCompositions[comp].peerMode + "/bgr24/" + dims,
               {Kind::kPeer, comp, 24, false, size.width, size.height, -1, false}, PeerFrames);
    }
  }
}

std::string CpuLine() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) return line;
  }
  return "model name: unknown";
}

}  // namespace

}  // namespace zu::bench

int main(int argc, char** argv) {
  // Defaults first, so that the same flags on the command line win.
  std::vector<char*> args{argv[0]};
  std::string defaults[] = {"--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true",
                            "--benchmark_min_time=0.2"};
  for (std::string& d : defaults) args.push_back(d.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  std::printf("%s\nkernels: %s (each level below it in the zu-<level> cases)\n",
              zu::bench::CpuLine().c_str(), zu::CpuLevelName(zu::testing::AllowedCpuLevel()));
  if (!zu::bench::FfmpegAnaglyph::Available()) {
    std::printf("FFmpeg peer skipped: the benchmark was built without libavfilter\n");
  }
  std::fflush(stdout);
  zu::bench::RegisterAll();
  zu::bench::RegisterRowBenchmarks();
  // Colour only on a terminal, and not when --benchmark_color=false asks for none.
  bool color = isatty(STDOUT_FILENO) != 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--benchmark_color=false") == 0) color = false;
  }
  zu::bench::SummaryReporter reporter(color);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
