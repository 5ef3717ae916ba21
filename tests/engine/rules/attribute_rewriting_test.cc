/*
 * Checks how Trimcore rewrites attribute values. A colour given as a name or a hash form comes out
 * in its shortest equal spelling, and a name is chosen only when it has fewer characters. Hash
 * forms that are not three or six hex digits, and unknown words, pass unchanged. Double quotes are
 * taken off values that hold no space or tab.
 */
#include <gtest/gtest.h>

#include <string>

#include "rules/trimcore.h"

namespace {

using HTML::Trimcore;

// Each test builds its own copy, so definitions added in one test never reach another.
Trimcore withColours() {
  Trimcore rules;
  rules.addColorDef("red", 0xFF0000, true);
  rules.addColorDef("white", 0xFFFFFF, true);
  rules.addColorDef("black", 0x000000, true);
  rules.addColorDef("fuchsia", 0xFF00FF, true);
  return rules;
}

TEST(ColourTest, ChangeColorWritesTheShortestEqualForm) {
  Trimcore rules = withColours();
  struct Case {
    const char* value;
    const char* result;
  } cases[] = {
      {"#ff0000", "red"},
      {"#FF0000", "red"},
      {"RED", "red"},
      {"#FFFFFF", "white"},
      {"#000000", "black"},
      {"#F00", "red"},   // three digits are doubled
      {"#fff", "#fff"},  // "white" would be longer
      {"#abc", "#abc"},  // "#AABBCC" would be longer
      {"#aabbcc", "#AABBCC"},
      {"#FF00FF", "#FF00FF"},  // a seven-letter name loses
      {"#0", "#0"},            // only three or six digits are colours
      {"#", "#"},
      {"#1FF0000", "#1FF0000"},
      {"#GG0000", "#GG0000"},
      {"transparent", "transparent"},
      {"", ""},
  };
  // SCOPED_TRACE names the input in any failure, since all cases share one EXPECT.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(rules.changeColor(c.value), c.result);
  }
}

// With no names defined, black shrinks to "#0". changeColor does not read that form as a colour
// when it is the input: the first test leaves "#0" unchanged.
TEST(ColourTest, BlackWithoutANameIsHashZero) {
  Trimcore rules;
  EXPECT_EQ(rules.changeColor("#000000"), "#0");
  EXPECT_EQ(rules.rgbToShortStr(0), "#0");
}

// Unlike changeColor, strColorToRGB with true reads any count of hex digits as one number. So
// "#FFF" is 0xFFF, not the doubled 0xFFFFFF, "#1FF0000" keeps all seven digits, and "#" is 0.
// Names match in any case, but with false even a defined name throws.
TEST(ColourTest, StrColorToRGBReadsDefinitionsAsWritten) {
  Trimcore rules = withColours();
  EXPECT_EQ(rules.strColorToRGB("#FFF", true), 0xFFFu);  // a plain number here
  EXPECT_EQ(rules.strColorToRGB("#", true), 0u);
  EXPECT_EQ(rules.strColorToRGB("#1FF0000", true), 0x1FF0000u);
  EXPECT_EQ(rules.strColorToRGB("Red", true), 0xFF0000u);
  EXPECT_THROW(rules.strColorToRGB("Red", false), Trimcore::exception);
  EXPECT_THROW(rules.strColorToRGB("", true), Trimcore::exception);
  EXPECT_THROW(rules.strColorToRGB("#GG", true), Trimcore::exception);
  // An unknown name throws an exception with an empty message and code 0.
  try {
    rules.strColorToRGB("none", true);
  } catch (const Trimcore::exception& e) {
    EXPECT_EQ(e.getMessage(), "");
    EXPECT_EQ(e.getCode(), 0);
  }
}

// The name table is searched with the whole value, so 0x1FF0000 finds no name, while the hex form
// prints only its low 24 bits.
TEST(ColourTest, ShortAndHexForms) {
  Trimcore rules = withColours();
  EXPECT_EQ(rules.rgbToHexStr(0), "#000000");
  EXPECT_EQ(rules.rgbToHexStr(0xFF0000), "#FF0000");
  EXPECT_EQ(rules.rgbToShortStr(0xFF0000), "red");
  EXPECT_EQ(rules.rgbToShortStr(0x1FF0000), "#FF0000");  // low 24 bits
  EXPECT_EQ(rules.rgbToShortStr(0xFF00FF), "#FF00FF");
  rules.addColorDef("x", 0xFF0000, true);
  EXPECT_EQ(rules.rgbToShortStr(0xFF0000), "x");  // the last name defined wins
}

// A text definition is resolved when added, through the names already known, so "crimson" takes
// red's value at once. A text that is no colour adds nothing, without error, and names keep their
// case.
TEST(ColourTest, TextDefinitions) {
  Trimcore rules = withColours();
  rules.addColorDef("crimson", "red", true);
  EXPECT_EQ(rules.getColorsByName().at("crimson"), 0xFF0000u);
  EXPECT_EQ(rules.rgbToShortStr(0xFF0000), "#FF0000");  // "crimson" has seven letters
  rules.addColorDef("bad", "#GG0000", true);
  EXPECT_EQ(rules.getColorsByName().count("bad"), 0u);
  rules.addColorDef("Navy", "#000080", true);
  EXPECT_EQ(rules.getColorsByName().count("Navy"), 1u);  // stored as written
}

// deleteQuotes acts only when the first character is a double quote, and then drops the first and
// last characters whatever the last one is ("\"abc" gives "ab"). formatAttribute takes off double
// quotes unless a space or tab is inside.
TEST(QuoteTest, DeleteQuotesAndFormatAttribute) {
  Trimcore rules;
  EXPECT_EQ(rules.deleteQuotes("\"abc\""), "abc");
  EXPECT_EQ(rules.deleteQuotes("'abc'"), "'abc'");
  EXPECT_EQ(rules.deleteQuotes("\"abc"), "ab");
  EXPECT_EQ(rules.deleteQuotes("\""), "");
  EXPECT_EQ(rules.deleteQuotes(""), "");
  EXPECT_EQ(rules.formatAttribute("\"a b\""), "\"a b\"");
  EXPECT_EQ(rules.formatAttribute("\"a\tb\""), "\"a\tb\"");
  EXPECT_EQ(rules.formatAttribute("\"ab\""), "ab");
  EXPECT_EQ(rules.formatAttribute("ab"), "ab");
}

}  // namespace
