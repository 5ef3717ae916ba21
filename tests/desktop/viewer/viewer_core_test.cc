// The viewer's pieces without windows: version parsing, the fade-in steps,
// source texts, and which view and open commands a row offers.
#include <QtTest>

#include "files/file_rows.h"
#include "viewer/fade_in.h"
#include "viewer/file_version.h"
#include "viewer/source_loader.h"
#include "viewer/source_text.h"

using namespace trimdesk;

// Tests the viewer logic that needs no window; the loader tests depend on the event loop that
// QSignalSpy::wait runs, because their results arrive as signals.
class ViewerCoreTest : public QObject {
  Q_OBJECT

 private slots:
  // ---- version ----

  void parseFileVersion_data() {
    // Parts are read in order into major, minor, release and build. A part that is empty, not a
    // whole number, or too large for an int is dropped and the next part moves up, so "1.x.3.4"
    // gives 1, 3, 4, 0. Missing parts are zero, and parts past the fourth are ignored.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("four parts") << "1.1.0.108" << QList<int>{1, 1, 0, 108};
    QTest::newRow("two parts") << "2.5" << QList<int>{2, 5, 0, 0};
    QTest::newRow("empty") << "" << QList<int>{0, 0, 0, 0};
    QTest::newRow("a part that is no number gives nothing") << "1.x.3.4" << QList<int>{1, 3, 4, 0};
    QTest::newRow("empty parts give nothing") << "1..2." << QList<int>{1, 2, 0, 0};
    QTest::newRow("letters after digits") << "1.2b.3" << QList<int>{1, 3, 0, 0};
    QTest::newRow("beyond the fourth") << "1.2.3.4.5" << QList<int>{1, 2, 3, 4};
    QTest::newRow("too large for an int") << "99999999999.7" << QList<int>{7, 0, 0, 0};
    QTest::newRow("negative") << "-1.2" << QList<int>{-1, 2, 0, 0};
  }
  void parseFileVersion() {
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);
    const FileVersion version = ParseFileVersion(text);
    QCOMPARE((QList<int>{version.major, version.minor, version.release, version.build}), numbers);
  }

  // The version text built into the program must equal the build's project version, and reading it
  // back must give the same result as parsing that text.
  void theBuildEmbedsTheProjectVersion() {
    QCOMPARE(EmbeddedVersionText(), QStringLiteral(TRIMLET_PROJECT_VERSION));
    QCOMPARE(ReadFileVersion(), ParseFileVersion(QStringLiteral(TRIMLET_PROJECT_VERSION)));
  }

  // ---- the about box's fade-in ----

  void fadeInSteps() {
    // Each step adds 32 and the last step is capped: 224 + 32 would be 256, so the step gives 255,
    // and the loop, which ends only when it reaches kOpaque exactly, stops there.
    QList<int> seen;
    for (int opacity = 0; opacity != kOpaque;) {
      opacity = NextFadeOpacity(opacity);
      seen << opacity;
    }
    QCOMPARE(seen, (QList<int>{32, 64, 96, 128, 160, 192, 224, 255}));
  }

  // ---- source texts ----

  void decodeSourceText_data() {
    // Valid UTF-8 is decoded as UTF-8; bytes that are not valid UTF-8 are read as Latin-1, one
    // character for each byte.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("<p>a</p>") << "<p>a</p>";
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("caf\xc3\xa9");
    QTest::newRow("Latin-1 bytes kept one each") << QByteArray("caf\xe9") << QString::fromLatin1("caf\xe9");
  }
  void decodeSourceText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeSourceText(bytes), text);
  }

  void captionTexts() {
    QCOMPARE(CaretText(1, 1), QString("Line : 1 Column : 1"));
    QCOMPARE(SourceTitle(false, 12345, 12345), QString("Original: 12 345 bytes"));
    // The percentage is the optimized size over the original size, rounded: 9000 of 12345 is 72.9
    // % and shows as 73 %. When the original size is zero, no percentage is shown.
    QCOMPARE(SourceTitle(true, 9000, 12345), QString("Optimized: 9 000 bytes, 73 %"));
    QCOMPARE(SourceTitle(true, 0, 0), QString("Optimized: 0 bytes"));
    // The noun follows the count.
    QCOMPARE(SourceTitle(false, 1, 1), QString("Original: 1 byte"));
    QCOMPARE(SourceTitle(true, 1, 2), QString("Optimized: 1 byte, 50 %"));
  }

  // ---- which commands a row offers ----

  void switchingTable_data() {
    // In this column, state 0 means there is no row and passes nullptr, while -1 stands for a
    // record whose state is 0; that record offers nothing, just as states 3 and 4 do.
    QTest::addColumn<int>("state");  // 0: no row
    QTest::addColumn<bool>("toFolder");
    QTest::addColumn<QList<bool>>("offered");  // view original, view optimized, open original, open optimized
    for (const bool toFolder : {true, false}) {
      const char* mode = toFolder ? "to folder" : "in place";
      QTest::addRow("no row, %s", mode) << 0 << toFolder << QList<bool>{false, false, false, false};
      QTest::addRow("state 1, %s", mode) << 1 << toFolder << QList<bool>{true, false, true, false};
      QTest::addRow("state 3, %s", mode) << 3 << toFolder << QList<bool>{false, false, false, false};
      QTest::addRow("state 4, %s", mode) << 4 << toFolder << QList<bool>{false, false, false, false};
      QTest::addRow("state 0, %s", mode) << -1 << toFolder << QList<bool>{false, false, false, false};
    }
    // Only state 2 ever offers the optimized file, and when output goes to a folder that state
    // offers all four commands.
    QTest::newRow("state 2, to folder") << 2 << true << QList<bool>{true, true, true, true};
    // In place the original was replaced: only the optimized file is left.
    QTest::newRow("state 2, in place") << 2 << false << QList<bool>{false, true, false, true};
  }
  void switchingTable() {
    QFETCH(int, state);
    QFETCH(bool, toFolder);
    QFETCH(QList<bool>, offered);
    FileRecord record;
    record.state = state == -1 ? 0 : state;
    const FileActions actions = ActionsForRow(state == 0 ? nullptr : &record, toFolder);
    QCOMPARE((QList<bool>{actions.viewOriginal, actions.viewOptimized, actions.openOriginal, actions.openOptimized}),
             offered);
  }

  // The optimized path is the destination folder plus the local path when output goes to a folder;
  // otherwise it is the file's own place under its root.
  void viewOptimizedFollowsTheDestinationChoice() {
    FileRecord record;
    record.fileName = "a.html";
    record.rootPath = "/site";
    record.localPath = "sub/";
    ApplyBeforePost(record);
    QCOMPARE(OptimizedFilePath(record, true, "/out"), QString("/out/sub/a.html"));
    QCOMPARE(OptimizedFilePath(record, false, "/out"), QString("/site/sub/a.html"));
  }

  // ---- loading in the background ----

  void wholeCharacters_data() {
    // Only an incomplete UTF-8 sequence at the very end is cut off, so the kept bytes end on a
    // whole character; a byte that does not start a UTF-8 sequence is kept when more text follows
    // it.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("ASCII") << QByteArray("abc") << QByteArray("abc");
    QTest::newRow("whole two-byte character") << QByteArray("a\xc3\xa9") << QByteArray("a\xc3\xa9");
    QTest::newRow("cut two-byte character") << QByteArray("ab\xc3") << QByteArray("ab");
    QTest::newRow("cut three-byte character") << QByteArray("a\xe2\x82") << QByteArray("a");
    QTest::newRow("whole three-byte character") << QByteArray("a\xe2\x82\xac") << QByteArray("a\xe2\x82\xac");
    QTest::newRow("cut four-byte character") << QByteArray("a\xf0\x9f\x98") << QByteArray("a");
    QTest::newRow("Latin-1 before the end is left alone") << QByteArray("caf\xe9s") << QByteArray("caf\xe9s");
  }
  void wholeCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, kept);
    QCOMPARE(WholeCharacters(bytes), kept);
  }

  // Sizes under 1 KiB stay in bytes with grouping, and larger sizes use binary units with one
  // decimal where needed: 255300000 / 1048576 is 243.47, which shows as 243.5 MiB, and kShownBytes
  // shows as 8 MiB.
  void partialNote_data() {
    QTest::addColumn<qint64>("shown");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("note");
    // One unit system: binary units for both sizes.
    QTest::newRow("huge") << SourceLoader::kShownBytes << qint64(2260000000) << "Showing the first 8 MiB of 2.1 GiB";
    QTest::newRow("big") << SourceLoader::kShownBytes << qint64(255300000) << "Showing the first 8 MiB of 243.5 MiB";
    QTest::newRow("kibibytes") << qint64(2048) << qint64(1536) << "Showing the first 2 KiB of 1.5 KiB";
    QTest::newRow("small") << qint64(100) << qint64(1023) << "Showing the first 100 bytes of 1 023 bytes";
    QTest::newRow("one byte") << qint64(1) << qint64(1) << "Showing the first 1 byte of 1 byte";
  }
  void partialNote() {
    QFETCH(qint64, shown);
    QFETCH(qint64, size);
    QFETCH(QString, note);
    QCOMPARE(PartialNote(shown, size), note);
  }

  // A 3 GB file is cut at kShownBytes, and the signal still reports the full file size. The sparse
  // file reads as zero bytes, each of which decodes to one character, so the text length equals
  // the number of bytes shown.
  void aHugeFileShowsItsBoundedStart() {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(3) * 1000 * 1000 * 1000));  // sparse: no disk space used
    file.close();
    SourceLoader loader;
    QSignalSpy loaded(&loader, &SourceLoader::loaded);
    QSignalSpy progress(&loader, &SourceLoader::progress);
    loader.Start(path);
    QVERIFY(loaded.wait(10000));
    const auto source = loaded.at(0).at(0).value<LoadedSource>();
    QCOMPARE(source.fileSize, qint64(3) * 1000 * 1000 * 1000);
    QCOMPARE(source.shownBytes, SourceLoader::kShownBytes);
    QCOMPARE(source.text.size(), SourceLoader::kShownBytes);
    QVERIFY(source.Partial());
    QVERIFY(!progress.isEmpty());
    // The last progress signal carries the bytes read and the total to read, and both equal the
    // cap once the load ends.
    QCOMPARE(progress.last().at(0).toLongLong(), SourceLoader::kShownBytes);
    QCOMPARE(progress.last().at(1).toLongLong(), SourceLoader::kShownBytes);
  }

  void aLoadIsCancelled() {
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(3) * 1000 * 1000 * 1000));
    file.close();
    SourceLoader loader;
    QSignalSpy loaded(&loader, &SourceLoader::loaded);
    QSignalSpy cancelled(&loader, &SourceLoader::cancelled);
    // A limit far beyond what can be read before the cancel arrives.
    loader.Start(path, qint64(2) * 1000 * 1000 * 1000);
    // A Cancel right after Start must stop the worker: cancelled is emitted, the loader stops
    // running, and loaded never fires.
    loader.Cancel();
    QVERIFY(cancelled.wait(10000));
    QTRY_VERIFY(!loader.IsRunning());
    QVERIFY(loaded.isEmpty());
  }

  void aSmallFileLoadsWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<p>caf\xc3\xa9</p>\n");
    file.close();
    SourceLoader loader;
    QSignalSpy loaded(&loader, &SourceLoader::loaded);
    loader.Start(path);
    QVERIFY(loaded.wait(10000));
    const auto source = loaded.at(0).at(0).value<LoadedSource>();
    QCOMPARE(source.text, QString::fromUtf8("<p>caf\xc3\xa9</p>\n"));
    // fileSize counts bytes and not characters: the decoded text has one character fewer than its
    // 13 bytes, because one character takes two bytes.
    QCOMPARE(source.fileSize, qint64(13));
    QVERIFY(!source.Partial());
  }

  void aFileThatCannotBeReadSaysWhy() {
    QTemporaryDir dir;
    SourceLoader loader;
    QSignalSpy failed(&loader, &SourceLoader::failed);
    loader.Start(dir.filePath("gone.html"));
    QVERIFY(failed.wait(10000));
    // The failed signal carries the error as text, and the test compares that text word for word.
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("No such file or directory"));
  }
};

// The same QCoreApplication main is used here, and no widgets are created.
QTEST_GUILESS_MAIN(ViewerCoreTest)
#include "viewer_core_test.moc"
