/*
 * Carries out one command-line run. It rejects options that cannot go together, picks where
 * results go, loads the settings, gathers the files into jobs and hands them to the runner on a
 * number of threads. While the run lasts, a side thread redraws a progress line on standard error;
 * finishRun stops that thread, then writes the report, the change list and the summary. SIGINT and
 * SIGTERM only raise g_stop, which is handed to the runner. A stopped run reports through the
 * runner's stop callback and ends the program there; otherwise run returns the code finishRun
 * gives for the runner's outcomes.
 */
#include "run.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/failure_reason.h"
#include "batch/file_list_document.h"
#include "batch/file_optimizer.h"
#include "batch/file_system.h"
#include "excludes.h"
#include "file_collector.h"
#include "io/native_path.h"
#include "masks.h"
#include "report.h"
#include "runner.h"
#include "verify/html_equivalence.h"

namespace trimlet_cli {

namespace {

namespace fs = std::filesystem;

constexpr auto kProgressPeriod = std::chrono::milliseconds(100);

// It is written from a signal handler and read by the runner and by finishRun, hence atomic.
std::atomic<bool> g_stop{false};

void onStopSignal(int) { g_stop.store(true); }

fs::path programFolder() {
#if defined(_WIN32)
  // 32768 wide characters hold the longest Windows path. A length that fills the buffer means the
  // name was cut, so the current folder is used instead.
  std::wstring self(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  if (length == 0 || length >= self.size()) return fs::current_path();
  self.resize(length);
  return fs::path(self).parent_path();
#else
  std::error_code error;
  // /proc/self/exe names the running program on Linux; where it cannot be read, the current folder
  // stands in.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
#endif
}

fs::path userConfigFolder() {
#if defined(_WIN32)
  // The local application data folder, where Qt puts a Windows Trimdesk's
  // configuration (GenericConfigLocation).
  if (const wchar_t* appData = _wgetenv(L"LOCALAPPDATA"); appData && *appData) return fs::path(appData) / "Trimlet";
  return {};
#endif
  // XDG_CONFIG_HOME comes first, then ~/.config. With neither set the result is empty, and
  // loadSettings then skips this place.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "Trimlet";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "Trimlet";
  return {};
}

// The settings: the file named, else cfg.xml next to the program, else in the
// user's configuration folder, else the built-in defaults.
HTML::FileOptimizer loadSettings(const std::string& named) {
  std::vector<fs::path> candidates;
  if (!named.empty()) {
    candidates.push_back(named);
  } else {
    candidates.push_back(programFolder() / "cfg.xml");
    if (!userConfigFolder().empty()) candidates.push_back(userConfigFolder() / "cfg.xml");
  }
  for (const fs::path& path : candidates) {
    std::error_code error;
    // A named file is loaded even when it does not exist, so its failure is reported. The default
    // places are used only if present.
    if (!named.empty() || fs::exists(path, error)) return HTML::FileOptimizer::fromSettingsFile(lib::pathText(path));
  }
  return HTML::FileOptimizer::withDefaultSettings();
}

// The check compares colours the way browsers read them, not with the rule
// set's own colour names.
trimlet::verify::CompareOptions checkOptions(const HTML::FileOptimizer& rules) {
  trimlet::verify::CompareOptions options;
  // The default colour attribute set is cleared so that only the rule set's attributes count as
  // colours.
  options.colorAttributes.clear();
  for (const std::string& name : rules.colorAttributes()) options.colorAttributes.insert(name);
  options.booleanAttributesByPresence = rules.dropsBooleanValues();
  options.redundantAttributesMayGo = rules.dropsRedundantAttributes();
  options.blockSpaceMayGo = rules.dropsBlockSpace();
  options.svgData = rules.shrinksSvg();
  // Only when the rules shorten CSS values must the check compare them by computed value.
  if (rules.shortensCssValues()) options.cssValues = trimlet::verify::CssValues::Computed;
  for (auto& [open, close] : rules.templateDelimiters()) options.templateDelimiters.push_back({open, close});
  return options;
}

void runProgressLine(const std::vector<Job>& jobs, Progress& progress, std::mutex& mutex,
                     std::condition_variable& finished, bool& done, std::chrono::steady_clock::time_point start) {
  long long totalBytes = 0;
  // The byte total is fixed from the job sizes before the loop and feeds the estimate of remaining
  // time.
  for (const auto& job : jobs) totalBytes += job.size;
  std::unique_lock<std::mutex> lock(mutex);
  // wait_for returns false at each 100 ms timeout while done is unset, so the line is redrawn
  // until finishRun sets done and notifies.
  while (!finished.wait_for(lock, kProgressPeriod, [&] { return done; })) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string line = progressLine(progress.filesDone, static_cast<long long>(jobs.size()), progress.bytesIn,
                                          progress.bytesOut, totalBytes, seconds);
    // A carriage return and the erase-to-end-of-line sequence redraw the same terminal line in
    // place.
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    std::fflush(stderr);
  }
  // The last progress line is wiped so the summary starts on a clean line.
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
}

// A list's relative paths are relative to the list document's own folder,
// wherever the run starts.
void resolveAgainst(const fs::path& listFolder, HTML::FileListDocument& list) {
  const auto resolve = [&](std::string& path) {
    if (!path.empty() && lib::nativePath(path).is_relative()) path = lib::pathText(listFolder / lib::nativePath(path));
  };
  // A list named without a folder has an empty parent. Its relative paths then stay relative to
  // the current folder, which is where the list is.
  if (listFolder.empty()) return;
  resolve(list.cfgFileName);
  resolve(list.destinationDir);
  for (auto& entry : list.files) resolve(entry.rootDir);
}

// Whether `path` is the output folder, or a file right in it.
bool isSourceFolderOf(const std::string& path, const std::string& outputDir) {
  std::error_code error;
  const fs::path file = lib::nativePath(path);
  const fs::path folder = fs::is_directory(file, error) ? file : file.parent_path();
  // A path with no folder part stands for the current folder. If either folder does not exist,
  // equivalent fails and the answer is false.
  return fs::equivalent(folder.empty() ? fs::path(".") : folder, lib::nativePath(outputDir), error);
}

// Whether every byte reached standard output.
bool writeStandardOutput(const std::string& bytes) {
  // errno is cleared so that a later strerror reports this write and not an earlier error.
  errno = 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
  // Both the count written and the flush must succeed; the flush runs even after a short write.
  return std::fflush(stdout) == 0 && written;
}

// What --check, --dry-run and --print-config cannot go with; empty when the
// options agree.
std::string modeConflict(const RunOptions& options) {
  if (options.printConfig && !options.paths.empty()) return "--print-config writes the settings only; name no PATH";
  if (options.printConfig && (options.check || options.dryRun || !options.report.empty())) {
    return "--print-config writes the settings only; drop --check, --dry-run and --report";
  }
  if (options.check && options.dryRun) return "--check and --dry-run: use one of them";
  if (options.check && (!options.outputDir.empty() || !options.list.empty() || !options.report.empty())) {
    return "--check compares each file with its optimized form; drop -o, --list and --report";
  }
  // A dry run needs somewhere it would write; otherwise there is nothing to list.
  if (options.dryRun && options.outputDir.empty() && !options.inPlace && options.list.empty()) {
    return "--dry-run needs what a run would write: add -o DIR, --in-place or --list";
  }
  if (options.dryRun && !options.report.empty()) return "--dry-run lists on standard output; drop --report";
  if (!options.report.empty() && options.outputDir.empty() && !options.inPlace && options.list.empty()) {
    return "--report json writes standard output; add -o DIR or --in-place";
  }
  return {};
}

// Lines on standard output naming each file a check or a dry run found that
// would change.
std::string changeList(const RunOptions& options, const std::vector<Job>& jobs, const std::vector<Outcome>& outcomes) {
  std::string text;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& o = outcomes[i];
    // Only files that were read and optimized, refused ones included, and whose result differs are
    // listed.
    if ((o.state != Outcome::Done && o.state != Outcome::Refused) || !o.changed) continue;
    text +=
        options.check ? printable(jobs[i].displayPath) + "\n" : "would write " + printable(jobs[i].step.target) + "\n";
  }
  return text;
}

}  // namespace

