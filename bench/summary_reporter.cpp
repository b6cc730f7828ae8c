/*
 * Collects one time per benchmark while results are printed, then turns them into comparison
 * tables at the end. ReportRuns stores seconds under the benchmark's name; Finalize joins those
 * names with Cases() in a CaseTimes index, from which PrintRow and PrintBaselines look up the
 * times they compare. Cases() must therefore be filled under the same names before the run ends. A
 * case that failed or was filtered out has no entry and shows as a dash or is left out.
 */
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
    // With repetitions the "min" aggregate is the figure kept; a lone iteration run counts when
    // there is no repetition to aggregate. Mean, median and the single repetitions are passed
    // over, so they cannot overwrite the minimum.
    const bool best = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (!best && !single) continue;
    // The adjusted time is per iteration in the run's own unit, so the division brings it to
    // seconds: 2.5 ms / 1000 = 0.0025. function_name leaves out suffixes such as the real_time
    // marker, which is why it matches the registered name.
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

// The measured cases indexed by what they are, and the highest level that the driver ran at.
class CaseTimes {
 public:
  // Height is left out because each width comes with one height. The field order in operator< also
  // sets the order of the printed rows: composition, then format, staged and size.
  struct Key {
    Kind kind;
    int composition;
    uint32_t code;
    bool staged;
    uint32_t width;
    int level;
    bool videoMemory;
    bool busy;  // with the streaming neighbour
    bool operator<(const Key& o) const {
      return std::tie(kind, composition, code, staged, width, level, videoMemory, busy) <
             std::tie(o.kind, o.composition, o.code, o.staged, o.width, o.level, o.videoMemory,
                      o.busy);
    }
  };

  explicit CaseTimes(const std::map<std::string, double>& seconds) {
    for (const auto& [name, info] : Cases()) {
      const auto found = seconds.find(name);
      if (found == seconds.end()) continue;
      // A memcpy is keyed by bytes per pixel, not by format code: codes 15 and 16 both become 2,
      // so one 2-byte copy serves as baseline for both.
      const uint32_t code = info.kind == Kind::kMemcpy ? BytesPerPixel(info.code) : info.code;
      time_[{info.kind, info.composition, code, info.staged, info.width, info.level,
             info.videoMemory, info.busy}] = found->second;
      // Taken from the driver cases that have a time, so a filtered run may end below the CPU's
      // highest level. Without any driver case it stays -1 and no row is printed.
      if (info.kind == Kind::kDriver && info.level > top_) top_ = info.level;
    }
  }

  // Seconds per frame, or -1 where the case did not run.
  double Lookup(const Key& k) const {
    const auto found = time_.find(k);
    return found == time_.end() ? -1.0 : found->second;
  }
  const std::map<Key, double>& all() const { return time_; }
  int top() const { return top_; }

 private:
  std::map<Key, double> time_;
  int top_ = -1;
};

std::string Milliseconds(double seconds) {
  // Both forms are 9 characters wide, matching the " %8s" column headings.
  return seconds > 0 ? Format(" %8.3f", seconds * 1e3) : std::string("        -");
}

void PrintLegend(std::ostream& out, int top) {
  out << "\nms per frame at each kernel level, the best repetition of each case; x memcpy: the\n"
         "highest level's time against memcpy of the same frame's bytes (target: <= 1.5, what\n"
         "reading two views and writing one costs; channel mask at 1920x1080 <= 1.0); FFmpeg/\n"
         "ours: stereo3d in=sbsl on BGR24 views of the same size, one thread, against the highest\n"
         "level (target: grey red/cyan, 24 bits, >= 15 at 1920x1080, >= 10 at 3840x2160); vidmem:\n"
         "the highest level with the surfaces described as video memory (streaming loads into a\n"
         "stack block; ordinary memory here, so it shows the path's cost, not its gain on\n"
         "write-combined memory); x best: the highest level's time against the fastest level's.\n"
         "The second table: the same cases while a neighbour thread on another core copies\n"
         "memory far past the L3 (busy/ cases).\n\n";
  char line[300];
  std::string header;
  std::snprintf(line, sizeof line, "%-15s %-10s %-10s", "composition", "format", "size");
  header += line;
  for (int level = 0; level <= top; ++level) {
    std::snprintf(line, sizeof line, " %8s", CpuLevelName(static_cast<CpuLevel>(level)));
    header += line;
  }
  std::snprintf(line, sizeof line, " %8s %9s %8s %6s\n", "vidmem", "x memcpy", "FFmpeg/", "x best");
  header += line;
  out << header;
  // 37 is the width of the three left columns with their spaces; top + 2 counts the levels from 0
  // to top plus vidmem, at 9 characters each. That puts "ours" under "FFmpeg/".
  std::snprintf(line, sizeof line, "%-37s%*s %9s %8s\n", "", 9 * (top + 2), "", "", "ours");
  out << line;
}

