// The main window: start-up, status texts, caption, sorting, views, help,
// closing and the destination panel.
#include <algorithm>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "adding/folder_scan.h"
#include "files/file_rows.h"
#include "main/destination_panel.h"
#include "main/file_grid_view.h"
#include "main/main_actions.h"
#include "main/main_window.h"
#include "options/options_dialog.h"
#include "support/recording_file_dialogs.h"
#include "support/recording_messages.h"
#include "support/test_files.h"
#include "util/help_redirect.h"
#include "util/shell_open.h"

using namespace trimdesk;
using trimdesk_test::RecordingFileDialogs;
using trimdesk_test::RecordingMessages;
using trimdesk_test::WriteBytes;

namespace {

// Shows each error in a real message box and closes it once it is up, so
// that the focus moves to the box and back as it does for a user.
class ClosingBoxes : public RecordingMessages {
 public:
  // The text is recorded through the base class first, so assertions on errors still see it. Then
  // a real modal box runs until the timer below closes it.
  void ShowError(QWidget* parent, const QString& text) override {
    RecordingMessages::ShowError(parent, text);
    QMessageBox box(QMessageBox::Critical, "Trimlet", text, QMessageBox::Ok, parent);
    // A zero-delay timer fires only once exec() is running the box's own event loop. Its result is
    // ignored: the box is accepted even if it never becomes active before the wait gives up.
    QTimer::singleShot(0, &box, [&box] {
      // Closed once it has the focus, however long showing it takes.
      static_cast<void>(QTest::qWaitForWindowActive(&box));
      box.accept();
    });
    box.exec();
  }
};

// Each window of a test resolves its paths from the same temporary folder. A second window made
// over that folder reads what the first one saved there.
AppPaths PathsIn(const QTemporaryDir& dir) { return ResolveAppPaths(dir.path(), dir.filePath("config")); }

// A window over a folder with valid settings, shown offscreen.
struct Fixture {
  Fixture() {
    // Default values are written as cfg.xml, so start-up finds readable settings and has nothing
    // to report.
    WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(OptionsValues{}));
    window = std::make_unique<TfMain>(PathsIn(dir));
    window->show();
    // Activation gives the grid the focus, which would start sliding the panel out.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }
  // Rows are added between BeginListUpdate and EndListUpdate. Each row is inserted first and then
  // given its state through Update.
  void AddRows(std::initializer_list<std::pair<const char*, int>> rows) {
    window->BeginListUpdate();
    for (const auto& [name, state] : rows) {
      const FileTable::RowId id = AddFileRecord(window->Table(), name, dir.path(), "");
      window->Table().Update(id, [state = state](FileRecord& r) { r.state = state; });
    }
    window->EndListUpdate();
  }
  QTemporaryDir dir;
  std::unique_ptr<TfMain> window;
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Pages the program writes to the user's cache (the guide's redirect pages) go to a test folder.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // With no cfg.xml in the folder, the window starts on the defaults and writes them out, with a
  // message saying the file was not found.
  void startsOnDefaultsWhenSettingsAreMissing() {
    QTemporaryDir dir;
    TfMain window(PathsIn(dir));
    QVERIFY2(window.StartupMessage().contains("was not found"), qPrintable(window.StartupMessage()));
    OptionsValues written;
    QCOMPARE(ReadOptionsFile(dir.filePath("cfg.xml"), written), std::optional<QString>());
    written.backup = DefaultOptions().backup;  // "enable" is never written
    QVERIFY(written == DefaultOptions());
    QVERIFY(window.Options()->Values() == DefaultOptions());
    QCOMPARE(window.windowTitle(), QString("Trimlet"));
  }

