#include "runner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "batch/failure_reason.h"
#include "io/native_path.h"
#include "io/output.h"

namespace trimlet_cli {

namespace {

std::string readStandardInput() {
  std::string text;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, got);
  if (std::ferror(stdin)) throw std::runtime_error("cannot read standard input");
  return text;
}

// Standard output as a sink: the result arrives in one block.
class StandardOutputSink final : public lib::OutputSink {
 public:
  bool put(const char* data, std::size_t length) override { return std::fwrite(data, 1, length, stdout) == length; }
  bool finish() override { return std::fflush(stdout) == 0; }
  std::string failureText() const override { return "cannot write standard output"; }
};

// A destination folder holds every file: one that cannot be optimized goes
// there as it is, and stays reported as failed.
void copyUnchanged(const Job& job, Outcome& outcome) {
  try {
    HTML::FileOptimizer::copyUnchanged(job.step);
    outcome.reason += "; copied unchanged";
  } catch (...) {
    outcome.reason += "; not copied either: " + HTML::failureReason(std::current_exception());
  }
}

// Leaves a file's work when the run is stopped during its check, or before
// its result is written.
struct StoppedDuringCheck {};

// How often a run that may stop without waiting looks at its stop flag,
// which a signal handler sets.
constexpr std::chrono::milliseconds kStopPoll{50};

}  // namespace

