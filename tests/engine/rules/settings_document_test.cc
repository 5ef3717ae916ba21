/*
 * Tests how Trimcore reads, checks and writes its XML settings documents. Most tests wrap elements
 * in a root, pass the text through the load helper, and query the result through Trimcore's
 * accessors. Many then write the rules with toXML into a fresh DXml::Document, load that into a
 * second Trimcore, and sometimes copy it, to show that every path keeps the same state. Each case
 * builds its own Trimcore, so nothing carries from one test to the next. Refused documents must
 * throw DXml::Exception with a message that names the offending element.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pass_runner.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "temp_dir.h"

namespace {

using HTML::Trimcore;
using trimlet::Rule;

// Parses the text and hands its root to loadFromXML; any exception from either call reaches the
// test, which the refusal cases rely on.
void load(Trimcore& rules, const std::string& xml) {
  // The unique_ptr frees the parsed document when the helper returns, also when loading throws.
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(xml));
  rules.loadFromXML(document->root());
}

// Spellings of a first switch's value: zero in any form ("0", "-0", "000") and "false" in any
// case, even padded with blanks, mean off. A nonzero number ("-1", "+2") and "true" in any case
// mean on. An element without a value, or no element at all, means on.
TEST(SettingsDocumentTest, SwitchValueSpellings) {
  struct Case {
    const char* element;
    bool on;
  } cases[] = {
      {"<ConvertColors value=\"0\"/>", false},
      {"<ConvertColors value=\"FALSE\"/>", false},
      {"<ConvertColors value=\"false\"/>", false},
      {"<ConvertColors value=\" False \"/>", false},
      {"<ConvertColors value=\"-0\"/>", false},
      {"<ConvertColors value=\"000\"/>", false},
      {"<ConvertColors value=\"-1\"/>", true},
      {"<ConvertColors value=\"1\"/>", true},
      {"<ConvertColors value=\"+2\"/>", true},
      {"<ConvertColors value=\"True\"/>", true},
      {"<ConvertColors value=\"TRUE\"/>", true},
      {"<ConvertColors/>", true},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    Trimcore rules;
    // Turned off first, so the later check that it is on shows that loading resets a switch
    // missing from the document to on, rather than keeping what was set before.
    rules.setCompressComments(false);
    load(rules, std::string("<Trimlet>") + c.element + "</Trimlet>");
    EXPECT_EQ(rules.isConvertColors(), c.on);
    // Every other switch is on: a missing element means on.
    EXPECT_TRUE(rules.isCompressComments() && rules.isDeleteComments() && rules.isDeleteQuotes());
  }
}

// The rules beyond the first switches are off unless their element says on,
// so that a stored document behaves as it always did.
TEST(SettingsDocumentTest, LaterRulesAreOffWithoutTheirElement) {
  // Expected state of the two later rules after loading the given elements.
  struct Case {
    const char* elements;
    bool optionalTags;
    bool invisibleWhiteSpace;
  } cases[] = {
      {"", false, false},
      {"<OptionalTags value=\"true\"/>", true, false},
      {"<InvisibleWhiteSpace value=\"1\"/>", false, true},
      {"<OptionalTags value=\"true\"/><InvisibleWhiteSpace value=\"false\"/>", true, false},
      {"<OptionalTags/><InvisibleWhiteSpace/>", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elements);
    Trimcore rules;
    // Both rules are set on before loading, so an off result proves that the load itself turns off
    // any later rule the document does not name.
    rules.setOn(Rule::kOptionalTags, true);
    rules.setOn(Rule::kInvisibleWhiteSpace, true);
    // The last case shows that a later rule's element without a value stays off, unlike a first
    // switch, which reads a bare element as on.
    load(rules, std::string("<Trimlet>") + c.elements + "</Trimlet>");
    EXPECT_EQ(rules.isOn(Rule::kOptionalTags), c.optionalTags);
    EXPECT_EQ(rules.isOn(Rule::kInvisibleWhiteSpace), c.invisibleWhiteSpace);

    // Written and read back, and carried by a copy.
    DXml::Document document;
    // The written document is read into a fresh Trimcore and then copied, so both the writer and
    // the copy constructor must carry the two rules.
    rules.toXML(&document);
    Trimcore again;
    again.loadFromXML(document.root());
    const Trimcore copy(again);
    EXPECT_EQ(copy.isOn(Rule::kOptionalTags), c.optionalTags);
    EXPECT_EQ(copy.isOn(Rule::kInvisibleWhiteSpace), c.invisibleWhiteSpace);
  }
}

// DeleteComments is on when absent, so reading it as off under each spelling shows that the root
// name is matched without regard to case.
TEST(SettingsDocumentTest, RootNameInAnyCase) {
  for (const char* root : {"trimlet", "TRIMLET", "Trimlet"}) {
    Trimcore rules;
    load(rules, std::string("<") + root + "><DeleteComments value=\"0\"/></" + root + ">");
    EXPECT_FALSE(rules.isDeleteComments()) << root;
  }
}

// What the engine cannot read as a setting refuses the whole document, and
// the reason names the element: a rule that silently stays on, or a page
// written with a tag that is none, is worse than a run that does not start.
TEST(SettingsDocumentTest, DocumentsThatMeanNothingAreRefused) {
  // Each case names a document and a piece of text that the error message must contain.
  struct Case {
    const char* name;
    const char* document;
    const char* reason;
  } cases[] = {
      {"a later rule set to off", "<Trimlet><OptionalTags value=\"off\"/></Trimlet>",
       "<OptionalTags value=\"off\"> means nothing"},
      {"a later rule set to no", "<Trimlet><OptionalTags value=\"no\"/></Trimlet>", "<OptionalTags value=\"no\">"},
      {"an empty value", "<Trimlet><OptionalTags value=\"\"/></Trimlet>", "<OptionalTags value=\"\">"},
      {"a first switch set to maybe", "<Trimlet><ConvertColors value=\"maybe\"/></Trimlet>",
       "<ConvertColors value=\"maybe\">"},
      {"a first switch set to no", "<Trimlet><DeleteComments value=\"no\"/></Trimlet>",
       "<DeleteComments value=\"no\">"},
      {"a number with more after it", "<Trimlet><DeleteCRLF value=\"0x\"/></Trimlet>", "<DeleteCRLF value=\"0x\">"},
      {"a list entry enabled with yes",
       "<Trimlet><TagsToDelete><tag name=\"font\" enable=\"yes\"/></TagsToDelete></Trimlet>",
       "<tag enable=\"yes\"> in <TagsToDelete> means nothing"},
      {"a file list", "<FileList><files/></FileList>", "<FileList> is no settings document"},
      {"an HTML page", "<html><body><p>x</p></body></html>", "<html> is no settings document"},
      {"a tag renamed to markup",
       "<Trimlet><ChangeTags><tag source=\"b\" dest=\"a&gt;&lt;script&gt;\"/></ChangeTags></Trimlet>",
       "<tag dest=\"a><script>\"> in <ChangeTags> is no element name"},
      {"a tag renamed to two words", "<Trimlet><ChangeTags><tag source=\"b\" dest=\"x y\"/></ChangeTags></Trimlet>",
       "<tag dest=\"x y\">"},
      {"a tag renamed to what starts with a digit",
       "<Trimlet><ChangeTags><tag source=\"b\" dest=\"1abc\"/></ChangeTags></Trimlet>", "<tag dest=\"1abc\">"},
      {"unpaired template delimiters", "<Trimlet><TemplateDelimiters value=\"{{\"/></Trimlet>",
       "<TemplateDelimiters value=\"{{\">"},
  };
  // Either the load throws DXml::Exception with the expected text, or the case fails with
  // "loaded". An exception of any other type escapes and fails the test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trimcore rules;
    try {
      load(rules, c.document);
      ADD_FAILURE() << "loaded";
    } catch (const DXml::Exception& e) {
      // The reasons quote values after XML decoding: the dest written as "a&gt;&lt;script&gt;"
      // appears as a><script> in the message. A number followed by anything else, such as "0x", is
      // refused rather than read as zero.
      EXPECT_NE(e.getMessage().find(c.reason), std::string::npos) << e.getMessage();
    }
  }
  // Names a tag may take; an empty one renames nothing, as it always did.
  Trimcore rules;
  // Accepted names may hold letters, digits, "-", ".", "_" and ":"; an empty dest is not an error
  // and sets no rename.
  load(rules,
       "<Trimlet><ChangeTags><tag source=\"b\" dest=\"my-el.x_y:z9\"/><tag source=\"i\" dest=\"\"/>"
       "<tag source=\"u\" dest=\"EM\"/></ChangeTags></Trimlet>");
  // The new name is kept as written when it is already lower case.
  EXPECT_EQ(rules.changeTagTo("b", false), "my-el.x_y:z9");
  EXPECT_FALSE(rules.isChangeTag("i", false));
  // A rename target in capitals ("EM") is stored in lower case.
  EXPECT_EQ(rules.changeTagTo("u", false), "em");
}

// Every settings document kept in the tree, written by the engine, the
// options dialog or by hand, still loads.
TEST(SettingsDocumentTest, StoredDocumentsStillLoad) {
  // Each path is joined to the source root; a throw from any stored document fails only that
  // path's trace.
  const std::string root = TRIMLET_SOURCE_DIR;
  for (const char* path : {"/engine/rules/cfg.xml", "/tests/desktop/options/sample_cfg.xml",
                           "/tests/fuzz/seeds/documents/switches.xml", "/tests/fuzz/seeds/documents/entities.xml"}) {
    SCOPED_TRACE(path);
    Trimcore rules;
    EXPECT_NO_THROW(rules.loadFromFile(root + path));
  }
}

TEST(SettingsDocumentTest, ListEntriesAreSkippedWhenDisabledOrIncomplete) {
  Trimcore rules;
  load(rules,
       "<Trimlet>"
       "<TagsToDelete><tag name=\"FONT\" enable=\"False\"/><tag name=\"Center\" enable=\"True\"/>"
       "<tag name=\"blink\"/><TAG name=\"marquee\"/><item name=\"x\"/><tag/></TagsToDelete>"
       "<ChangeTags><tag source=\"B\"/><tag source=\"I\" dest=\"EM\" enable=\"0\"/>"
       "<tag source=\"B\" dest=\"STRONG\"/></ChangeTags>"
       "<NotCompressTags><tag name=\"PRE\"/></NotCompressTags>"
       "<SuppressedRemoveCommentTags><tag name=\"Script\"/></SuppressedRemoveCommentTags>"
       "<ColorAttributes><attribute name=\"BgColor\"/><attribute name=\"text\" enable=\"false\"/></ColorAttributes>"
       "</Trimlet>");
  EXPECT_FALSE(rules.isDeletingTag("font", true));
  EXPECT_TRUE(rules.isDeletingTag("center", false));
  EXPECT_TRUE(rules.isDeletingTag("blink", false));
  EXPECT_TRUE(rules.isDeletingTag("marquee", false));
  EXPECT_FALSE(rules.isDeletingTag("x", false));
  EXPECT_EQ(rules.changeTagTo("b", false), "strong");
  EXPECT_FALSE(rules.isChangeTag("i", false));
  EXPECT_TRUE(rules.isNotCompressTag("pre", false));
  EXPECT_TRUE(rules.isSuppressedRemoveCommentTag("script", false));
  EXPECT_TRUE(rules.isColorAttribute("bgcolor", false));
  EXPECT_FALSE(rules.isColorAttribute("text", false));
}

// A colour value may be a hex number or the name of a colour defined earlier: scarlet takes red's
// 0xFF0000. A value that is not hex ("#GG0000") or a missing value drops that definition.
TEST(SettingsDocumentTest, ColourDefinitions) {
  Trimcore rules;
  load(rules,
       "<Trimlet><ColorDefinitions>"
       "<color name=\"red\" value=\"#FF0000\"/><color name=\"bad\" value=\"#GG0000\"/>"
       "<color name=\"scarlet\" value=\"red\"/><color name=\"Navy\" value=\"#000080\"/><color name=\"x\"/>"
       "</ColorDefinitions></Trimlet>");
  EXPECT_EQ(rules.getColorsByName().at("scarlet"), 0xFF0000u);
  EXPECT_EQ(rules.getColorsByName().count("bad"), 0u);
  EXPECT_EQ(rules.getColorsByName().count("x"), 0u);
  // A name written with capitals is never matched, but is still written.
  EXPECT_EQ(rules.changeColor("navy"), "navy");
  EXPECT_EQ(rules.changeColor("#000080"), "Navy");
}

// Colour names reach pages as unquoted attribute values: a name that is not
// all ASCII letters and digits is skipped, and the value keeps the name it had.
TEST(SettingsDocumentTest, ColourNamesThatWouldBreakPagesAreSkipped) {
  // Names with blanks, quotes, markup signs, "=", "/", entities, a tab, a leading "-" or "#", or
  // bytes outside ASCII would break an unquoted attribute value.
  const char* const unsafe[] = {"dark red",
                                "my&quot;red",
                                "red>",
                                "r'd",
                                "a=b",
                                "red/",
                                "r&amp;d",
                                "rÃ¸"
                                "d",
                                "red\t",
                                "-red",
                                "#red",
                                "&lt;b"};
  // Each unsafe name is defined twice: once for red's number and once for a number no other name
  // has.
  for (const char* name : unsafe) {
    SCOPED_TRACE(name);
    Trimcore rules;
    load(rules, std::string("<Trimlet><ConvertColors value=\"true\"/><DeleteQuotesFromValues value=\"true\"/>"
                            "<ColorAttributes><attribute name=\"color\"/></ColorAttributes><ColorDefinitions>"
                            "<color name=\"red\" value=\"#FF0000\"/><color name=\"") +
                    name + "\" value=\"#FF0000\"/><color name=\"" + name +
                    "\" value=\"#000001\"/></ColorDefinitions></Trimlet>");
    // Only red survives, so red keeps #FF0000, and #000001 has no name to become.
    EXPECT_EQ(rules.getColorsByName().size(), 1u);
    EXPECT_EQ(rules.changeColor("#FF0000"), "red");
    EXPECT_EQ(rules.changeColor("#000001"), "#000001");
    // With quotes deleted and colours converted, the first value loses its quotes but keeps its
    // number, and #ff0000 becomes red. A skipped name never reaches the page.
    EXPECT_EQ(trimlet_test::optimize(rules, "<font color=\"#000001\">a</font><font color=#ff0000>b</font>"),
              "<font color=#000001>a</font><font color=red>b</font>");
  }
  Trimcore rules;
  // Capitals and digits are allowed, and the name is written back as given.
  load(rules, "<Trimlet><ColorDefinitions><color name=\"Brand2\" value=\"#123456\"/></ColorDefinitions></Trimlet>");
  EXPECT_EQ(rules.changeColor("#123456"), "Brand2");
}

// A second load adds its colours to the first load's (two in all). Colour attributes it does not
// name stay as they were, but its TagsToDelete list replaces the earlier list, so font is no
// longer deleted.
TEST(SettingsDocumentTest, LoadingTwiceKeepsColoursAndReplacesTags) {
  Trimcore rules;
  load(rules,
       "<Trimlet><ColorDefinitions><color name=\"red\" value=\"#FF0000\"/></ColorDefinitions>"
       "<ColorAttributes><attribute name=\"color\"/></ColorAttributes>"
       "<TagsToDelete><tag name=\"font\"/></TagsToDelete></Trimlet>");
  load(rules,
       "<Trimlet><ColorDefinitions><color name=\"blue\" value=\"#0000FF\"/></ColorDefinitions>"
       "<TagsToDelete><tag name=\"center\"/></TagsToDelete></Trimlet>");
  EXPECT_EQ(rules.getColorsByName().size(), 2u);
  EXPECT_TRUE(rules.isColorAttribute("color", false));
  EXPECT_FALSE(rules.isDeletingTag("font", false));
  EXPECT_TRUE(rules.isDeletingTag("center", false));
}

// Pins the exact text toXML writes, so any change of element order, indentation or spelling breaks
// this test.
TEST(SettingsDocumentTest, ToXMLWritesWhatWasLoaded) {
  Trimcore rules;
  load(rules,
       "<Trimlet><ColorDefinitions><color name=\"white\" value=\"#fff\"/><color name=\"red\" value=\"#ff0000\"/>"
       "</ColorDefinitions><ColorAttributes><attribute name=\"color\"/></ColorAttributes>"
       "<TagsToDelete><tag name=\"font\"/></TagsToDelete><NotCompressTags><tag name=\"pre\"/></NotCompressTags>"
       "<ChangeTags><tag source=\"b\" dest=\"strong\"/></ChangeTags>"
       "<SuppressedRemoveCommentTags><tag name=\"script\"/></SuppressedRemoveCommentTags>"
       "<ConvertColors value=\"0\"/></Trimlet>");
  // In the expected text, colours are written in name order, red before white, as six upper-case
  // hex digits: "#fff" is read as the number 0xFFF and written as "#000FFF", not widened as CSS
  // shorthand. The first switches not named by the document are written as true, every later rule
  // as false.
  DXml::Document document;
  rules.toXML(&document);
  // The delimiter default writes "<" as "&lt;" but leaves ">" as is, and the file reading mode is
  // written as "auto".
  EXPECT_EQ(document.toString(),
            "<?xml version=\"1.0\"?>\n"
            "<Trimlet>\n"
            "  <ColorAttributes>\n    <attribute name=\"color\" />\n  </ColorAttributes>\n"
            "  <ColorDefinitions>\n    <color name=\"red\" value=\"#FF0000\" />\n"
            "    <color name=\"white\" value=\"#000FFF\" />\n  </ColorDefinitions>\n"
            "  <TagsToDelete>\n    <tag name=\"font\" />\n  </TagsToDelete>\n"
            "  <NotCompressTags>\n    <tag name=\"pre\" />\n  </NotCompressTags>\n"
            "  <ChangeTags>\n    <tag source=\"b\" dest=\"strong\" />\n  </ChangeTags>\n"
            "  <SuppressedRemoveCommentTags>\n    <tag name=\"script\" />\n  </SuppressedRemoveCommentTags>\n"
            "  <CompressComments value=\"true\" />\n  <DeleteComments value=\"true\" />\n"
            "  <DeleteQuotesFromValues value=\"true\" />\n  <ConvertColors value=\"false\" />\n"
            "  <DeleteDoubleSpaces value=\"true\" />\n  <DeleteCRLF value=\"true\" />\n"
            "  <OptionalTags value=\"false\" />\n  <InvisibleWhiteSpace value=\"false\" />\n"
            "  <CharacterReferences value=\"false\" />\n  <EmptyValues value=\"false\" />\n"
            "  <StyleSheets value=\"false\" />\n  <BooleanAttributes value=\"false\" />\n"
            "  <RedundantAttributes value=\"false\" />\n  <TemplateFragments value=\"false\" />\n"
            "  <Partials value=\"false\" />\n"
            "  <MergedWhiteSpace value=\"false\" />\n"
            "  <PreformattedMarkup value=\"false\" />\n"
            "  <BlockWhiteSpace value=\"false\" />\n"
            "  <AttributeValues value=\"false\" />\n"
            "  <VoidSlashes value=\"false\" />\n"
            "  <SvgData value=\"false\" />\n"
            "  <CssValues value=\"false\" />\n"
            "  <Scripts value=\"false\" />\n"
            "  <TemplateDelimiters value=\"&lt;? ?>;&lt;% %>;{{ }};{% %};{# #}\" />\n"
            "  <ReadFilesAs value=\"auto\" />\n"
            "</Trimlet>\n");
  // And it reads back into the same rules.
  Trimcore again;
  // Reading the written text back restores the lists and the switch that was set off.
  again.loadFromXML(document.root());
  EXPECT_TRUE(again.isDeletingTag("font", false));
  EXPECT_EQ(again.changeTagTo("b", false), "strong");
  EXPECT_FALSE(again.isConvertColors());
}

// The rules that came later are off unless a document turns them on, and
// each survives a trip through toXML on its own.
TEST(SettingsDocumentTest, LaterRulesRoundTripAndAreOffWhenAbsent) {
  // Written out rather than taken from kRules: the names are settings
  // documents' and command lines' to keep.
  const struct {
    // The settings document's element name for the rule.
    const char* element;
    // The name the rule goes by on the command line and in setRuleByName.
    const char* cliName;
    Rule rule;
  } rulesTable[] = {
      {"OptionalTags", "optional-tags", Rule::kOptionalTags},
      {"InvisibleWhiteSpace", "invisible-space", Rule::kInvisibleWhiteSpace},
      {"CharacterReferences", "char-refs", Rule::kCharacterReferences},
      {"EmptyValues", "empty-values", Rule::kEmptyValues},
      {"StyleSheets", "style-sheets", Rule::kStyleSheets},
      {"BooleanAttributes", "boolean-attributes", Rule::kBooleanAttributes},
      {"RedundantAttributes", "redundant-attributes", Rule::kRedundantAttributes},
      {"TemplateFragments", "template-fragments", Rule::kTemplateFragments},
      {"Partials", "partials", Rule::kPartials},
      {"MergedWhiteSpace", "merged-space", Rule::kMergedWhiteSpace},
      {"PreformattedMarkup", "pre-markup", Rule::kPreformattedMarkup},
      {"BlockWhiteSpace", "block-space", Rule::kBlockWhiteSpace},
      {"AttributeValues", "attribute-values", Rule::kAttributeValues},
      {"VoidSlashes", "void-slashes", Rule::kVoidSlashes},
      {"SvgData", "svg-data", Rule::kSvgData},
      {"CssValues", "css-values", Rule::kCssValues},
      {"Scripts", "scripts", Rule::kScripts},
  };
  // Adding a rule to the count without listing it here fails this assertion.
  ASSERT_EQ(std::size(rulesTable), trimlet::kRuleCount);
  Trimcore absent;
  // Every later rule is turned on by its command-line name first, so the empty document must be
  // what turns each one off again.
  for (const auto& rule : rulesTable) absent.setRuleByName(rule.cliName, true);
  load(absent, "<Trimlet/>");
  for (const auto& rule : rulesTable) EXPECT_FALSE(absent.isOn(rule.rule)) << rule.element;
  // Loading a root without TemplateDelimiters also resets the delimiters to the default list.
  EXPECT_EQ(absent.getTemplateDelimitersText(), "<? ?>;<% %>;{{ }};{% %};{# #}");

  for (const auto& rule : rulesTable) {
    SCOPED_TRACE(rule.element);
    Trimcore rules;
    // The value "-1" is a nonzero number, so it turns the one named rule on; every other later
    // rule must stay off.
    load(rules, std::string("<Trimlet><") + rule.element + " value=\"-1\"/></Trimlet>");
    for (const auto& other : rulesTable) EXPECT_EQ(rules.isOn(other.rule), &other == &rule) << other.element;
    DXml::Document document;
    rules.toXML(&document);
    Trimcore again;
    again.loadFromXML(document.root());
    // The same holds after a round trip through toXML.
    for (const auto& other : rulesTable) EXPECT_EQ(again.isOn(other.rule), &other == &rule) << other.element;

    Trimcore byName;
    // setRuleByName reports success for each known command-line name.
    EXPECT_TRUE(byName.setRuleByName(rule.cliName, true));
    EXPECT_TRUE(byName.isOn(rule.rule));
  }
  Trimcore rules;
  // Neither "all" nor an element name is accepted as a single rule name; both return false.
  EXPECT_FALSE(rules.setRuleByName("all", true));
  EXPECT_FALSE(rules.setRuleByName("CharacterReferences", true));
}

// The rule for white space between blocks reads a third value, "always":
// on without the proof from the page's style sheets. It survives toXML; on
// and off clear it; any other word is refused as for every switch.
TEST(SettingsDocumentTest, BlockSpaceReadsAlwaysAsAThirdValue) {
  // Each row gives the value written, the expected on and always flags, and the word toXML must
  // write back; a null value leaves the element out.
  const struct {
    const char* name;
    const char* value;
    bool on;
    bool always;
    const char* written;
  } rows[] = {
      {"absent", nullptr, false, false, "false"}, {"off", "false", false, false, "false"},
      {"on", "true", true, false, "true"},        {"on as a number", "-1", true, false, "true"},
      {"always", "always", true, true, "always"}, {"always in capitals with blanks", " ALWAYS ", true, true, "always"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Trimcore rules;
    // Blanks around the value and capitals are ignored, so " ALWAYS " reads as always.
    load(rules, row.value ? std::string("<Trimlet><BlockWhiteSpace value=\"") + row.value + "\"/></Trimlet>"
                          : std::string("<Trimlet/>"));
    EXPECT_EQ(rules.isOn(Rule::kBlockWhiteSpace), row.on);
    EXPECT_EQ(rules.isBlockSpaceAlways(), row.always);
    DXml::Document document;
    rules.toXML(&document);
    // Absent and off both write "false"; on in any spelling writes "true".
    EXPECT_NE(document.toString().find(std::string("<BlockWhiteSpace value=\"") + row.written + "\" />"),
              std::string::npos);
    Trimcore again;
    again.loadFromXML(document.root());
    EXPECT_EQ(again.isOn(Rule::kBlockWhiteSpace), row.on);
    EXPECT_EQ(again.isBlockSpaceAlways(), row.always);
    // Turned on or off by name, the proof is asked for again.
    again.setRuleByName("block-space", true);
    EXPECT_FALSE(again.isBlockSpaceAlways());
  }
  Trimcore refused;
  // Words other than the known switch values and always are refused.
  EXPECT_THROW(load(refused, "<Trimlet><BlockWhiteSpace value=\"sometimes\"/></Trimlet>"), DXml::Exception);
  // Only this rule has the third value.
  Trimcore other;
  // A later rule that is not BlockWhiteSpace refuses always like any other unknown word.
  EXPECT_THROW(load(other, "<Trimlet><OptionalTags value=\"always\"/></Trimlet>"), DXml::Exception);
}

// Without the element the partials rule decides; a value forces every
// file to be read one way, survives toXML, and one that means nothing is
// refused.
TEST(SettingsDocumentTest, ReadFilesAsRoundTripsAndBadValuesAreRefused) {
  using trimlet::FileReading;
  // The reading mode each document must produce; a missing element, a bare element and "auto" all
  // leave the choice to the partials rule.
  const struct {
    const char* document;
    FileReading reading;
  } cases[] = {
      {"<Trimlet/>", FileReading::ByRule},
      {"<Trimlet><ReadFilesAs/></Trimlet>", FileReading::ByRule},
      {"<Trimlet><ReadFilesAs value=\"auto\"/></Trimlet>", FileReading::ByRule},
      {"<Trimlet><ReadFilesAs value=\"fragment\"/></Trimlet>", FileReading::Fragment},
      {"<Trimlet><ReadFilesAs value=\"Document\"/></Trimlet>", FileReading::Document},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    Trimcore rules;
    // Starts from a mode that differs from the expected one, so a load that left the old mode in
    // place would fail the check.
    rules.setFileReading(FileReading::Fragment == c.reading ? FileReading::Document : FileReading::Fragment);
    // The "Document" case shows that the value is matched without regard to case.
    load(rules, c.document);
    EXPECT_EQ(rules.getFileReading(), c.reading);
    DXml::Document document;
    rules.toXML(&document);
    Trimcore again;
    again.loadFromXML(document.root());
    EXPECT_EQ(again.getFileReading(), c.reading);
    // A temporary copy must carry the mode too.
    EXPECT_EQ(Trimcore(rules).getFileReading(), c.reading);
  }
  // An empty value, unknown words and the switch word "true" are all refused, with a message
  // naming ReadFilesAs.
  for (const char* bad : {"", "page", "fragments", "true"}) {
    SCOPED_TRACE(bad);
    Trimcore rules;
    try {
      load(rules, std::string("<Trimlet><ReadFilesAs value=\"") + bad + "\"/></Trimlet>");
      ADD_FAILURE() << "accepted";
    } catch (const DXml::Exception& e) {
      EXPECT_NE(e.getMessage().find("ReadFilesAs"), std::string::npos) << e.getMessage();
    }
  }
}

TEST(SettingsDocumentTest, TemplateDelimitersRoundTripAndBadOnesAreRefused) {
  Trimcore rules;
  // Pairs are split on ";", each into an opener and a closer split on a blank; blanks around a
  // pair are dropped, so the text form is "[[ ]];<% %>".
  load(rules, "<Trimlet><TemplateDelimiters value=\"[[ ]]; &lt;% %&gt;\"/></Trimlet>");
  EXPECT_EQ(rules.getTemplateDelimitersText(), "[[ ]];<% %>");
  DXml::Document document;
  rules.toXML(&document);
  Trimcore again;
  again.loadFromXML(document.root());
  // The parsed list, not only its text, must survive the round trip.
  EXPECT_EQ(again.getTemplateDelimiters(), rules.getTemplateDelimiters());

  // An empty value gives an empty list rather than the default.
  load(rules, "<Trimlet><TemplateDelimiters value=\"\"/></Trimlet>");
  EXPECT_TRUE(rules.getTemplateDelimiters().empty());
  Trimcore bad;
  // An opener without a closer is refused.
  EXPECT_THROW(load(bad, "<Trimlet><TemplateDelimiters value=\"{{\"/></Trimlet>"), DXml::Exception);
}

TEST(SettingsDocumentTest, FileErrorsLeaveTheRulesUntouched) {
  trimlet_test::TempDir dir;
  Trimcore rules;
  // A tag set by hand before either failed load must still be there afterwards.
  rules.addDeletingTag("font", true);
  // A file that does not exist throws DXml::Exception.
  EXPECT_THROW(rules.loadFromFile(dir / "missing.xml"), DXml::Exception);
  trimlet_test::writeFile(dir / "broken.xml", "<Trimlet><TagsToDelete></Trimlet>");
  // A file that does not parse, here an unclosed element, throws DXml::Parser::Exception.
  EXPECT_THROW(rules.loadFromFile(dir / "broken.xml"), DXml::Parser::Exception);
  EXPECT_TRUE(rules.isDeletingTag("font", false));
}

TEST(SettingsDocumentTest, KeptCommentPrefixes) {
  // Each case gives the elements to load and the prefixes expected after loading, in order.
  struct Case {
    const char* name;
    const char* element;
    std::vector<std::string> prefixes;
  } cases[] = {
      {"an older document keeps none", "", {}},
      {"listed prefixes in order",
       "<KeptCommentPrefixes><prefix value=\"#\"/><PREFIX value=\"&lt;![endif]\"/></KeptCommentPrefixes>",
       {"#", "<![endif]"}},
      {"disabled, empty and incomplete entries are skipped",
       "<KeptCommentPrefixes><prefix value=\"[if\" enable=\"False\"/><prefix value=\"\"/><prefix/>"
       "<prefix value=\"!\" enable=\"True\"/></KeptCommentPrefixes>",
       {"!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trimcore rules;
    // Preset to a value no case expects, so every case shows that loading replaces the prefixes: a
    // document without the element leaves none.
    rules.setKeptCommentPrefixes({"old"});
    // An upper-case PREFIX counts as an entry, and "&lt;" in a value decodes to "<".
    load(rules, std::string("<Trimlet>") + c.element + "</Trimlet>");
    EXPECT_EQ(rules.getKeptCommentPrefixes(), c.prefixes);
    // What is written reads back the same.
    DXml::Document document;
    rules.toXML(&document);
    Trimcore again;
    again.loadFromXML(document.root());
    EXPECT_EQ(again.getKeptCommentPrefixes(), c.prefixes);
    // A temporary copy must carry the prefixes too.
    EXPECT_EQ(Trimcore(rules).getKeptCommentPrefixes(), c.prefixes);
  }
}

TEST(SettingsDocumentTest, ShippedDefaults) {
  Trimcore rules;
  // The built-in defaults, compared below with the file the build ships.
  rules.loadDefaults();
  for (const char* tag : {"pre", "textarea", "title", "script", "style"})
    EXPECT_TRUE(rules.isNotCompressTag(tag, false));
  for (const char* tag : {"script", "style", "link"}) EXPECT_TRUE(rules.isSuppressedRemoveCommentTag(tag, false));
  for (const char* a : {"bgcolor", "color", "text", "link", "vlink", "alink", "bordercolor"})
    EXPECT_TRUE(rules.isColorAttribute(a, false));
  EXPECT_TRUE(rules.isDeleteComments());
  EXPECT_TRUE(rules.isDeleteQuotes());
  EXPECT_TRUE(rules.isConvertColors());
  // The default prefixes are kept in this exact order.
  EXPECT_EQ(rules.getKeptCommentPrefixes(), (std::vector<std::string>{"#", "[if", "<![endif]", "!"}));
  EXPECT_EQ(rules.changeColor("#FF0000"), "red");
  EXPECT_EQ(rules.changeColor("#D2B48C"), "tan");
  EXPECT_EQ(rules.changeColor("#000080"), "navy");
  // Every default colour name is at most six characters long.
  for (const auto& [name, number] : rules.getColorsByName()) EXPECT_LE(name.size(), 6u) << name;

  // The file the build ships next to the programs holds the same rules.
  Trimcore shipped;
  // The shipped file is read from the build's output directory, not from the source tree.
  shipped.loadFromFile(std::string(TRIMLET_BIN_DIR) + "/cfg.xml");
  EXPECT_EQ(shipped.getColorsByName(), rules.getColorsByName());
  // Only the number of tag entries is compared, not their content.
  EXPECT_EQ(shipped.getTags().size(), rules.getTags().size());

  // The built-in defaults and the shipped file must both set every rule as kRules marks it shipped
  // and use the same delimiter list.
  for (const Trimcore* each : {&rules, &shipped}) {
    for (const trimlet::RuleRow& row : trimlet::kRules) EXPECT_EQ(each->isOn(row.rule), row.shipped) << row.name;
    EXPECT_EQ(each->getTemplateDelimitersText(), "<? ?>;<% %>;{{ }};{% %};{# #}");
  }
  EXPECT_EQ(shipped.getKeptCommentPrefixes(), rules.getKeptCommentPrefixes());
}

}  // namespace
