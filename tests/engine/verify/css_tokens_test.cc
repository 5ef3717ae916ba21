/*
 * Tests the CSS reading the verifier relies on: the token types the tokenizer gives, whether two
 * tokens written together stay two, and sameCss. sameCss says whether two texts read the same to
 * CSS, as a style sheet or as a declaration list. Tables of equal pairs show what may change
 * freely. Tables of different pairs show what must stay. Further tests compare values as they
 * compute, treat template fragments as opaque tokens and check the token list that cssTokens
 * returns.
 */
#include "verify/css_tokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using trimlet::css::Token;
using trimlet::css::Tokenizer;
using trimlet::css::TokenType;
using trimlet::verify::CssText;
using trimlet::verify::cssTokens;
using trimlet::verify::sameCss;

// Collects token types until End, which is itself not recorded, so empty input gives an empty
// list.
std::vector<TokenType> typesOf(std::string_view css) {
  std::vector<TokenType> types;
  Tokenizer tokenizer(css);
  for (Token t = tokenizer.next(); t.type != TokenType::End; t = tokenizer.next()) types.push_back(t.type);
  return types;
}

// Each case lists every token type in order. In "1e 1.a", "1e" is a dimension with unit e, but
// "1.a" splits into a number, a dot delimiter and an ident, since no digit follows the dot.
// Unclosed strings, comments and urls, a lone backslash and a url with a blank inside all end as
// Bad.
TEST(CssTokenizerTest, ReadsTokensAsBrowsersDo) {
  using T = TokenType;
  const struct {
    const char* css;
    std::vector<TokenType> types;
  } cases[] = {
      // Names, numbers and their neighbours.
      {"a-b _c --d -e", {T::Ident, T::Whitespace, T::Ident, T::Whitespace, T::Ident, T::Whitespace, T::Ident}},
      {"1px 1.5e3% -.5 +2 1e-3em",
       {T::Dimension, T::Whitespace, T::Percentage, T::Whitespace, T::Number, T::Whitespace, T::Number, T::Whitespace,
        T::Dimension}},
      {"1e 1.a", {T::Dimension, T::Whitespace, T::Number, T::Delim, T::Ident}},
      {"#fff #-a # @media @ -",
       {T::Hash, T::Whitespace, T::Hash, T::Whitespace, T::Delim, T::Whitespace, T::AtKeyword, T::Whitespace, T::Delim,
        T::Whitespace, T::Delim}},
      // Escapes.
      {"\\31 0px", {T::Ident}},
      {"a\\ b", {T::Ident}},
      {"\\\n", {T::Bad, T::Whitespace}},
      {"\\", {T::Bad}},
      // Functions and urls.
      {"calc(", {T::Function}},
      {"url( x.png )", {T::Url}},
      {"url( \"x\" )", {T::Function, T::Whitespace, T::String, T::Whitespace, T::RightParen}},
      {"url(x y)", {T::Bad}},
      {"u\\72 l(x/**/y) U\\52L(x) \\75rl(x)", {T::Url, T::Whitespace, T::Url, T::Whitespace, T::Url}},
      {"u\\72 lx(x) \\10075rl(x)",
       {T::Function, T::Ident, T::RightParen, T::Whitespace, T::Function, T::Ident, T::RightParen}},
      {"url(x", {T::Bad}},
      {"a (", {T::Ident, T::Whitespace, T::LeftParen}},
      // Strings and comments.
      {"'a\\'b' \"c\"", {T::String, T::Whitespace, T::String}},
      {"\"a\nb\"", {T::Bad, T::Whitespace, T::Ident, T::Bad}},
      {"\"a", {T::Bad}},
      {"/* a */b/**/", {T::Comment, T::Ident, T::Comment}},
      {"/* a", {T::Bad}},
      // Markup.
      {"<!-- -->", {T::Cdo, T::Whitespace, T::Cdc}},
      {"<! --a", {T::Delim, T::Delim, T::Whitespace, T::Ident}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.css);
    EXPECT_EQ(typesOf(c.css), c.types);
  }
}

// Asks whether the text second, written straight after the first token, leaves that token as it
// was. "1" then "px" gives false, because "1px" reads as one dimension. "a" then ".b" gives true.
TEST(CssTokenizerTest, TellsWhenTokensRunTogether) {
  const struct {
    const char* first;
    const char* second;
    bool separate;
  } cases[] = {
      {"a", "b", false},    {"a", ".b", true},     {"a", "(", false},      {"1", "px", false}, {"1", ".5", false},
      {"1", "%", false},    {"-", "1", false},     {"-", "a", false},      {"-", "->", false}, {"<", "!--", false},
      {"/", "*", false},    {"@", "a", false},     {"#", "a", false},      {"a", ":", true},   {")", "a", true},
      {"\"a\"", "b", true}, {"1px", "2px", false}, {"1px", "-2px", false}, {"+", ".5", false}, {"a", "\\31", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second);
    Tokenizer tokenizer(c.first);
    // Only the first token of c.first is passed; the rest of that text is not read.
    EXPECT_EQ(trimlet::css::tokensStaySeparate(tokenizer.next(), c.second), c.separate);
  }
}

