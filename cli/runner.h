// Optimizes the files of a command-line run, several at a time.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "batch/file_optimizer.h"
#include "job.h"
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
  Runner(const HTML::FileOptimizer& rules, std::optional<trimlet::verify::CompareOptions> check);

  // Runs every job on `threads` threads (at least one); outcomes follow the
  // order of the jobs. A set `stop` flag ends the run: files not begun stay
  // Pending, and so does a file whose check it cuts short (nothing of it is
  // written); a file past its check is finished.
  std::vector<Outcome> run(const std::vector<Job>& jobs, unsigned threads, Progress& progress,
                           const std::atomic<bool>& stop) const;

  // Set: every file is worked out and compared with its target, and nothing
  // is written (standard output included).
  void setDryRun(bool dryRun) { m_dryRun = dryRun; }

  // One file, with a rule set of the caller's own.
  Outcome optimize(HTML::FileOptimizer& rules, const Job& job) const;

  // Called when a file's result is written whole, right before it replaces
  // its target: lets tests act at that moment.
  void setBeforeCommit(std::function<void(const Job&)> hook) { m_beforeCommit = std::move(hook); }

  // Set: a run whose `stop` flag is set does not wait for the files at
  // hand. Once no file is being written (a result or an outcome), it calls
  // `finish` with the outcomes so far, those at hand Pending, from the
  // thread that called run(); `finish` reports and ends the program (it
  // does not return), and the workers still reading, optimizing or checking
  // a file end with it.
  // No worker writes anything after that moment.
  void setOnStop(std::function<void(const std::vector<Outcome>&)> finish) { m_onStop = std::move(finish); }

 private:
  class WriteGate;
  Outcome optimize(HTML::FileOptimizer& rules, const Job& job, const std::atomic<bool>* stop, WriteGate* gate,
                   bool& entered) const;
  std::optional<std::string> refusal(std::string_view original, std::string_view result,
                                     const std::atomic<bool>* stop) const;

  const HTML::FileOptimizer& m_rules;
  std::optional<trimlet::verify::CompareOptions> m_check;
  std::function<void(const Job&)> m_beforeCommit;
  std::function<void(const std::vector<Outcome>&)> m_onStop;
  bool m_dryRun = false;
};

}  // namespace trimlet_cli
