// The user guide F1 opens follows the program: its key table names the keys
// of the main window's commands, and its command-line chapter the options
// `trimlet --help` lists.
#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QShortcut>
#include <QTemporaryDir>
#include <QtTest>

#include "main/main_window.h"
#include "options/options_document.h"
#include "support/test_files.h"

using namespace trimdesk;

namespace {

// Reads the guide as UTF-8, or returns an empty string when it cannot be opened, which the
// callers' checks then catch.
QString Guide() {
  QFile file(QStringLiteral(TRIMDESK_GUIDE));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// The guide's text from the element with id up to the next h2.
QString Section(const QString& guide, const QString& id) {
  // Starts at the id attribute, not the tag, and ends before the next "<h2". With no later h2, mid
  // with -1 runs to the end.
  const qsizetype start = guide.indexOf(QStringLiteral("id=\"%1\"").arg(id));
  if (start < 0) return {};
  const qsizetype end = guide.indexOf(QStringLiteral("<h2"), start);
  return guide.mid(start, end < 0 ? -1 : end - start);
}

// Builds a set despite the name, so order and repeats are ignored when comparing.
QSet<QString> Sorted(const QStringList& list) { return QSet<QString>(list.begin(), list.end()); }

}  // namespace

class UserGuideTest : public QObject {
  Q_OBJECT

 private slots:
  void keyTableNamesEveryKeyOfTheMainWindow() {
    const QString keys = Section(Guide(), "Keys");
    QVERIFY(!keys.isEmpty());
    // The first cell of each row: keys written <kbd>Ctrl</kbd>+<kbd>N</kbd>, separated by commas.
    QStringList inGuide;
    // The lazy match takes only each row's first cell, where the keys are written.
    static const QRegularExpression row(QStringLiteral("<tr><td>(.*?)</td>"));
    for (const QRegularExpressionMatch& match : row.globalMatch(keys)) {
      QString cell = match.captured(1);
      cell.remove(QStringLiteral("<kbd>")).remove(QStringLiteral("</kbd>"));
      // Passing each key through QKeySequence puts the guide's spelling into the same form the
      // program's shortcuts produce.
      for (const QString& key : cell.split(QStringLiteral(", "))) inGuide << QKeySequence(key).toString();
    }

    QTemporaryDir dir;
    // Writes an options file with default values into the temporary folder before the main window
    // is built.
    trimdesk_test::WriteBytes(dir.filePath("cfg.xml"), WriteOptionsText(OptionsValues{}));
    TfMain window(ResolveAppPaths(dir.path(), dir.filePath("config")));
    QStringList inProgram;
    for (const QAction* action : window.findChildren<QAction*>()) {
      // Hidden actions are skipped; their keys do not count against the guide.
      if (!action->isVisible()) continue;
      for (const QKeySequence& key : action->shortcuts()) inProgram << key.toString();
    }
    // Stand-alone QShortcut objects also add keys, besides those of actions.
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>()) inProgram << shortcut->key().toString();
    // Esc belongs to the progress window.
    QCOMPARE(Sorted(inGuide) - QSet<QString>{"Esc"}, Sorted(inProgram));
  }

  void commandLineChapterNamesEveryOption() {
    QProcess trimlet;
    trimlet.start(QStringLiteral(TRIMLET_BIN_DIR "/trimlet"), {QStringLiteral("--help")});
    QVERIFY(trimlet.waitForFinished(30000));
    const QString help = QString::fromUtf8(trimlet.readAllStandardOutput());
    QStringList inHelp;
    // Matches help lines that start with two spaces and an optional short option followed by a
    // comma, capturing the long option.
    static const QRegularExpression option(QStringLiteral("^  (?:-\\w,)?(--[a-z][a-z0-9-]*)"),
                                           QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : option.globalMatch(help)) inHelp << match.captured(1);
    // Requires more than five options, so a help format the pattern no longer matches cannot pass
    // as two equal empty sets.
    QVERIFY(inHelp.size() > 5);

    const QString chapter = Section(Guide(), "Command%20Line");
    QStringList inGuide;
    // Guide rows hold the option in a code cell, with an optional short option plus ", " before
    // the captured long option.
    static const QRegularExpression code(QStringLiteral("<tr><td><code>(?:-\\w, )?(--[a-z][a-z0-9-]*)"));
    for (const QRegularExpressionMatch& match : code.globalMatch(chapter)) inGuide << match.captured(1);
    QCOMPARE(Sorted(inGuide), Sorted(inHelp));
  }
};

QTEST_MAIN(UserGuideTest)
#include "user_guide_test.moc"
