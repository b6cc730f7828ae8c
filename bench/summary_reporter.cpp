#include "summary_reporter.h"

#include <cstdio>
#include <ostream>
#include <tuple>

#include "bench_cases.h"
#include "common/pixel_format_code.h"

namespace zu::bench {

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (!median && !single) continue;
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
    bool operator<(const Key& o) const {
      return std::tie(kind, composition, code, staged, width) <
             std::tie(o.kind, o.composition, o.code, o.staged, o.width);
    }
  };
  std::map<Key, double> time;
  for (const auto& [name, info] : Cases()) {
    const auto found = seconds_.find(name);
    if (found == seconds_.end()) continue;
    const uint32_t code = info.kind == Kind::kMemcpy ? BytesPerPixel(info.code) : info.code;
    time[{info.kind, info.composition, code, info.staged, info.width}] = found->second;
  }
  const auto lookup = [&](const Key& k) {
    const auto found = time.find(k);
    return found == time.end() ? -1.0 : found->second;
  };

  std::ostream& out = GetOutputStream();
  out << "\nMedian time per frame; x memcpy: against memcpy of the same frame's bytes (target:\n"
         "<= 1.5, what reading two views and writing one costs); C/SIMD: the C kernels' time over\n"
         "the SIMD kernels'; FFmpeg/ours: stereo3d in=sbsl on BGR24 views of the same size, one\n"
         "thread (target: grey red/cyan, 24 bits, >= 10).\n\n";
  char line[200];
  std::snprintf(line, sizeof line, "%-15s %-10s %-10s %9s %9s %7s %9s %s\n", "composition",
                "format", "size", "ms/frame", "x memcpy", "C/SIMD", "FFmpeg/", "");
  out << line;
  std::snprintf(line, sizeof line, "%-15s %-10s %-10s %9s %9s %7s %9s\n", "", "", "", "", "", "",
                "ours");
  out << line;
  for (const auto& [key, ours] : time) {
    if (key.kind != Kind::kDriver) continue;
    const Composition& c = kCompositions[key.composition];
    const double copy = lookup({Kind::kMemcpy, -1, BytesPerPixel(key.code), false, key.width});
    const double reference =
        lookup({Kind::kDriverC, key.composition, key.code, key.staged, key.width});
    const double peer = lookup({Kind::kPeer, key.composition, 24, false, key.width});
    const double toCopy = copy > 0 ? ours / copy : -1;
    const double toPeer = peer > 0 ? peer / ours : -1;
    std::string verdict;
    if (toCopy > 0) verdict += toCopy <= 1.5 ? "" : " memcpy target missed";
    if (c.anaglyphType == 1 && key.code == 24 && toPeer > 0) {
      verdict += toPeer >= 10 ? "" : " FFmpeg target missed";
    }
    const std::string format = std::to_string(key.code) + (key.staged ? " staged" : "");
    const std::string size = key.width == 1920 ? "1920x1080" : "3840x2160";
    std::snprintf(line, sizeof line, "%-15s %-10s %-10s %9.3f %9s %7s %9s%s\n", c.name,
                  format.c_str(), size.c_str(), ours * 1e3,
                  toCopy > 0 ? Format("%.2f", toCopy).c_str() : "-",
                  reference > 0 ? Format("%.1f", reference / ours).c_str() : "-",
                  toPeer > 0 ? Format("%.1f", toPeer).c_str() : "-", verdict.c_str());
    out << line;
  }
  out << "\nmemcpy of one frame: ";
  for (uint32_t width : {1920u, 3840u}) {
    for (uint32_t bytes : {2u, 3u, 4u}) {
      const double t = lookup({Kind::kMemcpy, -1, bytes, false, width});
      if (t > 0)
        out << (width == 1920 ? "1080p " : "2160p ") << bytes << " B/px " << Format("%.3f", t * 1e3)
            << " ms; ";
    }
  }
  out << "\nFFmpeg stereo3d: ";
  for (int comp = 0; comp < 4; ++comp) {
    for (uint32_t width : {1920u, 3840u}) {
      const double t = lookup({Kind::kPeer, comp, 24, false, width});
      if (t > 0)
        out << kCompositions[comp].peerMode << (width == 1920 ? " 1080p " : " 2160p ")
            << Format("%.3f", t * 1e3) << " ms; ";
    }
  }
  out << "\n";
}

}  // namespace zu::bench