// Blanks around punctuation, comments that join nothing, the blank before !important and extra
// semicolons inside a block all drop out.
TEST(CssTokensTest, IgnoresWhatCssIgnores) {
  const struct {
    const char* a;
    const char* b;
  } same[] = {
      {"a { b : c ; }", "a{b:c}"},
      {"a/* x */.b , c > d{}", "a.b,c>d{}"},
      {"a{b:c !important}", "a{b:c!important}"},
      {"@media ( a : b ){}", "@media (a:b){}"},
      {"a{--x: a  b ;}", "a{--x:a b}"},
      {"a{b:c;;}", "a{b:c}"},
      // Found by fuzzing: in a block of rules, "a:b(" starts a selector.
      {"@media x{a:b(c > d", "@media x{a:b(c>d"},
  };
  for (const auto& c : same) {
    SCOPED_TRACE(c.a);
    EXPECT_TRUE(sameCss(c.a, c.b, CssText::StyleSheet));
  }
  // Read as declarations, with no selector or braces: blanks at both ends and around the colon,
  // and the last semicolon, drop out.
  EXPECT_TRUE(sameCss(" color : red ; ", "color:red", CssText::DeclarationList));
}

// Each pair must differ because of one of the following: a blank that parts two idents or is a
// descendant combinator, blanks around + and - in calc(), or blanks inside strings, url() or
// custom property values. Text after the last rule counts, as does the semicolon ending @import.
// At top level, "x{a:b(" opens a declaration, so the blanks around > lie in a value and count.
TEST(CssTokensTest, SeesWhatCssReads) {
  const struct {
    const char* a;
    const char* b;
  } different[] = {
      {"a b{}", "ab{}"},
      {"a b{}", "a/**/b{}"},
      {"a .b{}", "a.b{}"},
      {"a :hover{}", "a:hover{}"},
      {"a: hover{}", "a:hover{}"},
      {"a:not(.b) .c{}", "a:not(.b).c{}"},
      {"a{b:1px solid}", "a{b:1pxsolid}"},
      {"a{b:calc(1px + 2px)}", "a{b:calc(1px +2px)}"},
      {"a{b:calc(1px - 2px)}", "a{b:calc(1px -2px)}"},
      {"@media screen and (a:b){}", "@media screen and(a:b){}"},
      {"@supports selector(a :b){}", "@supports selector(a:b){}"},
      {"a{b:\"c  d\"}", "a{b:\"c d\"}"},
      {"a{b:url( x )}", "a{b:url(x)}"},
      {"a{--x:a  b}", "a{--x:ab}"},
      {"a{b:c;}", "a{b:c}x"},
      {"@import x;", "@import x"},
      {"x{a:b(c > d", "x{a:b(c>d"},
  };
  for (const auto& c : different) {
    SCOPED_TRACE(c.a);
    EXPECT_FALSE(sameCss(c.a, c.b, CssText::StyleSheet));
  }
  // The blank in "b c" parts two value tokens, so it counts in a declaration list too.
  EXPECT_FALSE(sameCss("a:b c", "a:bc", CssText::DeclarationList));
}

