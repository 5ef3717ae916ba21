// The options' colour and tag texts and their settings document, written and read back.
#include <QTemporaryDir>
#include <QtTest>

#include "options/color_text.h"
#include "options/options_document.h"
#include "support/rule_switches.h"

using namespace trimdesk;

namespace {

// Builds one values set in which every list and switch differs from its default. One path holds a
// blank and another a non-ASCII letter, so both writing and reading have something they could
// lose.
OptionsValues SampleValues() {
  OptionsValues values;
  values.colors = {{"navy", 0x000080}, {"Red", 0xFF0000}};
  values.replaceTags = {{"b", "strong", true}, {"i", "em", false}};
  values.notCompressedTags = {{true, "pre"}};
  values.deleteTags = {{false, "font"}, {true, "center"}};
  values.suppressedRemoveCommentTags = {{true, "script"}};
  // "<color>" keeps its brackets on purpose: the read-back test expects a read to strip them.
  values.colorAttributes = {{true, "bgcolor"}, {false, "<color>"}};
  values.removeComments = false;
  values.compressComments = true;
  values.removeQuotes = true;
  values.changeColor = false;
  values.removeDoubleSpaces = true;
  values.removeCRLF = false;
  values.defaultDestination = "/srv/out dir";
  values.lastOpenDirectory = "/home/ü/site";
  values.destWidth = 217;
  // Only some later rules are on, so a shifted or swapped switch shows up as a wrong "1"/"0"
  // pattern.
  values.laterRules[trimlet::Rule::kOptionalTags] = true;
  values.laterRules[trimlet::Rule::kCharacterReferences] = true;
  values.laterRules[trimlet::Rule::kStyleSheets] = true;
  values.laterRules[trimlet::Rule::kBooleanAttributes] = true;
  values.laterRules[trimlet::Rule::kTemplateFragments] = true;
  values.templateDelimiters = "{{ }}; <% %>";
  // Sorted the way a read leaves rule lists, so this set can be compared with what comes back from
  // a document.
  SortRuleLists(values);
  return values;
}

// The later rule switches as "1"/"0" in the order they are written.
QString RuleSwitches(const OptionsValues& values) {
  QString text;
  // One character per entry of laterRules.on, in its order, giving text that can be compared with
  // the Switches rows.
  for (bool on : values.laterRules.on) text += on ? u'1' : u'0';
  return text;
}

}  // namespace

class OptionsDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  // Parsing needs a leading '#' and nothing but hexadecimal digits, takes any number of them and
  // keeps the low 32 bits. ColorToHex then prints the low 24 bits as six upper-case digits.
  void colorFromHex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("six digits") << "#FF8000" << true << quint32(0xFF8000) << "#FF8000";
    QTest::newRow("lower case") << "#ff8000" << true << quint32(0xFF8000) << "#FF8000";
    // "#FFF" is read as the number 0xFFF, not widened into doubled digits, so it prints as
    // "#000FFF".
    QTest::newRow("three digits are a number, not white") << "#FFF" << true << quint32(0xFFF) << "#000FFF";
    // 0x1234567 survives parsing whole, but only its low 24 bits, 0x234567, are printed.
    QTest::newRow("seven digits keep all, show six") << "#1234567" << true << quint32(0x1234567) << "#234567";
    // Nine digits overflow 32 bits: the leading 1 is lost, leaving 0xFFFFFFFF, which prints as
    // "#FFFFFF".
    QTest::newRow("wraps at 32 bits") << "#1FFFFFFFF" << true << quint32(0xFFFFFFFF) << "#FFFFFF";
    QTest::newRow("# alone") << "#" << false << quint32(0) << "";
    QTest::newRow("digits without #") << "FF8000" << false << quint32(0) << "";
    QTest::newRow("non-hexadecimal letter") << "#FG0000" << false << quint32(0) << "";
    QTest::newRow("blank inside") << "#FF 000" << false << quint32(0) << "";
    QTest::newRow("empty") << "" << false << quint32(0) << "";
  }
  void colorFromHex() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, value);
    QFETCH(QString, shown);
    const std::optional<quint32> parsed = ColorFromHex(text);
    QCOMPARE(parsed.has_value(), ok);
    // A failed parse has no value to print, so the value and shown columns are not checked for it.
    if (!ok) return;
    QCOMPARE(*parsed, value);
    QCOMPARE(ColorToHex(*parsed), shown);
  }

  void swapRedBlue() {
    // The outer bytes trade places and the middle byte stays: 12 34 56 becomes 56 34 12.
    QCOMPARE(SwapRedBlue(0x123456), quint32(0x563412));
    QCOMPARE(SwapRedBlue(0xAB123456), quint32(0x563412));  // bits above 24 dropped
    // Swapping twice must give the colour back, so the swap is its own inverse.
    QCOMPARE(SwapRedBlue(SwapRedBlue(0xFF8000)), quint32(0xFF8000));
    // Text on a swatch: white on dark colours, black on light ones.
    const struct {
      quint32 value;
      bool dark;
    } swatches[] = {{0x000000, true},  {0x000080, true},  {0x800000, true},  {0x0000FF, true},
                    {0x808080, false}, {0x00FF00, false}, {0xFFFF00, false}, {0xFFFFFF, false}};
    // Pure blue and navy count as dark while pure green and mid grey count as light, which pins
    // where IsDarkColor draws its line.
    for (const auto& swatch : swatches) QCOMPARE(IsDarkColor(swatch.value), swatch.dark);
  }

  // At most one leading '<' and one trailing '>' are removed, each independently of the other, and
  // the rest of the text is untouched.
  void stripTagBrackets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::newRow("both") << "<b>"
                          << "b";
    QTest::newRow("opening only") << "<b"
                                  << "b";
    QTest::newRow("closing only") << "b>"
                                  << "b";
    QTest::newRow("bare") << "b"
                          << "b";
    QTest::newRow("brackets alone") << "<>"
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
    // Only the outermost bracket on each side goes, so "<<b>>" keeps its inner pair.
    QTest::newRow("only one of each") << "<<b>>"
                                      << "<b>";
  }
  void stripTagBrackets() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QCOMPARE(StripTagBrackets(text), name);
  }

  void writesTheDocumentInItsOrder() {
    // The expected bytes come from a reference file, so element order, quoting and the encoding of
    // the non-ASCII path are all fixed by that file.
    QFile expected(QFINDTESTDATA("options/sample_cfg.xml"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(WriteOptionsText(SampleValues()), expected.readAll());
  }

  void readsBackWhatItWrites() {
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg.xml");
    OptionsValues written = SampleValues();
    // A false result means the write reported no problem. The read below returns an empty optional
    // when it succeeds.
    QVERIFY(!WriteOptionsFile(path, written));
    OptionsValues read;
    QCOMPARE(ReadOptionsFile(path, read), std::optional<QString>());
    // A colour attribute is read through StripTagBrackets; everything else comes back as written.
    written.colorAttributes[0].name = "color";
    SortRuleLists(written);
    QVERIFY(read == written);
  }

  void readingRules_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("check");
    // With no switch elements at all, all six original switches default to on.
    QTest::newRow("no switch element turns all six on") << QByteArray("<Trimlet/>") << "all switches on";
    // An original switch element with no value attribute counts as on. The later rule elements
    // behave the other way: a missing value means off.
    QTest::newRow("switch without value is on")
        << QByteArray("<Trimlet><DeleteComments/><ConvertColors value='false'/></Trimlet>")
        << "comments on, colors off";
    // Element names match in any letter case and are found when nested below other elements.
    QTest::newRow("elements found in any letter case and depth")
        << QByteArray("<trimlet><x><convertcolors value='0'/></x></trimlet>") << "colors off";
    // These colours are dropped: one with no '#', a bare '#', a non-hexadecimal digit, one with no
    // name, and the capitalised Color entry. A tag change without dest is dropped, and the other
    // has its brackets stripped, giving i -> em.
    QTest::newRow("bad colours and entries without keys dropped")
        << QByteArray(
               "<Trimlet><ColorDefinitions><color name='a' value='#'/><color name='b' value='FF0000'/>"
               "<color name='c' value='#0g'/><color value='#123456'/><color name='ok' value='#fff'/>"
               "<Color name='case' value='#000000'/></ColorDefinitions>"
               "<ChangeTags><tag source='B'/><tag source='&lt;i&gt;' dest='em&gt;'/></ChangeTags></Trimlet>")
        << "one colour ok=#000FFF, one replace i->em";
    // Each of these makes a colour name unusable: a blank, a quote, a closing bracket, bytes
    // outside ASCII, or a leading hyphen. Only "ok" stays.
    QTest::newRow("colour names unsafe in pages dropped")
        << QByteArray(
               "<Trimlet><ColorDefinitions><color name='dark red' value='#F00'/><color name='r&quot;d' value='#F00'/>"
               "<color name='red&gt;' value='#F00'/><color name='r\xC3\xB8"
               "d' value='#F00'/>"
               "<color name='ok' value='#fff'/><color name='-x' value='#fff'/></ColorDefinitions></Trimlet>")
        << "only colour ok";
    // Brackets are stripped from tag names, and a missing enable means on.
    QTest::newRow("enable read as a boolean, missing is true")
        << QByteArray(
               "<Trimlet><TagsToDelete><tag name='&lt;font&gt;' enable='false'/><tag name='b'/>"
               "<tag name='u' enable='0'/></TagsToDelete></Trimlet>")
        << "delete b on, font off, u off";
    // Only the destination and backup are given, so the width and the last folder must come from
    // defaults.
    QTest::newRow("desktop values and their defaults")
        << QByteArray("<Trimlet><DefaultDestination directory='/out' enable='False'/></Trimlet>")
        << "dest /out, no backup, width 140";
  }
  void readingRules() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, check);
    OptionsValues values;
    // The width starts away from its default. This proves that a read resets a width the document
    // leaves out, rather than keeping the old one.
    values.destWidth = 1;
    // An empty optional means the read succeeded.
    QCOMPARE(ReadOptionsText(xml, values), std::optional<QString>());
    // The row's check text picks which fields are inspected; a text not listed here ends in QFAIL.
    if (check == "all switches on") {
      QVERIFY(values.removeComments && values.compressComments && values.removeQuotes && values.changeColor &&
              values.removeDoubleSpaces && values.removeCRLF);
    } else if (check == "comments on, colors off") {
      QVERIFY(values.removeComments && !values.changeColor);
    } else if (check == "colors off") {
      QVERIFY(!values.changeColor && values.removeComments);
    } else if (check == "only colour ok") {
      QCOMPARE(values.colors.size(), size_t(1));
      QCOMPARE(values.colors[0].name, QString("ok"));
    } else if (check == "one colour ok=#000FFF, one replace i->em") {
      QCOMPARE(values.colors.size(), size_t(1));
      QCOMPARE(values.colors[0].name, QString("ok"));
      QCOMPARE(ColorToHex(values.colors[0].value), QString("#000FFF"));
      QCOMPARE(values.replaceTags.size(), size_t(1));
      QCOMPARE(values.replaceTags[0].replaceTag, QString("i"));
      QCOMPARE(values.replaceTags[0].with, QString("em"));
    } else if (check == "delete b on, font off, u off") {
      QCOMPARE(values.deleteTags.size(), size_t(3));
      // The order is b, font, u, although the document lists font first, so lists come out of a
      // read sorted by name.
      QVERIFY(values.deleteTags[0] == (NamedRule{true, "b"}));
      QVERIFY(values.deleteTags[1] == (NamedRule{false, "font"}));
      QVERIFY(values.deleteTags[2] == (NamedRule{false, "u"}));
    } else if (check == "dest /out, no backup, width 140") {
      QCOMPARE(values.defaultDestination, QString("/out"));
      QVERIFY(!values.backup);
      // The document gave no width, so it is the default, not the 1 set before the read.
      QCOMPARE(values.destWidth, kDefaultDestWidth);
      QCOMPARE(values.lastOpenDirectory, QString());
    } else {
      QFAIL("unknown check");
    }
  }

  void readingLaterRules_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QString>("delimiters");
    const QString defaults = kDefaultTemplateDelimiters;
    // Absent rule elements turn every rule off and reset the delimiters to the defaults,
    // overwriting the sample's own values.
    QTest::newRow("absent elements leave every rule off")
        << QByteArray("<Trimlet/>") << Switches("00000000") << defaults;
    // The original switches, even with -1, leave the later rules alone.
    QTest::newRow("an older document keeps its meaning")
        << QByteArray("<Trimlet><DeleteComments value='-1'/><DeleteCRLF value='0'/></Trimlet>") << Switches("00000000")
        << defaults;
    // "true", "-1", "1", "TRUE" and " true " (with blanks) all read as on; "false", "0" and
    // "False" read as off.
    QTest::newRow("each element read on its own")
        << QByteArray(
               "<Trimlet><OptionalTags value='true'/><InvisibleWhiteSpace value='false'/>"
               "<CharacterReferences value='-1'/><EmptyValues value='0'/><StyleSheets value='1'/>"
               "<BooleanAttributes value='TRUE'/><RedundantAttributes value='False'/>"
               "<TemplateFragments value=' true '/></Trimlet>")
        << Switches("10101101") << defaults;
    QTest::newRow("every rule on") << QByteArray(
                                          "<Trimlet><OptionalTags value='-1'/><InvisibleWhiteSpace value='-1'/>"
                                          "<CharacterReferences value='-1'/><EmptyValues value='-1'/>"
                                          "<StyleSheets value='-1'/><BooleanAttributes value='-1'/>"
                                          "<RedundantAttributes value='-1'/><TemplateFragments value='-1'/></Trimlet>")
                                   << Switches("11111111") << defaults;
    // A later rule element needs its value attribute. Without one, or with only enable, the rule
    // stays off.
    QTest::newRow("an element without a value is off")
        << QByteArray("<Trimlet><OptionalTags/><TemplateFragments enable='true'/></Trimlet>") << Switches("00000000")
        << defaults;
    QTest::newRow("elements found in any letter case and depth")
        << QByteArray("<trimlet><x><styleSheets value='true'/></x></trimlet>") << Switches("00001000") << defaults;
    // Delimiters are kept as text, blanks and semicolons included, with no check at read time.
    QTest::newRow("delimiters as written") << QByteArray("<Trimlet><TemplateDelimiters value='{{ }};[[ ]]'/></Trimlet>")
                                           << Switches("00000000") << "{{ }};[[ ]]";
    QTest::newRow("escaped delimiters") << QByteArray("<Trimlet><TemplateDelimiters value='&lt;? ?&gt;'/></Trimlet>")
                                        << Switches("00000000") << "<? ?>";
    // An empty value is kept as empty text, meaning no template fragments. An element with no
    // value attribute falls back to the defaults instead.
    QTest::newRow("empty delimiters: no fragments")
        << QByteArray("<Trimlet><TemplateDelimiters value=''/></Trimlet>") << Switches("00000000") << "";
    QTest::newRow("delimiters element without a value")
        << QByteArray("<Trimlet><TemplateDelimiters/></Trimlet>") << Switches("00000000") << defaults;
  }
  void readingLaterRules() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, switches);
    QFETCH(QString, delimiters);
    // Reading starts from the sample, whose rules and delimiters differ from every row's
    // expectation, so anything left over from before the read would show.
    OptionsValues values = SampleValues();
    QCOMPARE(ReadOptionsText(xml, values), std::optional<QString>());
    QCOMPARE(RuleSwitches(values), switches);
    QCOMPARE(values.templateDelimiters, delimiters);
  }

  void laterRulesReadBack_data() {
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QString>("delimiters");
    // Some rows put markup, quotes and '&' in the delimiters, which the writer must escape for the
    // reader to get them back.
    QTest::newRow("all off, default delimiters") << Switches("00000000") << QString(kDefaultTemplateDelimiters);
    QTest::newRow("all on, no delimiters") << Switches("11111111", '1') << "";
    QTest::newRow("mixed, markup in the delimiters") << Switches("01010110") << "<!--# --> ; \"{ }\";&a &b";
    QTest::newRow("only template fragments") << Switches("00000001") << "{{ }}";
  }
  void laterRulesReadBack() {
    QFETCH(QString, switches);
    QFETCH(QString, delimiters);
    OptionsValues written;
    // Each '1' in the row turns on the rule at that position, in the same order RuleSwitches reads
    // them back.
    for (std::size_t i = 0; i < trimlet::kRuleCount; ++i) written.laterRules.on[i] = switches[qsizetype(i)] == u'1';
    written.templateDelimiters = delimiters;
    OptionsValues read;
    QCOMPARE(ReadOptionsText(WriteOptionsText(written), read), std::optional<QString>());
    QCOMPARE(RuleSwitches(read), switches);
    QCOMPARE(read.templateDelimiters, delimiters);
    // Apart from the two fields checked above, nothing else may change across a write and a read.
    QVERIFY(read == written);
  }

  // The switch for white space between blocks has a third value, "always"
  // (without the proof from the page's style sheets): read in any case and
  // written back as the engine reads it.
  void blockSpaceAlways_data() {
    // Each row gives the document to read, the expected rule switch and "always" flag, and a piece
    // the rewritten document must contain.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("always");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("always") << QByteArray("<Trimlet><BlockWhiteSpace value='always'/></Trimlet>") << true << true
                            << QByteArray("<BlockWhiteSpace value=\"always\" />");
    // "always" is matched after trimming blanks and in any letter case, and is written back in
    // lower case.
    QTest::newRow("in capitals with blanks") << QByteArray("<Trimlet><BlockWhiteSpace value=' ALWAYS '/></Trimlet>")
                                             << true << true << QByteArray("<BlockWhiteSpace value=\"always\" />");
    // A plain on switch clears the always flag and is written as "-1". An absent switch is off and
    // written as "0".
    QTest::newRow("on") << QByteArray("<Trimlet><BlockWhiteSpace value='true'/></Trimlet>") << true << false
                        << QByteArray("<BlockWhiteSpace value=\"-1\" />");
    QTest::newRow("absent") << QByteArray("<Trimlet/>") << false << false
                            << QByteArray("<BlockWhiteSpace value=\"0\" />");
  }
  void blockSpaceAlways() {
    QFETCH(QByteArray, xml);
    QFETCH(bool, on);
    QFETCH(bool, always);
    QFETCH(QByteArray, written);
    OptionsValues values = SampleValues();
    // Set before each read, so rows expecting false prove that the read clears it.
    values.blockSpaceAlways = true;
    QCOMPARE(ReadOptionsText(xml, values), std::optional<QString>());
    QCOMPARE(values.laterRules[trimlet::Rule::kBlockWhiteSpace], on);
    QCOMPARE(values.blockSpaceAlways, always);
    QVERIFY(WriteOptionsText(values).contains(written));
    // Any other word is no switch.
    OptionsValues refused;
    // "sometimes" is neither a boolean nor "always", so the read returns an error.
    QVERIFY(ReadOptionsText("<Trimlet><BlockWhiteSpace value='sometimes'/></Trimlet>", refused).has_value());
  }

  // Kept comment prefixes have no editor yet: a save carries them through,
  // and a document without them stays without them.
  void keptCommentPrefixesSurviveASave() {
    OptionsValues read;
    QCOMPARE(ReadOptionsText("<Trimlet><KeptCommentPrefixes><prefix value=\"#\" enable=\"True\"/>"
                             "<prefix value=\"[if\" enable=\"False\"/></KeptCommentPrefixes></Trimlet>",
                             read),
             std::optional<QString>());
    // Both prefixes are kept, the disabled one included.
    QVERIFY(read.keptCommentPrefixes.has_value());
    QCOMPARE(read.keptCommentPrefixes->size(), std::size_t(2));
    OptionsValues again;
    QCOMPARE(ReadOptionsText(WriteOptionsText(read), again), std::optional<QString>());
    QVERIFY(again == read);

    OptionsValues without;
    QCOMPARE(ReadOptionsText("<Trimlet/>", without), std::optional<QString>());
    // An absent element stays absent rather than becoming an empty list, so a save writes no
    // element for it.
    QVERIFY(!without.keptCommentPrefixes.has_value());
    QVERIFY(!WriteOptionsText(without).contains("KeptCommentPrefixes"));
  }

  // How files are read has no editor: a save carries it through, and a
  // document without it stays without it.
  void readFilesAsSurvivesASave() {
    OptionsValues read;
    QCOMPARE(ReadOptionsText("<Trimlet><ReadFilesAs value=\"fragment\"/></Trimlet>", read), std::optional<QString>());
    // The value is held as text and written back unchanged.
    QCOMPARE(read.readFilesAs, std::optional<QString>("fragment"));
    QVERIFY(WriteOptionsText(read).contains("<ReadFilesAs value=\"fragment\""));
    OptionsValues without;
    QCOMPARE(ReadOptionsText("<Trimlet/>", without), std::optional<QString>());
    QVERIFY(!without.readFilesAs.has_value());
    QVERIFY(!WriteOptionsText(without).contains("ReadFilesAs"));
  }

  // A usable list holds pairs split by ';', each pair being exactly two parts split by blanks or
  // tabs. Empty pairs and outer blanks are ignored, and a bad pair is quoted in the reason.
  void checkTemplateDelimiters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reasonPart");  // empty: the text is usable
    QTest::newRow("the default list") << QString(kDefaultTemplateDelimiters) << "";
    QTest::newRow("empty: no fragments") << ""
                                         << "";
    QTest::newRow("blanks and empty pairs around") << " {{ }} ;; <% %>; "
                                                   << "";
    QTest::newRow("tab and several blanks between parts") << "{{\t  }}"
                                                          << "";
    QTest::newRow("one pair with long parts") << "<!--# -->"
                                              << "";
    QTest::newRow("opening part alone") << "{{ }};[["
                                        << "\"[[\"";
    // Without a blank, "{{}}" is one part, not an opening and a closing.
    QTest::newRow("parts not separated") << "{{}}"
                                         << "\"{{}}\"";
    QTest::newRow("three parts") << "{{ | }}"
                                 << "\"{{ | }}\"";
    // A comma is no separator, so the whole text is one pair with too many parts and is quoted
    // whole.
    QTest::newRow("comma instead of semicolon") << "{{ }}, <% %>"
                                                << "\"{{ }}, <% %>\"";
  }
  void checkTemplateDelimiters() {
    QFETCH(QString, text);
    QFETCH(QString, reasonPart);
    const std::optional<QString> reason = CheckTemplateDelimiters(text);
    QCOMPARE(reason.has_value(), !reasonPart.isEmpty());
    // The reason must quote the offending pair; if it does not, the reason is printed with the
    // failure.
    if (reason) QVERIFY2(reason->contains(reasonPart), qPrintable(*reason));
  }

  void unreadableDocumentsChangeNothing_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("not XML") << QByteArray("<Trimlet><oops></Trimlet>") << "byte";
    // An empty document fails too; any reason text is accepted for it.
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("switch that is no boolean") << QByteArray("<Trimlet><DeleteCRLF value='yes'/></Trimlet>") << "yes";
    QTest::newRow("enable that is no boolean")
        << QByteArray("<Trimlet><TagsToDelete><tag name='b' enable='maybe'/></TagsToDelete></Trimlet>") << "maybe";
    QTest::newRow("rule switch that is no boolean")
        << QByteArray("<Trimlet><OptionalTags value='on'/></Trimlet>") << "\"on\"";
    // A document whose root is another kind of list is refused, and the reason names that root.
    QTest::newRow("a file list") << QByteArray("<FileList><files><file name='a.html'/></files></FileList>")
                                 << "<FileList> is no settings document";
    QTest::newRow("width that is no integer") << QByteArray("<Trimlet><DestWidth value='wide'/></Trimlet>") << "wide";
  }
  void unreadableDocumentsChangeNothing() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, reasonPart);
    // The read starts from the sample and must fail without touching it. The values still equal
    // the sample afterwards, so nothing is applied partly.
    OptionsValues values = SampleValues();
    const std::optional<QString> error = ReadOptionsText(xml, values);
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(reasonPart), qPrintable(*error));
    QVERIFY(values == SampleValues());
  }

  void shippedDefaultsRead() {
    // Reads the defaults built into the program's resources.
    QFile shipped(":/trimdesk/cfg.xml");
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    OptionsValues values;
    QCOMPARE(ReadOptionsText(shipped.readAll(), values), std::optional<QString>());
    // Reading the shipped document must give exactly what DefaultOptions builds, so the two cannot
    // drift apart.
    QVERIFY(values == DefaultOptions());
    QVERIFY(values.removeComments && values.removeQuotes && values.changeColor);
    QVERIFY(!values.compressComments);
    QVERIFY(values.colors.size() > 30);
    QCOMPARE(values.notCompressedTags.size(), size_t(5));
    QCOMPARE(values.destWidth, kDefaultDestWidth);
    // What the dialog writes from them reads back the same.
    OptionsValues again;
    // The shipped values are written and read once more; this second read is the one compared.
    QCOMPARE(ReadOptionsText(WriteOptionsText(values), again), std::optional<QString>());
    values.backup = true;  // never written, so it reads as on
    QVERIFY(again == values);
  }
};

QTEST_GUILESS_MAIN(OptionsDocumentTest)
#include "options_document_test.moc"
