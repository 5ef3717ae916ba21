// What the options dialog writes, the engine reads: a document written by the
// desktop code and loaded by the engine's rule set applies the same rules.
#include <array>
#include <memory>

#include <QTemporaryDir>
#include <QtTest>

#include "options/options_document.h"
#include "rules/dxml.h"
#include "rules/template_fragments.h"
#include "rules/trimcore.h"

using namespace trimdesk;

namespace {

// The later rules' elements, in the order of OptionsValues' fields below.
constexpr const char* kRuleElements[] = {"OptionalTags",        "InvisibleWhiteSpace", "CharacterReferences",
                                         "EmptyValues",         "StyleSheets",         "BooleanAttributes",
                                         "RedundantAttributes", "TemplateFragments"};

std::array<bool*, 8> RuleFields(OptionsValues& values) {
  return {&values.optionalTags, &values.invisibleWhiteSpace, &values.characterReferences, &values.emptyValues,
          &values.styleSheets,  &values.booleanAttributes,   &values.redundantAttributes, &values.templateFragments};
}

// How the engine reads a switch of the settings document: the element among
// the root's children, on unless its value is "false" or "0" in any letter
// case; without the element (or its value) a later rule is off.
bool EngineReadsOn(DXml::Node* root, const char* element) {
  DXml::Node* node = root->findChild(element, false);
  if (!node || !node->hasAttribute("value")) return false;
  const QString value = QString::fromStdString(node->getAttribute("value", "")).toLower();
  return value != "false" && value != "0";
}

// The engine's own getters for the later rules, once its rule set has them;
// nothing while it does not.
template <typename Rules>
std::optional<QString> EngineGetters(const Rules& rules) {
  if constexpr (requires {
                  rules.isOptionalTags();
                  rules.isInvisibleWhiteSpace();
                  rules.isCharacterReferences();
                  rules.isEmptyValues();
                  rules.isStyleSheets();
                  rules.isBooleanAttributes();
                  rules.isRedundantAttributes();
                  rules.isTemplateFragments();
                }) {
    QString text;
    for (bool on : {rules.isOptionalTags(), rules.isInvisibleWhiteSpace(), rules.isCharacterReferences(),
                    rules.isEmptyValues(), rules.isStyleSheets(), rules.isBooleanAttributes(),
                    rules.isRedundantAttributes(), rules.isTemplateFragments()}) {
      text += on ? u'1' : u'0';
    }
    return text;
  } else {
    return std::nullopt;
  }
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
    QTest::addColumn<QString>("switches");  // "1"/"0" per element of kRuleElements
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<int>("pairs");
    QTest::newRow("all off, default delimiters") << "00000000" << QString(kDefaultTemplateDelimiters) << 5;
    QTest::newRow("all on") << "11111111"
                            << "{{ }}" << 1;
    QTest::newRow("the shipped choice") << "11111001" << QString(kDefaultTemplateDelimiters) << 5;
    QTest::newRow("one at a time: optional tags") << "10000000"
                                                  << "" << 0;
    QTest::newRow("one at a time: boolean attributes") << "00000100"
                                                       << "<% %>;<?php ?>" << 2;
    QTest::newRow("one at a time: redundant attributes") << "00000010"
                                                         << " [[ ]] ; " << 1;
  }
  void engineReadsTheLaterRules() {
    QFETCH(QString, switches);
    QFETCH(QString, delimiters);
    QFETCH(int, pairs);
    OptionsValues values;
    values.removeComments = false;
    const std::array<bool*, 8> fields = RuleFields(values);
    for (size_t i = 0; i < fields.size(); ++i) *fields[i] = switches[qsizetype(i)] == u'1';
    values.templateDelimiters = delimiters;
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg.xml");
    QVERIFY(!WriteOptionsFile(path, values));

    // The document as the engine's XML reader sees it.
    std::unique_ptr<DXml::Document> document(DXml::Document::makeFromFile(path.toStdString()));
    DXml::Node* root = document->root();
    QVERIFY(root);
    QString read;
    for (const char* element : kRuleElements) read += EngineReadsOn(root, element) ? u'1' : u'0';
    QCOMPARE(read, switches);
    DXml::Node* delimiterNode = root->findChild("TemplateDelimiters", false);
    QVERIFY(delimiterNode);
    QCOMPARE(QString::fromStdString(delimiterNode->getAttribute("value", "")), delimiters);
    std::vector<HTML::FragmentDelimiters> parsed;
    std::string error;
    QVERIFY2(HTML::parseFragmentDelimiters(delimiterNode->getAttribute("value", ""), parsed, error), error.c_str());
    QCOMPARE(int(parsed.size()), pairs);

    // The rule set loads it, keeps the older switches, and reads the later
    // rules alike once it has getters for them.
    HTML::Trimcore rules;
    rules.loadFromFile(path.toStdString());
    QVERIFY(!rules.isDeleteComments());
    QVERIFY(rules.isDeleteQuotes());
    if (const std::optional<QString> getters = EngineGetters(rules)) QCOMPARE(*getters, switches);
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
