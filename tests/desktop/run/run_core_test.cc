// The run without windows: result rows and figures, the delegator queue
// across threads, the results list and how results reach the file table.
#include <QThread>
#include <QtTest>

#include "documents/file_list_document.h"
#include "files/file_table.h"
#include "run/delegator_queue.h"
#include "run/destination_check.h"
#include "run/optimization_run.h"
#include "run/progress_figures.h"
#include "run/progress_sink.h"
#include "run/results_list.h"
#include "support/corpus.h"
#include "support/test_files.h"

using namespace trimdesk;

namespace {

// Records what the reports do to a progress window.
class RecordingSink : public ProgressSink {
 public:
  // The gauge is just a number kept here, so reports that move it can be checked by reading
  // position.
  qint64 GaugePosition() const override { return position; }
  void SetGaugePosition(qint64 p) override { position = p; }
  void CountError() override { ++errors; }
  void AddResultRow(const QString& fileName, int originalSize, int newSize, int state,
                    const QString& message) override {
    // Rows go into a real ProgressFigures, so the counting and formatting under test are the same
    // ones a window would use.
    figures.AddResultRow(fileName, originalSize, newSize, state, message);
  }
  // Returned to callers that ask about cancelling; tests set it to see what Execute passes back.
  int CancelFlag() const override { return cancel; }

  qint64 position = 0;
  int errors = 0;
  int cancel = 0;
  ProgressFigures figures;
};

// Every row gets an original size of 1000, matching the size Result gives, so ratios come out as
// newSize out of 1000.
FileTable::RowId AddRow(FileTable& table, const QString& name, const QString& root, const QString& local,
                        int state = kStateNotProcessed) {
  FileRecord record;
  record.fileName = name;
  record.rootPath = root;
  record.localPath = local;
  record.originalSize = 1000;
  record.state = state;
  return table.Insert(record);
}

// Failed results carry the failure message and the others none.
TFileInfo Result(const QString& name, int index, int state = kStateProcessed, int newSize = 600) {
  return TFileInfo{state, 1000,     newSize, name, state == kStateFailed ? "Error occured while process file" : "",
                   index, QString()};
}

}  // namespace

class RunCoreTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- result rows ----

  void firstResultFillsTheEmptyRowAndTheSecondAddsOne() {
    ProgressFigures figures;
    // A fresh ProgressFigures already holds one empty row, waiting for the first result.
    QCOMPARE(figures.RowCount(), 1);
    QVERIFY(figures.FirstRowPending());
    // The first result fills that empty row at index 0, so the count stays 1; the second result
    // appends at index 1.
    QCOMPARE(figures.AddResultRow("a.html", 2000, 1500, kStateProcessed, ""), 0);
    QCOMPARE(figures.RowCount(), 1);
    QCOMPARE(figures.AddResultRow("sub/b.html", 1234567, 1000000, kStateProcessed, ""), 1);
    QCOMPARE(figures.RowCount(), 2);
    const ResultRow& row = figures.Row(1);
    QCOMPARE(row.cells[kResultFile], QString("sub/b.html"));
    // Thousands are grouped by blanks.
    QCOMPARE(row.cells[kResultOriginal], QString("1 234 567"));
    QCOMPARE(row.cells[kResultCompressed], QString("1 000 000"));
    // 1000000 out of 1234567 is 81.0 %, shown with a blank before the sign.
    QCOMPARE(row.cells[kResultRatio], QString("81 %"));
    QCOMPARE(row.cells[kResultState], QString("Ok"));
    QVERIFY(!row.Failed());
    QCOMPARE(figures.Files(), 2);
    // Totals add both rows: 2000 + 1234567 = 1236567 and 1500 + 1000000 = 1001500.
    QCOMPARE(figures.OriginalBytes(), 1236567);
    QCOMPARE(figures.CompressedBytes(), 1001500);
  }

  void resultRows_data() {
    QTest::addColumn<int>("originalSize");
    QTest::addColumn<int>("newSize");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("cells");  // original, compressed, ratio, state
    QTest::addColumn<bool>("red");
    QTest::addColumn<int>("countedFiles");
    // The ratio is new over original: 101/200 is 50.5 %, which rounds to the even 50.
    QTest::newRow("done") << 200 << 101 << 2 << QStringList{"200", "101", "50 %", "Ok"} << false << 1;
    // 103/200 is 51.5 %, which rounds to the even 52.
    QTest::newRow("half rounds to even up") << 200 << 103 << 2 << QStringList{"200", "103", "52 %", "Ok"} << false << 1;
    // A zero original size gives "0 %" rather than dividing by zero.
    QTest::newRow("empty file") << 0 << 0 << 2 << QStringList{"0", "0", "0 %", "Ok"} << false << 1;
    // A failed file wrote nothing: no compressed size, no ratio, not counted.
    QTest::newRow("failed with sizes") << 500 << 500 << 3
                                       << QStringList{"500", "", "", "Error occured while process file"} << true << 0;
    QTest::newRow("missing file") << -1 << -1 << 3 << QStringList{"", "", "", "Error occured while process file"}
                                  << true << 0;
    // The original size is known but the result size is not: the row is Ok, yet the file is not
    // counted.
    QTest::newRow("size of result unknown") << 300 << -1 << 2 << QStringList{"300", "", "", "Ok"} << false << 0;
  }
  void resultRows() {
    QFETCH(int, originalSize);
    QFETCH(int, newSize);
    QFETCH(int, state);
    QFETCH(QStringList, cells);
    QFETCH(bool, red);
    QFETCH(int, countedFiles);
    ProgressFigures figures;
    // Every row is given the message; the expected cells show it in the state cell only when the
    // state is failed.
    figures.AddResultRow("x.html", originalSize, newSize, state, "Error occured while process file");
    const ResultRow& row = figures.Row(0);
    // Cells 1 to 4 are original, compressed, ratio and state, the same order as the cells column.
    QCOMPARE((QStringList{row.cells[1], row.cells[2], row.cells[3], row.cells[4]}), cells);
    QCOMPARE(row.Failed(), red);
    QCOMPARE(figures.Files(), countedFiles);
  }

  // Failed() looks only at the state text. "Ok" in any letter case, with or without blanks around
  // it, or empty, is not failed; anything else is.
  void redRowsByStateText_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("red");
    QTest::newRow("Ok") << "Ok" << false;
    QTest::newRow("OK with blanks") << "  OK " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("message") << "Error occured while process file" << true;
  }
  void redRowsByStateText() {
    QFETCH(QString, state);
    QFETCH(bool, red);
    ResultRow row;
    row.cells[kResultState] = state;
    QCOMPARE(row.Failed(), red);
  }

  // ---- ratio, speed and times ----

  void figuresBeforeAnyByteAreZero() {
    ProgressFigures figures;
    figures.SetGaugeMax(5000);
    // With no bytes reported yet, every figure is zero even after 1500 ms, so nothing divides by
    // zero.
    QCOMPARE(figures.RatioPercent(), 0);
    QCOMPARE(figures.SpeedBytesPerMs(0), 0);
    QCOMPARE(figures.SpeedBytesPerMs(1500), 0);
    QCOMPARE(figures.EstimatedMs(1500), 0);
    QCOMPARE(DurationText(figures.EstimatedMs(1500)), QString("0:00:00"));
    // Two blanks stand before the unit.
    QCOMPARE(SpeedText(0), QString("0  kb/sec"));
  }

  void ratioSpeedAndEstimate() {
    ProgressFigures figures;
    figures.SetGaugeMax(4000000);
    figures.AddResultRow("a.html", 1000000, 705000, kStateProcessed, "");
    figures.SetGaugePosition(1000000);
    // 705000 out of 1000000 is 70.5 %, which rounds to the even 70.
    QCOMPARE(figures.RatioPercent(), 70);  // 70.5 goes to the even neighbour
    // Speed is the gauge position over elapsed ms: 1000000 / 400 = 2500 bytes per ms.
    QCOMPARE(figures.SpeedBytesPerMs(400), 2500);
    // The bytes-per-ms figure is printed as the kb/sec number unchanged, grouped by blanks.
    QCOMPARE(SpeedText(figures.SpeedBytesPerMs(1)), QString("1 000 000  kb/sec"));
    // 1000000 of the gauge's 4000000 bytes took 2500 ms, so the whole gauge takes 4 × 2500 = 10000
    // ms.
    QCOMPARE(figures.EstimatedMs(2500), 10000);  // the whole run's duration, not the time left
  }

  void durations_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0:00:00";
    // Milliseconds below a whole second are dropped, not rounded.
    QTest::newRow("under a second") << qint64(999) << "0:00:00";
    QTest::newRow("minutes") << qint64(754000) << "0:12:34";
    // Hours do not wrap at a day: 26 h and 3 min give "26:03:00".
    QTest::newRow("past a day") << qint64(26 * 3600000LL + 180000) << "26:03:00";
  }
  void durations() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(DurationText(ms), text);
  }

  void runSummary_data() {
    QTest::addColumn<qint64>("optimized");
    QTest::addColumn<int>("failed");
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<QString>("text");
    // Counts are grouped by blanks, and a single file takes the singular.
    QTest::newRow("all went well") << qint64(1234) << 0 << false << "1 234 files optimized.";
    QTest::newRow("one file") << qint64(1) << 0 << false << "1 file optimized.";
    QTest::newRow("one failed") << qint64(7) << 1 << false
                                << "7 files optimized. 1 failed: see why in the list above. To try it again, press "
                                   "Refresh (F5, in the Actions menu) in the main window, then Optimize.";
    // Cancelling adds a prefix, and more than one failure says "them" where a single one says
    // "it".
    QTest::newRow("canceled with failures")
        << qint64(0) << 2 << true
        << "Canceled: 0 files optimized. 2 failed: see why in the list above. To try them again, press Refresh (F5, "
           "in the Actions menu) in the main window, then Optimize.";
  }
  void runSummary() {
    QFETCH(qint64, optimized);
    QFETCH(int, failed);
    QFETCH(bool, canceled);
    QFETCH(QString, text);
    QCOMPARE(RunSummaryText(optimized, failed, canceled), text);
  }

  // ---- the delegator queue ----

  void addFileDelegatorRecordsCountsAndShows() {
    TFilesList results;
    RecordingSink sink;
    // Execute hands back the sink's cancel flag, so the -1 set here comes back as its result.
    sink.cancel = -1;
    TAddFileDelegator done("a.html", 1000, 700, kStateProcessed, "", 0);
    TAddFileDelegator missing("gone.html", -1, -1, kStateFailed, "Error occured while process file", 1);
    QCOMPARE(done.Execute(results, sink), -1);
    missing.Execute(results, sink);
    QCOMPARE(results.Count(), 2);
    QCOMPARE(results.At(1).fileIndex, 1);
    // Only the done report's 1000 bytes moved the gauge; the missing file's -1 adds nothing.
    QCOMPARE(sink.position, 1000);  // an unknown size moves the gauge by nothing
    // Only the failed report is counted as an error.
    QCOMPARE(sink.errors, 1);
    QCOMPARE(sink.figures.RowCount(), 2);
    QVERIFY(sink.figures.Row(1).Failed());
  }

  void aFailedReportShowsItsReasonAndKeepsItsMessage() {
    TFilesList results;
    RecordingSink sink;
    TAddFileDelegator failed("a.html", 1000, 1000, kStateFailed, "Error occured while process file", 0,
                             "Permission denied");
    failed.Execute(results, sink);
    QCOMPARE(results.At(0).message, QString("Error occured while process file"));
    QCOMPARE(results.At(0).reason, QString("Permission denied"));
    // The row's state cell joins message and reason with ": ", while the results list keeps them
    // apart.
    QCOMPARE(sink.figures.Row(0).cells[kResultState], QString("Error occured while process file: Permission denied"));
    // With no reason, the message stands alone, without a trailing colon.
    QCOMPARE(FailureText("Error occured while process file", ""), QString("Error occured while process file"));

    FileTable table;
    const FileTable::RowId row = AddRow(table, "a.html", "/site", "");
    // The single sent row receives the single result by its position.
    ApplyResults(table, {row}, results);
    const FileRecord* record = table.Find(row);
    QCOMPARE(record->state, kStateFailed);
    QCOMPARE(record->failReason, QString("Permission denied"));
    // A failed file has no compressed size, so its rate shows as empty text.
    QCOMPARE(record->compressSize, std::optional<qint64>());
    QCOMPARE(DisplayText(*record, FileField::kCopressRate), QString());
    QCOMPARE(FailureHint(*record), QString("Wrong processed file: Permission denied"));
    // Failed rows are not counted as optimized.
    QCOMPARE(table.Totals().optimizedFiles, 0);
  }

  void queueCarriesEveryReportAcrossThreads() {
    constexpr int kReports = 20000;
    // The library path does not exist and Start is never called; only the queue and Drain are
    // used.
    OptimizationRun run("/nonexistent/libTrimlet.so", {}, [](const QString&) {});
    TFilesList results;
    RecordingSink sink;
    // A second thread appends reports while the main thread drains them, so Append and Drain run
    // at the same time.
    std::unique_ptr<QThread> producer(QThread::create([&run] {
      for (int i = 0; i < kReports; ++i) {
        run.Queue().Append(std::make_unique<TAddFileDelegator>(QString::number(i), 10, 5, kStateProcessed, "", i));
      }
    }));
    producer->start();
    // A zero slice still takes one report per drain; the main thread is never held for a whole burst.
    while (!producer->isFinished() || run.Queue().Count() > 0) {
      run.Drain(results, sink, std::chrono::milliseconds(0));
      QCoreApplication::processEvents();
    }
    producer->wait();
    QCOMPARE(results.Count(), kReports);
    // Every 997th result is checked by name, showing that reports arrive in the order they were
    // appended.
    for (int i = 0; i < kReports; i += 997) QCOMPARE(results.At(i).fileName, QString::number(i));
    QCOMPARE(sink.figures.Files(), kReports);
  }

  void drainEndsOnlyWhenTheQueueIsEmpty() {
    OptimizationRun run("/nonexistent/libTrimlet.so", {}, [](const QString&) {});
    TFilesList results;
    RecordingSink sink;
    for (int i = 0; i < 3; ++i) run.Queue().Append(std::make_unique<TAddFileDelegator>("f", 1, 1, 2, "", i));
    // The worker has ended (never started), but reports are left: not over yet.
    QCOMPARE(run.Drain(results, sink, std::chrono::milliseconds(0)), OptimizationRun::DrainState::kMore);
    // The zero slice took exactly one of the three reports.
    QCOMPARE(run.Queue().Count(), 2);
    // A long slice drains the rest. With no worker running and nothing left, the run reports that
    // it has ended.
    QCOMPARE(run.Drain(results, sink, std::chrono::hours(1)), OptimizationRun::DrainState::kEnded);
    QCOMPARE(results.Count(), 3);
  }

  // The worker thread loads the real engine, which reports every file through the queue.
  void aRunWithTheEngineReportsEveryFileAndEnds() {
    TRIMDESK_NEEDS_CORPUS();
    QTemporaryDir site;
    QVERIFY(site.isValid());
    const QStringList pages = {"bing.html", "hacker-news.html", "reddit.html"};
    FileTable table;
    for (const QString& page : pages) {
      QVERIFY(QFile::copy(QStringLiteral(TRIMLET_CORPUS_DIR "/") + page, site.path() + "/" + page));
      AddRow(table, page, site.path() + "/", "");
    }
    const QString out = site.path() + "/out/";
    // Builds the file list document from the built cfg.xml, naming out as the destination.
    const BuiltFileList built =
        BuildFileListDocument(QStringLiteral(TRIMLET_BIN_DIR "/cfg.xml"), table, true, true, out);
    // Error texts reported by the run are collected here and must stay empty.
    QStringList errors;
    OptimizationRun run(QStringLiteral(TRIMLET_BIN_DIR "/") + EngineLibraryFileName(), built.xml,
                        [&errors](const QString& text) { errors << text; });
    TFilesList results;
    RecordingSink sink;
    run.Start();
    // Drains in 50 ms slices until the run reports its end, processing events between slices.
    while (run.Drain(results, sink, std::chrono::milliseconds(50)) != OptimizationRun::DrainState::kEnded) {
      QCoreApplication::processEvents();  // the current-file events the worker posts
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QCOMPARE(run.ResultCode(), 0);
    QCOMPARE(results.Count(), pages.size());
    for (int i = 0; i < results.Count(); ++i) {
      QCOMPARE(results.At(i).state, kStateProcessed);
      // Each optimized file must exist below the destination and have some content.
      QVERIFY(QFileInfo(out + results.At(i).fileName).size() > 0);
    }
    QCOMPARE(sink.errors, 0);
  }

  void queueOperations() {
    TDelegatorList queue;
    for (int i = 0; i < 3; ++i) {
      queue.Append(std::make_unique<TAddFileDelegator>(QString::number(i), 1, 1, kStateProcessed, "", i));
    }
    // The pointer is taken before the first entry is deleted. Afterwards the same object is at
    // index 0, so deleting one entry does not move or recreate the others.
    TDelegator* second = queue.At(1);
    queue.DeleteAt(0);
    QCOMPARE(queue.Count(), 2);
    QCOMPARE(queue.At(0), second);
    queue.Clear();
    QCOMPARE(queue.Count(), 0);
  }

  // ---- the results list and the file table ----

  void findIgnoresLetterCaseAndTakesTheFirst() {
    TFilesList results;
    results.Add(Result("Sub/Index.HTML", 0, kStateFailed));
    results.Add(Result("sub/index.html", 1));
    // Find matches the whole relative path in any letter case and returns the first match, here
    // the failed one.
    QCOMPARE(results.Find("SUB/index.html")->state, kStateFailed);
    // A bare file name does not match a file below a folder.
    QVERIFY(!results.Find("index.html"));
  }

  void applyResults() {
    FileTable table;
    const auto done = AddRow(table, "a.html", "/site/", "");
    const auto failed = AddRow(table, "b.html", "/site/", "sub/");
    const auto unknownSize = AddRow(table, "c.html", "/site/", "");
    const auto notReached = AddRow(table, "d.html", "/site/", "");
    // Equal relative paths below two roots: each row receives its own result.
    const auto firstRoot = AddRow(table, "e.html", "/one/", "");
    const auto secondRoot = AddRow(table, "e.html", "/two/", "");
    const auto earlier = AddRow(table, "old.html", "/site/", "", kStateProcessed);
    const auto mismatched = AddRow(table, "f.html", "/site/", "");
    // A result's index points into this list of sent rows: index 4 is firstRoot and index 6 is
    // mismatched.
    const std::vector<FileTable::RowId> sent = {done,      failed,     unknownSize, notReached,
                                                firstRoot, secondRoot, mismatched};
    TFilesList results;
    results.Add(Result("a.html", 0));
    results.Add(Result("sub/b.html", 1));
    // Two reports share the same index; the row keeps the later one, which failed.
    results.Add(Result("sub/b.html", 1, kStateFailed, 1000));  // its replacement failed after the good report
    results.Add(Result("c.html", 2, kStateProcessed, -1));
    results.Add(Result("e.html", 4, kStateFailed, 1000));
    results.Add(Result("e.html", 5, kStateProcessed, 400));
    // Index 6 is the mismatched row, named f.html, so this result is dropped. The earlier row was
    // not sent, so it is untouched.
    results.Add(Result("old.html", 6));  // names another row than the one at its place
    ApplyResults(table, sent, results);

    QCOMPARE(table.Find(done)->state, kStateProcessed);
    QCOMPARE(table.Find(done)->compressSize, std::optional<qint64>(600));
    // The rate is the new size over the original: 600 out of 1000 gives 60.
    QCOMPARE(table.Find(done)->copressRate, 60);
    QCOMPARE(table.Find(done)->originalSize, std::optional<qint64>(1000));
    QCOMPARE(table.Find(failed)->state, kStateFailed);
    // An unknown result size leaves the compressed size empty.
    QCOMPARE(table.Find(unknownSize)->compressSize, std::optional<qint64>());
    // A sent row with no result keeps its state.
    QCOMPARE(table.Find(notReached)->state, kStateNotProcessed);
    QCOMPARE(table.Find(firstRoot)->state, kStateFailed);
    QCOMPARE(table.Find(secondRoot)->state, kStateProcessed);
    QCOMPARE(table.Find(secondRoot)->compressSize, std::optional<qint64>(400));
    QCOMPARE(table.Find(earlier)->compressSize, std::optional<qint64>());
    QCOMPARE(table.Find(mismatched)->state, kStateNotProcessed);
  }

  // ---- the destination, checked before a run ----

  void destinationWriteProblems_data() {
    QTest::addColumn<QString>("folder");  // below the temporary folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("existing folder") << "out" << false;
    QTest::newRow("folders still to create") << "new/deeper" << false;
    // A file standing where a folder would go makes the destination refused, and the reason names
    // that file's native path.
    QTest::newRow("below a file") << "file.txt/out" << true;
    QTest::newRow("a file itself") << "file.txt" << true;
  }
  void destinationWriteProblems() {
    QFETCH(QString, folder);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("out");
    trimdesk_test::WriteBytes(dir.filePath("file.txt"), "x");
    const std::optional<QString> problem = DestinationWriteProblem(dir.filePath(folder));
    QCOMPARE(problem.has_value(), refused);
    if (problem) QVERIFY2(problem->contains(QDir::toNativeSeparators(dir.filePath("file.txt"))), qPrintable(*problem));
    // The check leaves nothing behind.
    QCOMPARE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    // The check creates no folder, even for a path it finds writable.
    QVERIFY(!QFileInfo::exists(dir.filePath("new")));
  }

  void destinationClashes_data() {
    // Each row is root|local|name, split on '|' below.
    QTest::addColumn<QStringList>("rows");  // root|local|name
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("warned");
    QTest::newRow("apart") << QStringList{"/site|sub|a.html", "/site||a.html"} << "/out" << false << false;
    // Two files that would land on the same destination path refuse the run; so does the same file
    // sent twice.
    QTest::newRow("same relative path below two roots")
        << QStringList{"/one||a.html", "/two||a.html"} << "/out" << true << false;
    QTest::newRow("same file twice") << QStringList{"/site|sub|a.html", "/site|sub|a.html"} << "/out" << true << false;
    // A destination that is a root or a file's folder warns without refusing. A trailing slash
    // makes no difference, and a folder below a root gives nothing.
    QTest::newRow("a root as destination") << QStringList{"/site|sub|a.html"} << "/site" << false << true;
    QTest::newRow("a file's folder as destination") << QStringList{"/site|sub|a.html"} << "/site/sub/" << false << true;
    QTest::newRow("a folder below a root") << QStringList{"/site||a.html"} << "/site/out" << false << false;
  }
  void destinationClashes() {
    QFETCH(QStringList, rows);
    QFETCH(QString, destination);
    QFETCH(bool, refused);
    QFETCH(bool, warned);
    FileTable table;
    std::vector<FileTable::RowId> ids;
    for (const QString& row : rows) {
      const QStringList parts = row.split(u'|');
      ids.push_back(AddRow(table, parts[2], parts[0], parts[1]));
    }
    const DestinationClash clash = CheckDestinationClash(table, ids, destination);
    QCOMPARE(clash.refusal.has_value(), refused);
    QCOMPARE(clash.warning.has_value(), warned);
  }

  // ---- texts of the run's error boxes ----

  void loadErrorText_data() {
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("text");
    // The code is printed in decimal, then as eight upper-case hexadecimal digits after '#', then
    // a carriage return and the system text: 126 is 0000007E.
    QTest::newRow("no numeric code") << qint64(0)
                                     << "Cannot load libTrimlet.so Error code : 0(#00000000)\rno such file";
    QTest::newRow("Windows code") << qint64(126)
                                  << "Cannot load libTrimlet.so Error code : 126(#0000007E)\rno such file";
  }
  void loadErrorText() {
    QFETCH(qint64, code);
    QFETCH(QString, text);
    QCOMPARE(LoadErrorText("libTrimlet.so", code, "no such file"), text);
  }
};

QTEST_GUILESS_MAIN(RunCoreTest)
#include "run_core_test.moc"
