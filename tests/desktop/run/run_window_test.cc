// Optimization runs through the main window and the progress window, with
// the real engine library loaded from the program's folder.
#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "main/destination_panel.h"
#include "main/file_rows.h"
#include "main/main_window.h"
#include "options/options_document.h"
#include "run/optimization_run.h"
#include "run/progress_window.h"
#include "support/recording_messages.h"
#include "support/test_files.h"
#include "util/file_size.h"
#include "util/numbers.h"

using namespace trimdesk;
using trimdesk_test::RecordingMessages;
using trimdesk_test::WriteBytes;

namespace {

constexpr int kRunTimeoutMs = 120000;
const QStringList kPages = {"bing.html", "google.html", "hacker-news.html", "reddit.html", "wikipedia.html"};

void Copy(const QString& from, const QString& to) {
  QDir().mkpath(QFileInfo(to).absolutePath());
  QFile::remove(to);
  QVERIFY2(QFile::copy(from, to), qPrintable(from + " -> " + to));
  QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// A program folder holding settings and (unless told otherwise) the engine library,
// a site of corpus pages and a destination folder.
struct RunFixture {
  explicit RunFixture(const QString& library = QStringLiteral(TRIMLET_BIN_DIR "/libTrimlet.so")) {
    WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(DefaultOptions()));
    if (!library.isEmpty()) Copy(library, dir.filePath(EngineLibraryFileName()));
    window = std::make_unique<TfMain>(ResolveAppPaths(dir.path(), dir.filePath("config")));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->Panel()->SetCopyToFolder(true);
    window->Panel()->SetDestinationFolder(dir.filePath("out"));
  }
  ~RunFixture() {
    // A run still going when a check failed must end before its window goes.
    QTRY_VERIFY_WITH_TIMEOUT(!window->Running(), kRunTimeoutMs);
  }

  QString Site() const { return dir.filePath("site"); }

  // Copies corpus pages into the site: the first two at its top, the rest in "sub/".
  void AddPages(const QStringList& pages) {
    for (int i = 0; i < pages.size(); ++i) {
      const QString local = i < 2 ? QString() : QStringLiteral("sub/");
      Copy(QStringLiteral(TRIMLET_CORPUS_DIR "/") + pages[i], Site() + "/" + local + pages[i]);
    }
    window->AddDirectory(Site(), {"*.html"});
    QTRY_VERIFY(!window->Scanning());
  }

  // Starts a run and waits until the progress window shows its end.
  TfProgress* RunToEnd() {
    window->Actions().optimize->trigger();
    TfProgress* progress = window->Progress();
    if (!progress || !QTest::qWaitFor([progress] { return progress->Ended(); }, kRunTimeoutMs)) return nullptr;
    return progress;
  }

  void Close(TfProgress* progress) {
    QVERIFY(progress);
    QCOMPARE(progress->Button()->text(), QString("Close"));
    QVERIFY(progress->Button()->isEnabled());
    QTest::mouseClick(progress->Button(), Qt::LeftButton);
    QVERIFY(!window->RunWindowOpen());
    QTRY_VERIFY(!window->Progress());
  }

  const FileRecord* Row(const QString& name) const {
    for (FileTable::RowId id : window->Table().AllRows()) {
      if (window->Table().Find(id)->fileName == name) return window->Table().Find(id);
    }
    return nullptr;
  }

  QTemporaryDir dir;
  std::unique_ptr<TfMain> window;
};

}  // namespace

class RunWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void corpusPagesRunToTheEndAndFillTheTable() {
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
    QVERIFY(progress->Figures().CompressedBytes() < progress->Figures().OriginalBytes());
    QCOMPARE(progress->findChild<QLabel*>("lRatio")->text(), QString::number(progress->Figures().RatioPercent()));
    f.Close(progress);