// Values compared as they compute are equal where browsers compute the
// same value, and only there; compared as written, every pair differs.
TEST(CssTokensTest, ComparesValuesAsTheyCompute) {
  using trimlet::verify::CssValues;
  // Colours in colour properties and some number and length forms fold to one value. "#f003" is
  // red with alpha digit 3 doubled to 0x33, which is 51 of 255, the same as .2 of 255. Hashes in
  // selectors, url() fragments, strings, unknown functions, custom properties and @media values
  // stay as written. Many near forms still differ, such as 0% and 0, 1e3px and 1000px, or 0px and
  // 0 in flex.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"a{color:rgb(0,0,0)}", "a{color:#000}", true},
      {"a{color:rgb( 0 0 0 / 100% )}", "a{color:black}", true},
      {"a{color:rgba(255,0,0,.2)}", "a{color:#f003}", true},
      {"a{color:#FFFFFF}", "a{color:#fff}", true},
      {"a{color:#aabbccdd}", "a{color:#abcd}", true},
      {"a{color:#c0c0c0}", "a{color:silver}", true},
      {"a{background:linear-gradient(white,#000000)}", "a{background:linear-gradient(#fff,#000)}", true},
      {"a{margin:0px 0.0em}", "a{margin:0 0}", true},
      {"a{opacity:0.50;width:1.50px;z-index:010}", "a{opacity:.5;width:1.5px;z-index:10}", true},
      {"a{background:url(\"a.png\")}", "a{background:url(a.png)}", true},
      {"a{background:url( a.png )}", "a{background:url('a.png')}", true},
      {"a{color:rgba(34,34,34,.75)}", "a{color:#222222bf}", false},
      {"a{color:rgb(50%,0%,0%)}", "a{color:#800000}", false},
      {"a{color:rgb(0 0 0 0)}", "a{color:#0000}", false},
      {"a{color:#ffffff}", "a{color:#fffffe}", false},
      {"a{color:red}", "a{color:#f00f}", true},
      {"a{font-family:white}", "a{font-family:#fff}", false},
      {"a{color:foo(#ffffff)}", "a{color:foo(#fff)}", false},
      {"a{--x:#ffffff}", "a{--x:#fff}", false},
      {"a{--x:0.5}", "a{--x:.5}", false},
      {"#ffffff{color:red}", "#fff{color:red}", false},
      {"a{fill:url(#ffffff)}", "a{fill:url(#fff)}", false},
      {"a{content:\"0.5\"}", "a{content:\".5\"}", false},
      {"a{width:calc(0px + 1px)}", "a{width:calc(0 + 1px)}", false},
      {"a{flex:0px}", "a{flex:0}", false},
      {"a{line-height:0px}", "a{line-height:0}", false},
      {"a{opacity:0px}", "a{opacity:0}", false},
      {"a{margin:0%}", "a{margin:0}", false},
      {"a{z-index:1.0}", "a{z-index:1}", false},
      {"a{width:1e3px}", "a{width:1000px}", false},
      {"a{margin:-0px}", "a{margin:0}", false},
      {"@media (min-width:0.5em){}", "@media (min-width:.5em){}", false},
      {"@font-face{unicode-range:U+0025-00FF}", "@font-face{unicode-range:U+25-FF}", false},
      {"a{background:url(\"a\\62.png\")}", "a{background:url(a\\62.png)}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(sameCss(c.a, c.b, CssText::StyleSheet, {}, CssValues::Computed), c.same);
    // Compared as written, every pair differs, so each case tests the computed mode alone.
    EXPECT_FALSE(sameCss(c.a, c.b, CssText::StyleSheet));
  }
  // Computed mode applies to a declaration list too: "#FF0000" reads as red, and "0px" as 0 in
  // margin.
  EXPECT_TRUE(
      sameCss("color: #FF0000; margin: 0px", "color:red;margin:0", CssText::DeclarationList, {}, CssValues::Computed));
}

TEST(CssTokensTest, TemplateFragmentsAreOpaqueTokens) {
  // Text from an opener to its closer is one opaque token, so blanks beside or inside a fragment
  // count. Blanks around CSS punctuation still drop, as in "a { b : {{ t }} }". An opener with no
  // closer, as in "{{ a", is read as plain CSS, where a blank after a brace does not count.
  const std::vector<trimlet::verify::TemplateDelimiters> delimiters{{"{{", "}}"}, {"{%", "%}"}};
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {".{{ cls }} .b{}", ".{{cls}}.b{}", false},
      {".{{ cls }} .b{}", ".{{ cls }}.b{}", false},
      {"@media {{ query }} {p{}}", "@media{{ query }}{p{}}", false},
      {"a{b:calc({{ w }} - 10px)}", "a{b:calc({{ w }}- 10px)}", false},
      {"a{b:{{ t }} {{ s }}}", "a{b:{{ t }}{{ s }}}", false},
      {"{% t %} {% s %}", "{% t %}{% s %}", false},
      {"a{b:{{t}}/**/c}", "a{b:{{t}}c}", false},
      {"/* {% if x %} */a{}", "a{}", false},
      {"a { b : {{ t }} }", "a{b: {{ t }} }", true},
      {"a { b : {{ t }} ; }", "a{b: {{ t }}}", true},
      {"{{ a", "{{a", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " against " + c.b);
    EXPECT_EQ(sameCss(c.a, c.b, CssText::StyleSheet, delimiters), c.same);
  }
  // Without delimiters, braces are braces.
  EXPECT_TRUE(sameCss(".{{ cls }} .b{}", ".{{cls}}.b{}", CssText::StyleSheet));
  // In a declaration list, too, the blank between two fragments counts.
  EXPECT_FALSE(sameCss("margin:{{ t }} {{ s }}", "margin:{{t}}{{s}}", CssText::DeclarationList, delimiters));
}

TEST(CssTokensTest, KeepsBlanksAsOneAndBadTextAsItIs) {
  // The comment and the blanks around it fold into one blank token, giving a, blank, b, blank and
  // Bad; the unclosed string keeps its text with its quote.
  const auto tokens = cssTokens("a  /* x */  b \"c", CssText::StyleSheet);
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[1].text, " ");
  EXPECT_EQ(tokens[4].type, TokenType::Bad);
  EXPECT_EQ(tokens[4].text, "\"c");
}

}  // namespace