  // Each row is the bytes of a settings file, paired with text that must appear in the start-up
  // message as the reason it could not be read.
  void keepsUnreadableSettingsAndStartsOnDefaults_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reason");
    QTest::newRow("switch that is no boolean")
        << QByteArray("<Trimlet><DeleteCRLF value='perhaps'/></Trimlet>") << "perhaps";
    // A file list saved over the settings: the engine would refuse it too.
    QTest::newRow("a file list") << QByteArray("<FileList><files/></FileList>") << "<FileList> is no settings document";
  }
  void keepsUnreadableSettingsAndStartsOnDefaults() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    WriteBytes(dir.filePath("cfg.xml"), xml);
    TfMain window(PathsIn(dir));
    QVERIFY2(window.StartupMessage().contains("could not be read"), qPrintable(window.StartupMessage()));
    QVERIFY2(window.StartupMessage().contains(reason), qPrintable(window.StartupMessage()));
    // The unreadable file is kept byte for byte under the same name with ".unreadable" added, and
    // the window runs on the defaults.
    QFile kept(dir.filePath("cfg.xml.unreadable"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), xml);
    QVERIFY(window.Options()->Values() == DefaultOptions());
  }

  void startUpLogAndDestination() {
    QTemporaryDir dir;
    OptionsValues values;
    values.defaultDestination = dir.filePath("out");
    // Start-up raises a stored width of 90 to the larger of kPanelMinWidth and the width the
    // panel's captions need.
    values.destWidth = 90;  // below the panel's minimum
    WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(values));
    TfMain window(PathsIn(dir));
    QVERIFY(window.StartupMessage().isEmpty());
    QVERIFY(window.Panel()->IsCopyToFolder());
    QCOMPARE(window.Panel()->GetDestinationFolder(), dir.filePath("out"));  // shown even though it does not exist
    // Never narrower than the panel's minimum, nor than its captions need.
    QCOMPARE(window.Panel()->Slide().StoredWidth(), std::max(kPanelMinWidth, window.Panel()->CaptionWidth()));
    QVERIFY(!window.Panel()->isVisible());
    QVERIFY(!window.Table().Modified());
    // The start-up log holds these four lines in this order, one per line.
    QCOMPARE(window.Panel()->LogText(),
             QString("Start FormCreate\nBefore CreateDataSet\nAfter CreateDataSet\nFinish form create"));
  }

  void statusPanelsAndCaption() {
    Fixture f;
    // Status panels 1 to 4 hold the counts, sizes and ratio. Panel 0 is not checked here.
    f.window->RefreshStatus();
    QCOMPARE(f.window->StatusPanel(1)->text(), QString("0 files (0 selected)"));
    QCOMPARE(f.window->StatusPanel(2)->text(), QString("Original 0 bytes in 0 files"));
    QCOMPARE(f.window->StatusPanel(3)->text(), QString("Optimized 0 bytes in 0 files"));
    QCOMPARE(f.window->StatusPanel(4)->text(), QString("Ratio 0%"));
    WriteBytes(f.dir.filePath("a.html"), QByteArray(1500, 'a'));
    f.AddRows({{"a.html", kStateNotProcessed}, {"b.html", kStateNotProcessed}});
    f.window->Grid()->selectAll();
    f.window->Documents().SetName("/lists/site.fls");
    f.window->RefreshStatus();
    QCOMPARE(f.window->StatusPanel(1)->text(), QString("2 files (2 selected)"));
    // Only a.html has 1500 bytes on disk: 1500 / 1024 ≈ 1.46, shown to one decimal as 1.5 KiB.
    QCOMPARE(f.window->StatusPanel(2)->text(), QString("Original 1.5 KiB in 2 files"));
    QCOMPARE(f.window->windowTitle(), QString("Trimlet - /lists/site.fls"));
    QVERIFY(f.window->Actions().saveFileList->isEnabled());
  }

  // Each click lands 5 pixels inside the section's left edge. The first click on a column sorts it
  // descending (index "IndexDesc<column>"), the second reverses it, and a click on another column
  // starts that one descending again.
  void titleClicksSortDescendingFirst() {
    Fixture f;
    f.AddRows({{"b.html", 1}, {"c.html", 1}, {"a.html", 1}});
    QHeaderView* header = f.window->Grid()->horizontalHeader();
    const auto click = [&](int column) {
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
      // A wait of 1 ms lets the queued events of the click run before the sort is read.
      QTest::qWait(1);
    };
    // Column 0 holds the file names, so row 0's name shows which end of the sort comes first.
    const auto firstName = [&] { return f.window->Grid()->model()->index(0, 0).data().toString(); };
    // Qt's header draws Qt::AscendingOrder's marker pointing down: descending rows get it.
    click(0);
    QCOMPARE(f.window->Table().IndexName(), QString("IndexDesc0"));
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(firstName(), QString("c.html"));
    click(0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(firstName(), QString("a.html"));
    click(4);
    QCOMPARE(f.window->Table().IndexName(), QString("IndexDesc4"));
    QCOMPARE(header->sortIndicatorSection(), 4);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
  }

  // miProcess is a checkable view action that shows only processed rows. With no waiting row in
  // view, Optimize turns off, and the status counts only the one row shown.
  void viewsSwitchOptimize() {
    Fixture f;
    f.AddRows({{"new.html", kStateNotProcessed}, {"done.html", kStateProcessed}});
    QVERIFY(f.window->Actions().optimize->isEnabled());
    f.window->findChild<QAction*>("miProcess")->trigger();
    QVERIFY(f.window->findChild<QAction*>("miProcess")->isChecked());
    QCOMPARE(f.window->Grid()->model()->rowCount(), 1);
    f.window->UpdateOptimizeAction();
    QVERIFY(!f.window->Actions().optimize->isEnabled());
    f.window->RefreshStatus();
    QCOMPARE(f.window->StatusPanel(1)->text(), QString("1 file (0 selected)"));
  }

  // The grid's row order is not fixed by insertion order, so the failed row is found by name
  // before it is given a reason.
  void everyCellOfAFailedRowSaysWhy() {
    Fixture f;
    f.AddRows({{"ok.html", kStateProcessed}, {"bad.html", kStateFailed}});
    FileGridView* grid = f.window->Grid();
    const int badRow = f.window->Table().Find(grid->RowIdAt(0))->fileName == "bad.html" ? 0 : 1;
    f.window->Table().Update(grid->RowIdAt(badRow), [](FileRecord& r) { r.failReason = "Cannot open file"; });
    const QString why = "Wrong processed file: Cannot open file";
    QCOMPARE(grid->model()->index(badRow, int(FileField::kState)).data().toString(), why);
    // Any shown tip is hidden first, and the helper waits until it is gone, so a tip left from the
    // previous cell cannot be read as this cell's. A ToolTip help event at the cell's centre then
    // asks the viewport for its tip.
    auto tipAt = [grid](int row, int column) {
      QToolTip::hideText();
      static_cast<void>(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
      const QRect cell = grid->visualRect(grid->model()->index(row, column));
      QHelpEvent help(QEvent::ToolTip, cell.center(), grid->viewport()->mapToGlobal(cell.center()));
      QApplication::sendEvent(grid->viewport(), &help);
      return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    for (int column = 0; column < kShownFieldCount; ++column) {
      QVERIFY2(tipAt(badRow, column) == why,
               qPrintable(QString("column %1: %2").arg(column).arg(tipAt(badRow, column))));
    }
    // 1 - badRow is the other row, the processed one, whose short name fits its cell.
    QCOMPARE(tipAt(1 - badRow, int(FileField::kFileName)), QString());  // a whole text needs no tip
  }

  void errorFilesIsInTheViewMenuAndItsKeyReachesIt() {
    Fixture f;
    f.AddRows({{"ok.html", kStateProcessed}, {"bad.html", kStateFailed}});
    auto* view = f.window->findChild<QMenu*>("mView");
    auto* errors = f.window->findChild<QAction*>("miError");
    QVERIFY(view->actions().contains(errors));
    QVERIFY(errors->isVisible());
    // No view's key is the Alt key of a menu's title, which opens the menu instead.
    QStringList menuKeys;
    // Each menu title's letter after '&' becomes its Alt key. A title without '&' gives amp == -1,
    // and at(0) then takes its first letter.
    for (const QAction* menu : f.window->menuBar()->actions()) {
      const qsizetype amp = menu->text().indexOf('&');
      menuKeys << QKeySequence(QStringLiteral("Alt+") + menu->text().at(amp + 1).toUpper()).toString();
    }
    // Each view item must have a shortcut, and none may equal a menu's Alt key.
    for (const QAction* item : view->actions()) {
      if (item->isSeparator()) continue;
      QVERIFY2(!item->shortcut().isEmpty(), qPrintable(item->text()));
      QVERIFY2(!menuKeys.contains(item->shortcut().toString()), qPrintable(item->shortcut().toString()));
    }
    QTest::keySequence(f.window.get(), errors->shortcut());
    QCOMPARE(f.window->Table().View(), FileView::kError);
    QVERIFY(errors->isChecked());
    QCOMPARE(f.window->Grid()->model()->rowCount(), 1);
    // The All Files shortcut switches back from the error view.
    QTest::keySequence(f.window.get(), f.window->findChild<QAction*>("miAllFiles")->shortcut());
    QCOMPARE(f.window->Table().View(), FileView::kAll);
  }

  void refreshIsInTheActionsMenuAndToolbarAndF5RunsIt() {
    Fixture f;
    QAction* refresh = f.window->Actions().refresh;
    QVERIFY(refresh->isVisible());
    QVERIFY(f.window->findChild<QMenu*>("mActions")->actions().contains(refresh));
    auto* toolbar = f.window->findChild<QToolBar*>("tbMain");
    QVERIFY(toolbar->actions().contains(refresh));
    QVERIFY(toolbar->widgetForAction(refresh)->isVisible());
    QCOMPARE(refresh->shortcut(), QKeySequence(Qt::Key_F5));
    // The spy counts triggers. F5 sent to the window while the grid has the focus must trigger
    // Refresh exactly once.
    QSignalSpy triggered(refresh, &QAction::triggered);
    f.window->Grid()->setFocus();
    QTest::keyClick(f.window.get(), Qt::Key_F5);
    QCOMPARE(triggered.size(), 1);
  }

  // RecordingFileDialogs records the folder each dialog starts in, and openNames is what the Add
  // Files dialog returns.
  void fileDialogsStartWhereTheUserLastWas() {
    Fixture f;
    RecordingMessages messages;
    RecordingFileDialogs dialogs;
    WriteBytes(f.dir.filePath("site/news/a.html"), "<p>a</p>");
    dialogs.openNames = {f.dir.filePath("site/news/a.html")};
    f.window->Actions().addFiles->trigger();
    QCOMPARE(f.window->Table().RowCount(), 1);
    // With no names returned, the second Add Files adds nothing; only its start folder is
    // recorded.
    dialogs.openNames.clear();
    f.window->Actions().addFiles->trigger();
    // The list is marked unmodified so that Open File List asks no save question before its
    // dialog.
    f.window->Table().SetModified(false);
    f.window->Actions().openFileList->trigger();
    // Not the working folder: Add Files where it found files, Open where it never was.
    QCOMPARE(dialogs.folders, (QStringList{QDir::homePath(), f.dir.filePath("site/news"), QDir::homePath()}));
    // The next start remembers.
    QVERIFY(f.window->close());
    // The new window is built over the same folder after the old one closed and saved, so it reads
    // the remembered folder.
    f.window = std::make_unique<TfMain>(PathsIn(f.dir));
    f.window->Actions().addFiles->trigger();
    QCOMPARE(dialogs.folders.last(), f.dir.filePath("site/news"));
  }

  void f1OpensTheHelpPageAtTheFocusedKeyword() {
    Fixture f;
    RecordingMessages messages;
    QList<QUrl> opened;
    // The opener is replaced to record URLs instead of opening them. It is reset with {} at the
    // end so that later tests open nothing through it.
    SetUrlOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    f.window->Grid()->setFocus();
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    // Without Trimcore.html in the folder, F1 reports one error naming the missing file.
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors[0].startsWith("File \"") && messages.errors[0].endsWith("Trimcore.html\" not found"),
             qPrintable(messages.errors[0]));
    WriteBytes(f.dir.filePath("Trimcore.html"), "<h1>Help</h1>");
    // Shift+F1 opens nothing, even with the help file present.
    QTest::keyClick(f.window.get(), Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(opened.isEmpty());
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    // The opener drops fragments: it gets a page without one, which sends the browser to the section.
    QVERIFY(opened[0].isLocalFile());
    QCOMPARE(opened[0].fragment(), QString());
    QFile page(opened[0].toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    // RedirectTarget reads the page's target URL, whose fragment names the section for the focused
    // control: "File List" for the grid.
    const std::optional<QUrl> target = RedirectTarget(page.readAll());
    QVERIFY(target);
    QCOMPARE(target->fragment(), QString("File List"));
    QCOMPARE(target->toLocalFile(), f.dir.filePath("Trimcore.html"));
    // The destination panel's controls open its part.
    f.window->Panel()->SlideIn();
    // The panel's line edit has the focus, so F1 leads to the "Destination" section instead.
    f.window->Panel()->findChild<QLineEdit*>()->setFocus();
    QTest::keyClick(f.window.get(), Qt::Key_F1);
    QCOMPARE(opened.size(), 2);
    page.close();
    page.setFileName(opened[1].toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    QCOMPARE(RedirectTarget(page.readAll())->fragment(), QString("Destination"));
    SetUrlOpener({});
  }

  void closingIsRefusedWhileRunning() {
    Fixture f;
    RecordingMessages messages;
    // While a run is marked active, close() is refused with one beep and nothing else.
    f.window->SetRunning(true);
    QVERIFY(!f.window->close());
    QCOMPARE(messages.beeps, 1);
    f.window->SetRunning(false);
    QVERIFY(f.window->close());
  }

  void optimizeRefusesAnEmptyDestination() {
    Fixture f;
    RecordingMessages messages;
    f.AddRows({{"a.html", 1}});
    // An empty folder for the destination makes Optimize refuse with this error and slide the
    // panel in. QTRY waits for the slide's ticks.
    f.window->Panel()->SetDestinationFolder("");
    f.window->Actions().optimize->trigger();
    QCOMPARE(messages.errors, QStringList{"Choose a destination folder, or process files to themselves."});
    QTRY_VERIFY(f.window->Panel()->isVisible());
  }

  void refusedRunOpensThePanelPastItsMessageBox() {
    Fixture f;
    // The error box takes the focus and gives it back to the grid, whose focus would slide the
    // panel out. The panel must still end visible with its slide idle.
    ClosingBoxes messages;
    f.AddRows({{"a.html", kStateNotProcessed}});
    f.window->Panel()->SetDestinationFolder("");
    f.window->Grid()->setFocus();
    f.window->Actions().optimize->trigger();
    QCOMPARE(messages.errors, QStringList{"Choose a destination folder, or process files to themselves."});
    QTRY_COMPARE(f.window->Panel()->Slide().GetState(), DestinationSlide::State::kIdle);
    QVERIFY(f.window->Panel()->isVisible());
  }

  void missingFolderTypedKeepsThePanelOpen() {
    Fixture f;
    ClosingBoxes messages;
    f.window->Panel()->SlideIn();
    QTRY_COMPARE(f.window->Panel()->Slide().GetState(), DestinationSlide::State::kIdle);
    auto* edit = f.window->Panel()->findChild<QLineEdit*>();
    edit->setFocus();
    edit->setText(f.dir.filePath("no such folder"));
    // Return confirms the typed folder. The missing folder is reported in a real box that closes
    // itself.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(messages.errors, QStringList{"The folder \"" + f.dir.filePath("no such folder") + "\" does not exist."});
    // The wait spans two full slides (2 × kSlideSteps ticks of kSlideTickMs), long enough for a
    // slide-out to have run and finished.
    QTest::qWait(2 * kSlideSteps * kSlideTickMs);
    QCOMPARE(f.window->Panel()->Slide().GetState(), DestinationSlide::State::kIdle);
    QVERIFY(f.window->Panel()->isVisible());
  }

  void optimizeFollowsRowsThatWait() {
    // A failed row whose file is back: Refresh sets it waiting, and Optimize takes it.
    Fixture f;
    // The failed row's file exists, so Refresh can set the row back to waiting.
    WriteBytes(f.dir.filePath("a.html"), "<p>a</p>");
    f.AddRows({{"a.html", kStateFailed}});
    // A failed row alone leaves Optimize off; it turns on once Refresh has made the row
    // kStateNotProcessed.
    QVERIFY(!f.window->Actions().optimize->isEnabled());
    f.window->Actions().refresh->trigger();
    QCOMPARE(f.window->Table().Find(f.window->Table().ViewRow(0))->state, kStateNotProcessed);
    QVERIFY(f.window->Actions().optimize->isEnabled());
  }

  void panelSlidesToItsStoredWidthAndMovesWriteSettings() {
    Fixture f;
    // 900 pixels leave room beside the grid for the panel's 215.
    f.window->resize(900, 500);
    f.window->Panel()->Slide().SetStoredWidth(215);
    f.window->Panel()->SlideIn();
    QTRY_COMPARE(f.window->Panel()->Slide().GetState(), DestinationSlide::State::kIdle);
    QVERIFY(f.window->Panel()->isVisible());
    QCOMPARE(f.window->Panel()->width(), 215);
    QCOMPARE(f.window->Panel()->minimumWidth(), kPanelShownMinWidth);

    // A moved splitter rewrites the settings at once.
    QSplitter* splitter = f.window->findChild<QSplitter*>();
    // setSizes moves the splitter. StoreWidth then writes the panel's width into cfg.xml at once.
    splitter->setSizes({500, 250});
    f.window->Panel()->StoreWidth();
    OptionsValues saved;
    // ReadOptionsFile returns an error text or an empty optional, so !ReadOptionsFile means it
    // read the file.
    QVERIFY(!ReadOptionsFile(f.dir.filePath("cfg.xml"), saved));
    QCOMPARE(saved.destWidth, f.window->Panel()->width());
    // The slide's step follows the stored width: width / kSlideSteps.
    QCOMPARE(f.window->Panel()->Slide().Step(), saved.destWidth / kSlideSteps);

    // Pinned, the grid's focus leaves it open; unpinned it slides out.
    f.window->Panel()->SetPinned(true);
    // Pinned, SlideOut(false) starts no slide, and the state stays kIdle.
    f.window->Panel()->SlideOut(false);
    QCOMPARE(f.window->Panel()->Slide().GetState(), DestinationSlide::State::kIdle);
    f.window->Panel()->SetPinned(false);
    f.window->Panel()->SlideOut(false);
    QTRY_VERIFY(!f.window->Panel()->isVisible());
  }

  void listDocumentsThroughTheWindow() {
    Fixture f;
    RecordingMessages messages;
    WriteBytes(f.dir.filePath("site/a.html"), "aaaa");
    WriteBytes(f.dir.filePath("site/sub dir/ü.htm"), "bb");
    // AddDirectory scans in the background, and QTRY waits until the scan has ended and both files
    // are in.
    f.window->AddDirectory(f.dir.filePath("site"), PatternsForChoice(0));
    QTRY_VERIFY(!f.window->Scanning());
    QCOMPARE(f.window->Table().RowCount(), 2);
    f.window->Panel()->SetDestinationFolder(f.dir.filePath("out"));
    const QString list = f.dir.filePath("site.fls");
    f.window->Documents().SetName(list);
    // Saving clears the modified mark and puts the list first in the recent list.
    QCOMPARE(f.window->Documents().Save(), SaveResult::kSaved);
    QVERIFY(!f.window->Table().Modified());
    QCOMPARE(f.window->Documents().Recent().Entries(), QStringList{list});

    // Clear List keeps the name and marks the list modified; closing then asks.
    f.window->ClearList();
    QCOMPARE(f.window->Documents().Name(), list);
    // Cancel to the save question keeps the window open.
    messages.answers = {Answer::kCancel};
    QVERIFY(!f.window->close());
    QCOMPARE(messages.questions, QStringList{"Do you want to save the changes?"});

    f.window->Panel()->SetDestinationFolder("");
    // Load returns an empty optional on success. The destination cleared above comes back from the
    // list.
    QCOMPARE(f.window->Documents().Load(list), std::optional<QString>());
    QCOMPARE(f.window->Table().RowCount(), 2);
    QCOMPARE(f.window->Panel()->GetDestinationFolder(), f.dir.filePath("out"));
    // The destination came from the list as it was saved: nothing has changed yet.
    f.window->RefreshStatus();
    QVERIFY(!f.window->Table().Modified());
    QVERIFY(!f.window->Actions().saveFileList->isEnabled());
    // Row 1 in the view is the file in "sub dir/". Its size of 2 bytes comes from "bb" on disk.
    const FileRecord* deep = f.window->Table().Find(f.window->Table().ViewRow(1));
    QCOMPARE(deep->fileName, QString("ü.htm"));
    QCOMPARE(deep->localPath, QString("sub dir/"));
    QCOMPARE(deep->originalSize, std::optional<qint64>(2));

    // A file that is no list changes nothing; from the recent list it is reported and dropped.
    WriteBytes(f.dir.filePath("broken.fls"), "<FileList><files>");
    // A broken list returns an error text and leaves the rows and the document name as they were.
    QVERIFY(f.window->Documents().Load(f.dir.filePath("broken.fls")).has_value());
    QCOMPARE(f.window->Table().RowCount(), 2);
    QCOMPARE(f.window->Documents().Name(), list);
    f.window->Documents().Recent().Add(f.dir.filePath("broken.fls"));
    // Opening it from the recent list reports "Cannot open file" and drops the entry, leaving only
    // the saved list.
    f.window->Documents().OpenRecent(f.dir.filePath("broken.fls"));
    QCOMPARE(messages.errors, QStringList{"Cannot open file " + f.dir.filePath("broken.fls")});
    QCOMPARE(f.window->Documents().Recent().Entries(), QStringList{list});

    QVERIFY(f.window->close());
    // The list loaded above is unmodified, so closing asks nothing more.
    QCOMPARE(messages.questions.size(), 1);  // only the question after Clear List
    RecentList written;
    // Files.xml holds the recent list the window wrote on closing.
    written.Load(f.dir.filePath("Files.xml"));
    QCOMPARE(written.Entries(), QStringList{list});
  }

  void opensTheListDocumentOfItsArguments() {
    Fixture f;
    RecordingMessages messages;
    WriteBytes(f.dir.filePath("site/a.html"), "aaaa");
    // A list document is written by hand: one file, its RootDir ending in a slash and an empty
    // LocalDir.
    WriteBytes(f.dir.filePath("site.fls"), "<FileList><files><file name=\"a.html\" RootDir=\"" +
                                               f.dir.filePath("site/").toUtf8() +
                                               "\" LocalDir=\"\" /></files></FileList>");
    // The first argument is the program's name: with no second one, nothing is opened.
    f.window->OpenArguments({"Trimdesk"});
    QCOMPARE(f.window->Table().RowCount(), 0);
    f.window->OpenArguments({"Trimdesk", f.dir.filePath("site.fls")});
    QCOMPARE(f.window->Table().RowCount(), 1);
    QCOMPARE(f.window->Documents().Name(), f.dir.filePath("site.fls"));
    QVERIFY(messages.errors.isEmpty());
    // A missing list reports an error that starts with its path and a colon, and the rows already
    // loaded stay.
    f.window->OpenArguments({"Trimdesk", f.dir.filePath("missing.fls")});
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors[0].startsWith("Cannot open file " + f.dir.filePath("missing.fls") + ": "),
             qPrintable(messages.errors[0]));
    QCOMPARE(f.window->Table().RowCount(), 1);
  }

  void altAOpensTheActionsMenu() {
    Fixture f;
    auto* menu = f.window->findChild<QMenu*>("mActions");
    // Alt+A opens the Actions menu rather than running an action, and the All Files view stays
    // checked.
    QTest::keyClick(f.window.get(), Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(f.window->findChild<QAction*>("miAllFiles")->isChecked());
    menu->close();
  }

  void everyActionButtonAndWindowShowsItsIcon() {
    Fixture f;
    // An icon that is set but cannot be drawn (an SVG without Qt's SVG plugins) is a blank square.
    auto draws = [](const QIcon& icon) {
      if (icon.isNull()) return false;
      const QImage image = icon.pixmap(QSize(16, 16)).toImage();
      if (image.isNull()) return false;
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
          if (qAlpha(image.pixel(x, y)) != 0) return true;
        }
      }
      return false;
    };
    // Pointers to MainActions members let one loop check each listed action's icon.
    QAction* const MainActions::*withIcons[] = {
        &MainActions::newFileList, &MainActions::openFileList, &MainActions::saveFileList,   &MainActions::saveAs,
        &MainActions::addFiles,    &MainActions::addDir,       &MainActions::options,        &MainActions::exit,
        &MainActions::undo,        &MainActions::clearList,    &MainActions::clearSelection, &MainActions::selectAll,
        &MainActions::optimize,    &MainActions::refresh,      &MainActions::helpTopics,     &MainActions::about};
    for (QAction* const MainActions::*member : withIcons) {
      const QAction* action = f.window->Actions().*member;
      QVERIFY2(draws(action->icon()), qPrintable(action->objectName()));
    }
    int buttons = 0;
    for (const QToolBar* bar : f.window->findChildren<QToolBar*>()) {
      for (QAction* action : bar->actions()) {
        const auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        // Only toolbar buttons whose default action is this action are checked; separators and
        // other widgets are skipped.
        if (action->isSeparator() || !button || button->defaultAction() != action) continue;
        QVERIFY2(draws(action->icon()), qPrintable(action->objectName() + " " + action->text()));
      }
    }
    for (const QToolButton* button : f.window->findChildren<QToolButton*>()) {
      // Qt's own scroll and extension arrows carry no icon of ours.
      if (button->objectName().startsWith("qt_") || button->arrowType() != Qt::NoArrow ||
          qobject_cast<QTabBar*>(button->parentWidget()))
        continue;
      // Only the window's own tool buttons are counted, so a count of 2 or more shows the loop
      // reached real ones.
      ++buttons;
      QVERIFY2(draws(button->icon()), qPrintable(button->objectName() + " " + button->text()));
    }
    QVERIFY(buttons >= 2);  // at least the pin and unpin buttons of the destination panel
    QVERIFY2(draws(f.window->windowIcon()), "the main window");
    QVERIFY2(draws(QApplication::windowIcon()), "the program's dialogs");
  }

  void iconsReadAsTheirActions_data() {
    QTest::addColumn<QString>("action");
    // Each row pairs an action's object name with an icon name it must not use, since that icon
    // would read as another action.
    QTest::addColumn<QString>("misread");  // an icon that says something else
    QTest::newRow("Add Folder is no new folder") << "aAddDir"
                                                 << "folder-new";
    QTest::newRow("Delete is no shredder") << "aClearSelection"
                                           << "edit-delete";
  }
  void iconsReadAsTheirActions() {
    QFETCH(QString, action);
    QFETCH(QString, misread);
    Fixture f;
    const QAction* found = f.window->findChild<QAction*>(action);
    QVERIFY(found);
    // kIconNameProperty holds the name of the icon the action was given, which must be set and
    // differ from the misread one.
    QVERIFY(!found->property(kIconNameProperty).toString().isEmpty());
    QVERIFY(found->property(kIconNameProperty).toString() != misread);
    QVERIFY(!found->icon().pixmap(QSize(16, 16)).isNull());
  }

  void remembersDestinationPlaceAndColumnsBetweenStarts() {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(OptionsValues{}));
    RecordingMessages messages;
    {
      // The first window lives in its own scope, so it is closed and gone before the second reads
      // Window.ini.
      TfMain first(PathsIn(dir));
      first.show();
      QVERIFY(QTest::qWaitForWindowExposed(&first));
      first.Panel()->SetDestinationFolder(dir.filePath("out"));
      first.resize(910, 640);
      first.Grid()->horizontalHeader()->resizeSection(1, 133);
      QVERIFY(first.close());
    }
    // Beside the recent list, in the data folder.
    QVERIFY(QFileInfo::exists(PathsIn(dir).dataFolder + "Window.ini"));
    TfMain second(PathsIn(dir));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.Panel()->FolderText(), dir.filePath("out"));
    QCOMPARE(second.size(), QSize(910, 640));
    QCOMPARE(second.Grid()->horizontalHeader()->sectionSize(1), 133);
    QVERIFY(!second.Table().Modified());
  }

  // The user drags a column's edge; the columns fill the grid, however the
  // window is sized, and keep the user's width across a restart.
  void columnsFitTheWindowAndKeepTheUsersWidths() {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(OptionsValues{}));
    // What keeps the columns from filling the grid, if anything.
    const auto misfit = [](TfMain& window) {
      const FileGridView* grid = window.Grid();
      const QHeaderView* header = grid->horizontalHeader();
      const auto fits = [&] {
        return header->length() == grid->viewport()->width() && !grid->horizontalScrollBar()->isVisible();
      };
      // The grid lays its columns out in events of its own: wait for them.
      if (QTest::qWaitFor(fits)) return QString();
      return QStringLiteral("window %1: columns %2 wide in %3, scroll bar %4")
          .arg(window.width())
          .arg(header->length())
          .arg(grid->viewport()->width())
          .arg(grid->horizontalScrollBar()->isVisible() ? "shown" : "hidden");
    };
    QList<int> widths;
    {
      TfMain first(PathsIn(dir));
      first.resize(900, 600);
      first.show();
      QVERIFY(QTest::qWaitForWindowExposed(&first));
      QHeaderView* header = first.Grid()->horizontalHeader();
      // Right edges dragged 40 pixels to the right: the File column's cannot
      // be (it stretches), the others widen as dragged and the File column gives way.
      for (const int column : {0, 1, 5}) {
        const int before = header->sectionSize(column);
        // edge is the section's last pixel. The drag moves it 40 pixels right, e.g. a column of 90
        // starting at 200 has its edge at 289, dragged to 329.
        const int edge = header->sectionViewportPosition(column) + before - 1;
        const QPoint from(edge, header->height() / 2);
        const QPoint to(edge + 40, header->height() / 2);
        // Press, move with the left button held, then release, sent straight to the header's
        // viewport as a drag of the mouse would deliver them.
        QMouseEvent press(QEvent::MouseButtonPress, from, header->viewport()->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(header->viewport(), &press);
        QMouseEvent move(QEvent::MouseMove, to, header->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(header->viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, header->viewport()->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, {});
        QApplication::sendEvent(header->viewport(), &release);
        QCOMPARE(header->sectionSize(column), column == int(FileField::kFileName) ? before : before + 40);
        const QString problem = misfit(first);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
      }
      // The widths of every column after column 0 are kept, since only the stretching column may
      // change with the window.
      for (int column = 1; column < header->count(); ++column) widths << header->sectionSize(column);
      // The minimum width comes first, then larger and smaller sizes. QTRY allows for a requested
      // width below the minimum being raised to it.
      for (const int width : {first.minimumWidth(), 1400, 700, 1100}) {
        first.resize(width, 600);
        QTRY_COMPARE(first.width(), std::max(width, first.minimumWidth()));
        const QString problem = misfit(first);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        for (int column = 1; column < header->count(); ++column)
          QCOMPARE(header->sectionSize(column), widths[column - 1]);
      }
      QVERIFY(first.close());
    }
    TfMain second(PathsIn(dir));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    // 1100 is the last width set before the first window closed.
    QCOMPARE(second.width(), 1100);
    const QString problem = misfit(second);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    for (int column = 1; column < second.Grid()->horizontalHeader()->count(); ++column) {
      QCOMPARE(second.Grid()->horizontalHeader()->sectionSize(column), widths[column - 1]);
    }
  }

  void onlyARealDestinationChangeMarksTheList() {
    Fixture f;
    f.AddRows({{"a.html", kStateNotProcessed}});
    f.window->Table().SetModified(false);
    // A click on the choice already made changes nothing.
    for (QRadioButton* choice : f.window->Panel()->findChildren<QRadioButton*>()) {
      if (choice->isChecked()) choice->click();
    }
    QVERIFY(!f.window->Table().Modified());
    f.window->Panel()->SetDestinationFolder(f.dir.filePath("elsewhere"));
    QVERIFY(f.window->Table().Modified());
  }

  void captionsReadWholeWithThousandsOfRows_data() {
    QTest::addColumn<bool>("smallest");
    QTest::newRow("start size") << false;
    QTest::newRow("smallest size") << true;
  }
  void captionsReadWholeWithThousandsOfRows() {
    QFETCH(bool, smallest);
    Fixture f;
    f.window->BeginListUpdate();
    // 5000 processed rows make five-digit counts, shown with a space between thousands ("5 000").
    for (int i = 0; i < 5000; ++i) {
      FileRecord record;
      record.fileName = QStringLiteral("page%1.html").arg(i);
      record.rootPath = f.dir.path();
      record.originalSize = 987654;
      record.compressSize = 876543;
      record.state = kStateProcessed;
      f.window->Table().Insert(record);
    }
    f.window->Table().SelectAllInView();
    f.window->EndListUpdate();
    QTRY_VERIFY(f.window->StatusPanel(2)->text().contains("5 000"));
    if (smallest) {
      f.window->resize(f.window->minimumSize());
      QTRY_COMPARE(f.window->size(), f.window->minimumSize());
    }
    const QWidget* bar = f.window->StatusPanel(0)->parentWidget();
    // The status bar lays its panels out in events of its own: wait for that
    // (however long a busy machine takes), then say which panel is wrong if one is.
    static_cast<void>(QTest::qWaitFor([&] {
      for (int i = 1; i < 5; ++i) {
        const QLabel* panel = f.window->StatusPanel(i);
        // A panel fails when its text is wider than the panel, when it starts left of its
        // neighbour's right edge, or when it ends outside the bar.
        if (panel->width() < panel->fontMetrics().horizontalAdvance(panel->text()) ||
            panel->geometry().left() < f.window->StatusPanel(i - 1)->geometry().right() ||
            panel->geometry().right() >= bar->width())
          return false;
      }
      return true;
    }));
    for (int i = 1; i < 5; ++i) {
      const QLabel* panel = f.window->StatusPanel(i);
      QVERIFY2(panel->width() >= panel->fontMetrics().horizontalAdvance(panel->text()),
               qPrintable(panel->text() + " in " + QString::number(panel->width())));
      // Side by side within the window, none over its neighbour.
      QVERIFY2(panel->geometry().left() >= f.window->StatusPanel(i - 1)->geometry().right() &&
                   panel->geometry().right() < bar->width(),
               qPrintable(QString("%1 at %2..%3, before it %4, bar %5 window %6")
                              .arg(panel->text())
                              .arg(panel->geometry().left())
                              .arg(panel->geometry().right())
                              .arg(f.window->StatusPanel(i - 1)->geometry().right())
                              .arg(bar->width())
                              .arg(f.window->width())));
    }
    // The destination panel opens wide enough for its choices.
    f.window->Panel()->SlideIn();
    // Sliding in ends at least as wide as the panel's captions. The slide must also reach kIdle.
    QTRY_VERIFY(f.window->Panel()->isVisible() && f.window->Panel()->width() >= f.window->Panel()->CaptionWidth());
    QTRY_COMPARE(f.window->Panel()->Slide().GetState(), DestinationSlide::State::kIdle);
    const QList<QRadioButton*> choices = f.window->Panel()->findChildren<QRadioButton*>();
    // Each radio button must get at least its size hint's width, so its caption is not cut.
    static_cast<void>(QTest::qWaitFor([&choices] {
      return std::all_of(choices.begin(), choices.end(),
                         [](const QRadioButton* choice) { return choice->width() >= choice->sizeHint().width(); });
    }));
    for (const QRadioButton* choice : choices) {
      QVERIFY2(choice->width() >= choice->sizeHint().width(), qPrintable(choice->text()));
    }
  }

  // A scan adds files in batches and the counters follow each one. At the
  // smallest window, with six-digit counts, every counter reads whole beside
  // its neighbours the moment its text changes, before the status bar has
  // had a chance to lay itself out again, and the window never widens.
  void countersReadWholeAtOnceWhileAScanGrowsThem() {
    Fixture f;
    f.window->resize(f.window->minimumSize());
    QTRY_COMPARE(f.window->size(), f.window->minimumSize());
    const int smallest = f.window->minimumWidth();
    const QWidget* bar = f.window->StatusPanel(0)->parentWidget();
    const auto problem = [&] {
      for (int i = 1; i < 5; ++i) {
        const QLabel* panel = f.window->StatusPanel(i);
        const QRect place = panel->geometry();
        // Checked more strictly than the test above: the text must fit the contents rect inside
        // the frame, and panels may not even touch.
        if (panel->contentsRect().width() < panel->fontMetrics().horizontalAdvance(panel->text()) ||
            place.left() <= f.window->StatusPanel(i - 1)->geometry().right() || place.right() >= bar->width()) {
          return QStringLiteral("\"%1\" at %2..%3, before it %4, bar %5, window %6")
              .arg(panel->text())
              .arg(place.left())
              .arg(place.right())
              .arg(f.window->StatusPanel(i - 1)->geometry().right())
              .arg(bar->width())
              .arg(f.window->width());
        }
      }
      return QString();
    };
    // The window's first layout.
    static_cast<void>(QTest::qWaitFor([&] { return problem().isEmpty(); }));
    QVERIFY2(problem().isEmpty(), qPrintable(problem()));
    constexpr int kBatches = 4;
    constexpr int kBatchFiles = 25000;
    for (int batch = 0; batch < kBatches; ++batch) {
      f.window->BeginListUpdate();
      for (int i = 0; i < kBatchFiles; ++i) {
        FileRecord record;
        record.fileName = QStringLiteral("page%1.html").arg(batch * kBatchFiles + i);
        record.rootPath = f.dir.path();
        // 100 000 files × 10 990 000 bytes = 1 099 000 000 000 bytes, and / 2^30 = 1023.52…, shown
        // to one decimal as 1023.5 GiB.
        record.originalSize = 10990000;  // 1023.5 GiB in all
        record.compressSize = 9990000;
        record.state = kStateProcessed;
        f.window->Table().Insert(record);
      }
      f.window->EndListUpdate();
      // problem() runs right after RefreshStatus, with no events processed, so each label must
      // already fit when its text is set. The minimum width may not grow.
      f.window->RefreshStatus();
      QVERIFY2(problem().isEmpty(), qPrintable(problem()));
      QCOMPARE(f.window->minimumWidth(), smallest);
    }
    QCOMPARE(f.window->StatusPanel(1)->text(), QString("100 000 files (0 selected)"));
    QCOMPARE(f.window->StatusPanel(2)->text(), QString("Original 1023.5 GiB in 100 000 files"));
  }

  void clearListAsksFirst() {
    Fixture f;
    RecordingMessages messages;
    f.AddRows({{"a.html", kStateNotProcessed}, {"b.html", kStateNotProcessed}});
    f.window->RefreshStatus();  // enables the list actions
    // The answers are used in order: No to the first Clear List keeps both rows, and Yes to the
    // second clears them.
    messages.answers = {Answer::kNo, Answer::kYes};
    f.window->Actions().clearList->trigger();
    QCOMPARE(messages.questions, QStringList{"Remove all 2 files from the list?"});
    QCOMPARE(f.window->Table().RowCount(), 2);
    f.window->Actions().clearList->trigger();
    QCOMPARE(f.window->Table().RowCount(), 0);
  }

  void enterSaysNoWhereYesOverwritesOrThrowsAway_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("question");
    QTest::newRow("results into the folder the files come from") << "aOptimize"
                                                                 << "Optimize anyway?";
    QTest::newRow("clear the list") << "aClearList"
                                    << "Remove all 2 files from the list?";
  }
  void enterSaysNoWhereYesOverwritesOrThrowsAway() {
    QFETCH(QString, action);
    QFETCH(QString, question);
    Fixture f;
    WriteBytes(f.dir.filePath("a.html"), "<p>a</p>");
    WriteBytes(f.dir.filePath("b.html"), "<p>b</p>");
    f.AddRows({{"a.html", kStateNotProcessed}, {"b.html", kStateNotProcessed}});
    // The destination is the folder the files are in, so Optimize asks before overwriting them.
    f.window->Panel()->SetCopyToFolder(true);
    f.window->Panel()->SetDestinationFolder(f.dir.path());
    f.window->RefreshStatus();
    // The real box: Enter presses its default button.
    QString asked;
    // The timer runs inside the box's modal loop. It waits for the active modal widget, keeps its
    // text, and presses Return once the box has the focus.
    QTimer::singleShot(0, [&asked] {
      QMessageBox* box = nullptr;
      QVERIFY(
          QTest::qWaitFor([&box] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); }));
      asked = box->text();
      QVERIFY(QTest::qWaitForWindowActive(box));
      QTest::keyClick(box, Qt::Key_Return);
    });
    f.window->findChild<QAction*>(action)->trigger();
    QVERIFY2(asked.endsWith(question), qPrintable(asked));
    // Return picks the default answer, No: no run window opens and no row is removed.
    QVERIFY(!f.window->RunWindowOpen());
    QCOMPARE(f.window->Table().RowCount(), 2);
  }

  void ctrlZPutsBackWhatDeleteAndClearListTook() {
    Fixture f;
    RecordingMessages messages;
    messages.answers = {Answer::kYes};
    f.AddRows({{"a.html", kStateNotProcessed},
               {"b.html", kStateProcessed},
               {"c.html", kStateFailed},
               {"d.html", kStateNotProcessed}});
    f.window->Table().SetModified(false);
    FileGridView* grid = f.window->Grid();
    QAction* undo = f.window->Actions().undo;
    QVERIFY(!undo->isEnabled());
    QVERIFY(f.window->findChild<QMenu*>("mEdit")->actions().contains(undo));

    // Each view row reads as name|state text, with |selected added for selected rows.
    auto seen = [&] {
      QStringList rows;
      for (int row = 0; row < grid->model()->rowCount(); ++row) {
        rows << grid->model()->index(row, 0).data().toString() + "|" +
                    grid->model()->index(row, int(FileField::kState)).data().toString() +
                    (grid->selectionModel()->isRowSelected(row) ? "|selected" : "");
      }
      return rows;
    };
    grid->setFocus();
    // Row 1 and then Shift+Down select rows 1 and 2, b.html and c.html, and leave the current row
    // on c.html.
    grid->selectRow(1);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    const QStringList before = seen();
    QCOMPARE(before,
             (QStringList{"a.html|", "b.html|Processed|selected", "c.html|Wrong processed file|selected", "d.html|"}));
    // Delete removes both selected rows, leaving 2 of 4.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(f.window->Table().RowCount(), 2);
    QVERIFY(undo->isEnabled());
    // Ctrl+Z brings back the rows, their states and selection, and the current row. Since nothing
    // else changed, the list is unmodified and undo turns off.
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(seen(), before);
    QCOMPARE(f.window->Table().Find(f.window->Table().Current())->fileName, QString("c.html"));
    QVERIFY(!f.window->Table().Modified());
    QVERIFY(!undo->isEnabled());

    // The one Yes in the answers confirms Clear List, and Ctrl+Z then restores all four rows.
    f.window->Actions().clearList->trigger();
    QCOMPARE(f.window->Table().RowCount(), 0);
    QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(seen(), before);
  }

  void choosingItselfDisablesTheFolderAndKeepsIt() {
    Fixture f;
    f.window->Panel()->SetDestinationFolder(f.dir.path());
    f.window->Table().SetModified(false);
    // Processing to themselves marks the list modified and reports an empty folder. The folder is
    // kept and comes back when copying is chosen again.
    f.window->Panel()->SetCopyToFolder(false);
    QVERIFY(f.window->Table().Modified());
    QCOMPARE(f.window->Panel()->GetDestinationFolder(), QString());
    f.window->Panel()->SetCopyToFolder(true);
    QCOMPARE(f.window->Panel()->GetDestinationFolder(), f.dir.path());
  }
};

// QTEST_MAIN, with a full application, since these tests show real windows, menus and message
// boxes.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
