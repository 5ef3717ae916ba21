// The small helpers every window relies on.
#include <QTemporaryDir>
#include <QtTest>

#include "util/app_paths.h"
#include "util/dialog_folders.h"
#include "util/file_size.h"
#include "util/help_redirect.h"
#include "util/include_slash.h"
#include "util/numbers.h"
#include "util/xml_util.h"

using namespace trimdesk;

// Data-driven tests of the shared helpers: each _data slot adds named rows whose columns the
// matching slot reads with QFETCH, so a failure reports the row by its name.
class UtilTest : public QObject {
  Q_OBJECT

 private slots:
  // Blanks split the digits into groups of three counted from the right, and the sign stays in
  // front of the first group: 12345678901 becomes 12 345 678 901, and 123456 gets no blank in
  // front of it.
  void formatThousands_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("three digits, no blank") << qint64(123) << "123";
    QTest::newRow("four digits") << qint64(1234) << "1 234";
    QTest::newRow("six digits, no leading blank") << qint64(123456) << "123 456";
    QTest::newRow("seven digits") << qint64(1234567) << "1 234 567";
    QTest::newRow("beyond 32 bits") << qint64(12345678901) << "12 345 678 901";
    QTest::newRow("negative") << qint64(-1234) << "-1 234";
  }
  void formatThousands() {
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(FormatThousands(n), text);
  }

  // A tie goes to the even quotient and any other value goes to the nearest one: 5050/100 is 50.5
  // and stays 50, 5150/100 is 51.5 and becomes 52, and -250/100 is -2.5 and becomes -2, so
  // negative ties also go toward even.
  void divideRoundHalfEven_data() {
    QTest::addColumn<qint64>("numerator");
    QTest::addColumn<qint64>("denominator");
    QTest::addColumn<qint64>("quotient");
    QTest::newRow("50.5 rounds down to even") << qint64(5050) << qint64(100) << qint64(50);
    QTest::newRow("51.5 rounds up to even") << qint64(5150) << qint64(100) << qint64(52);
    QTest::newRow("0.5 rounds to 0") << qint64(1) << qint64(2) << qint64(0);
    QTest::newRow("below half") << qint64(149) << qint64(100) << qint64(1);
    QTest::newRow("above half") << qint64(151) << qint64(100) << qint64(2);
    QTest::newRow("exact") << qint64(300) << qint64(3) << qint64(100);
    QTest::newRow("negative half to even") << qint64(-250) << qint64(100) << qint64(-2);
  }
  void divideRoundHalfEven() {
    QFETCH(qint64, numerator);
    QFETCH(qint64, denominator);
    QFETCH(qint64, quotient);
    QCOMPARE(DivideRoundHalfEven(numerator, denominator), quotient);
  }

  // A separator is added only when the folder is not empty and its last character is neither a
  // slash nor a backslash; a backslash anywhere else in the path does not count.
  void includeSlash_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty stays empty") << ""
                                       << "";
    QTest::newRow("adds the separator") << "/srv/site"
                                        << "/srv/site/";
    QTest::newRow("keeps a slash") << "/srv/site/"
                                   << "/srv/site/";
    QTest::newRow("keeps a backslash") << "C:\\site\\"
                                       << "C:\\site\\";
    QTest::newRow("backslash inside a name is a byte") << "/srv/a\\b"
                                                       << "/srv/a\\b/";
  }
  void includeSlash() {
    QFETCH(QString, folder);
    QFETCH(QString, result);
    QCOMPARE(IncludeSlash(folder), result);
  }

  // The words true and false match in any letter case, and any number parses, with zero as false
  // and every other number as true; all other text, empty text included, gives no value.
  void parseBoolean_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");  // -1 = refused
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("FALSE") << "FALSE" << 0;
    QTest::newRow("-1") << "-1" << 1;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("any other number") << "7" << 1;
    QTest::newRow("yes is no boolean") << "yes" << -1;
    QTest::newRow("empty is no boolean") << "" << -1;
  }
  void parseBoolean() {
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<bool> parsed = ParseBoolean(text);
    QCOMPARE(parsed.has_value(), value >= 0);
    if (parsed) QCOMPARE(int(*parsed), value);
  }

  void findNodeIgnoresCaseAndSearchesDepthFirst() {
    pugi::xml_document document;
    document.load_string("<Root><a><deep id='1'/></a><b/><DEEP id='2'/></Root>");
    const pugi::xml_node root = document.document_element();
    // The search begins with the node it is given, so a case-insensitive match on the start node
    // returns that node.
    QCOMPARE(FindNode(root, "root"), root);
    QCOMPARE(QString(FindNode(root, "deep").attribute("id").value()), QString("2"));  // direct child first
    // Started one level down, the search reaches the nested element, which the search over the
    // whole tree above passed over.
    QCOMPARE(QString(FindNode(root.child("a"), "DEEP").attribute("id").value()), QString("1"));
    QVERIFY(!FindNode(root, "missing"));
  }

  void getFileSize() {
    QTemporaryDir dir;
    QFile file(dir.filePath("a.html"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("12345");
    file.close();
    QCOMPARE(GetFileSize(dir.filePath("a.html")), qint64(5));
    // A missing file gives -1, so callers can tell it apart from an empty file, which gives 0.
    QCOMPARE(GetFileSize(dir.filePath("missing.html")), qint64(-1));
  }

  void writeFileAtomicallyReportsFailure() {
    QTemporaryDir dir;
    // The result holds a value only when the write fails: writing into an existing folder leaves
    // it empty, and a folder that does not exist makes it hold one.
    QVERIFY(!WriteFileAtomically(dir.filePath("x.xml"), "<x/>"));
    QVERIFY(WriteFileAtomically(dir.filePath("no/such/folder/x.xml"), "<x/>").has_value());
  }

  // Without the installed marker, the data, the settings and the recent list all resolve into the
  // program folder itself.
  void appPathsUseAWritableProgramFolder() {
    QTemporaryDir program;
    QTemporaryDir config;
    const AppPaths paths = ResolveAppPaths(program.path(), config.path() + "/Trimlet");
    QCOMPARE(paths.dataFolder, program.path() + "/");
    QCOMPARE(paths.settingsPath, program.path() + "/cfg.xml");
    QCOMPARE(paths.recentPath, program.path() + "/Files.xml");
  }

  void anInstalledProgramKeepsItsSettingsAtHome() {
    QTemporaryDir program;
    QTemporaryDir config;
    QFile shipped(program.filePath("cfg.xml"));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    shipped.write("<Trimlet/>");
    shipped.close();
    // The folder stays writable, so the marker file alone decides the installed case in this test.
    QFile marker(program.filePath(kInstalledMarker));
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.close();
    // Writable, as an install by root or below the home folder is, yet installed.
    QVERIFY(QFileInfo(program.path()).isWritable());
    // Resolving also copies the shipped settings into the config folder, and the read below checks
    // that copy byte for byte.
    const AppPaths paths = ResolveAppPaths(program.path(), config.path() + "/Trimlet");
    QCOMPARE(paths.programFolder, program.path() + "/");
    QCOMPARE(paths.settingsPath, config.path() + "/Trimlet/cfg.xml");
    QCOMPARE(paths.recentPath, config.path() + "/Trimlet/Files.xml");
    QFile copied(paths.settingsPath);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("<Trimlet/>"));
  }

  // Only a count of exactly one takes the singular noun; every other count, zero included, takes
  // the plural and is grouped the way FormatThousands groups it.
  void countsTakeTheirNounInTheSingular_data() {
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << "0 files";
    QTest::newRow("one") << qint64(1) << "1 file";
    QTest::newRow("grouped") << qint64(1001) << "1 001 files";
  }
  void countsTakeTheirNounInTheSingular() {
    QFETCH(qint64, n);
    QFETCH(QString, text);
    QCOMPARE(CountText(n, "file", "files"), text);
  }

  // Remember keeps the folder of the chosen file under the dialog's caption, and Start gives the
  // home folder for a caption that has never been remembered.
  void eachDialogStartsWhereItWasLastUsed() {
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("site/news")));
    QVERIFY(QDir().mkpath(dir.filePath("lists")));
    const QString ini = dir.filePath("config/dialogs.ini");
    DialogFolders folders(ini);
    QCOMPARE(folders.Start("Open"), QDir::homePath());
    folders.Remember("Select files", dir.filePath("site/news/a.html"));
    folders.Remember("Open", dir.filePath("lists/site.fls"));
    folders.Remember("Save As", QString());  // a cancelled dialog changes nothing
    // Kept in the file, for the next start: each dialog its own folder.
    const DialogFolders next(ini);
    QCOMPARE(next.Start("Select files"), dir.filePath("site/news"));
    QCOMPARE(next.Start("Open"), dir.filePath("lists"));
    QCOMPARE(next.Start("Save As"), QDir::homePath());
    // A folder that is gone gives way to the home folder.
    QVERIFY(QDir(dir.filePath("lists")).removeRecursively());
    // The folder is checked when Start is called and not when the file is loaded, since the same
    // object that read the folder now answers with home.
    QCOMPARE(next.Start("Open"), QDir::homePath());
  }

  void f1sRedirectPagesReachTheGuidesSections_data() {
    QTest::addColumn<QString>("section");
    QTest::newRow("file list") << kHelpFileList;
    QTest::newRow("destination") << kHelpDestination;
  }
  // Writes a redirect page for a guide section and reads its target back, then checks the file it
  // points at and that the guide holds an element whose id equals the fragment in its encoded
  // form.
  void f1sRedirectPagesReachTheGuidesSections() {
    QFETCH(QString, section);
    QTemporaryDir dir;
    const QString guidePath = QStringLiteral(TRIMDESK_GUIDE);
    const RedirectPage page = WriteHelpRedirect(guidePath, section, dir.filePath("help"));
    QVERIFY2(page.error.isEmpty(), qPrintable(page.error));
    QFile file(page.path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<QUrl> target = RedirectTarget(file.readAll());
    QVERIFY(target);
    QCOMPARE(target->toLocalFile(), QFileInfo(guidePath).absoluteFilePath());
    // A browser finds the element whose id is the fragment as the link spells it.
    QFile guide(guidePath);
    QVERIFY(guide.open(QIODevice::ReadOnly));
    const QString id = target->fragment(QUrl::FullyEncoded);
    QVERIFY2(guide.readAll().contains(QStringLiteral("id=\"%1\"").arg(id).toUtf8()), qPrintable(id));
  }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, since none of these tests needs
// widgets.
QTEST_GUILESS_MAIN(UtilTest)
#include "util_test.moc"
