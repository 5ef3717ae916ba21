// A list document saved by the desktop program runs unchanged through the
// command-line tool, in both destination modes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "documents/file_list_document.h"
#include "files/file_rows.h"

using namespace trimdesk;

namespace {

// Extra spaces and an HTML comment give the tool something to remove, so the output must come out
// smaller and lack "note".
const QByteArray kPage = "<html> <body>\n  <p>a  b</p> <!-- note -->\n</body></html>\n";

// Creates the parent folders first, so nested paths such as "sub dir" can be written.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Returns an empty array when the file cannot be opened, which the test's isEmpty check reports
// together with the path.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class SavedListRunsTest : public QObject {
  Q_OBJECT

 private slots:
  void runsThroughTheCommandLineTool_data() {
    QTest::addColumn<bool>("copyToFolder");
    QTest::newRow("into a folder") << true;
    QTest::newRow("in place") << false;
  }

  // The folder name with a space and the non-ASCII file name in a subfolder check that saved names
  // reach the tool unaltered. The list is run with "--list" and "--quiet", and the tool must
  // finish within 30 seconds with exit code 0.
  void runsThroughTheCommandLineTool() {
    QFETCH(bool, copyToFolder);
    QTemporaryDir dir;
    const QString site = dir.filePath("my site");
    writeFile(site + "/index.html", kPage);
    writeFile(site + "/sub dir/é b.html", kPage);

    FileTable table;
    AddFileRecord(table, "index.html", site, "");
    AddFileRecord(table, "é b.html", site, "sub dir/");
    const QString out = dir.filePath("out");
    // The options path points into the tool's build folder. Processed rows are kept, and only the
    // destination mode varies between rows.
    const BuiltFileList built =
        BuildFileListDocument(QStringLiteral(TRIMLET_BIN_DIR "/cfg.xml"), table, false, copyToFolder, out);
    writeFile(dir.filePath("site.fls"), built.xml);

    QProcess trimlet;
    trimlet.start(QStringLiteral(TRIMLET_BIN_DIR "/trimlet"), {"--list", dir.filePath("site.fls"), "--quiet"});
    QVERIFY(trimlet.waitForFinished(30000));
    QCOMPARE(trimlet.exitCode(), 0);

    // In folder mode the results land under "out"; in place they replace the files in the site.
    const QString results = copyToFolder ? out : site;
    for (const QString& file : {QString("/index.html"), QString("/sub dir/é b.html")}) {
      const QByteArray result = readFile(results + file);
      QVERIFY2(!result.isEmpty(), qPrintable(results + file));
      QVERIFY(result.size() < kPage.size());
      QVERIFY(!result.contains("note"));
    }
    // In folder mode the source file must still hold the original page byte for byte.
    if (copyToFolder) QCOMPARE(readFile(site + "/index.html"), kPage);
  }
};

QTEST_GUILESS_MAIN(SavedListRunsTest)
#include "saved_list_runs_test.moc"
