/*
 * Checks the attribute rules from source text to decision. readTagAttributes splits the text after
 * a tag name into records of name, value and quote. decideAttributes turns each record into one
 * action under two switches, one for boolean values and one for redundant attributes.
 * mayDropEmptyValue judges an empty quoted value against the text that follows it. The decide
 * helper maps each action to one letter, so a whole tag's outcome is a short string compared per
 * row.
 */
#include "rules/attribute_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using HTML::AttributeAction;

// The actions as letters: K keep, V drop the value, D drop.
std::string decide(const char* element, const char* source, bool booleans, bool redundant) {
  // Records and actions come back in source order, so the nth letter belongs to the nth attribute.
  // Any action other than Keep or DropValue prints as D.
  const std::vector<HTML::TagAttribute> attributes = HTML::readTagAttributes(source);
  std::string letters;
  for (AttributeAction action : HTML::decideAttributes(element, attributes, booleans, redundant))
    letters += action == AttributeAction::Keep ? 'K' : action == AttributeAction::DropValue ? 'V' : 'D';
  return letters;
}

TEST(AttributeRulesTest, TagAttributesAreReadAsTheParserReadsThem) {
  // Five names give five records. Spaces around "=" still join a name to its value ("e = f"), and
  // reading ends at ">", so "rest" is no attribute.
  const auto attributes = HTML::readTagAttributes(" a=1 b='x y' c=\"\" d e = f/>rest");
  ASSERT_EQ(attributes.size(), 5u);
  EXPECT_EQ(attributes[0].name, "a");
  EXPECT_EQ(attributes[0].value, "1");
  EXPECT_EQ(attributes[1].value, "x y");
  EXPECT_EQ(attributes[1].quote, '\'');
  EXPECT_TRUE(attributes[2].hasValue);
  EXPECT_EQ(attributes[2].value, "");
  EXPECT_EQ(attributes[2].quote, '"');
  EXPECT_FALSE(attributes[3].hasValue);
  // An unquoted value takes a following "/".
  EXPECT_EQ(attributes[4].name, "e");
  EXPECT_EQ(attributes[4].value, "f/");

  // A leading "=" starts a name rather than a value ("=x"), and a "/" between names separates
  // them. "z=" right before ">" has a value that is empty but present.
  const auto odd = HTML::readTagAttributes("=x/y z=>");
  ASSERT_EQ(odd.size(), 3u);
  EXPECT_EQ(odd[0].name, "=x");
  EXPECT_EQ(odd[1].name, "y");
  EXPECT_TRUE(odd[2].hasValue);
  EXPECT_EQ(odd[2].value, "");
  EXPECT_TRUE(HTML::readTagAttributes("").empty());
  // The "/" of a self-closing tag gives no record.
  EXPECT_TRUE(HTML::readTagAttributes(" />").empty());
}

// The value comes with its quotes, and following is the page text after it. Only a pair of quotes
// with nothing inside can go, and only when the text after it shows that the bare name would end
// there.
TEST(AttributeRulesTest, EmptyValuesGoWhereNothingJoinsTheName) {
  struct Case {
    const char* value;
    const char* following;
    bool drop;
  } cases[] = {
      // Fires.
      {"\"\"", ">", true},
      {"''", ">", true},
      {"\"\"", " c>", true},
      {"\"\"", "\n\tc", true},
      {"\"\"", "/>", true},
      {"\"\"", "/", true},
      // Must not fire.
      {"\"\"", " =c>", false},  // `<a b =c>` gives b the value "c"
      {"\"\"", "c>", false},    // `<a bc>` is another name
      {"\"\"", "", false},      // unknown
      {"\"\"", "  ", false},    // unknown after the white space
      {"\"x\"", ">", false},
      {"x", ">", false},
      {"", ">", false},
      {"\"", ">", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + "|" + c.following);
    EXPECT_EQ(HTML::mayDropEmptyValue(c.value, c.following), c.drop);
  }
}

struct DecideCase {
  const char* element;
  const char* source;
  const char* expected;
};

// Each row runs with the same two switches. The trace rebuilds the tag, since each source starts
// with its own space.
void expectDecisions(std::initializer_list<DecideCase> cases, bool booleans, bool redundant) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("<") + c.element + c.source + ">");
    EXPECT_EQ(decide(c.element, c.source, booleans, redundant), c.expected);
  }
}

