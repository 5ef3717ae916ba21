// trimlet: makes HTML files smaller from the command line.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/failure_reason.h"
#include "batch/file_list_document.h"
#include "batch/file_system.h"
#include "file_collector.h"
#include "masks.h"
#include "report.h"
#include "rules/trimcore.h"
#include "runner.h"
#include "verify/html_equivalence.h"

namespace {

using trimlet_cli::Destination;
namespace fs = std::filesystem;

constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitInterrupted = 130;
constexpr auto kProgressPeriod = std::chrono::milliseconds(100);
constexpr const char* kDefaultMasks = "*.html;*.htm;*.shtml";

std::atomic<bool> g_stop{false};

void onStopSignal(int) { g_stop.store(true); }

struct Options {
  std::vector<std::string> paths;
  std::string outputDir;
  bool inPlace = false;
  std::string masks = kDefaultMasks;
  std::string config;
  std::string list;
  unsigned jobs = 0;
  bool verify = false;
  bool quiet = false;
  std::string report;
};

int usageError(const std::string& message) {
  std::cerr << "trimlet: " << message << "\nRun 'trimlet --help' for the options.\n";
  return kExitUsage;
}

fs::path programFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::current_path() : self.parent_path();
}

fs::path userConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg) / "Trimlet";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config" / "Trimlet";
  return {};
}

// The settings: the file named, else cfg.xml next to the program, else in the
// user's configuration folder, else the built-in defaults.
std::string loadSettings(HTML::Trimcore& rules, const std::string& named) {
  std::vector<fs::path> candidates;
  if (!named.empty()) {
    candidates.push_back(named);
  } else {
    candidates.push_back(programFolder() / "cfg.xml");
    if (!userConfigFolder().empty()) candidates.push_back(userConfigFolder() / "cfg.xml");
  }
  for (const fs::path& path : candidates) {
    std::error_code error;
    if (!named.empty() || fs::exists(path, error)) {
      rules.loadFromFile(path.string());
      return path.string();
    }
  }
  rules.loadDefaults();
  return "built-in defaults";
}

// The check compares colours the way browsers read them, not with the rule
// set's own colour names.
trimlet::verify::CompareOptions checkOptions(const HTML::Trimcore& rules) {
  trimlet::verify::CompareOptions options;
  options.colorAttributes.clear();
  for (const std::string& name : rules.getColorAttributes()) options.colorAttributes.insert(name);
  return options;
}

void runProgressLine(const std::vector<trimlet_cli::Job>& jobs, trimlet_cli::Progress& progress, std::mutex& mutex,
                     std::condition_variable& finished, bool& done,
                     std::chrono::steady_clock::time_point start) {
  long long totalBytes = 0;
  for (const auto& job : jobs) totalBytes += job.size;
  std::unique_lock<std::mutex> lock(mutex);
  while (!finished.wait_for(lock, kProgressPeriod, [&] { return done; })) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string line =
        trimlet_cli::progressLine(progress.filesDone, static_cast<long long>(jobs.size()), progress.bytesIn,
                                  progress.bytesOut, totalBytes, seconds);
    std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
    std::fflush(stderr);
  }
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
}