// One composition, format and size: its time at each level and in video memory, and the
// highest level against memcpy, the peer and the fastest level, with any target it misses.
void PrintRow(std::ostream& out, const CaseTimes& times, const CaseTimes::Key& key, double ours) {
  const int top = times.top();
  const bool busy = key.busy;
  const Composition& c = kCompositions[key.composition];
  const double copy =
      times.Lookup({Kind::kMemcpy, -1, BytesPerPixel(key.code), false, key.width, -1, false, busy});
  // The peer is looked up at code 24 whatever the row's format. It has no busy cases, so this
  // column is a dash in the second table.
  const double peer =
      times.Lookup({Kind::kPeer, key.composition, 24, false, key.width, -1, false, busy});
  // The two ratios run in opposite directions: ours 3.2 ms against a copy of 2 ms gives 1.60,
  // where lower is better; a peer at 48 ms gives 15.0, where higher is better. -1 marks a missing
  // baseline and raises no verdict.
  const double toCopy = copy > 0 ? ours / copy : -1;
  const double toPeer = peer > 0 ? peer / ours : -1;
  std::string verdict;
  if (!busy && toCopy > 0 && toCopy > MemcpyTarget(c, key.width))
    verdict += " memcpy target missed";
  if (!busy && c.anaglyphType == 1 && key.code == 24 && toPeer > 0 &&
      toPeer < PeerTarget(key.width)) {
    verdict += " FFmpeg target missed";
  }
  const std::string format = std::to_string(key.code) + (key.staged ? " staged" : "");
  const std::string size = key.width == 1920 ? "1920x1080" : "3840x2160";
  char line[300];
  std::snprintf(line, sizeof line, "%-15s %-10s %-10s", c.name, format.c_str(), size.c_str());
  std::string row = line;
  // Starting from the row's own time keeps "x best" at 1.00 or more: ours 3.0 ms with a lower
  // level at 2.5 ms gives 1.20. The vidmem time does not take part.
  double best = ours;
  for (int level = 0; level <= top; ++level) {
    const double t = times.Lookup(
        {Kind::kDriver, key.composition, key.code, key.staged, key.width, level, false, busy});
    if (t > 0 && t < best) best = t;
    row += Milliseconds(t);
  }
  row += Milliseconds(times.Lookup(
      {Kind::kDriver, key.composition, key.code, key.staged, key.width, top, true, busy}));
  // The strings from Format are temporaries that live until the end of this statement, so their
  // c_str() pointers hold through the call.
  std::snprintf(line, sizeof line, " %9s %8s %6s%s\n",
                toCopy > 0 ? Format("%.2f", toCopy).c_str() : "-",
                toPeer > 0 ? Format("%.1f", toPeer).c_str() : "-",
                Format("%.2f", ours / best).c_str(), verdict.c_str());
  out << row << line;
}

void PrintBaselines(std::ostream& out, const CaseTimes& times) {
  out << "\nmemcpy of one frame: ";
  for (uint32_t width : {1920u, 3840u}) {
    for (uint32_t bytes : {2u, 3u, 4u}) {
      // The third field is bytes per pixel here, as the CaseTimes constructor stores it for
      // memcpy.
      const double t = times.Lookup({Kind::kMemcpy, -1, bytes, false, width, -1, false, false});
      if (t > 0)
        out << (width == 1920 ? "1080p " : "2160p ") << bytes << " B/px " << Format("%.3f", t * 1e3)
            << " ms; ";
    }
  }
  out << "\nFFmpeg stereo3d: ";
  for (int comp = 0; comp < 4; ++comp) {
    for (uint32_t width : {1920u, 3840u}) {
      const double t = times.Lookup({Kind::kPeer, comp, 24, false, width, -1, false, false});
      if (t > 0)
        out << kCompositions[comp].peerMode << (width == 1920 ? " 1080p " : " 2160p ")
            << Format("%.3f", t * 1e3) << " ms; ";
    }
  }
  out << "\n";
}

}  // namespace

void SummaryReporter::Finalize() {
  ConsoleReporter::Finalize();
  // Built after the last run, since the highest level is known only once every time is in.
  const CaseTimes times(seconds_);
  std::ostream& out = GetOutputStream();
  PrintLegend(out, times.top());
  for (bool busy : {false, true}) {
    if (busy) out << "\nwith the streaming neighbour:\n";
    for (const auto& [key, ours] : times.all()) {
      // Each row hangs on its highest-level case in ordinary memory; lower levels and vidmem are
      // looked up from there, so they print nothing by themselves if that case did not run. Level
      // 0 has no busy twin, which leaves the second table empty when top is 0.
      if (key.kind == Kind::kDriver && key.level == times.top() && !key.videoMemory &&
          key.busy == busy) {
        PrintRow(out, times, key, ours);
      }
    }
  }
  PrintBaselines(out, times);
}

}  // namespace zu::bench
