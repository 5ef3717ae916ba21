// How long the desktop program's file list takes to take in 20,000 rows, to
// sort them by a column title, and to show them in the grid. Everything here
// must stay well under a tenth of a second to feel immediate.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "files/file_table.h"
#include "files/file_table_model.h"
#include "main/file_grid_delegate.h"

using namespace trimdesk;

namespace {

constexpr int kRows = 20000;

FileRecord Record(int i) {
  FileRecord record;
  // Names out of order, so every sort does real work.
  record.fileName = QStringLiteral("page-%1.html").arg((i * 7919) % kRows, 5, 10, QChar(u'0'));
  record.rootPath = QStringLiteral("/srv/www/site");
  record.localPath = QStringLiteral("section-%1/").arg(i % 40);
  record.originalSize = 1000 + (i * 37) % 90000;
  if (i % 3 == 0) {
    record.compressSize = *record.originalSize * 3 / 4;
    record.state = kStateProcessed;
  }
  return record;
}

void Fill(FileTable& table) {
  for (int i = 0; i < kRows; ++i) table.Insert(Record(i));
}

void BM_AddRows(benchmark::State& state) {
  for (auto _ : state) {
    FileTable table;
    Fill(table);
    benchmark::DoNotOptimize(table.ViewCount());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddRows)->Unit(benchmark::kMillisecond);

void BM_SortByTitle(benchmark::State& state) {
  FileTable table;
  Fill(table);
  const FileField fields[] = {FileField::kFileName, FileField::kOriginalSize, FileField::kPath};
  int click = 0;
  for (auto _ : state) {
    table.SortByTitle(fields[click++ % 3]);
    benchmark::DoNotOptimize(table.ViewRow(0));
  }
}
BENCHMARK(BM_SortByTitle)->Unit(benchmark::kMillisecond);

// The grid's whole batch: suspend the display, add every row, show it again and paint.
void BM_AddRowsToGrid(benchmark::State& state) {
  for (auto _ : state) {
    FileTable table;
    FileTableModel model(table);
    QTableView view;
    view.setItemDelegate(new FileGridDelegate(&view));
    view.setModel(&model);
    view.resize(900, 500);
    model.BeginUpdate();
    Fill(table);
    model.EndUpdate();
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(BM_AddRowsToGrid)->Unit(benchmark::kMillisecond);

void BM_SortGridByTitle(benchmark::State& state) {
  FileTable table;
  Fill(table);
  FileTableModel model(table);
  QTableView view;
  view.setItemDelegate(new FileGridDelegate(&view));
  view.setModel(&model);
  view.resize(900, 500);
  for (auto _ : state) {
    model.BeginUpdate();
    table.SortByTitle(FileField::kFileName);
    model.EndUpdate();
    benchmark::DoNotOptimize(view.grab());
  }
}
BENCHMARK(BM_SortGridByTitle)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
