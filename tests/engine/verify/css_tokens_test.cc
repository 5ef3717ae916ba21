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

std::vector<TokenType> typesOf(std::string_view css) {
  std::vector<TokenType> types;
  Tokenizer tokenizer(css);
  for (Token t = tokenizer.next(); t.type != TokenType::End; t = tokenizer.next()) types.push_back(t.type);
  return types;
}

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
    EXPECT_EQ(trimlet::css::tokensStaySeparate(tokenizer.next(), c.second), c.separate);
  }
}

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
  EXPECT_TRUE(sameCss(" color : red ; ", "color:red", CssText::DeclarationList));
}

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
  EXPECT_FALSE(sameCss("a:b c", "a:bc", CssText::DeclarationList));
}

TEST(CssTokensTest, TemplateFragmentsAreOpaqueTokens) {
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
  EXPECT_FALSE(sameCss("margin:{{ t }} {{ s }}", "margin:{{t}}{{s}}", CssText::DeclarationList, delimiters));
}

TEST(CssTokensTest, KeepsBlanksAsOneAndBadTextAsItIs) {
  const auto tokens = cssTokens("a  /* x */  b \"c", CssText::StyleSheet);
  ASSERT_EQ(tokens.size(), 5u);
  EXPECT_EQ(tokens[1].text, " ");
  EXPECT_EQ(tokens[4].type, TokenType::Bad);
  EXPECT_EQ(tokens[4].text, "\"c");
}

}  // namespace
