// Optimizes the files of a command-line run, several at a time.
#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "job.h"
#include "rules/trimcore.h"
#include "verify/html_equivalence.h"

namespace trimlet_cli {

// Counters the progress line reads while the workers run.
struct Progress {
  std::atomic<long long> filesDone{0};
  std::atomic<long long> bytesIn{0};
  std::atomic<long long> bytesOut{0};
};

class Runner {
 public:
  // `check` set: every result is compared with its original before it
  // replaces or becomes anything.
  Runner(const HTML::Trimcore& rules, std::optional<trimlet::verify::CompareOptions> check);

  // Runs every job on `threads` threads (at least one); outcomes follow the
  // order of the jobs. A set `stop` flag ends the run after the files at
  // hand; the rest stay Pending.
  std::vector<Outcome> run(const std::vector<Job>& jobs, unsigned threads, Progress& progress,
                           const std::atomic<bool>& stop) const;

  // One file, with a rule set of the caller's own.
  Outcome optimize(HTML::Trimcore& rules, const Job& job) const;

 private:
  const HTML::Trimcore& m_rules;
  std::optional<trimlet::verify::CompareOptions> m_check;
};

}  // namespace trimlet_cli