    QVERIFY(messages.errors.isEmpty());
    for (const QString& page : kPages) {
      const FileRecord* row = f.Row(page);
      QVERIFY(row);
      QCOMPARE(row->state, kStateProcessed);
      const QString original = QStringLiteral(TRIMLET_CORPUS_DIR "/") + page;
      const QString optimized = OptimizedFilePath(*row, true, f.dir.filePath("out"));
      QCOMPARE(row->originalSize, std::optional<qint64>(GetFileSize(original)));
      QCOMPARE(row->compressSize, std::optional<qint64>(GetFileSize(optimized)));
      QVERIFY(*row->compressSize < *row->originalSize);
      QCOMPARE(row->copressRate, DivideRoundHalfEven(*row->compressSize * 100, *row->originalSize));
    }
    QVERIFY(!f.window->Actions().optimize->isEnabled());
  }

  void aMissingFileGivesARedRowAndState3() {
    RunFixture f;
    RecordingMessages messages;
    f.AddPages({"bing.html"});
    f.window->BeginListUpdate();
    AddFileRecord(f.window->Table(), "vanished.html", f.Site(), "");
    f.window->EndListUpdate();
    TfProgress* progress = f.RunToEnd();
    QVERIFY(progress);
    QCOMPARE(progress->Figures().RowCount(), 2);
    QCOMPARE(progress->Figures().Errors(), 1);
    int red = -1;
    for (int row = 0; row < progress->Figures().RowCount(); ++row) {
      if (progress->Figures().Row(row).Failed()) red = row;
    }
    QVERIFY(red >= 0);
    const QModelIndex state = progress->Grid()->model()->index(red, kResultState);
    QCOMPARE(state.data().toString(), QString("Error occured while process file"));
    QCOMPARE(state.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(progress->Grid()->model()->index(red, kResultOriginal).data().toString(), QString());
    // The State column cuts the message off; hovering it shows the whole text.
    const QRect cell = progress->Grid()->visualRect(state);
    QCOMPARE(progress->HintAt(cell.center()), QString("Error occured while process file"));
    QCOMPARE(progress->HintAt(progress->Grid()->visualRect(state.siblingAtColumn(kResultFile)).center()), QString());
    f.Close(progress);

    QCOMPARE(f.Row("vanished.html")->state, kStateFailed);
    QCOMPARE(f.Row("vanished.html")->compressSize, std::optional<qint64>());
    QCOMPARE(f.Row("bing.html")->state, kStateProcessed);
  }

  void cancelAfterTheFirstReportStopsAfterThatFile() {
    RunFixture f;
    RecordingMessages messages;
    f.AddPages(kPages);
    // The worker waits in its first report until Cancel has been pressed.
    QSemaphore cancelled;
    std::atomic<int> reports{0};
    SetReportHook([&] {
      if (reports++ == 0) cancelled.acquire();
    });
    f.window->Actions().optimize->trigger();
    TfProgress* progress = f.window->Progress();
    QVERIFY(progress);
    QTRY_COMPARE(reports.load(), 1);
    QCOMPARE(progress->Button()->text(), QString("Cancel"));
    QTest::keyClick(progress, Qt::Key_Escape);  // Esc presses the button
    QVERIFY(!progress->Button()->isEnabled());
    QCOMPARE(progress->CancelFlag(), -1);
    QVERIFY(f.window->Running());
    QVERIFY(!f.window->close());  // refused while the worker runs
    cancelled.release();
    QTRY_VERIFY_WITH_TIMEOUT(progress->Ended(), kRunTimeoutMs);
    SetReportHook({});
    QCOMPARE(reports.load(), 1);
    QCOMPARE(progress->Figures().RowCount(), 1);
    QCOMPARE(progress->Figures().Files(), 1);
    QVERIFY(!f.window->close());  // the results are not in the list yet
    QCOMPARE(messages.beeps, 2);
    f.Close(progress);

    int processed = 0;
    int waiting = 0;
    for (FileTable::RowId id : f.window->Table().AllRows()) {
      const int state = f.window->Table().Find(id)->state;
      processed += state == kStateProcessed;
      waiting += state == kStateNotProcessed;
    }
    QCOMPARE(processed, 1);
    QCOMPARE(waiting, kPages.size() - 1);
    QVERIFY(f.window->Actions().optimize->isEnabled());
  }

  void aFileRunAgainGetsItsNewResult() {
    RunFixture f;
    RecordingMessages messages;
    f.window->BeginListUpdate();
    AddFileRecord(f.window->Table(), "late.html", f.Site(), "");
    f.window->EndListUpdate();
    f.Close(f.RunToEnd());
    QCOMPARE(f.Row("late.html")->state, kStateFailed);

    Copy(QStringLiteral(TRIMLET_CORPUS_DIR "/bing.html"), f.Site() + "/late.html");
    f.window->Actions().refresh->trigger();  // the file exists now: back to state 1
    f.window->UpdateOptimizeAction();
    QCOMPARE(f.Row("late.html")->state, kStateNotProcessed);
    f.Close(f.RunToEnd());
    QCOMPARE(f.Row("late.html")->state, kStateProcessed);
    QCOMPARE(f.window->Results().Count(), 1);
  }

  void engineFailures_data() {
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("removeSettings");
    QTest::addColumn<QString>("errorStart");
    QTest::newRow("library missing") << QString() << false << "Can not load libTrimlet.so Error code : 0(#00000000)\r";
    QTest::newRow("no entry function") << QStringLiteral(TRIMDESK_NO_ENTRY_LIBRARY) << false
                                       << "Can not find Trimify function.";
    QTest::newRow("settings unreadable") << QStringLiteral(TRIMLET_BIN_DIR "/libTrimlet.so") << true
                                         << "The optimization stopped: ";
  }
  void engineFailures() {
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
    QVERIFY(messages.errors[0].size() > errorStart.size() || !errorStart.endsWith(u'\r'));
    // No file was processed: the grid keeps its one empty row and every total is 0.
    QCOMPARE(progress->Figures().RowCount(), 1);
    QVERIFY(progress->Figures().FirstRowPending());
    QCOMPARE(progress->findChild<QLabel*>("lFilesCount")->text(), QString("0"));
    f.Close(progress);
    QCOMPARE(f.Row("bing.html")->state, kStateNotProcessed);
  }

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
    QTest::mouseDClick(progress.HiddenLinesArea(), Qt::LeftButton);
    QVERIFY(ratio->isVisible() && errors->isVisible());
    QTest::mouseDClick(progress.HiddenLinesArea(), Qt::LeftButton);
    QVERIFY(!ratio->isVisible() && !errors->isVisible());
    // The one button sits centred below the statistics.
    const QWidget* button = progress.Button();
    QCOMPARE(button->x(), (button->parentWidget()->width() - button->width()) / 2);
  }
};

QTEST_MAIN(RunWindowTest)
#include "run_window_test.moc"
