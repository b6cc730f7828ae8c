#include "summary_reporter.h"

#include <cstdio>
#include <ostream>
#include <tuple>

#include "bench_cases.h"
#include "common/pixel_format_code.h"
#include "compose/kernels/cpu_level.h"

namespace zu::bench {

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool best = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (!best && !single) continue;
    seconds_[run.run_name.function_name] =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }
}

namespace {

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The targets at the highest level: the channel mask at most 1.0 x memcpy at 1920x1080 (1.5 x
// at 3840x2160), the grey compositions at most 1.5 x; grey red/cyan at 24 bits at least 15 x
// FFmpeg's arcg at 1920x1080 (10 x at 3840x2160).
double MemcpyTarget(const Composition& c, uint32_t width) {
  return c.anaglyphType == 0 && width == 1920 ? 1.0 : 1.5;
}
double PeerTarget(uint32_t width) { return width == 1920 ? 15 : 10; }

}  // namespace

void SummaryReporter::Finalize() {
  ConsoleReporter::Finalize();
  // Index the measured cases by what they are.
  struct Key {
    Kind kind;
    int composition;
    uint32_t code;
    bool staged;
    uint32_t width;
    int level;
    bool videoMemory;
    bool operator<(const Key& o) const {
      return std::tie(kind, composition, code, staged, width, level, videoMemory) <
             std::tie(o.kind, o.composition, o.code, o.staged, o.width, o.level, o.videoMemory);
    }
  };
  std::map<Key, double> time;
  int top = -1;
  for (const auto& [name, info] : Cases()) {
    const auto found = seconds_.find(name);
    if (found == seconds_.end()) continue;
    const uint32_t code = info.kind == Kind::kMemcpy ? BytesPerPixel(info.code) : info.code;
    time[{info.kind, info.composition, code, info.staged, info.width, info.level,
          info.videoMemory}] = found->second;
    if (info.kind == Kind::kDriver && info.level > top) top = info.level;
  }
  const auto lookup = [&](const Key& k) {
    const auto found = time.find(k);
    return found == time.end() ? -1.0 : found->second;
  };

  std::ostream& out = GetOutputStream();
  out << "\nms per frame at each kernel level, the best repetition of each case; x memcpy: the\n"
         "highest level's time against memcpy of the same frame's bytes (target: <= 1.5, what\n"
         "reading two views and writing one costs; channel mask at 1920x1080 <= 1.0); FFmpeg/\n"
         "ours: stereo3d in=sbsl on BGR24 views of the same size, one thread, against the highest\n"
         "level (target: grey red/cyan, 24 bits, >= 15 at 1920x1080, >= 10 at 3840x2160); vidmem:\n"
         "the highest level with the surfaces described as video memory (streaming loads into a\n"
         "stack block; ordinary memory here, so it shows the path's cost, not its gain on\n"
         "write-combined memory).\n\n";
  char line[300];
  std::string header;
  std::snprintf(line, sizeof line, "%-15s %-10s %-10s", "composition", "format", "size");
  header += line;
  for (int level = 0; level <= top; ++level) {
    std::snprintf(line, sizeof line, " %8s", CpuLevelName(static_cast<CpuLevel>(level)));
    header += line;
  }
  std::snprintf(line, sizeof line, " %8s %9s %8s\n", "vidmem", "x memcpy", "FFmpeg/");
  header += line;
  out << header;
  std::snprintf(line, sizeof line, "%-37s%*s %9s %8s\n", "", 9 * (top + 2), "", "", "ours");
  out << line;
  for (const auto& [key, ours] : time) {
    if (key.kind != Kind::kDriver || key.level != top || key.videoMemory) continue;
    const Composition& c = kCompositions[key.composition];
    const double copy =
        lookup({Kind::kMemcpy, -1, BytesPerPixel(key.code), false, key.width, -1, false});
    const double peer = lookup({Kind::kPeer, key.composition, 24, false, key.width, -1, false});
    const double toCopy = copy > 0 ? ours / copy : -1;
    const double toPeer = peer > 0 ? peer / ours : -1;
    std::string verdict;
    if (toCopy > 0 && toCopy > MemcpyTarget(c, key.width)) verdict += " memcpy target missed";
    if (c.anaglyphType == 1 && key.code == 24 && toPeer > 0 && toPeer < PeerTarget(key.width)) {
      verdict += " FFmpeg target missed";
    }
    const std::string format = std::to_string(key.code) + (key.staged ? " staged" : "");
    const std::string size = key.width == 1920 ? "1920x1080" : "3840x2160";
    std::snprintf(line, sizeof line, "%-15s %-10s %-10s", c.name, format.c_str(), size.c_str());
    std::string row = line;
    for (int level = 0; level <= top; ++level) {
      const double t =
          lookup({Kind::kDriver, key.composition, key.code, key.staged, key.width, level, false});
      row += t > 0 ? Format(" %8.3f", t * 1e3) : std::string("        -");
    }
    const double streamed =
        lookup({Kind::kDriver, key.composition, key.code, key.staged, key.width, top, true});
    row += streamed > 0 ? Format(" %8.3f", streamed * 1e3) : std::string("        -");
    std::snprintf(line, sizeof line, " %9s %8s%s\n",
                  toCopy > 0 ? Format("%.2f", toCopy).c_str() : "-",
                  toPeer > 0 ? Format("%.1f", toPeer).c_str() : "-", verdict.c_str());
    out << row << line;
  }
  out << "\nmemcpy of one frame: ";
  for (uint32_t width : {1920u, 3840u}) {
    for (uint32_t bytes : {2u, 3u, 4u}) {
      const double t = lookup({Kind::kMemcpy, -1, bytes, false, width, -1, false});
      if (t > 0)
        out << (width == 1920 ? "1080p " : "2160p ") << bytes << " B/px " << Format("%.3f", t * 1e3)
            << " ms; ";
    }
  }
  out << "\nFFmpeg stereo3d: ";
  for (int comp = 0; comp < 4; ++comp) {
    for (uint32_t width : {1920u, 3840u}) {
      const double t = lookup({Kind::kPeer, comp, 24, false, width, -1, false});
      if (t > 0)
        out << kCompositions[comp].peerMode << (width == 1920 ? " 1080p " : " 2160p ")
            << Format("%.3f", t * 1e3) << " ms; ";
    }
  }
  out << "\n";
}

}  // namespace zu::bench
