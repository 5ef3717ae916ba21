/*
 * Checks the ASCII helpers: lowering and case-insensitive comparison touch only the letters A to
 * Z, and HTML white space is exactly five byte values, which also split token lists.
 */
#include "ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiTest, OnlyTheLettersAToZChangeCase) {
  struct Case {
    std::string text;
    std::string lower;
  } const cases[] = {
      {"AbC-\xC3\x89z", "abc-\xC3\x89z"},  // the bytes of "É" stay
      {"@[`{", "@[`{"},                    // the neighbours of A-Z and a-z
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trimlet::asciiLower(c.text), c.lower);
    // The in-place form must give the same result as the copying one.
    std::string inPlace = c.text;
    trimlet::asciiLowerInPlace(inPlace);
    EXPECT_EQ(inPlace, c.lower);
    // The scratch string starts non-empty, so getting exactly c.lower shows that asciiLowerInto
    // replaces its content rather than appending to it.
    std::string scratch = "old";
    EXPECT_EQ(trimlet::asciiLowerInto(c.text, scratch), c.lower);
  }
}

TEST(AsciiTest, Comparisons) {
  struct Case {
    std::string a;
    std::string b;
    bool equal;
    bool aStartsWithB;
    bool equalsLowerName;  // a in any case against b as written
  } const cases[] = {
      {"Table", "table", true, true, true},          {"table", "TABLE", true, true, false},
      {"Tables", "table", false, true, false},       {"tab", "table", false, false, false},
      {"\xC3\x89", "\xC3\xA9", false, false, false}, {"", "", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(trimlet::equalsIgnoringCase(c.a, c.b), c.equal);
    EXPECT_EQ(trimlet::startsWithIgnoringCase(c.a, c.b), c.aStartsWithB);
    // The row "table" / "TABLE" gives false because only a is lowered; b must already be lowercase
    // to match.
    EXPECT_EQ(trimlet::equalsLowerName(c.a, c.b), c.equalsLowerName);
  }
}

TEST(AsciiTest, HtmlWhiteSpaceIsFiveBytes) {
  int count = 0;
  // Every one of the 256 byte values is tried, through char so that negative char values are
  // covered too; each true adds one to count.
  for (int c = 0; c < 256; ++c) count += trimlet::isHtmlSpace(static_cast<char>(c));
  EXPECT_EQ(count, 5);
  for (char c : std::string(" \t\n\f\r")) EXPECT_TRUE(trimlet::isHtmlSpace(c));
}

TEST(AsciiTest, TokenListsAreSplitAtHtmlWhiteSpace) {
  struct Case {
    std::string list;
    bool holdsStylesheet;
  } const cases[] = {
      {"stylesheet", true},
      {"alternate StyleSheet", true},
      {"\tstylesheet\f", true},
      {"stylesheets", false},
      {"style sheet", false},
      {"", false},
      {"alternate\vstylesheet", false},  // a vertical tab is no HTML white space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    EXPECT_EQ(trimlet::holdsTokenIgnoringCase(c.list, "stylesheet"), c.holdsStylesheet);
  }
}

}  // namespace
