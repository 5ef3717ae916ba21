// How long Add Folder takes over a tree of 20,000 HTML files: the whole scan
// into the file table, and one batch of it, which is the longest the window
// waits between two refreshes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "adding/folder_scan.h"
#include "files/file_rows.h"
#include "files/file_table.h"

using namespace trimdesk;

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;  // 20,000 files in all
constexpr int kBatchFiles = 1000;     // as the main window hands them to the grid

const QString& Tree() {
  static QTemporaryDir dir;
  static bool made = false;
  if (!made) {
    for (int folder = 0; folder < kFolders; ++folder) {
      const QString path = dir.filePath(QStringLiteral("section-%1/part").arg(folder));
      QDir().mkpath(path);
      for (int file = 0; file < kFilesPerFolder; ++file) {
        QFile page(QStringLiteral("%1/page-%2.html").arg(path).arg(file));
        if (page.open(QIODevice::WriteOnly)) page.write("<p>page</p>");
      }
    }
    made = true;
  }
  static const QString root = dir.path();
  return root;
}

void BM_ScanWholeTree(benchmark::State& state) {
  const QString root = Tree();
  for (auto _ : state) {
    FileTable table;
    FolderScan scan(root, PatternsForChoice(0));
    while (!scan.Step(kBatchFiles, [&table](const QString& name, const QString& r, const QString& local) {
      AddFileRecord(table, name, r, local);
    })) {
    }
    benchmark::DoNotOptimize(table.ViewCount());
    if (table.RowCount() != kFolders * kFilesPerFolder) state.SkipWithError("wrong file count");
  }
  state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ScanWholeTree)->Unit(benchmark::kMillisecond);

void BM_ScanOneBatch(benchmark::State& state) {
  const QString root = Tree();
  for (auto _ : state) {
    state.PauseTiming();
    FileTable table;
    FolderScan scan(root, PatternsForChoice(0));
    state.ResumeTiming();
    scan.Step(kBatchFiles, [&table](const QString& name, const QString& r, const QString& local) {
      AddFileRecord(table, name, r, local);
    });
    benchmark::DoNotOptimize(table.ViewCount());
  }
}
BENCHMARK(BM_ScanOneBatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
