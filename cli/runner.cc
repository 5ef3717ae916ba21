#include "runner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "batch/failure_reason.h"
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

}  // namespace

Runner::Runner(const HTML::FileOptimizer& rules, std::optional<trimlet::verify::CompareOptions> check)
    : m_rules(rules), m_check(std::move(check)) {}

std::optional<std::string> Runner::refusal(std::string_view original, std::string_view result) const {
  const trimlet::verify::EquivalenceResult same = trimlet::verify::compareHtml(original, result, *m_check);
  if (same.equal()) return std::nullopt;
  const trimlet::verify::Difference& difference = *same.difference;
  if (difference.kind == trimlet::verify::DifferenceKind::PastLimits) {
    return trimlet::verify::describe(difference) + " set by " +
           (difference.name == "size" ? "--verify-max-size" : "--verify-max-depth");
  }
  return "would change the page: " + trimlet::verify::describe(difference);
}

Outcome Runner::optimize(HTML::FileOptimizer& rules, const Job& job) const {
  Outcome outcome;
  HTML::FileOptimizer::Job step = job.step;
  step.dryRun = m_dryRun;
  HTML::FileOptimizer::Hooks hooks;
  if (m_check) {
    hooks.check = [this](std::string_view original, std::string_view result) { return refusal(original, result); };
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
  } catch (...) {
    outcome.state = Outcome::Failed;
    outcome.reason = HTML::failureReason(std::current_exception());
    // A file left as it was, or copied unchanged, keeps its size.
    std::error_code unknown;
    const auto size = step.source.empty() ? 0 : std::filesystem::file_size(step.source, unknown);
    if (!step.source.empty() && !unknown) outcome.originalSize = static_cast<long long>(size);
    outcome.newSize = outcome.originalSize;
    if (!step.inPlace && !step.target.empty() && !m_dryRun) copyUnchanged(job, outcome);
  }
  return outcome;
}

std::vector<Outcome> Runner::run(const std::vector<Job>& jobs, unsigned threads, Progress& progress,
                                 const std::atomic<bool>& stop) const {
  std::vector<Outcome> outcomes(jobs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each worker has a rule set of its own: a pass keeps its state in the
    // rule set.
    HTML::FileOptimizer rules(m_rules);
    for (;;) {
      if (stop.load()) return;
      const std::size_t index = next.fetch_add(1);
      if (index >= jobs.size()) return;
      outcomes[index] = optimize(rules, jobs[index]);
      progress.bytesIn += std::max(0LL, outcomes[index].originalSize);
      progress.bytesOut += std::max(0LL, outcomes[index].newSize);
      ++progress.filesDone;
    }
  };
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(1, jobs.size()))));
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  return outcomes;
}

}  // namespace trimlet_cli
