#pragma once
// The console output of Google Benchmark, then one table: each composition's time per frame (its
// best repetition) at every kernel level, against memcpy of the same frame's bytes and the FFmpeg
// peer.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace zu::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::map<std::string, double> seconds_;  // benchmark name -> best seconds per frame
};

}  // namespace zu::bench
