// What the options dialog writes, the engine reads: a document written by the
// desktop code and loaded by the engine's rule set applies the same rules.
#include <QTemporaryDir>
#include <QtTest>

#include "options/options_document.h"
#include "rules/trimcore.h"

using namespace trimdesk;

class EngineSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void engineReadsWhatTheDialogWrites() {
    OptionsValues values;
    values.deleteTags = {{true, "FONT"}, {false, "center"}};
    values.notCompressedTags = {{true, "pre"}};
    values.suppressedRemoveCommentTags = {{true, "script"}};
    values.replaceTags = {{"b", "strong", true}, {"i", "em", false}};
    values.colorAttributes = {{true, "bgcolor"}, {false, "color"}};
    values.colors = {{"red", 0xFF0000}};
    values.removeComments = false;
    values.compressComments = true;
    values.removeQuotes = false;
    values.changeColor = true;
    SortRuleLists(values);
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg.xml");
    QVERIFY(!WriteOptionsFile(path, values));

    HTML::Trimcore rules;
    rules.loadFromFile(path.toStdString());
    QVERIFY(rules.isDeletingTag("font", true));
    QVERIFY(!rules.isDeletingTag("center", true));  // shown disabled: takes no part
    QVERIFY(rules.isNotCompressTag("pre", true));
    QVERIFY(rules.isSuppressedRemoveCommentTag("script", true));
    QVERIFY(rules.isChangeTag("b", true));
    QCOMPARE(rules.changeTagTo("b", true), std::string("strong"));
    QVERIFY(!rules.isChangeTag("i", true));
    QVERIFY(rules.isColorAttribute("bgcolor", true));
    QVERIFY(!rules.isColorAttribute("color", true));
    QCOMPARE(rules.rgbToShortStr(0xFF0000), std::string("red"));
    QVERIFY(!rules.isDeleteComments());
    QVERIFY(rules.isCompressComments());
    QVERIFY(!rules.isDeleteQuotes());
    QVERIFY(rules.isConvertColors());
  }
};

QTEST_GUILESS_MAIN(EngineSettingsTest)
#include "engine_settings_test.moc"
