// A console reporter that remembers the time per iteration of each benchmark,
// so that a benchmark program can print how fast one run was against another
// run over the same bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace trimlet_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.iterations > 0) m_seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of the first benchmark whose name starts with
  // prefix, or 0.
  double seconds(const std::string& prefix) const {
    for (const auto& [name, value] : m_seconds)
      if (name.rfind(prefix, 0) == 0) return value;
    return 0;
  }

  // Prints both speeds over `bytes` per iteration and their ratio.
  void printRatio(const std::string& what, const std::string& of, const std::string& against, double bytes) const {
    const double a = seconds(of), b = seconds(against);
    if (a <= 0 || b <= 0) return;
    std::printf("%-12s %8.1f MB/s   %-14s %8.1f MB/s   ratio %.2f\n", what.c_str(), bytes / a / 1e6, against.c_str(),
                bytes / b / 1e6, b / a);
  }

 private:
  std::map<std::string, double> m_seconds;
};

}  // namespace trimlet_bench
