// A console reporter that remembers the time per iteration of each benchmark
// (wall-clock time, or processor time, which a busy machine disturbs less,
// for single-threaded work) and its counters, so that a benchmark program can print how fast one run was
// against another run over the same bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace trimlet_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(bool processorTime = false) : m_processorTime(processorTime) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations <= 0) continue;
      const double seconds = m_processorTime ? run.cpu_accumulated_time : run.real_accumulated_time;
      m_seconds[run.benchmark_name()] = seconds / run.iterations;
      for (const auto& [counter, value] : run.counters) m_counters[run.benchmark_name()][counter] = value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of the benchmark of that name, else of the first
  // whose name starts with it; 0 for none.
  double seconds(const std::string& prefix) const { return find(m_seconds, prefix, 0.0); }

  // A counter of the benchmark found as by seconds(), or -1.
  double counter(const std::string& prefix, const std::string& name) const {
    const auto counters = find(m_counters, prefix, std::map<std::string, double>{});
    const auto it = counters.find(name);
    return it == counters.end() ? -1 : it->second;
  }

  // Prints both speeds over `bytes` per iteration and their ratio.
  void printRatio(const std::string& what, const std::string& of, const std::string& against, double bytes) const {
    const double a = seconds(of), b = seconds(against);
    if (a <= 0 || b <= 0) return;
    std::printf("%-12s %8.1f MB/s   %-14s %8.1f MB/s   ratio %.2f\n", what.c_str(), bytes / a / 1e6, against.c_str(),
                bytes / b / 1e6, b / a);
  }

 private:
  template <class T>
  static T find(const std::map<std::string, T>& values, const std::string& prefix, T none) {
    if (const auto exact = values.find(prefix); exact != values.end()) return exact->second;
    for (const auto& [name, value] : values)
      if (name.rfind(prefix, 0) == 0) return value;
    return none;
  }

  bool m_processorTime;
  std::map<std::string, double> m_seconds;
  std::map<std::string, std::map<std::string, double>> m_counters;
};

}  // namespace trimlet_bench
