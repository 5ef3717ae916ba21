// A whole Trimdesk run over the corpus replicated to 2,000 files: the main
// window starts it, the worker calls the engine library loaded by file name,
// the progress window shows every report, and the results reach the file
// table. Against the command-line tool over the same files with one job.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <filesystem>

#include "main/destination_panel.h"
#include "main/main_actions.h"
#include "main/main_window.h"
#include "options/options_document.h"
#include "ratio_reporter.h"
#include "replicated_tree.h"
#include "run/optimization_run.h"
#include "run/progress_window.h"
#include "util/app_paths.h"

using namespace trimdesk;

namespace {

// The tree holds at least this many pages; the rates in main divide by the tree's actual file
// count.
constexpr std::size_t kMinFiles = 2000;
// Ten minutes, the wait for one whole run in either benchmark; past it the benchmark is skipped
// with an error.
constexpr int kRunTimeoutMs = 600000;

// Built on first call, so main's early call replicates the corpus before any timing; both
// benchmarks and the rate line share this one tree.
trimlet_bench::ReplicatedTree& Tree() {
  static trimlet_bench::ReplicatedTree instance(kMinFiles);
  return instance;
}

// A path directly below the tree's root, e.g. TreePath("site") for the replicated pages.
QString TreePath(const char* name) { return QString::fromStdString((Tree().root() / name).string()); }

// The engine logs its whole work order to standard output; keep it off the report.
class QuietStdout {
 public:
  // Flushing first sends anything already buffered to the real output before descriptor 1 is
  // pointed at /dev/null; m_saved keeps a duplicate of the original for the destructor.
  QuietStdout() {
    std::fflush(stdout);
    m_saved = ::dup(1);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 1);
    ::close(devNull);
  }
  // Flushing again sends what the run wrote to /dev/null instead of after the restore; then the
  // saved descriptor goes back on 1 and its duplicate is closed.
  ~QuietStdout() {
    std::fflush(stdout);
    ::dup2(m_saved, 1);
    ::close(m_saved);
  }

 private:
  int m_saved;
};

// Writes a default settings document and copies the engine library into a program folder in the
// tree, so the window, given that folder through ResolveAppPaths, finds both there.
void BM_TrimdeskRun(benchmark::State& state) {
  const QString program = TreePath("program");
  QDir().mkpath(program);
  QFile settings(program + "/cfg.xml");
  settings.open(QIODevice::WriteOnly);
  settings.write(WriteOptionsText(DefaultOptions()));
  settings.close();
  QFile::copy(QStringLiteral(TRIMLET_BIN_DIR "/") + EngineLibraryFileName(), program + "/" + EngineLibraryFileName());

  // The window and its file list last across all iterations; the files are added once, outside
  // timing.
  TfMain window(ResolveAppPaths(program, program + "/config"));
  window.show();
  window.Panel()->SetDestinationFolder(TreePath("desk-out"));
  window.AddDirectory(TreePath("site"), {"*.html"});
  // Each iteration first resets every row to not processed with timing paused, so the next run
  // takes every file again instead of finding them done.
  for (auto _ : state) {
    state.PauseTiming();
    window.BeginListUpdate();
    for (FileTable::RowId id : window.Table().AllRows()) {
      window.Table().Update(id, [](FileRecord& record) { record.state = kStateNotProcessed; });
    }
    window.EndListUpdate(true);
    state.ResumeTiming();

    // Declared inside the loop body, so standard output is restored at the end of each iteration,
    // early return included.
    QuietStdout quiet;
    window.Actions().optimize->trigger();
    TfProgress* progress = window.Progress();
    // A null progress window means the trigger started no run; that and a timeout both end the
    // benchmark.
    if (!progress || !QTest::qWaitFor([progress] { return progress->Ended(); }, kRunTimeoutMs)) {
      state.SkipWithError("the run did not end");
      return;
    }
    // A failed file marks the benchmark as skipped, but the window is still closed below.
    if (progress->Figures().Errors() != 0) state.SkipWithError("a file failed");
    progress->bbCancelClick();  // Close: the results go to the file table
  }
  // Each iteration processes the whole tree, so items and bytes are its totals times the
  // iterations.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Tree().files()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Tree().bytes()));
}

// Reads the settings document BM_TrimdeskRun writes to program/cfg.xml, so it runs after that
// benchmark; its results go to a separate cli-out folder.
void BM_CommandLineOneJob(benchmark::State& state) {
  const QString tool = QStringLiteral(TRIMLET_BIN_DIR "/trimlet");
  if (!QFile::exists(tool)) {
    state.SkipWithError("build/bin/trimlet is not built");
    return;
  }
  for (auto _ : state) {
    QProcess process;
    // -q and the discarded output keep the tool off the report; standard error stays readable for
    // the failure message.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(tool, {"-j", "1", "-q", "--config", TreePath("program") + "/cfg.xml", TreePath("site"), "-o",
                         TreePath("cli-out")});
    if (!process.waitForFinished(kRunTimeoutMs) || process.exitCode() != 0) {
      state.SkipWithError(qPrintable("trimlet failed: " + process.readAllStandardError()));
      return;
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * Tree().files()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Tree().bytes()));
}

}  // namespace

// Three fixed iterations each, timed by wall clock, so the time spent in the worker and in the
// child process counts, not only this thread's.
BENCHMARK(BM_TrimdeskRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CommandLineOneJob)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
  // Offscreen unless the caller chose a platform, so the window can be shown without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  // Replicates the tree before the benchmarks, so its cost falls in neither.
  Tree();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double files = static_cast<double>(Tree().files());
  // Each rate is files over that benchmark's reported seconds; without two positive times no
  // comparison is printed. With 2,000 files at 4 s and 2 s: 500 and 1,000 files/s, and 2/4*100 =
  // 50.0%.
  const double desk = reporter.seconds("BM_TrimdeskRun"), cli = reporter.seconds("BM_CommandLineOneJob");
  if (desk > 0 && cli > 0) {
    std::fprintf(stderr, "%zu files, %.1f MB\n", Tree().files(), static_cast<double>(Tree().bytes()) / 1e6);
    std::fprintf(stderr, "Trimdesk run: %.0f files/s; trimlet -j 1: %.0f files/s; Trimdesk at %.1f%% of trimlet\n",
                 files / desk, files / cli, cli / desk * 100);
  }
  benchmark::Shutdown();
  return 0;
}