int usageError(const std::string& message) {
  std::cerr << "trimlet: " << message << "\nRun 'trimlet --help' for the options.\n";
  return kExitUsage;
}

int run(const RunOptions& options) {
  if (const std::string conflict = modeConflict(options); !conflict.empty()) return usageError(conflict);

  // Destination and the files. A check judges each file against itself.
  Destination destination = Destination::StandardOutput;
  // A check runs in place so each file is compared with its own optimized form. The runner is put
  // in dry-run mode below, so nothing is written.
  if (options.inPlace || options.check) destination = Destination::InPlace;
  // -o overrides both, and a list overrides all of these with its own destination type.
  if (!options.outputDir.empty()) destination = Destination::Folder;

  std::string settingsPath = options.config;
  std::optional<HTML::FileListDocument> list;
  if (!options.list.empty()) {
    try {
      list = HTML::FileListDocument::load(options.list);
    } catch (...) {
      std::cerr << "trimlet: list " << options.list << ": " << HTML::failureReason(std::current_exception()) << "\n";
      return kExitUsage;
    }
    // Relative paths in the list are resolved before its settings path is taken from it.
    resolveAgainst(lib::nativePath(options.list).parent_path(), *list);
    if (settingsPath.empty()) settingsPath = list->cfgFileName;
    destination = list->destinationType == HTML::OptimizeProcessor::CopyTo ? Destination::Folder : Destination::InPlace;
    // An empty folder would mean the root of the file system.
    if (destination == Destination::Folder && list->destinationDir.empty()) {
      std::cerr << "trimlet: list " << options.list << ": its destination folder is empty\n";
      return kExitUsage;
    }
  }

  // With a list, the destination folder is the list's own, so this guard applies to named paths
  // only.
  if (destination == Destination::Folder && !list) {
    for (const std::string& path : options.paths) {
      if (isSourceFolderOf(path, options.outputDir)) {
        return usageError("-o " + options.outputDir + " is the folder of " + path +
                          ": the results would replace the originals; name another folder, or use --in-place");
      }
    }
  }

  std::optional<HTML::FileOptimizer> rules;
  try {
    rules = loadSettings(settingsPath);
    // Command-line rules are laid over the loaded settings; a failure in either is reported as a
    // settings error.
    rules->overrideRules(options.rules);
  } catch (...) {
    std::cerr << "trimlet: settings " << settingsPath << ": " << HTML::failureReason(std::current_exception()) << "\n";
    return kExitUsage;
  }
  if (options.printConfig) {
    if (writeStandardOutput(rules->settingsDocument())) return kExitOk;
    std::cerr << "trimlet: cannot write the settings to standard output: " << std::strerror(errno) << "\n";
    return kExitFileFailed;
  }

  const std::string outputDir = list ? lib::withSlash(list->destinationDir) : options.outputDir;
  FileCollector collector(Masks(options.masks), destination, outputDir);
  collector.setExcludes(Excludes(options.excludes));
  bool standardInput = false;
  if (list) {
    for (const auto& entry : list->files) collector.addListEntry(entry.rootDir, entry.localDir, entry.name);
  } else {
    for (const std::string& path : options.paths) {
      // "-" becomes a single job with only its display name set.
      if (path == "-") {
        standardInput = true;
        Job job;
        job.displayPath = "(standard input)";
        collector.jobs().push_back(job);
      } else {
        collector.addPath(path);
      }
    }
  }
  for (const std::string& warning : collector.warnings())
    std::cerr << "trimlet: warning: " << printable(warning) << "\n";
  std::vector<Job>& jobs = collector.jobs();
  // Standard input is judged first: "-" named twice is no pair of files.
  if (standardInput && (jobs.size() != 1 || (destination != Destination::StandardOutput && !options.check))) {
    return usageError(
        "\"-\" reads standard input and writes standard output; name it once, and no other PATH, -o or "
        "--in-place");
  }
  // Without -o or --in-place only one result fits on standard output; a check writes no results,
  // so it may take many files.
  if (destination == Destination::StandardOutput && jobs.size() > 1 && !options.check) {
    return usageError(std::to_string(jobs.size()) +
                      " files to write: add -o DIR to write them below a folder, or --in-place to replace them");
  }

  // The run.
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
#if defined(SIGXFSZ)
  // A file-size limit then fails the write instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::optional<trimlet::verify::CompareOptions> check;
  if (options.verify) {
    check = checkOptions(*rules);
    check->limits.maxBytes = options.verifyMaxSize;
    check->limits.maxDepth = options.verifyMaxDepth;
  }
  Runner runner(*rules, check);
  runner.setDryRun(options.check || options.dryRun);
  // --jobs 0 means one thread per hardware thread. hardware_concurrency may report 0, hence at
  // least one.
  const unsigned threads = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());

  const auto start = std::chrono::steady_clock::now();
  Progress progress;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread progressThread;
