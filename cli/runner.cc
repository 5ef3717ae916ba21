#include "runner.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>

#include "batch/failure_reason.h"
#include "batch/file_system.h"
#include "batch/optimize_processor.h"
#include "scanner/file_string_provider_full_read.h"

namespace trimlet_cli {

namespace {

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read back " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string readStandardInput() {
  std::string text;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, got);
  if (std::ferror(stdin)) throw std::runtime_error("cannot read standard input");
  return text;
}

void writeStandardOutput(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    throw std::runtime_error("cannot write standard output");
  }
}

// A new empty file for a result that goes to standard output.
std::string temporaryFile() {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/trimlet-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) throw std::runtime_error("cannot create a temporary file in " + pattern);
  ::close(fd);
  return pattern;
}

}  // namespace

Runner::Runner(const HTML::Trimcore& rules, std::optional<trimlet::verify::CompareOptions> check)
    : m_rules(rules), m_check(std::move(check)) {}

Outcome Runner::optimize(HTML::Trimcore& rules, const Job& job) const {
  Outcome outcome;
  std::string temporary;
  bool temporaryIsOurs = false;
  try {
    std::string original;
    std::unique_ptr<cpp_ptk::FileStringProviderFullRead> source;
    if (job.input.empty()) {
      original = readStandardInput();
      outcome.originalSize = static_cast<long long>(original.size());
    } else {
      source = std::make_unique<cpp_ptk::FileStringProviderFullRead>(job.input);
      outcome.originalSize = static_cast<long long>(source->size());
    }

    // Results are written beside their target and moved over it in one
    // step, so that a file is never missing or half written.
    if (job.target.empty()) {
      temporary = temporaryFile();
      temporaryIsOurs = true;
    } else {
      if (!job.inPlace) lib::makeDirTree(std::filesystem::path(job.target).parent_path().string());
      temporary = job.target + HTML::OptimizeProcessor::kTemporarySuffix;
      temporaryIsOurs = !lib::fileExists(temporary);
    }
    if (source) {
      rules.process(*source, temporary);
    } else {
      rules.process(original, temporary);
    }

    std::string result;
    if (m_check || job.target.empty()) result = readWhole(temporary);
    outcome.state = Outcome::Done;
    if (m_check) {
      const std::string_view before = source ? std::string_view(source->data(), source->size()) : original;
      const trimlet::verify::EquivalenceResult same = trimlet::verify::compareHtml(before, result, *m_check);
      if (!same.equal()) {
        outcome.state = Outcome::Refused;
        outcome.reason = "would change the page: " + trimlet::verify::describe(*same.difference);
        if (job.inPlace) {
          // The original stays as it is.
          std::remove(temporary.c_str());
          outcome.newSize = outcome.originalSize;
          return outcome;
        }
        // Elsewhere the original is written unchanged.
        result.assign(before);
        std::FILE* out = std::fopen(temporary.c_str(), "wb");
        const bool written = out && std::fwrite(result.data(), 1, result.size(), out) == result.size();
        if (!out || std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + temporary);
      }
    }

    if (job.target.empty()) {
      writeStandardOutput(result);
      std::remove(temporary.c_str());
      outcome.newSize = static_cast<long long>(result.size());
    } else {
      HTML::OptimizeProcessor::replaceFile(temporary, job.target, job.permissionsOf);
      outcome.newSize = lib::fileSize(job.target);
    }
  } catch (...) {
    if (temporaryIsOurs && !temporary.empty()) std::remove(temporary.c_str());
    outcome.state = Outcome::Failed;
    outcome.reason = HTML::failureReason(std::current_exception());
    outcome.newSize = outcome.originalSize;
  }
  return outcome;
}

std::vector<Outcome> Runner::run(const std::vector<Job>& jobs, unsigned threads, Progress& progress,
                                 const std::atomic<bool>& stop) const {
  std::vector<Outcome> outcomes(jobs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // Each worker has a rule set of its own: a pass keeps its output file
    // in the rule set.
    HTML::Trimcore rules(m_rules);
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
