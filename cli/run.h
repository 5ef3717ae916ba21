// A whole command-line run: the files named, the settings, the work on
// several threads, the progress line and the report. main() only reads the
// options.
#pragma once

#include <string>
#include <vector>

#include "batch/default_masks.h"
#include "batch/file_optimizer.h"
#include "verify/page_limits.h"

namespace trimlet_cli {

// Exit status of a run.
constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;

struct RunOptions {
  std::vector<std::string> paths;
  std::string outputDir;
  bool inPlace = false;
  std::string masks = lib::kDefaultMasks;
  std::string config;
  std::string list;
  unsigned jobs = 0;
  bool verify = false;
  std::size_t verifyMaxSize = trimlet::verify::PageLimits::kDefaultMaxBytes;
  std::size_t verifyMaxDepth = trimlet::verify::PageLimits::kDefaultMaxDepth;
  bool quiet = false;
  std::string report;
  // Globs of paths below each scanned folder to leave out (see excludes.h).
  std::vector<std::string> excludes;
  // Writes nothing; lists the files whose optimized form differs from them.
  bool check = false;
  // Writes nothing; lists the files a run would write.
  bool dryRun = false;
  // Writes the settings in force as a settings document, and nothing else.
  bool printConfig = false;
  // Rule switches over the settings in force.
  HTML::RuleOverrides rules;
};

// Writes a usage error with the hint to the help; returns kExitUsage.
int usageError(const std::string& message);

// Runs with options that parsed; returns the exit status.
int run(const RunOptions& options);

}  // namespace trimlet_cli
