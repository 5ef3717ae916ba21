// Takes the README's screenshots: the main window with a few rows, the
// destination panel open, the options dialog's colours and rules, the progress window after a
// real run over corpus pages, the source viewer side by side and the about box. Run by scripts/screenshots.sh
// under Xvfb; writes PNG files into the folder given as the first argument.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "files/file_rows.h"
#include "main/destination_panel.h"
#include "main/main_window.h"
#include "options/options_dialog.h"
#include "run/optimization_run.h"
#include "run/progress_window.h"
#include "util/app_paths.h"
#include "viewer/about_box.h"
#include "viewer/source_viewer.h"

using namespace trimdesk;

namespace {

void WriteFile(const QString& path, qint64 size) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(size, 'x'));
}

void Settle(int ms = 300) {
  QTest::qWait(ms);
  QApplication::processEvents();
}

bool Save(QWidget* widget, const QString& path) {
  Settle();
  const bool saved = widget->grab().save(path);
  if (!saved) qWarning("could not write %s", qPrintable(path));
  return saved;
}

// Where the pictures' example site and its destination live: a tidy home
// folder when the script provides one (TRIMDESK_SHOTS_HOME), else the
// temporary folder of the programs.
QString SiteRoot(const QTemporaryDir& work) {
  const QString home = qEnvironmentVariable("TRIMDESK_SHOTS_HOME");
  return home.isEmpty() ? work.path() : home;
}

// The program's folder as an install has it: the shipped settings next to it,
// so that the Options pictures show what users get.
void ShipSettings(const QTemporaryDir& work) {
  QFile::copy(QStringLiteral(TRIMLET_BIN_DIR "/cfg.xml"), work.filePath("cfg.xml"));
}

// Runs the real engine over a few corpus pages and one file that has gone, and
// saves the progress window once the run has ended.
bool ProgressShot(const QString& out) {
  QTemporaryDir work;
  ShipSettings(work);
  const QString site = SiteRoot(work) + "/site";
  const QString results = SiteRoot(work) + "/out";
  const struct {
    const char* local;
    const char* page;
  } kPages[] = {{"", "google.html"},
                {"", "bing.html"},
                {"news/", "hacker-news.html"},
                {"news/", "reddit.html"},
                {"news/", "ny-times.html"},
                {"wiki/", "wikipedia.html"},
                {"wiki/", "es6-table-2014.html"},
                {"", "twitter.html"}};
  for (const auto& page : kPages) {
    QDir().mkpath(site + "/" + page.local);
    QFile::copy(QStringLiteral(TRIMLET_CORPUS_DIR "/") + page.page, site + "/" + page.local + page.page);
  }
  QFile::copy(QStringLiteral(TRIMLET_BIN_DIR "/") + EngineLibraryFileName(), work.filePath(EngineLibraryFileName()));
  TfMain window(ResolveAppPaths(work.path(), work.filePath("config")));
  window.Panel()->SetDestinationFolder(results);
  window.BeginListUpdate();
  for (const auto& page : kPages) AddFileRecord(window.Table(), page.page, site, page.local);
  AddFileRecord(window.Table(), "moved-away.html", site, "news/");
  window.EndListUpdate();
  window.show();
  Settle();
  window.Actions().optimize->trigger();
  TfProgress* progress = window.Progress();
  if (!progress || !QTest::qWaitFor([progress] { return progress->Ended(); }, 120000)) return false;
  progress->Panel2DblClick();  // the Ratio and Errors lines too
  bool ok = Save(progress, out + "/progress.png");
  progress->bbCancelClick();

  // The viewer on a page that the run wrote, beside its original.
  TfViewHTMLSource viewer(&window);
  viewer.LoadPair(site + "/news/hacker-news.html", results + "/news/hacker-news.html", true);
  viewer.show();
  QTextCursor caret = viewer.OtherText()->textCursor();
  caret.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 3);
  caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 12);
  viewer.OtherText()->setTextCursor(caret);
  viewer.OtherText()->setFocus();
  viewer.timerTimer();
  ok = Save(&viewer, out + "/viewer.png") && ok;
  viewer.hide();

  TfAbout about(work.path() + "/", &window);
  about.show();
  if (!QTest::qWaitFor([&about] { return !about.Fading(); }, 2000)) return false;
  return Save(&about, out + "/about.png") && ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QTemporaryDir work;
  ShipSettings(work);
  const QString site = SiteRoot(work) + "/site";
  const struct {
    const char* local;
    const char* name;
    qint64 size;
  } kFiles[] = {{"", "index.html", 18342},       {"", "about.html", 9211},
                {"", "contact.htm", 4120},       {"blog/", "2024-review.html", 52877},
                {"blog/", "welcome.html", 7730}, {"docs/guide/", "install.html", 23055}};
  for (const auto& file : kFiles) WriteFile(site + "/" + file.local + file.name, file.size);
  QDir().mkpath(SiteRoot(work) + "/out");

  AppPaths paths = ResolveAppPaths(work.path(), work.filePath("config"));
  TfMain window(paths);
  window.Options()->SetDestWidth(230);
  window.Panel()->SetDestinationFolder(SiteRoot(work) + "/out");
  window.BeginListUpdate();
  for (const auto& file : kFiles) AddFileRecord(window.Table(), file.name, site, file.local);
  // One run's results: one processed file, one that failed.
  for (FileTable::RowId id : window.Table().AllRows()) {
    window.Table().Update(id, [](FileRecord& record) {
      if (record.fileName == "index.html") {
        record.state = kStateProcessed;
        record.compressSize = 14877;
      } else if (record.fileName == "contact.htm") {
        record.state = kStateFailed;
        record.failReason = QStringLiteral("Cannot Open File : contact.htm");
      }
    });
  }
  window.EndListUpdate();
  window.BeginListUpdate();
  window.Table().SetCurrent(window.Table().ViewRow(1));
  window.Table().Select(window.Table().ViewRow(1));
  window.EndListUpdate(window.Table().ViewRow(1));
  window.show();
  window.RefreshStatus();
  bool ok = Save(&window, out + "/main.png");

  window.Panel()->SetPinned(true);
  window.Panel()->SetStoredWidth(230);
  window.Panel()->SlideIn();
  Settle(600);
  ok = Save(&window, out + "/destination.png") && ok;

  TfOptions* options = window.Options();
  options->show();
  options->Tabs()->setCurrentWidget(options->Grid(RuleList::kColors)->parentWidget());  // with their swatches
  ok = Save(options, out + "/options.png") && ok;
  options->Tabs()->setCurrentWidget(options->RulesPage());
  ok = Save(options, out + "/options-rules.png") && ok;
  options->hide();
  ok = ProgressShot(out) && ok;
  return ok ? 0 : 1;
}
