// Optimization runs through the main window and the progress window, with
// the real engine library loaded from the program's folder.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include "files/file_rows.h"
#include "main/destination_panel.h"
#include "main/file_grid_view.h"
#include "main/main_window.h"
#include "options/options_document.h"
#include "run/optimization_run.h"
#include "run/progress_window.h"
#include "support/corpus.h"
#include "support/recording_messages.h"
#include "support/test_files.h"
#include "util/file_size.h"
#include "util/numbers.h"

using namespace trimdesk;
using trimdesk_test::RecordingMessages;
using trimdesk_test::WriteBytes;

namespace {

// Upper bound of two minutes for any wait on a run with the real engine: the end of the run in
// RunToEnd, the worker stopping in the fixture's destructor and the run ending after a cancel.
constexpr int kRunTimeoutMs = 120000;
// Five corpus pages; AddPages puts bing and google at the site's top and the other three in
// "sub/", so a full run also covers a nested folder, and tests compare row counts with
// kPages.size(), which is 5.
const QStringList kPages = {"bing.html", "google.html", "hacker-news.html", "reddit.html", "wikipedia.html"};

// The target is removed first because QFile::copy refuses to overwrite an existing file. Owner
// read and write are then set so later steps can replace or delete the copy whatever mode the
// source had. A failed QVERIFY2 here returns only from this helper, but the failure is still
// recorded against the test.
void Copy(const QString& from, const QString& to) {
  QDir().mkpath(QFileInfo(to).absolutePath());
  QFile::remove(to);
  QVERIFY2(QFile::copy(from, to), qPrintable(from + " -> " + to));
  QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// A program folder holding settings and (unless told otherwise) the engine library,
// a site of corpus pages and a destination folder.
struct RunFixture {
  // Settings are written as cfg.xml from the defaults, and the engine library is copied under
  // EngineLibraryFileName. An empty library argument, as in the "library missing" data row, leaves
  // the library out so the run has none to load.
  explicit RunFixture(const QString& library = QStringLiteral(TRIMLET_BIN_DIR "/libTrimlet.so")) {
    WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(DefaultOptions()));
    if (!library.isEmpty()) Copy(library, dir.filePath(EngineLibraryFileName()));
    // The window gets its paths from ResolveAppPaths over the temporary folder, so each test runs
    // against its own settings and library.
    window = std::make_unique<TfMain>(ResolveAppPaths(dir.path(), dir.filePath("config")));
    window->show();
    // Waits until the window is really shown, so the later clicks and key presses reach a live
    // widget.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Results go to "out" inside the temporary folder; the first test builds the expected output
    // path from this same folder and the same true flag.
    window->Panel()->SetCopyToFolder(true);
    window->Panel()->SetDestinationFolder(dir.filePath("out"));
  }
  // Members are destroyed in reverse order, so the window goes before the temporary folder; this
  // wait keeps the folder's files in place until the worker has stopped.
  ~RunFixture() {
    // A run still going when a check failed must end before its window goes.
    QTRY_VERIFY_WITH_TIMEOUT(!window->Running(), kRunTimeoutMs);
  }

  QString Site() const { return dir.filePath("site"); }

  // Copies corpus pages into the site: the first two at its top, the rest in "sub/".
  void AddPages(const QStringList& pages) {
    // i below 2 gives no prefix, so for kPages the files are site/bing.html, site/google.html and
    // site/sub/hacker-news.html and so on.
    for (int i = 0; i < pages.size(); ++i) {
      const QString local = i < 2 ? QString() : QStringLiteral("sub/");
      Copy(QStringLiteral(TRIMLET_CORPUS_DIR "/") + pages[i], Site() + "/" + local + pages[i]);
    }
    // Scanning goes on after AddDirectory returns, so the row count is checked only once
    // Scanning() turns false.
    window->AddDirectory(Site(), {"*.html"});
    QTRY_VERIFY(!window->Scanning());
  }

  // Starts a run and waits until the progress window shows its end.
  TfProgress* RunToEnd() {
    // Progress() is null when the run was refused before it started, as with a bad destination;
    // both that and a run that never ends within the timeout give nullptr, which callers check
    // with QVERIFY.
    window->Actions().optimize->trigger();
    TfProgress* progress = window->Progress();
    if (!progress || !QTest::qWaitFor([progress] { return progress->Ended(); }, kRunTimeoutMs)) return nullptr;
    return progress;
  }

  // Also used as f.Close(f.RunToEnd()), so a null progress window fails here. While the run goes
  // the button reads "Cancel"; only a finished run shows an enabled "Close".
  void Close(TfProgress* progress) {
    QVERIFY(progress);
    QCOMPARE(progress->Button()->text(), QString("Close"));
    QVERIFY(progress->Button()->isEnabled());
    QTest::mouseClick(progress->Button(), Qt::LeftButton);
    // The run window counts as closed right after the click, but Progress() is cleared later, so
    // that check polls.
    QVERIFY(!window->RunWindowOpen());
    QTRY_VERIFY(!window->Progress());
  }

  // Linear search that returns the first row in AllRows order whose file name matches, or nullptr
  // if none does; with two rows of the same name, only the first is ever seen.
  const FileRecord* Row(const QString& name) const {
    for (FileTable::RowId id : window->Table().AllRows()) {
      if (window->Table().Find(id)->fileName == name) return window->Table().Find(id);
    }
    return nullptr;
  }

  // Declared before window so it outlives it; see the destructor.
  QTemporaryDir dir;
  std::unique_ptr<TfMain> window;
};

}  // namespace

class RunWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // RecordingMessages collects the errors, questions and beeps raised during the test, so the
  // checks below can count them.
  void corpusPagesRunToTheEndAndFillTheTable() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.AddPages(kPages);
    QCOMPARE(f.window->Table().RowCount(), kPages.size());
    TfProgress* progress = f.RunToEnd();
    QVERIFY(progress);
    QVERIFY(f.window->RunWindowOpen());
    QCOMPARE(progress->windowTitle(), QString("Optimize Progress"));
    QCOMPARE(progress->Figures().RowCount(), kPages.size());
    QCOMPARE(progress->Figures().Files(), kPages.size());
    QCOMPARE(progress->Figures().Errors(), 0);
    QCOMPARE(progress->Gauge()->value(), progress->Gauge()->maximum());
    QCOMPARE(progress->findChild<QLabel*>("lFilesCount")->text(), QString::number(kPages.size()));
    // Checks the totals: the run as a whole must have shrunk the pages.
    QVERIFY(progress->Figures().CompressedBytes() < progress->Figures().OriginalBytes());
    QCOMPARE(progress->findChild<QLabel*>("lRatio")->text(), QString::number(progress->Figures().RatioPercent()));
    f.Close(progress);

    QVERIFY(messages.errors.isEmpty());
    for (const QString& page : kPages) {
      const FileRecord* row = f.Row(page);
      QVERIFY(row);
      QCOMPARE(row->state, kStateProcessed);
      const QString original = QStringLiteral(TRIMLET_CORPUS_DIR "/") + page;
      // The true flag matches SetCopyToFolder(true) in the fixture, so this names the copy written
      // under "out".
      const QString optimized = OptimizedFilePath(*row, true, f.dir.filePath("out"));
      QCOMPARE(row->originalSize, std::optional<qint64>(GetFileSize(original)));
      QCOMPARE(row->compressSize, std::optional<qint64>(GetFileSize(optimized)));
      QVERIFY(*row->compressSize < *row->originalSize);
      // The rate is compressed times 100 over original, rounded half to even: 1234 of 2000 bytes
      // gives 61.7, so 62, and 45 of 200 gives exactly 22.5, so 22.
      QCOMPARE(row->copressRate, DivideRoundHalfEven(*row->compressSize * 100, *row->originalSize));
    }
    // With every row processed nothing is left to run, so Optimize stays off.
    QVERIFY(!f.window->Actions().optimize->isEnabled());
  }

  void aMissingFileGivesARedRowAndState3() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.AddPages({"bing.html"});
    // The row is added between BeginListUpdate and EndListUpdate, and no file is ever written for
    // it, so the run fails on it.
    f.window->BeginListUpdate();
    AddFileRecord(f.window->Table(), "vanished.html", f.Site(), "");
    f.window->EndListUpdate();
    TfProgress* progress = f.RunToEnd();
    QVERIFY(progress);
    QCOMPARE(progress->Figures().RowCount(), 2);
    QCOMPARE(progress->Figures().Errors(), 1);
    // red ends as the last failed row's index, and stays -1 if none failed.
    int red = -1;
    for (int row = 0; row < progress->Figures().RowCount(); ++row) {
      if (progress->Figures().Row(row).Failed()) red = row;
    }
    QVERIFY(red >= 0);
    const QModelIndex state = progress->Grid()->model()->index(red, kResultState);
    QVERIFY(state.data().toString().startsWith("Error occured while process file: "));
    QCOMPARE(state.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // A failed row shows no original size.
    QCOMPARE(progress->Grid()->model()->index(red, kResultOriginal).data().toString(), QString());
    // The State column wraps the message whole, so no hint is needed over it or over a short name.
    const QRect cell = progress->Grid()->visualRect(state);
    QCOMPARE(progress->HintAt(cell.center()), QString());
    QCOMPARE(progress->HintAt(progress->Grid()->visualRect(state.siblingAtColumn(kResultFile)).center()), QString());
    f.Close(progress);

    // The failure also reaches the main list, with no compressed size, while the good file beside
    // it is still processed.
    QCOMPARE(f.Row("vanished.html")->state, kStateFailed);
    QCOMPARE(f.Row("vanished.html")->compressSize, std::optional<qint64>());
    QCOMPARE(f.Row("bing.html")->state, kStateProcessed);
  }

  void aFailedFileSaysWhyAndCountsAsNoResult() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.AddPages({"bing.html"});
    // Text the scanner refuses, and a file that is gone by the time the run reaches it.
    WriteBytes(f.Site() + "/binary.html", QByteArray("<p>\0\xFF", 5));
    f.window->BeginListUpdate();
    AddFileRecord(f.window->Table(), "binary.html", f.Site(), "");
    AddFileRecord(f.window->Table(), "vanished.html", f.Site(), "");
    f.window->EndListUpdate();
    TfProgress* progress = f.RunToEnd();
    QVERIFY(progress);
    QCOMPARE(progress->Figures().Errors(), 2);
    // Files counts only files that came out optimized: three rows, two errors, one file.
    QCOMPARE(progress->Figures().Files(), 1);
    // The whole run went by: the gauge is full and nothing is left to estimate.
    QCOMPARE(progress->Gauge()->value(), progress->Gauge()->maximum());
    QCOMPARE(progress->EstimatedTime()->text(), QString());
    for (int row = 0; row < progress->Figures().RowCount(); ++row) {
      const ResultRow& result = progress->Figures().Row(row);
      if (result.cells[kResultFile] == "bing.html") continue;
      QVERIFY2(result.Failed(), qPrintable(result.cells[kResultFile]));
      QVERIFY2(result.cells[kResultState].startsWith("Error occured while process file: "),
               qPrintable(result.cells[kResultState]));
      // The message must be longer than its fixed start, so the reason is appended after it.
      QVERIFY(result.cells[kResultState].size() > QString("Error occured while process file: ").size());
      QCOMPARE(result.cells[kResultRatio], QString());
      QCOMPARE(result.cells[kResultCompressed], QString());
    }
    // The summary points to the way failed files are tried again.
    QCOMPARE(progress->CurrentFile()->text(), RunSummaryText(progress->Figures().Files(), 2, false));
    QVERIFY(f.window->Actions().refresh->isVisible());
    f.Close(progress);

    const FileRecord* missing = f.Row("vanished.html");
    QCOMPARE(missing->state, kStateFailed);
    QVERIFY2(missing->failReason.contains("Cannot Open File"), qPrintable(missing->failReason));
    QVERIFY(!f.Row("binary.html")->failReason.isEmpty());
    QCOMPARE(f.Row("binary.html")->compressSize, std::optional<qint64>());
    QCOMPARE(f.Row("bing.html")->failReason, QString());
    // Only the optimized file counts as optimized.
    QTRY_VERIFY2(f.window->StatusPanel(3)->text().endsWith(" in 1 file"), qPrintable(f.window->StatusPanel(3)->text()));

    // The main list tells why in a tooltip, and the Error Files view says it in the State column.
    QAbstractItemModel* model = f.window->Grid()->model();
    // Column indices of the main list come from the FileField enum, not from the result grid's
    // kResult constants.
    const int stateColumn = int(FileField::kState);
    const int rateColumn = int(FileField::kCopressRate);
    // The Error Files view lists just the two failed rows.
    f.window->SetView(FileView::kError);
    QCOMPARE(model->rowCount(), 2);
    for (int row = 0; row < model->rowCount(); ++row) {
      const QString state = model->index(row, stateColumn).data().toString();
      QVERIFY2(state.startsWith("Wrong processed file: "), qPrintable(state));
      // The tooltip on a failed row's first column repeats the State text word for word.
      QCOMPARE(model->index(row, 0).data(Qt::ToolTipRole).toString(), state);
      QCOMPARE(model->index(row, rateColumn).data().toString(), QString());
    }
    // The view is put back to all files.
    f.window->SetView(FileView::kAll);
  }

  void aDestinationThatCannotBeWrittenIsRefusedOnce() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.AddPages({"bing.html", "google.html"});
    // A plain file named "blocker" stands where a folder would have to go, so "blocker/out" can
    // never be created.
    WriteBytes(f.dir.filePath("blocker"), "not a folder");
    f.window->Panel()->SetDestinationFolder(f.dir.filePath("blocker/out"));
    f.window->Actions().optimize->trigger();
    // Exactly one error: triggering Optimize reports it once and opens no progress window.
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors[0].contains("cannot be created"), qPrintable(messages.errors[0]));
    QVERIFY(!f.window->Progress());
    // A refused run leaves the rows untouched.
    QCOMPARE(f.Row("bing.html")->state, kStateNotProcessed);
  }

  void twoFilesWithOneDestinationAreRefusedAndASourceFolderAsked() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.AddPages({"bing.html"});
    // The same file name in a second folder would be written to the same place in "out".
    Copy(QStringLiteral(TRIMLET_CORPUS_DIR "/bing.html"), f.dir.filePath("other/bing.html"));
    f.window->AddDirectory(f.dir.filePath("other"), {"*.html"});
    QTRY_VERIFY(!f.window->Scanning());
    f.window->Actions().optimize->trigger();
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors[0].contains("same file"), qPrintable(messages.errors[0]));
    QVERIFY(!f.window->Progress());

    // The site itself as the destination: the user is asked, and No sends nothing.
    f.window->BeginListUpdate();
    for (FileTable::RowId id : f.window->Table().AllRows()) {
      // Drops the second folder's rows so only the clash with the source folder is left.
      if (f.window->Table().Find(id)->rootPath.contains("other")) f.window->Table().Remove(id);
    }
    f.window->EndListUpdate();
    f.window->Panel()->SetDestinationFolder(f.Site());
    f.window->Actions().optimize->trigger();
    // Exactly one question is asked, and the run does not start.
    QCOMPARE(messages.questions.size(), 1);
    QVERIFY2(messages.questions[0].contains("folder the files come from"), qPrintable(messages.questions[0]));
    QVERIFY(!f.window->Progress());
  }

  void cancelAfterTheFirstReportStopsAfterThatFile() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.AddPages(kPages);
    // The worker waits in its first report until Cancel has been pressed.
    QSemaphore cancelled;
    // The hook is called from the worker on each report. Only the first call, where reports goes
    // from 0 to 1, waits on the semaphore, and it waits until release below.
    std::atomic<int> reports{0};
    SetReportHook([&] {
      if (reports++ == 0) cancelled.acquire();
    });
    f.window->Actions().optimize->trigger();
    TfProgress* progress = f.window->Progress();
    QVERIFY(progress);
    // Polls until the worker is stuck inside its first report, so the cancel surely lands while it
    // runs.
    QTRY_COMPARE(reports.load(), 1);
    QCOMPARE(progress->Button()->text(), QString("Cancel"));
    QTest::keyClick(progress, Qt::Key_Escape);  // Esc presses the button
    QVERIFY(!progress->Button()->isEnabled());
    // Pressing Cancel disables the button and sets the flag to -1 at once, even though the worker
    // is still waiting.
    QCOMPARE(progress->CancelFlag(), -1);
    QVERIFY(f.window->Running());
    QVERIFY(!f.window->close());  // refused while the worker runs
    // Lets the worker go on; it must see the flag and stop after the file it just reported.
    cancelled.release();
    QTRY_VERIFY_WITH_TIMEOUT(progress->Ended(), kRunTimeoutMs);
    // The hook is set for the whole process, so it is cleared here and later runs are not held up.
    SetReportHook({});
    QCOMPARE(reports.load(), 1);
    QCOMPARE(progress->Figures().RowCount(), 1);
    QCOMPARE(progress->Figures().Files(), 1);
    // Even after the run has ended, the main window refuses to close until the progress window is
    // closed and the results are in the list.
    QVERIFY(!f.window->close());  // the results are not in the list yet
    // Exactly two beeps have been recorded by this point.
    QCOMPARE(messages.beeps, 2);
    f.Close(progress);

    int processed = 0;
    int waiting = 0;
    for (FileTable::RowId id : f.window->Table().AllRows()) {
      const int state = f.window->Table().Find(id)->state;
      // The comparisons add 0 or 1, so the counts end as 1 processed and 4 waiting.
      processed += state == kStateProcessed;
      waiting += state == kStateNotProcessed;
    }
    QCOMPARE(processed, 1);
    QCOMPARE(waiting, kPages.size() - 1);
    // Rows left waiting keep Optimize on.
    QVERIFY(f.window->Actions().optimize->isEnabled());
  }

  void aFileRunAgainGetsItsNewResult() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.window->BeginListUpdate();
    AddFileRecord(f.window->Table(), "late.html", f.Site(), "");
    f.window->EndListUpdate();
    f.Close(f.RunToEnd());
    // The file did not exist during the first run, so its row failed.
    QCOMPARE(f.Row("late.html")->state, kStateFailed);

    Copy(QStringLiteral(TRIMLET_CORPUS_DIR "/bing.html"), f.Site() + "/late.html");
    // After refresh the state is read again; UpdateOptimizeAction then sets Optimize again from
    // the new states, since the first run left nothing to run.
    f.window->Actions().refresh->trigger();  // the file exists now: back to state 1
    f.window->UpdateOptimizeAction();
    QCOMPARE(f.Row("late.html")->state, kStateNotProcessed);
    f.Close(f.RunToEnd());
    QCOMPARE(f.Row("late.html")->state, kStateProcessed);
    // After two runs over the same file, the results list holds a single entry.
    QCOMPARE(f.window->Results().Count(), 1);
  }

  void engineFailures_data() {
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("removeSettings");
    QTest::addColumn<QString>("errorStart");
    // The empty library path makes the fixture copy no library. The expected start ends in a
    // carriage return, and the length check below then needs something after it.
    QTest::newRow("library missing") << QString() << false << "Cannot load libTrimlet.so Error code : 0(#00000000)\r";
    QTest::newRow("no entry function") << QStringLiteral(TRIMDESK_NO_ENTRY_LIBRARY) << false
                                       << "Cannot find Trimify function.";
    // The settings file is removed only after the window exists and the page is listed, so the run
    // itself hits the missing file.
    QTest::newRow("settings unreadable") << QStringLiteral(TRIMLET_BIN_DIR "/libTrimlet.so") << true
                                         << "The optimization stopped: ";
  }
  void engineFailures() {
    TRIMDESK_NEEDS_CORPUS();
    QFETCH(QString, library);
    QFETCH(bool, removeSettings);
    QFETCH(QString, errorStart);
    RunFixture f(library);
    RecordingMessages messages;
    f.AddPages({"bing.html"});
    if (removeSettings) QVERIFY(QFile::remove(f.dir.filePath("cfg.xml")));
    TfProgress* progress = f.RunToEnd();
    QVERIFY(progress);
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors[0].startsWith(errorStart), qPrintable(messages.errors[0]));
    // If errorStart ends in a carriage return, the message must go on past it; for the other
    // starts, only the prefix is checked.
    QVERIFY(messages.errors[0].size() > errorStart.size() || !errorStart.endsWith(u'\r'));
    // No file was processed: the grid keeps its one empty row and every total is 0.
    QCOMPARE(progress->Figures().RowCount(), 1);
    QVERIFY(progress->Figures().FirstRowPending());
    QCOMPARE(progress->findChild<QLabel*>("lFilesCount")->text(), QString("0"));
    f.Close(progress);
    // An engine failure leaves the file waiting, not failed.
    QCOMPARE(f.Row("bing.html")->state, kStateNotProcessed);
  }

  void everyColumnTitleAndStateOfTheResultsReadsWhole() {
    TRIMDESK_NEEDS_CORPUS();
    RunFixture f;
    RecordingMessages messages;
    f.AddPages({"bing.html"});
    f.window->BeginListUpdate();
    AddFileRecord(f.window->Table(), "vanished.html", f.Site(), "");
    f.window->EndListUpdate();
    TfProgress* progress = f.RunToEnd();
    QVERIFY(progress);
    QCOMPARE(progress->Figures().Errors(), 1);
    const QHeaderView* header = progress->Grid()->horizontalHeader();
    for (int column = 0; column < kResultColumnCount; ++column) {
      const QString title = progress->Grid()->model()->headerData(column, Qt::Horizontal).toString();
      // Each column must be at least 8 pixels wider than its title as drawn in the header font.
      QVERIFY2(header->sectionSize(column) >= header->fontMetrics().horizontalAdvance(title) + 8, qPrintable(title));
    }
    // Every State text, a failure's message and reason too, fits its cell at the start size:
    // broken into lines of the column's width, at blanks or inside a long path, in the row's height.
    const QTableView* grid = progress->Grid();
    // Text space in the State cell is the column width minus a focus-frame margin on each side
    // plus one pixel each; for a margin metric of 2 and a 200-pixel column that is 200 - 2*(2+1) =
    // 194 pixels.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int width = grid->columnWidth(kResultState) - margin;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
      const QString text = grid->model()->index(row, kResultState).data().toString();
      QTextLayout layout(text, grid->font());
      QTextOption wrapping;
      // Breaking anywhere as well as at blanks lets a long path with no spaces split inside
      // itself, as the grid's own wrapping must.
      wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      layout.setTextOption(wrapping);
      qreal height = 0;
      layout.beginLayout();
      // Each line is laid out at the text width and its height added; the sum must fit the row's
      // height.
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
      }
      layout.endLayout();
      QVERIFY2(height <= grid->rowHeight(row),
               qPrintable(QString("%1: %2 high in %3").arg(text).arg(height).arg(grid->rowHeight(row))));
    }
    // The engine's message itself takes one line.
    QVERIFY(grid->fontMetrics().horizontalAdvance("Error occured while process file:") <= width);
    // The columns still fit the window: no sideways scrolling at the start size.
    QVERIFY2(header->length() <= progress->Grid()->viewport()->width(),
             qPrintable(QString("%1 > %2; %3 %4 %5 %6 %7")
                            .arg(header->length())
                            .arg(progress->Grid()->viewport()->width())
                            .arg(header->sectionSize(0))
                            .arg(header->sectionSize(1))
                            .arg(header->sectionSize(2))
                            .arg(header->sectionSize(3))
                            .arg(header->sectionSize(4))));
    f.Close(progress);
  }

  void cutFileNamesShowWholeInAHint() {
    // No corpus is needed here: the run points at a library that does not exist and ignores its
    // messages, and the window is fed rows by hand.
    OptimizationRun run("/nonexistent/libTrimlet.so", {}, [](const QString&) {});
    TFilesList results;
    TfProgress progress(run, results);
    // The window lives on the stack, so it must not delete itself on close.
    progress.setAttribute(Qt::WA_DeleteOnClose, false);
    progress.show();
    // The name is 16 + 80 + 5 = 101 characters, too long for the File column, so it is cut and the
    // whole name comes back as a hint.
    const QString name = "a/long/way/down/" + QString(80, 'n') + ".html";
    progress.AddResultRow(name, 10, 5, kStateProcessed, "");
    progress.AddResultRow("short.html", 10, 5, kStateFailed,
                          "Error occured while process file: Permission denied, " + QString(60, 'p'));
    const QTableView* grid = progress.Grid();
    QCOMPARE(progress.HintAt(grid->visualRect(grid->model()->index(0, kResultFile)).center()), name);
    QCOMPARE(progress.HintAt(grid->visualRect(grid->model()->index(1, kResultFile)).center()), QString());
    QCOMPARE(progress.HintAt(grid->visualRect(grid->model()->index(1, kResultState)).center()), QString());
    // The long State text wraps over several lines, so its row grows taller than the one-line row
    // above it.
    QVERIFY(grid->rowHeight(1) > grid->rowHeight(0));
  }

  // Trace: after a and b the current row is 1. Moved to 0, adding c keeps it at 0. Moved to the
  // last row 2, adding d follows to 3.
  void selectionFollowsOnlyFromTheLastRow() {
    OptimizationRun run("/nonexistent/libTrimlet.so", {}, [](const QString&) {});
    TFilesList results;
    TfProgress progress(run, results);
    progress.setAttribute(Qt::WA_DeleteOnClose, false);
    progress.show();
    progress.AddResultRow("a.html", 10, 5, kStateProcessed, "");
    progress.AddResultRow("b.html", 10, 5, kStateProcessed, "");
    QCOMPARE(progress.Grid()->currentIndex().row(), 1);
    progress.Grid()->setCurrentIndex(progress.Grid()->model()->index(0, 0));
    progress.AddResultRow("c.html", 10, 5, kStateProcessed, "");
    QCOMPARE(progress.Grid()->currentIndex().row(), 0);
    progress.Grid()->setCurrentIndex(progress.Grid()->model()->index(2, 0));
    progress.AddResultRow("d.html", 0, 0, kStateProcessed, "");
    QCOMPARE(progress.Grid()->currentIndex().row(), 3);
    // Sizes of 0 and 0 give a ratio of "0 %".
    QCOMPARE(progress.Grid()->model()->index(3, kResultRatio).data().toString(), QString("0 %"));
  }

  void doubleClickShowsAndHidesTheRatioAndErrorsLines() {
    OptimizationRun run("/nonexistent/libTrimlet.so", {}, [](const QString&) {});
    TFilesList results;
    TfProgress progress(run, results);
    progress.setAttribute(Qt::WA_DeleteOnClose, false);
    progress.show();
    QVERIFY(QTest::qWaitForWindowExposed(&progress));
    auto* ratio = progress.findChild<QLabel*>("lRatio");
    auto* errors = progress.findChild<QLabel*>("lErrors");
    QVERIFY(!ratio->isVisible() && !errors->isVisible());
    const int resultsHeight = progress.Grid()->height();
    // Double-clicking the hidden-lines area toggles the Ratio and Errors lines; a second double
    // click hides them again.
    QTest::mouseDClick(progress.HiddenLinesArea(), Qt::LeftButton);
    QVERIFY(ratio->isVisible() && errors->isVisible());
    // The window grows by the lines: the results keep their height.
    QTRY_COMPARE(progress.Grid()->height(), resultsHeight);
    QTest::mouseDClick(progress.HiddenLinesArea(), Qt::LeftButton);
    QVERIFY(!ratio->isVisible() && !errors->isVisible());
    // The one button sits centred below the statistics.
    const QWidget* button = progress.Button();
    // Centred with integer division: a 400-pixel parent and a 75-pixel button put the button at x
    // 162.
    QCOMPARE(button->x(), (button->parentWidget()->width() - button->width()) / 2);
  }
};

// Builds the application object and runs each private slot as a test; the moc include supplies the
// Q_OBJECT code for a class declared in this .cc file.
QTEST_MAIN(RunWindowTest)
#include "run_window_test.moc"
