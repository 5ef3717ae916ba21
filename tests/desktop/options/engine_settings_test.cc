// What the options dialog writes, the engine reads: a document written by the
// desktop code and loaded by the engine's rule set applies the same rules.
#include <memory>

#include <QTemporaryDir>
#include <QtTest>

#include "options/options_document.h"
#include "rules/dxml.h"
#include "rules/template_fragments.h"
#include "rules/trimcore.h"

using namespace trimdesk;

namespace {

// How the engine reads a switch of the settings document: the element among
// the root's children, on unless its value is "false" or "0" in any letter
// case; without the element (or its value) a later rule is off.
bool EngineReadsOn(DXml::Node* root, const char* element) {
  DXml::Node* node = root->findChild(element, false);
  if (!node || !node->hasAttribute("value")) return false;
  const QString value = QString::fromStdString(node->getAttribute("value", "")).toLower();
  return value != "false" && value != "0";
}

}  // namespace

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

  void engineReadsTheLaterRules_data() {
    QTest::addColumn<QString>("switches");  // "1"/"0" per rule of kRules
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<int>("pairs");
    QTest::newRow("all off, default delimiters") << "000000000" << QString(kDefaultTemplateDelimiters) << 5;
    QTest::newRow("all on") << "111111111"
                            << "{{ }}" << 1;
    QTest::newRow("the shipped choice") << "111110011" << QString(kDefaultTemplateDelimiters) << 5;
    QTest::newRow("one at a time: optional tags") << "100000000"
                                                  << "" << 0;
    QTest::newRow("one at a time: boolean attributes") << "000001000"
                                                       << "<% %>;<?php ?>" << 2;
    QTest::newRow("one at a time: redundant attributes") << "000000100"
                                                         << " [[ ]] ; " << 1;
  }
  void engineReadsTheLaterRules() {
    QFETCH(QString, switches);
    QFETCH(QString, delimiters);
    QFETCH(int, pairs);
    OptionsValues values;
    values.removeComments = false;
    for (std::size_t i = 0; i < trimlet::kRuleCount; ++i) values.laterRules.on[i] = switches[qsizetype(i)] == u'1';
    values.templateDelimiters = delimiters;
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg.xml");
    QVERIFY(!WriteOptionsFile(path, values));

    // The document as the engine's XML reader sees it.
    std::unique_ptr<DXml::Document> document(DXml::Document::makeFromFile(path.toStdString()));
    DXml::Node* root = document->root();
    QVERIFY(root);
    QString read;
    for (const trimlet::RuleRow& rule : trimlet::kRules) read += EngineReadsOn(root, rule.element) ? u'1' : u'0';
    QCOMPARE(read, switches);
    DXml::Node* delimiterNode = root->findChild("TemplateDelimiters", false);
    QVERIFY(delimiterNode);
    QCOMPARE(QString::fromStdString(delimiterNode->getAttribute("value", "")), delimiters);
    std::vector<HTML::FragmentDelimiters> parsed;
    std::string error;
    QVERIFY2(HTML::parseFragmentDelimiters(delimiterNode->getAttribute("value", ""), parsed, error), error.c_str());
    QCOMPARE(int(parsed.size()), pairs);

    // The rule set loads it, keeps the older switches, and reads the later
    // rules alike.
    HTML::Trimcore rules;
    rules.loadFromFile(path.toStdString());
    QVERIFY(!rules.isDeleteComments());
    QVERIFY(rules.isDeleteQuotes());
    QString engine;
    for (const trimlet::RuleRow& rule : trimlet::kRules) engine += rules.isOn(rule.rule) ? u'1' : u'0';
    QCOMPARE(engine, switches);
  }

  // The dialog refuses exactly the delimiter lists that the engine refuses.
  void delimiterChecksAgree_data() {
    QTest::addColumn<QString>("text");
    for (const char* text : {"<? ?>;<% %>;{{ }};{% %};{# #}", "", ";;", " {{ }} ; ", "{{\t}}", "{{\n }}", "<!--# -->",
                             "{{ }};[[", "{{}}", "{{ | }}", "{{ }}, <% %>", "{{ }} }}", "\t;\r", "a b;c d;e"}) {
      QTest::newRow(text) << QString::fromUtf8(text);
    }
  }
  void delimiterChecksAgree() {
    QFETCH(QString, text);
    std::vector<HTML::FragmentDelimiters> parsed;
    std::string error;
    const bool engineAccepts = HTML::parseFragmentDelimiters(text.toStdString(), parsed, error);
    QCOMPARE(!CheckTemplateDelimiters(text).has_value(), engineAccepts);
  }
};

QTEST_GUILESS_MAIN(EngineSettingsTest)
#include "engine_settings_test.moc"