// Here booleans are on and redundant is off. The value drops when it equals the attribute name in
// any case, is empty, or spells the name through a character reference. It drops only for pairs of
// element and attribute the rules know: hidden on div and disabled on a custom element stay. An
// attribute named twice, in any case, keeps both values.
TEST(AttributeRulesTest, BooleanAttributesLoseTheirValue) {
  expectDecisions(
      {
          {"input", " checked=checked", "V"},
          {"INPUT", " CHECKED=\"Checked\"", "V"},
          {"input", " checked=\"\"", "V"},
          {"input", " checked=&#99;hecked", "V"},
          {"option", " value=1 selected=selected", "KV"},
          {"div", " autofocus=autofocus", "V"},
          {"div", " itemscope=''", "V"},
          {"script", " async=async defer=defer", "VV"},
          {"video", " controls=controls muted=muted", "VV"},
          {"td", " nowrap=nowrap", "V"},
          // Must not fire: another value, no value, another element, not
          // boolean, named twice.
          {"input", " checked=no", "K"},
          {"input", " checked=true", "K"},
          {"input", " checked", "K"},
          {"div", " checked=checked", "K"},
          {"div", " hidden=hidden", "K"},
          {"input", " value=value", "K"},
          {"input", " checked=checked CHECKED=checked", "KK"},
          {"my-element", " disabled=disabled", "K"},
      },
      true, false);
  // With booleans off, turning redundant on does not drop a boolean value: each switch covers only
  // its own rule.
  expectDecisions({{"input", " checked=checked", "K"}}, false, true);
}

// Here redundant is on. A script type is compared after trimming and in any case, and an empty one
// goes; a style type is not trimmed ("text/css " stays). A link's type goes only when rel holds
// the stylesheet word, among others and in any case; with no rel it stays. A get method goes in
// any case, but not with a trailing space. Naming type twice keeps both.
TEST(AttributeRulesTest, RedundantAttributesGo) {
  expectDecisions(
      {
          // Scripts: JavaScript types, and languages that say JavaScript.
          {"script", " type=text/javascript", "D"},
          {"SCRIPT", " TYPE=\" Text/JavaScript \"", "D"},
          {"script", " type=application/x-javascript src=a.js", "DK"},
          {"script", " type=\"\"", "D"},
          {"script", " language=javascript", "D"},
          {"script", " language=JavaScript1.2", "D"},
          {"script", " language=\"\"", "D"},
          // With a type the language is never read.
          {"script", " type=text/javascript language=vbscript", "DD"},
          {"script", " type=module language=javascript", "KD"},
          // Style sheets and forms.
          {"style", " type=text/css", "D"},
          {"style", " type=TEXT/CSS media=print", "DK"},
          {"link", " rel=stylesheet type=text/css href=a.css", "KDK"},
          {"link", " type=text/css rel=\"alternate  Stylesheet\"", "DK"},
          {"form", " method=get action=/", "DK"},
          {"form", " METHOD=GET", "D"},
          // Must not fire.
          {"script", " type=\"text/javascript; charset=utf-8\"", "K"},
          {"script", " type=module", "K"},
          {"script", " type=text/template", "K"},
          {"script", " language=vbscript", "K"},
          {"script", " type=text/javascript type=module", "KK"},
          {"style", " type=text/less", "K"},
          {"style", " type=\"text/css \"", "K"},
          {"link", " rel=icon type=text/css", "KK"},
          {"link", " type=text/css", "K"},
          {"form", " method=post", "K"},
          {"form", " method=\"get \"", "K"},
          {"input", " type=text", "K"},
          {"div", " method=get type=text/css", "KK"},
      },
      false, true);
  // With both switches off, nothing is dropped.
  expectDecisions({{"script", " type=text/javascript", "K"}, {"form", " method=get", "K"}}, false, false);
}

// Each of the 50000 rounds adds two attributes, 100000 in all. Since checked is named 50000 times,
// the twice-named rule keeps every one even with both switches on, so every action is Keep.
TEST(AttributeRulesTest, TagsWithVeryManyAttributes) {
  std::string source;
  for (int i = 0; i < 50000; ++i) source += " checked=checked a" + std::to_string(i) + "=1";
  const auto attributes = HTML::readTagAttributes(source);
  ASSERT_EQ(attributes.size(), 100000u);
  const auto actions = HTML::decideAttributes("input", attributes, true, true);
  EXPECT_EQ(std::count(actions.begin(), actions.end(), AttributeAction::Keep), 100000);
}

// A type matches after white space is trimmed from both ends, in any case. A parameter after ";",
// a longer subtype or the empty string does not match.
TEST(AttributeRulesTest, JavaScriptMimeTypes) {
  for (const char* type : {"text/javascript", "application/ecmascript", "TEXT/JSCRIPT", " text/livescript\t"})
    EXPECT_TRUE(HTML::isJavaScriptMimeType(type)) << type;
  for (const char* type : {"", "module", "text/javascript2.0", "text/javascript;x=1", "application/json"})
    EXPECT_FALSE(HTML::isJavaScriptMimeType(type)) << type;
}

}  // namespace