int run(const Options& options) {
  // Destination and the files.
  Destination destination = Destination::StandardOutput;
  if (options.inPlace) destination = Destination::InPlace;
  if (!options.outputDir.empty()) destination = Destination::Folder;

  std::string settingsPath = options.config;
  std::optional<HTML::FileListDocument> list;
  if (!options.list.empty()) {
    try {
      list = HTML::FileListDocument::load(options.list);
    } catch (...) {
      std::cerr << "trimlet: list " << options.list << ": " << HTML::failureReason(std::current_exception())
                << "\n";
      return kExitUsage;
    }
    if (settingsPath.empty()) settingsPath = list->cfgFileName;
    destination = list->destinationType == HTML::OptimizeProcessor::CopyTo ? Destination::Folder
                                                                              : Destination::InPlace;
    // An empty folder would mean the root of the file system.
    if (destination == Destination::Folder && list->destinationDir.empty()) {
      std::cerr << "trimlet: list " << options.list << ": its destination folder is empty\n";
      return kExitUsage;
    }
  }

  HTML::Trimcore rules;
  std::string settingsUsed;
  try {
    settingsUsed = loadSettings(rules, settingsPath);
  } catch (...) {
    std::cerr << "trimlet: settings " << settingsPath << ": " << HTML::failureReason(std::current_exception())
              << "\n";
    return kExitUsage;
  }

  const std::string outputDir = list ? lib::withSlash(list->destinationDir) : options.outputDir;
  trimlet_cli::FileCollector collector(trimlet_cli::Masks(options.masks), destination, outputDir);
  bool standardInput = false;
  if (list) {
    for (const auto& entry : list->files) {
      const std::string local = entry.localDir.empty() ? std::string() : lib::withSlash(entry.localDir);
      collector.addListFile(lib::withSlash(entry.rootDir) + local + entry.name, local + entry.name);
    }
  } else {
    for (const std::string& path : options.paths) {
      if (path == "-") {
        standardInput = true;
        trimlet_cli::Job job;
        job.displayPath = "(standard input)";
        collector.jobs().push_back(job);
      } else {
        collector.addPath(path);
      }
    }
  }
  std::vector<trimlet_cli::Job>& jobs = collector.jobs();
  if (destination == Destination::StandardOutput && jobs.size() > 1) {
    return usageError(std::to_string(jobs.size()) +
                      " files to write: add -o DIR to write them below a folder, or --in-place to replace them");
  }
  if (standardInput && (jobs.size() != 1 || destination != Destination::StandardOutput)) {
    return usageError("\"-\" reads standard input and writes standard output; name no other PATH, -o or --in-place");
  }

  // The run.
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
#if defined(SIGXFSZ)
  // A file-size limit then fails the write instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::optional<trimlet::verify::CompareOptions> check;
  if (options.verify) check = checkOptions(rules);
  const trimlet_cli::Runner runner(rules, check);
  const unsigned threads = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());

  const auto start = std::chrono::steady_clock::now();
  trimlet_cli::Progress progress;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::thread progressThread;
  if (!options.quiet && ::isatty(STDERR_FILENO) && jobs.size() > 1) {
    progressThread = std::thread(runProgressLine, std::cref(jobs), std::ref(progress), std::ref(mutex),
                                 std::ref(finished), std::ref(done), start);
  }
  const std::vector<trimlet_cli::Outcome> outcomes = runner.run(jobs, threads, progress, g_stop);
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
  if (options.report == "json") std::cout << trimlet_cli::jsonReport(jobs, outcomes, collector.problems(), seconds);
  const trimlet_cli::RunTotals totals = trimlet_cli::totalsOf(outcomes, collector.problems());
  const bool allWell = totals.failed == 0 && totals.refused == 0 && totals.pending == 0;
  const std::string summary = trimlet_cli::summaryText(jobs, outcomes, collector.problems(), seconds);
  if (!options.quiet) {
    std::cerr << summary;
  } else if (!allWell) {
    // Quiet runs still name what went wrong.
    std::cerr << summary.substr(summary.find('\n') + 1);
  }
  if (g_stop.load()) return kExitInterrupted;
  return allWell ? kExitOk : kExitFileFailed;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"trimlet: makes HTML files smaller without changing how they render.", "trimlet"};
  Options options;
  app.add_option("PATH", options.paths,
                 "Files or folders to optimize (folders are scanned recursively with the masks), or - to read "
                 "standard input and write standard output");
  auto* output = app.add_option("-o,--output", options.outputDir,
                                "Write results below DIR, keeping each file's folders relative to the PATH it was "
                                "found under")
                     ->type_name("DIR");
  auto* inPlace = app.add_flag("--in-place", options.inPlace,
                               "Replace the originals (each in one atomic step; the permission bits stay)");
  output->excludes(inPlace);
  app.add_option("--mask", options.masks,
                 "File-name masks for folder scans, separated by ';', any letter case (*.* takes every file)")
      ->capture_default_str()
      ->type_name("MASKS");
  app.add_option("--config", options.config,
                 "Settings document (cfg.xml). Default: cfg.xml next to the program, else in "
                 "~/.config/Trimlet/, else the built-in defaults")
      ->type_name("FILE");
  auto* list = app.add_option("--list", options.list,
                              "Run a list document saved by the desktop program: its files, destination and "
                              "settings")
                   ->type_name("FILE.fls");
  list->excludes(output)->excludes(inPlace);
  app.add_option("-j,--jobs", options.jobs, "Files processed in parallel (default: the number of cores)")
      ->check(CLI::PositiveNumber)
      ->type_name("N");
  app.add_flag("--verify", options.verify,
               "Check every result with an HTML5 parser before it replaces or becomes anything; a file whose "
               "meaning would change is left as it is (in place) or written unchanged, and reported");
  app.add_flag("-q,--quiet", options.quiet, "No progress line and no summary; failures are still reported");
  app.add_option("--report", options.report, "Write the per-file results to standard output as JSON")
      ->check(CLI::IsMember({"json"}))
      ->type_name("json");
  app.set_version_flag("--version", std::string("trimlet ") + TRIMLET_VERSION);
  app.footer(
      "Examples:\n"
      "  trimlet site -o dist                  every *.html, *.htm, *.shtml below site/ into dist/\n"
      "  trimlet --in-place --verify site      replace the files, each checked first\n"
      "  curl -s https://example.org | trimlet - > page.html\n"
      "  trimlet page.html > small.html        one file to standard output\n"
      "  trimlet --list site.fls --report json  a saved list, results as JSON\n"
      "\nExit status: 0 every file done, 1 a file failed or was refused, 2 a usage, settings or list error.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }

  if (options.paths.empty() && options.list.empty()) return usageError("name a PATH to optimize, or --list FILE.fls");
  if (output->count() > 0 && options.outputDir.empty()) return usageError("-o needs a folder");
  if (!options.list.empty() && !options.paths.empty()) {
    return usageError("--list takes its files from the list document; name no PATH with it");
  }
  if (options.report == "json" && options.outputDir.empty() && !options.inPlace && options.list.empty()) {
    return usageError("--report json writes standard output; add -o DIR or --in-place");
  }
  return run(options);
}