// What a stopped run may leave behind: outside the gate a worker reads,
// optimizes or checks a file, which writes nothing; inside it, it writes a
// result and records the outcome. Once closed, the gate lets no worker in
// again, and keeps those that come waiting until the program ends.
class Runner::WriteGate {
 public:
  void enter() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_closed; });
    ++m_inside;
  }
  void leave() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      --m_inside;
    }
    m_changed.notify_all();
  }
  // Returns once no worker is inside.
  void close() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_closed = true;
    m_changed.wait(lock, [this] { return m_inside == 0; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_inside = 0;
  bool m_closed = false;
};

Runner::Runner(const HTML::FileOptimizer& rules, std::optional<trimlet::verify::CompareOptions> check)
    : m_rules(rules), m_check(std::move(check)) {}

std::optional<std::string> Runner::refusal(std::string_view original, std::string_view result,
                                           const std::atomic<bool>* stop) const {
#if !TRIMLET_HAVE_VERIFY
  // Without the check no Runner has check options, so this is never asked.
  (void)original, (void)result, (void)stop;
  return std::nullopt;
#else
  trimlet::verify::EquivalenceResult same;
  if (stop) {
    trimlet::verify::CompareOptions options = *m_check;
    options.stop = stop;
    same = trimlet::verify::compareHtml(original, result, options);
  } else {
    same = trimlet::verify::compareHtml(original, result, *m_check);
  }
  if (same.equal()) return std::nullopt;
  const trimlet::verify::Difference& difference = *same.difference;
  if (difference.kind == trimlet::verify::DifferenceKind::Stopped) throw StoppedDuringCheck{};
  if (difference.kind == trimlet::verify::DifferenceKind::PastLimits) {
    return trimlet::verify::describe(difference) + " set by " +
           (difference.name == "size" ? "--verify-max-size" : "--verify-max-depth");
  }
  return "would change the page: " + trimlet::verify::describe(difference);
#endif
}

Outcome Runner::optimize(HTML::FileOptimizer& rules, const Job& job) const {
  bool entered = false;
  return optimize(rules, job, nullptr, nullptr, entered);
}

Outcome Runner::optimize(HTML::FileOptimizer& rules, const Job& job, const std::atomic<bool>* stop, WriteGate* gate,
                         bool& entered) const {
  Outcome outcome;
  HTML::FileOptimizer::Job step = job.step;
  step.dryRun = m_dryRun;
  HTML::FileOptimizer::Hooks hooks;
  if (m_check || gate) {
    // The last look at a result before it is written: a stopped run writes
    // nothing more.
    hooks.check = [this, stop, gate, &entered](std::string_view original, std::string_view result) {
      std::optional<std::string> refused;
      if (m_check) refused = refusal(original, result, stop);
      if (gate) {
        gate->enter();
        entered = true;
      }
      if (stop && stop->load()) throw StoppedDuringCheck{};
      return refused;
    };
  }
  try {
    HTML::FileOptimizer::Result result;
    if (step.target.empty()) {
      // Standard input, or one file, to standard output.
      StandardOutputSink standardOutput;
      result = step.source.empty() ? rules.optimizeTextInto(readStandardInput(), m_dryRun, standardOutput, hooks)
                                   : rules.optimizeInto(step, standardOutput, hooks);
    } else {
      if (m_beforeCommit) hooks.beforeCommit = [&](long long) { m_beforeCommit(job); };
      result = rules.optimizeFile(step, hooks);
    }
    outcome.originalSize = result.originalSize;
    outcome.newSize = result.newSize;
    outcome.state = result.refusal.empty() ? Outcome::Done : Outcome::Refused;
    outcome.reason = result.refusal;
    outcome.changed = result.changed;
    if (!result.failure.empty()) {
      // The page went out as it came.
      outcome.state = Outcome::Failed;
      outcome.reason = result.failure;
    }
  } catch (const StoppedDuringCheck&) {
    // Nothing was written: the file stays as it was, not processed.
    return Outcome{};
  } catch (...) {
    outcome.state = Outcome::Failed;
    outcome.reason = HTML::failureReason(std::current_exception());
    // A file left as it was, or copied unchanged, keeps its size.
    std::error_code unknown;
    const auto size = step.source.empty() ? 0 : std::filesystem::file_size(lib::nativePath(step.source), unknown);
    if (!step.source.empty() && !unknown) outcome.originalSize = static_cast<long long>(size);
    outcome.newSize = outcome.originalSize;
    if (!step.inPlace && !step.target.empty() && !m_dryRun) {
      if (gate && !entered) {
        gate->enter();
        entered = true;
      }
      copyUnchanged(job, outcome);
    }
  }
  return outcome;
}

std::vector<Outcome> Runner::run(const std::vector<Job>& jobs, unsigned threads, Progress& progress,
                                 const std::atomic<bool>& stop) const {
  std::vector<Outcome> outcomes(jobs.size());
  std::atomic<std::size_t> next{0};
  WriteGate gate;
  std::mutex mutex;
  std::condition_variable workerEnded;
  unsigned running = 0;
  auto work = [&] {
    // Each worker has a rule set of its own: a pass keeps its state in the
    // rule set.
    HTML::FileOptimizer rules(m_rules);
    for (;;) {
      if (stop.load()) break;
      const std::size_t index = next.fetch_add(1);
      if (index >= jobs.size()) break;
      bool entered = false;
      const Outcome outcome = optimize(rules, jobs[index], &stop, &gate, entered);
      if (!entered) gate.enter();
      outcomes[index] = outcome;
      if (outcome.state != Outcome::Pending) {
        progress.bytesIn += std::max(0LL, outcome.originalSize);
        progress.bytesOut += std::max(0LL, outcome.newSize);
        ++progress.filesDone;
      }
      gate.leave();
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      --running;
    }
    workerEnded.notify_all();
  };
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(1, jobs.size()))));
  std::vector<std::thread> workers;
  running = threads;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work);
  if (m_onStop) {
    std::unique_lock<std::mutex> lock(mutex);
    while (running > 0 && !stop.load()) workerEnded.wait_for(lock, kStopPoll);
    if (running > 0) {
      lock.unlock();
      // Files being written are finished; those being read, optimized or
      // checked stay as they are, and the program ends without them.
      gate.close();
      m_onStop(outcomes);
    }
  }
  for (std::thread& worker : workers) worker.join();
  return outcomes;
}

}  // namespace trimlet_cli
