// What the main window remembers between starts, read and written without a window.
#include <QTemporaryDir>
#include <QtTest>

#include "main/window_memory.h"
#include "support/test_files.h"

using namespace trimdesk;

class WindowMemoryTest : public QObject {
  Q_OBJECT

 private slots:
  // A path that does not exist yields a memory with both optional fields unset and both lists
  // empty, so the caller falls back on its own defaults.
  void aMissingFileRemembersNothing() {
    QTemporaryDir dir;
    const WindowMemory memory = ReadWindowMemory(dir.filePath("none.ini"));
    QVERIFY(!memory.copyToFolder);
    QVERIFY(!memory.destinationFolder);
    QVERIFY(memory.geometry.isEmpty());
    QVERIFY(memory.columnWidths.isEmpty());
  }

  void whatIsWrittenIsReadBack() {
    QTemporaryDir dir;
    WindowMemory written;
    written.copyToFolder = false;
    // The folder holds a space and a non-ASCII letter, so the round trip shows that neither is
    // lost or altered between writing and reading.
    written.destinationFolder = QStringLiteral("/srv/www out/é");
    // The explicit length 4 keeps the embedded zero byte, and the zero and 0xff together show that
    // the geometry is stored and read back as raw bytes, not as text.
    written.geometry = QByteArray("\x01\x02\x00\xff", 4);
    written.columnWidths = {200, 80, 81, 40, 120, 300};
    // An empty optional from the writer means it reported no error.
    QCOMPARE(WriteWindowMemory(dir.filePath("w.ini"), written), std::optional<QString>());
    const WindowMemory read = ReadWindowMemory(dir.filePath("w.ini"));
    QCOMPARE(read.copyToFolder, std::optional<bool>(false));
    QCOMPARE(read.destinationFolder, written.destinationFolder);
    QCOMPARE(read.geometry, written.geometry);
    QCOMPARE(read.columnWidths, written.columnWidths);
  }

  void damagedColumnWidthsAreDroppedWhole_data() {
    QTest::addColumn<QByteArray>("text");
    // One bad entry, whether a word or a zero, makes the reader drop the whole width list rather
    // than keep the entries that parse.
    QTest::newRow("a word") << QByteArray("[Window]\nColumnWidths=\"100,wide,30\"\n");
    QTest::newRow("a zero") << QByteArray("[Window]\nColumnWidths=\"100,0,30\"\n");
  }
  void damagedColumnWidthsAreDroppedWhole() {
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    // The good Destination section comes first, so the test also shows that a bad Window section
    // leaves the other values readable.
    trimdesk_test::WriteBytes(dir.filePath("w.ini"), "[Destination]\nFolder=/out\n" + text);
    const WindowMemory read = ReadWindowMemory(dir.filePath("w.ini"));
    QCOMPARE(read.destinationFolder, std::optional<QString>("/out"));
    QVERIFY(read.columnWidths.isEmpty());
  }
};

QTEST_GUILESS_MAIN(WindowMemoryTest)
#include "window_memory_test.moc"
