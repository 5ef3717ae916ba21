// The folder scan over real temporary trees, and through a lister seam for
// folders that cannot be read (the tests run as root, so permissions alone cannot).
#include <QTemporaryDir>
#include <QtTest>

#include "adding/folder_scan.h"
#include "adding/folder_scan_queue.h"
#include "files/file_rows.h"

using namespace trimdesk;

namespace {

// Creates any missing parent folders first, then writes the eight bytes the size test expects.
// QVERIFY returns early from this void helper on a failed open.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("<p>x</p>");
}

// Every file found, as "local|name".
QStringList ScanAll(const QString& root, const QStringList& patterns, FolderLister lister = ListFolder) {
  QStringList found;
  FolderScan scan(root, patterns, std::move(lister));
  while (!scan.Step(2, [&found, &root](const QString& name, const QString& scanRoot, const QString& local) {
    QCOMPARE(scanRoot, root);
    found << local + "|" + name;
  })) {
  }
  return found;
}

}  // namespace

class FolderScanTest : public QObject {
  Q_OBJECT

 private slots:
  // Matching ignores letter case. "*.*" also takes names without a dot, and ? stands for exactly
  // one character.
  void matchesPatterns_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    QTest::newRow("plain") << "a.html"
                           << "*.html" << true;
    QTest::newRow("any letter case") << "INDEX.HTML"
                                     << "*.html" << true;
    QTest::newRow("htm is not html") << "a.htm"
                                     << "*.html" << false;
    QTest::newRow("html is not htm") << "a.html"
                                     << "*.htm" << false;
    QTest::newRow("*.* takes names without a dot") << "README"
                                                   << "*.*" << true;
    QTest::newRow("blank and non-ASCII letters") << "über uns.html"
                                                 << "*.html" << true;
    QTest::newRow("question mark") << "a1.htm"
                                   << "a?.htm" << true;
  }
  void matchesPatterns() {
    QFETCH(QString, name);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    QCOMPARE(MatchesPattern(name, pattern), matches);
  }

  // Top-level files come before any subfolder. Subfolders are visited by name, about before blog
  // before über uns, and each fully, deep before moving on. Folders holding nothing that matches
  // add nothing.
  void scanOrderAndSplit() {
    QTemporaryDir dir;
    const QString root = dir.filePath("site");
    for (const char* file : {"b.html", "a.HTM", "c.shtml", "notes.txt", "img/x.png", "blog/z.html", "blog/deep/y.htm",
                             "über uns/seite eins.html", "about/a.html"}) {
      Touch(root + "/" + file);
    }
    QCOMPARE(ScanAll(root, PatternsForChoice(0)),
             (QStringList{"|b.html", "|a.HTM", "|c.shtml", "about/|a.html", "blog/|z.html", "blog/deep/|y.htm",
                          "über uns/|seite eins.html"}));
    // The drop patterns keep only the .html files of the same tree.
    QCOMPARE(ScanAll(root, DropPatterns()),
             (QStringList{"|b.html", "about/|a.html", "blog/|z.html", "über uns/|seite eins.html"}));
    // Choice 1 takes all nine files, including the text file and the image.
    QCOMPARE(ScanAll(root, PatternsForChoice(1)).size(), 9);
  }

  void aFileMatchedTwiceIsAddedOnce() {
    QTemporaryDir dir;
    Touch(dir.filePath("a.html"));
    // Three patterns match a.html, yet it is reported once.
    QCOMPARE(ScanAll(dir.path(), {"*.html", "a.*", "*.HTML"}), QStringList{"|a.html"});
  }

  void unreadableFolderAddsNothingAndStopsNothing() {
    // A lister that cannot read "locked/" stands in for a folder without permissions.
    const FolderLister lister = [](const QString& folder) -> std::optional<FolderEntries> {
      if (folder.endsWith("/locked/")) return std::nullopt;
      if (folder.endsWith("/open/")) return FolderEntries{{"in.html"}, {}};
      return FolderEntries{{"top.html"}, {"locked", "open"}};
    };
    // The locked folder is skipped without ending the scan, which still descends into open/.
    QCOMPARE(ScanAll("/site", {"*.html"}, lister), (QStringList{"|top.html", "open/|in.html"}));
  }

  void linksToFoldersAreNotFollowed() {
    QTemporaryDir dir;
    Touch(dir.filePath("site/a.html"));
    // site/loop points back at site itself; following it would never end, so only a.html may be
    // found.
    QVERIFY(QFile::link(dir.filePath("site"), dir.filePath("site/loop")));
    QCOMPARE(ScanAll(dir.filePath("site"), {"*.html"}), QStringList{"|a.html"});
  }

  void queuedScansRunInStepsFromTheEventLoop() {
    // Two trees of three files each, two at the top and one below; steps of two files.
    const FolderLister lister = [](const QString& folder) -> std::optional<FolderEntries> {
      // Each tree holds a.html and b.html at the top and c.html in sub/.
      if (folder.endsWith("/sub/")) return FolderEntries{{"c.html"}, {}};
      return FolderEntries{{"a.html", "b.html"}, {"sub"}};
    };
    QStringList found;
    QStringList events;
    // Steps of two files: each tree ends after a step of two and a final step reporting three in
    // total, and Finished fires once after both trees.
    FolderScanQueue queue(
        [&found](const QString& name, const QString& root, const QString&) { found << root + "|" + name; }, 2);
    connect(&queue, &FolderScanQueue::ScanStarted, this, [&events] { events << "start"; });
    connect(&queue, &FolderScanQueue::StepEnded, this,
            [&events](bool done, int files) { events << QString("step %1%2").arg(files).arg(done ? " done" : ""); });
    connect(&queue, &FolderScanQueue::Finished, this, [&events] { events << "finished"; });
    queue.Enqueue("/one", {"*.html"}, lister);
    queue.Enqueue("/two", {"*.html"}, lister);
    // Nothing happens until the event loop turns.
    QVERIFY(queue.Busy());
    QVERIFY(found.isEmpty());
    // QTRY_VERIFY spins the event loop until the queue is idle.
    QTRY_VERIFY(!queue.Busy());
    QCOMPARE(found,
             (QStringList{"/one|a.html", "/one|b.html", "/one|c.html", "/two|a.html", "/two|b.html", "/two|c.html"}));
    QCOMPARE(events, (QStringList{"start", "step 2", "step 3 done", "start", "step 2", "step 3 done", "finished"}));
  }

  void addFileRecordMeasuresAndSplits() {
    QTemporaryDir dir;
    Touch(dir.filePath("site/img/b.htm"));
    FileTable table;
    // AddFileRecord returns a key for Find. The record's path joins the root and local folder, and
    // its size is the eight bytes Touch wrote.
    const FileRecord* scanned = table.Find(AddFileRecord(table, "b.htm", dir.filePath("site"), "img/"));
    QCOMPARE(scanned->path, dir.filePath("site/img/"));
    QCOMPARE(scanned->originalSize, std::optional<qint64>(8));
    QCOMPARE(scanned->state, kStateNotProcessed);
    // A file that does not exist is still added, with no size.
    const FileRecord* gone = table.Find(AddFileRecord(table, "gone.html", dir.path(), ""));
    QVERIFY(!gone->originalSize.has_value());  // still added, with an empty size
  }
};

// No widgets are shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(FolderScanTest)
#include "folder_scan_test.moc"
