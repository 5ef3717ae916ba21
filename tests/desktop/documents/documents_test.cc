// List documents saved and read back, the recent list, and the save question.
#include <QTemporaryDir>
#include <QtTest>

#include "documents/file_list_document.h"
#include "documents/recent_list.h"
#include "documents/save_changes.h"
#include "files/file_rows.h"

using namespace trimdesk;

class DocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  // Builds a two-row table and checks the exact XML, reads that XML back, rebuilds rows from what
  // was read, and finally checks that the third argument set to true leaves out the processed row.
  void savesAndReadsBack() {
    FileTable table;
    FileRecord processed;
    processed.fileName = "b.html";
    processed.rootPath = "/srv/site";  // no trailing separator
    processed.localPath = "blog/";
    processed.state = kStateProcessed;
    processed.originalSize = 100;
    table.Insert(processed);
    FileRecord fresh;
    fresh.fileName = "ä ö.html";
    fresh.rootPath = "/srv/site/";
    fresh.originalSize = 50;
    table.Insert(fresh);

    // The arguments are the options file name, the table, the flag that drops processed rows (off
    // here), folder mode (on) and the destination. totalOriginalSize sums every written row: 100 +
    // 50 = 150.
    const BuiltFileList built = BuildFileListDocument("/opt/trimlet/cfg.xml", table, false, true, "/srv/out");
    QCOMPARE(built.totalOriginalSize, qint64(150));
    // Attributes come in the order name, RootDir, LocalDir. The root "/srv/site" gains its
    // separator, an empty local folder is written as LocalDir="", and the non-ASCII name is
    // written as it stands.
    const QByteArray expected =
        "<?xml version=\"1.0\"?>\n<FileList>\n  <CFGFileName name=\"/opt/trimlet/cfg.xml\" />\n"
        "  <files>\n    <file name=\"b.html\" RootDir=\"/srv/site/\" LocalDir=\"blog/\" />\n"
        "    <file name=\"ä ö.html\" RootDir=\"/srv/site/\" LocalDir=\"\" />\n  </files>\n"
        "  <destination DestinationType=\"copyto\" DestinationDir=\"/srv/out\" />\n</FileList>\n";
    QCOMPARE(built.xml, expected);

    FileListDocument read;
    // An empty optional means the read succeeded; a failure would carry its message instead.
    QCOMPARE(ReadFileListDocument(built.xml, read), std::optional<QString>());
    QCOMPARE(read.files.size(), size_t(2));
    QCOMPARE(read.files[0].rootDir, QString("/srv/site/"));
    QCOMPARE(read.files[0].localDir, QString("blog/"));
    QCOMPARE(read.files[1].name, QString("ä ö.html"));
    QVERIFY(read.copyToFolder);
    QCOMPARE(read.destinationDir, std::optional<QString>("/srv/out"));

    // Read back, every file is a new row in state 1 with its size measured again; Path is unchanged.
    FileTable again;
    // AddFileRecord rebuilds a row from the three names alone, so state and size in the document
    // play no part.
    for (const FileListEntry& entry : read.files) AddFileRecord(again, entry.name, entry.rootDir, entry.localDir);
    const FileRecord* row = again.Find(again.ViewRow(0));
    QCOMPARE(row->state, kStateNotProcessed);
    // The row's path is RootDir followed by LocalDir: "/srv/site/" + "blog/" gives
    // "/srv/site/blog/".
    QCOMPARE(row->path, QString("/srv/site/blog/"));
    QVERIFY(!row->originalSize.has_value());

    // With the third argument true the processed "b.html" is dropped. With folder mode off the
    // destination is written as "itself" with no DestinationDir, so "/ignored" never appears.
    const BuiltFileList run = BuildFileListDocument("/cfg.xml", table, true, false, "/ignored");
    QVERIFY(!run.xml.contains("b.html"));
    QVERIFY(run.xml.contains("<destination DestinationType=\"itself\" />"));
  }

  // Each row gives the XML, the number of file entries expected, the destination mode expected and
  // the folder expected, with an empty folder standing for none.
  void readingRules_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("copyToFolder");
    QTest::addColumn<QString>("folder");
    // DestinationType is compared ignoring case, and DestinationDir is still read in "itself"
    // mode.
    QTest::newRow("itself in any letter case")
        << QByteArray("<FileList><files/><destination DestinationType='ITSELF' DestinationDir='/x'/></FileList>") << 0
        << false << "/x";
    // Any value other than "itself" means folder mode, even one spelled differently from what
    // BuildFileListDocument writes.
    QTest::newRow("other value is folder mode")
        << QByteArray("<FileList><files/><destination DestinationType='CopyTo'/></FileList>") << 0 << true << "";
    QTest::newRow("no destination keeps folder mode") << QByteArray("<FileList><files/></FileList>") << 0 << true << "";
    // Only "a" counts: "b" lacks LocalDir, and "c" is in a "File" element, which the reader does
    // not take as "file".
    QTest::newRow("entries lacking an attribute are skipped")
        << QByteArray(
               "<FileList><files><file name='a' RootDir='/r/' LocalDir=''/><file name='b' RootDir='/r/'/>"
               "<File name='c' RootDir='/r/' LocalDir=''/></files></FileList>")
        << 1 << true << "";
  }
  void readingRules() {
    QFETCH(QByteArray, xml);
    QFETCH(int, files);
    QFETCH(bool, copyToFolder);
    QFETCH(QString, folder);
    FileListDocument read;
    QCOMPARE(ReadFileListDocument(xml, read), std::optional<QString>());
    QCOMPARE(int(read.files.size()), files);
    QCOMPARE(read.copyToFolder, copyToFolder);
    // value_or turns an absent folder into an empty string, so it compares against the empty
    // column value.
    QCOMPARE(read.destinationDir.value_or(QString()), folder);
  }

  // Malformed XML, a different root element, and a FileList without a files element must each
  // produce an error message.
  void refusesWhatIsNoList_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("not XML") << QByteArray("<FileList><files>");
    QTest::newRow("another document") << QByteArray("<Trimlet/>");
    QTest::newRow("no files element") << QByteArray("<FileList><destination/></FileList>");
  }
  void refusesWhatIsNoList() {
    QFETCH(QByteArray, xml);
    FileListDocument read;
    // The document is seeded with one entry so the test can prove that a refused read leaves the
    // target as it was.
    read.files.push_back({"kept", "/", ""});
    QVERIFY(ReadFileListDocument(xml, read).has_value());
    QCOMPARE(read.files.size(), size_t(1));  // untouched
  }

  // With the list filter chosen, ".fls" is appended unless the name already ends in it, in any
  // letter case. A trailing dot is reused rather than doubled, and another extension is kept in
  // front of ".fls". With the all-files filter the name is left alone.
  void listExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("listFilter");
    QTest::addColumn<QString>("written");
    QTest::newRow("added") << "/l/site" << true << "/l/site.fls";
    QTest::newRow("other extension kept, fls added") << "/l/list.txt" << true << "/l/list.txt.fls";
    QTest::newRow("trailing dot") << "/l/list." << true << "/l/list.fls";
    QTest::newRow("already fls in capitals") << "/l/list.FLS" << true << "/l/list.FLS";
    QTest::newRow("all files filter leaves it") << "/l/list.txt" << false << "/l/list.txt";
  }
  void listExtension() {
    QFETCH(QString, chosen);
    QFETCH(bool, listFilter);
    QFETCH(QString, written);
    QCOMPARE(WithListExtension(chosen, listFilter), written);
  }

  // Entries are newest first. Nine adds leave /l/9 to /l/2, eight entries, so kRecentCapacity is 8
  // here.
  void recentListOrderCapacityAndCase() {
    RecentList recent;
    for (int i = 1; i <= 9; ++i) recent.Add(QString("/l/%1.fls").arg(i));
    QCOMPARE(recent.Entries().size(), kRecentCapacity);
    QCOMPARE(recent.Entries().first(), QString("/l/9.fls"));
    QCOMPARE(recent.Entries().last(), QString("/l/2.fls"));  // the ninth dropped the oldest
    // "/L/5.FLS" matches "/l/5.fls" ignoring case, so it moves to the front with its new spelling
    // and the count stays at capacity instead of another entry being dropped.
    recent.Add("/L/5.FLS");
    QCOMPARE(recent.Entries().first(), QString("/L/5.FLS"));
    QCOMPARE(recent.Entries().count(), kRecentCapacity);
    // MenuEntries leaves out the document given as open, matched ignoring case.
    QVERIFY(!recent.MenuEntries("/l/5.fls").contains("/L/5.FLS"));  // never the open document
    // Remove matches ignoring case too, so the differently cased name removes "/l/9.fls".
    recent.Remove("/l/9.FLS");
    QVERIFY(!recent.Entries().contains("/l/9.fls"));

    QTemporaryDir dir;
    // Save yields an empty result when the write succeeds; the loaded copy must equal the saved
    // entries.
    QVERIFY(!recent.Save(dir.filePath("Files.xml")));
    RecentList loaded;
    loaded.Load(dir.filePath("Files.xml"));
    QCOMPARE(loaded.Entries(), recent.Entries());
    loaded.Load(dir.filePath("missing.xml"));  // no file: unchanged, no word
    QCOMPARE(loaded.Entries(), recent.Entries());
  }

  // QuerySaveChanges asks only when the list is modified. Yes runs the save and goes on unless the
  // save is cancelled; No goes on without saving; Cancel stops.
  void querySaveChanges_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("saved");
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<bool>("asked");
    // Not modified: the ask callback is never run, and the answer and save result in this row are
    // never used.
    QTest::newRow("unmodified goes on unasked")
        << false << int(Answer::kCancel) << int(SaveResult::kSaved) << true << false;
    QTest::newRow("yes and saved") << true << int(Answer::kYes) << int(SaveResult::kSavedAs) << true << true;
    QTest::newRow("yes, save dialog cancelled")
        << true << int(Answer::kYes) << int(SaveResult::kCancelled) << false << true;
    QTest::newRow("no goes on") << true << int(Answer::kNo) << int(SaveResult::kCancelled) << true << true;
    QTest::newRow("cancel stops") << true << int(Answer::kCancel) << int(SaveResult::kSaved) << false << true;
  }
  void querySaveChanges() {
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(int, saved);
    QFETCH(bool, goOn);
    QFETCH(bool, asked);
    bool wasAsked = false;
    // The ask callback records that it ran and returns the row's answer; the save callback returns
    // the row's save result. Only the asking is checked here, not whether the save ran.
    QCOMPARE(QuerySaveChanges(
                 modified,
                 [&] {
                   wasAsked = true;
                   return Answer(answer);
                 },
                 [&] { return SaveResult(saved); }),
             goOn);
    QCOMPARE(wasAsked, asked);
  }
};

// QTEST_GUILESS_MAIN runs these tests under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(DocumentsTest)
#include "documents_test.moc"
