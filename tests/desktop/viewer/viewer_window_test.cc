// The source viewer, the about box, the view and open commands of the main
// window, and the help page that F1 opens.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "files/file_rows.h"
#include "main/destination_panel.h"
#include "main/main_window.h"
#include "options/options_document.h"
#include "support/recording_messages.h"
#include "support/test_files.h"
#include "util/shell_open.h"
#include "viewer/about_box.h"
#include "viewer/file_version.h"
#include "viewer/source_loader.h"
#include "viewer/source_viewer.h"

using namespace trimdesk;
using trimdesk_test::RecordingMessages;
using trimdesk_test::WriteBytes;

namespace {

// Runs check on the next modal dialog once it is up, then closes it.
void OnNextDialog(std::function<void(QDialog*)> check) {
  // A zero-delay single shot runs only when the event loop turns again, which happens inside the
  // modal dialog's own loop after the caller triggers the command, so the check sees the dialog
  // that command opened.
  QTimer::singleShot(0, [check] {
    // The modal widget may not be up on the first turn, so QTRY_VERIFY polls until it is; on
    // failure it returns from this lambda before check runs.
    QTRY_VERIFY(qobject_cast<QDialog*>(QApplication::activeModalWidget()));
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    check(dialog);
    // Rejecting ends the dialog's loop, so the trigger that opened it returns and the test goes
    // on.
    dialog->reject();
  });
}

// A shown main window whose options file and folders sit in one temporary folder; dir is declared
// before window, so the window is destroyed before the folder is removed.
struct WindowFixture {
  WindowFixture() {
    // The options file is written before the window is built, so the window starts from the
    // default options.
    WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(DefaultOptions()));
    window = std::make_unique<TfMain>(ResolveAppPaths(dir.path(), dir.filePath("config")));
    window->show();
    window->Panel()->SetDestinationFolder(dir.filePath("out"));
  }
  // Adds one row named name in the local folder sub/ below dir/site, sets its state and makes it
  // current; the view and open commands then look for its original at site/sub/name.
  FileTable::RowId AddRow(const QString& name, int state) {
    // The change is bracketed by BeginListUpdate and EndListUpdate, which is handed the new row's
    // id.
    window->BeginListUpdate();
    const FileTable::RowId id = AddFileRecord(window->Table(), name, dir.filePath("site"), "sub/");
    window->Table().Update(id, [state](FileRecord& record) { record.state = state; });
    window->Table().SetCurrent(id);
    window->EndListUpdate(id);
    return id;
  }
  QTemporaryDir dir;
  std::unique_ptr<TfMain> window;
};

}  // namespace

class ViewerWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Positions count from zero in "abc\nxyz\n": 3 is just after "abc", column 4, and 6 is two
  // characters into the second line, column 3.
  void caretPanelCountsFromOne_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("panel");
    QTest::newRow("first character") << 0 << "Line : 1 Column : 1";
    QTest::newRow("end of the first line") << 3 << "Line : 1 Column : 4";
    QTest::newRow("second line") << 6 << "Line : 2 Column : 3";
  }
  void caretPanelCountsFromOne() {
    QFETCH(int, position);
    QFETCH(QString, panel);
    QTemporaryDir dir;
    WriteBytes(dir.filePath("a.html"), "abc\nxyz\n");
    TfViewHTMLSource viewer;
    // An empty optional means the load gave no error text.
    QCOMPARE(viewer.LoadFile(dir.filePath("a.html")), std::optional<QString>());
    QCOMPARE(viewer.windowTitle(), "View HTML source " + dir.filePath("a.html"));
    QVERIFY(viewer.Text()->isReadOnly());
    QTextCursor caret = viewer.Text()->textCursor();
    caret.setPosition(position);
    viewer.Text()->setTextCursor(caret);
    QTRY_COMPARE(viewer.CaretPanel()->text(), panel);  // the 100 ms timer shows it
  }

  // A huge file loads behind a progress bar with a Cancel, and only its start
  // is shown, with a note that says so.
  void aHugeFileLoadsInTheBackground_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("note");
    QTest::newRow("loaded") << false << "Showing the first 8 MiB of 2.8 GiB";
    QTest::newRow("cancelled") << true << "Loading cancelled: the file is not shown";
  }
  void aHugeFileLoadsInTheBackground() {
    QFETCH(bool, cancel);
    QFETCH(QString, note);
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines of markup as far as the viewer reads, then a sparse rest that
    // uses no disk space.
    const QByteArray line(79, 'x');
    // 80-byte lines are written until at least kShownBytes bytes exist, so all of the shown part
    // is real text; the loop may overshoot by less than one line.
    for (qint64 written = 0; written < SourceLoader::kShownBytes; written += line.size() + 1) file.write(line + '\n');
    // Growing the file to 3,000,000,000 bytes gives the 2.8 GiB in the note, since 3e9 / 2^30 is
    // about 2.79.
    QVERIFY(file.resize(qint64(3) * 1000 * 1000 * 1000));
    file.close();
    TfViewHTMLSource viewer;
    viewer.show();
    QCOMPARE(viewer.LoadFile(path), std::optional<QString>());
    // Right after LoadFile returns the load is still running, so the progress bar and the Cancel
    // button are up.
    QVERIFY(viewer.LoadProgress()->isVisible());
    QVERIFY(viewer.CancelLoad()->isVisible());
    if (cancel) viewer.CancelLoad()->click();
    // Waits up to 20 s for the background load to finish or stop.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.Note()->isVisible(), 20000);
    QCOMPARE(viewer.Note()->text(), note);
    QVERIFY(!viewer.IsLoading());
    QVERIFY(!viewer.LoadProgress()->isVisible());
    QVERIFY(!viewer.CancelLoad()->isVisible());
    // characterCount includes the document's final paragraph separator, hence the minus one; a
    // full load shows exactly kShownBytes characters and a cancelled one none.
    QCOMPARE(viewer.Text()->document()->characterCount() - 1, cancel ? 0 : SourceLoader::kShownBytes);
  }

  void originalAndOptimizedSideBySide() {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("site/a.html"), "<p>  a  </p>\n");
    WriteBytes(dir.filePath("out/a.html"), "<p>a</p>");
    TfViewHTMLSource viewer;
    // LoadPair gives a false value on success; the first path fills Text and the second OtherText.
    QVERIFY(!viewer.LoadPair(dir.filePath("site/a.html"), dir.filePath("out/a.html"), true));
    viewer.show();
    QCOMPARE(viewer.Text()->toPlainText(), QString("<p>  a  </p>\n"));
    QCOMPARE(viewer.OtherText()->toPlainText(), QString("<p>a</p>"));
    // The title names the second, optimized path.
    QCOMPARE(viewer.windowTitle(), "View HTML source " + dir.filePath("out/a.html"));
    const QList<QLabel*> labels = viewer.findChildren<QLabel*>();
    const auto shows = [&labels](const QString& text) {
      return std::any_of(labels.begin(), labels.end(),
                         [&text](QLabel* label) { return label->isVisible() && label->text() == text; });
    };
    // "<p>  a  </p>\n" is 13 bytes and "<p>a</p>" is 8; 8 / 13 is 61.5 %, shown rounded as 62 %.
    QVERIFY(shows("Original: 13 bytes"));
    QVERIFY(shows("Optimized: 8 bytes, 62 %"));
    // Without the side-by-side view only the text asked for stays.
    viewer.SideBySide()->setChecked(false);
    QVERIFY(viewer.OtherText()->isVisible());
    QVERIFY(!viewer.Text()->isVisible());
  }

  void viewCommandsOfTheMainWindow() {
    WindowFixture f;
    RecordingMessages messages;
    // The row is processed, so an original under site/sub and an optimized copy under out/sub are
    // both expected.
    f.AddRow("a.html", kStateProcessed);
    WriteBytes(f.dir.filePath("site/sub/a.html"), "<p>  original  </p>");
    WriteBytes(f.dir.filePath("out/sub/a.html"), "<p>optimized</p>");
    // The viewer is modal, so its check is queued before the trigger that opens it.
    OnNextDialog([](QDialog* dialog) {
      auto* viewer = qobject_cast<TfViewHTMLSource*>(dialog);
      QVERIFY(viewer);
      QCOMPARE(viewer->Text()->toPlainText(), QString("<p>  original  </p>"));
      QCOMPARE(viewer->OtherText()->toPlainText(), QString("<p>optimized</p>"));
      QVERIFY(viewer->SideBySide()->isChecked());
    });
    f.window->Actions().viewOptimized->trigger();
    // In place the optimized file is the original's path, shown alone.
    f.window->Panel()->SetCopyToFolder(false);
    OnNextDialog([&f](QDialog* dialog) {
      auto* viewer = qobject_cast<TfViewHTMLSource*>(dialog);
      QCOMPARE(viewer->windowTitle(), "View HTML source " + f.dir.filePath("site/sub/a.html"));
      QVERIFY(viewer->SideBySide()->isHidden());
    });
    f.window->Actions().viewOptimized->trigger();
    QVERIFY(messages.errors.isEmpty());
  }

  void missingFilesAreReported_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("toFolder");
    QTest::addColumn<QString>("missing");  // below the fixture's folder
    QTest::newRow("view original") << "aViewOriginal" << true << "site/sub/gone.html";
    QTest::newRow("view optimized, to folder") << "aViewOptimized" << true << "out/sub/gone.html";
    // In place, the optimized file is looked for at the original's path under site.
    QTest::newRow("view optimized, in place") << "aViewOptimized" << false << "site/sub/gone.html";
    QTest::newRow("open original") << "aOpenOriginal" << true << "site/sub/gone.html";
    QTest::newRow("open optimized, to folder") << "aOpenOptimized" << true << "out/sub/gone.html";
  }
  void missingFilesAreReported() {
    QFETCH(QString, action);
    QFETCH(bool, toFolder);
    QFETCH(QString, missing);
    WindowFixture f;
    RecordingMessages messages;
    f.AddRow("gone.html", kStateProcessed);
    f.window->Panel()->SetCopyToFolder(toFolder);
    f.window->findChild<QAction*>(action)->trigger();
    // Each command reports the exact missing path, and only once.
    QCOMPARE(messages.errors, QStringList{"File \"" + f.dir.filePath(missing) + "\" not found"});
  }

  void aboutBoxShowsVersionAndBuildAndFadesIn() {
    QTemporaryDir dir;
    RecordingMessages messages;
    // The folder is passed with a trailing slash; the guide is then looked for as that folder plus
    // Trimcore.html.
    TfAbout about(dir.path() + "/");
    QCOMPARE(about.windowTitle(), QString("About Trimlet"));
    QCOMPARE(about.size(), QSize(675, 400));
    const FileVersion version = ReadFileVersion();
    QCOMPARE(about.VersionBox()->toPlainText(), QString("Version %1.%2").arg(version.major).arg(version.minor));
    QCOMPARE(about.BuildLabel()->text(), QString("Build %1").arg(version.build));
    // The box starts fully transparent and fades up to opacity 255, after which Fading is false.
    QCOMPARE(about.Opacity(), 0);
    QVERIFY(about.Fading());
    QTRY_COMPARE(about.Opacity(), 255);
    QVERIFY(!about.Fading());
    QCOMPARE(about.Link()->toolTip(), QString("Click to open page"));

    // The link opens the user guide next to the program, or says it is missing.
    about.lLinkClick();
    // The guide does not exist yet, so the click records an error and opens nothing.
    QCOMPARE(messages.errors, QStringList{"File \"" + dir.filePath("Trimcore.html") + "\" not found"});
    WriteBytes(dir.filePath("Trimcore.html"), "<h1>Guide</h1>");
    QList<QUrl> opened;
    // A recording opener replaces the real one so no browser starts; it is reset with an empty
    // function right after the click.
    SetUrlOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    about.lLinkClick();
    SetUrlOpener({});
    // The guide is opened as a local file URL.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("Trimcore.html"))});
  }

  void enterInTheAboutBoxPressesOk() {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("Trimcore.html"), "<h1>Guide</h1>");
    QList<QUrl> opened;
    SetUrlOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    TfAbout about(dir.path() + "/");
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    // OK holds the focus when the box opens, so Return goes to it.
    QCOMPARE(QApplication::focusWidget(), about.findChild<QPushButton*>("bOk"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    SetUrlOpener({});
    // Return accepted the dialog without following the link.
    QVERIFY(opened.isEmpty());
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(!about.isVisible());
  }

  void helpPageHasTheSectionsF1Opens_data() {
    QTest::addColumn<QString>("keyword");
    QTest::newRow("the file list") << "File List";
  }
  void helpPageHasTheSectionsF1Opens() {
    QFETCH(QString, keyword);
    QFile page(QStringLiteral(TRIMLET_BIN_DIR "/Trimcore.html"));
    QVERIFY2(page.open(QIODevice::ReadOnly), "the build places the user guide next to the program");
    const QByteArray html = page.readAll();
    // F1 opens the page with the keyword as its fragment; browsers look for the fragment as written first.
    QUrl url = QUrl::fromLocalFile(page.fileName());
    url.setFragment(keyword);
    // FullyEncoded percent-encodes the space, so "File List" must appear as the id File%20List.
    const QByteArray fragment = url.fragment(QUrl::FullyEncoded).toUtf8();
    QVERIFY2(html.contains("id=\"" + fragment + "\""), fragment.constData());
    // Every link inside the page leads to a section that exists.
    static const QRegularExpression kLink(QStringLiteral("href=\"#([^\"]+)\""));
    for (const QRegularExpressionMatch& match : kLink.globalMatch(QString::fromUtf8(html))) {
      // The captured fragment is compared as written in the href, with no decoding.
      QVERIFY2(html.contains("id=\"" + match.captured(1).toUtf8() + "\""), qPrintable(match.captured(1)));
    }
  }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot, each _data
// slot feeding rows to the test of the same name.
QTEST_MAIN(ViewerWindowTest)
#include "viewer_window_test.moc"