#if defined(_WIN32)
  const bool onTerminal = _isatty(_fileno(stderr)) != 0;
#else
  const bool onTerminal = ::isatty(STDERR_FILENO) != 0;
#endif
  // The progress line is drawn only when not quieted, when standard error is a terminal and when
  // there is more than one job.
  if (!options.quiet && onTerminal && jobs.size() > 1) {
    progressThread = std::thread(runProgressLine, std::cref(jobs), std::ref(progress), std::ref(mutex),
                                 std::ref(finished), std::ref(done), start);
  }
  // The report, from the outcomes of a finished run or of one stopped
  // while files were still being read, optimized or checked.
  const auto finishRun = [&](const std::vector<Outcome>& outcomes) -> int {
    // done is set under the mutex before notifying, so the progress thread cannot miss the wakeup.
    // The thread is joined before the summary so the two never share the line.
    if (progressThread.joinable()) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
      }
      finished.notify_all();
      progressThread.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The report.
    // A report that does not arrive whole fails the run.
    bool reportWritten = true;
    if (options.report == "json") {
      reportWritten = writeStandardOutput(jsonReport(jobs, outcomes, collector.problems(), seconds));
      if (!reportWritten) {
        std::cerr << "trimlet: cannot write the report to standard output: " << std::strerror(errno) << "\n";
      }
    }
    if ((options.check || options.dryRun) && !writeStandardOutput(changeList(options, jobs, outcomes))) {
      reportWritten = false;
      std::cerr << "trimlet: cannot write the list to standard output: " << std::strerror(errno) << "\n";
    }
    const RunTotals totals = totalsOf(outcomes, collector.problems());
    long long changed = 0;
    // This counts files read and optimized whose result differs, refused ones included; each
    // condition adds 0 or 1.
    for (const Outcome& o : outcomes) changed += (o.state == Outcome::Done || o.state == Outcome::Refused) && o.changed;
    // A check also fails when any file would change, so a passing check means every file is
    // already optimized.
    const bool allWell =
        totals.failed == 0 && totals.refused == 0 && totals.pending == 0 && !(options.check && changed > 0);
    std::string summary = summaryText(jobs, outcomes, collector.problems(), seconds);
    if (options.check) {
      // Every file named or found, those that could not be read too; those
      // that failed, were refused or were not reached are not known to be
      // optimized.
      const long long files = totals.files;
      const bool allChecked = totals.failed == 0 && totals.refused == 0 && totals.pending == 0;
      std::string head = std::to_string(changed) + " of " + counted(files, "file") + " would change";
      // For example, 3 files checked with none changed give "all 3 files are already optimized",
      // while 1 changed gives "1 of 3 files would change".
      if (!changed && allChecked)
        head = files == 1 ? "1 file is already optimized" : "all " + counted(files, "file") + " are already optimized";
      if (totals.failed) head += ", " + std::to_string(totals.failed) + " failed";
      if (totals.refused) head += ", " + std::to_string(totals.refused) + " refused by the check";
      if (totals.pending) head += ", " + std::to_string(totals.pending) + " not processed (stopped)";
      // The check's head replaces the summary's first line; the per-file lines after it are kept.
      summary = "trimlet: " + head + "\n" + summary.substr(summary.find('\n') + 1);
    } else if (options.dryRun) {
      // The dry-run head replaces the text up to the first comma, after the count of files
      // optimized, and keeps the sizes, time and tallies that follow.
      summary = "trimlet: dry run, nothing written: " + std::to_string(changed) + " of " +
                counted(static_cast<long long>(jobs.size()), "file") + " would be written" +
                summary.substr(summary.find(','));
    }
    // Quiet runs print only the lines after the totals, and only when something went wrong.
    if (!options.quiet) {
      std::cerr << summary;
    } else if (!allWell) {
      // Quiet runs still name what went wrong.
      std::cerr << summary.substr(summary.find('\n') + 1);
    }
    // An interrupt takes precedence over every other exit code.
    if (g_stop.load()) return kExitInterrupted;
    return allWell && reportWritten ? kExitOk : kExitFileFailed;
  };
  // A stopped run reports at once and ends the program: a file at hand in a
  // long check would hold it up.
  runner.setOnStop([&](const std::vector<Outcome>& outcomes) {
    const int code = finishRun(outcomes);
    // std::_Exit runs no destructors and flushes no streams, so every stream is flushed by hand
    // first.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
  });
  return finishRun(runner.run(jobs, threads, progress, g_stop));
}

}  // namespace trimlet_cli
