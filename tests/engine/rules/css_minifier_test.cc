/*
 * Tests the CSS minifier through its two entry points: minifyStyleSheet for whole sheets and
 * minifyDeclarationList for the text of a style attribute. Most tests are tables run through
 * shared helpers. Each helper checks the exact output, checks that the returned flag is true
 * exactly when the output differs from the input, and asks trimlet::verify::sameCss whether both
 * texts read as the same CSS. Later tests cover a template-fragment finder built from the default
 * delimiters, a mode that shortens values (compared by computed value and required to be a fixed
 * point), and a sweep over CSS pulled roughly out of the corpus pages.
 */
#include "rules/css_minifier.h"
#include "rules/template_fragments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "corpus.h"
#include "temp_dir.h"
#include "verify/css_tokens.h"

namespace {

namespace fs = std::filesystem;
using trimlet::verify::CssText;

// One table row: name labels the SCOPED_TRACE, input is fed to the minifier and output is the
// exact text expected. When output equals input, the row also asserts that the minifier reports no
// change.
struct Case {
  const char* name;
  std::string input;
  std::string output;
};

// Minifies into a fresh empty string and drops the changed flag. It passes no fragment finder and
// no value mode, so values stay as written, as the last check of
// StyleAttributeValuesTakeTheirShortestForm relies on.
std::string minifySheet(std::string_view css) {
  std::string out;
  HTML::minifyStyleSheet(css, out);
  return out;
}

// Same as minifySheet but for a declaration list, with no finder and values left as written.
std::string minifyDeclarations(std::string_view css) {
  std::string out;
  HTML::minifyDeclarationList(css, out);
  return out;
}

// Parses the default delimiter spec into pairs. The error text and the parse result are not
// checked, so the vector comes back as the parser filled it. The same pairs feed both the finder
// and the verifier's delimiter list.
std::vector<HTML::FragmentDelimiters> defaultDelimiters() {
  std::vector<HTML::FragmentDelimiters> pairs;
  std::string error;
  HTML::parseFragmentDelimiters(HTML::kDefaultFragmentDelimiters, pairs, error);
  return pairs;
}

// The finder is returned by value and later passed by address, so each test holding one keeps it
// alive for its minify calls.
HTML::TemplateFragmentFinder defaultFragmentFinder() { return HTML::TemplateFragmentFinder(defaultDelimiters()); }

// out starts as "kept|" so the comparison proves minifyStyleSheet appends to its output instead of
// clearing it. Any text it wrote over the prefix would fail the first expectation.
void expectSheets(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "kept|";
    const bool changed = HTML::minifyStyleSheet(c.input, out);
    EXPECT_EQ(out, "kept|" + c.output);
    EXPECT_EQ(changed, c.output != c.input);
    // A token-level check on top of the exact text. A case whose expected output changed the
    // meaning of the sheet would fail here even if the minifier matched it byte for byte.
    EXPECT_TRUE(trimlet::verify::sameCss(c.input, c.output, CssText::StyleSheet));
  }
}

// Unlike expectSheets, out starts empty, so appending is not checked for declaration lists.
// Everything else is the same: exact text, the changed flag, and token equivalence read as a
// declaration list.
void expectDeclarations(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const bool changed = HTML::minifyDeclarationList(c.input, out);
    EXPECT_EQ(out, c.output);
    EXPECT_EQ(changed, c.output != c.input);
    EXPECT_TRUE(trimlet::verify::sameCss(c.input, c.output, CssText::DeclarationList));
  }
}

TEST(CssMinifierTest, Comments) {
  expectSheets({
      {"a comment between rules", "a{color:red}/* x */b{color:blue}", "a{color:red}b{color:blue}"},
      {"comments and white space at both ends", " /* a */\n a{b:c} /* z */ ", "a{b:c}"},
      {"a comment inside a value", "a{margin:0/* top */ 1px}", "a{margin:0 1px}"},
      {"a comment between two names in a selector stays empty", "a/* x */b{c:d}", "a/**/b{c:d}"},
      {"a comment between a name and a class goes", "a/* x */.b{c:d}", "a.b{c:d}"},
      {"a comment between a number and a unit stays empty", "a{width:1/* x */px}", "a{width:1/**/px}"},
      {"a comment between a name and ( stays empty", "a{b:c/* x */(d)}", "a{b:c/**/(d)}"},
      {"a comment between - and a digit stays empty", "a{b:-/**/1px}", "a{b:-/**/1px}"},
      {"a comment with a blank beside it becomes the blank", "a /* x */b{c:d}", "a b{c:d}"},
      {"a comment that looks like markup", "a{b:c}/* <!-- --> </div> */", "a{b:c}"},
      {"stars and slashes inside a comment", "/***/a{b:c}/* / * **/", "a{b:c}"},
  });
}

// Blanks go wherever punctuation already separates tokens: braces, colons, semicolons, commas,
// combinators, brackets and a value's slash. The nested-rule case shows "& :hover" keeping its
// blank, which there is a descendant combinator.
TEST(CssMinifierTest, WhiteSpaceAroundPunctuation) {
  expectSheets({
      {"around braces, colons and semicolons", "a { color : red ; background : blue ; }",
       "a{color:red;background:blue}"},
      {"line ends and tabs", "a\n{\n\tcolor:\tred;\r\n}\r\n", "a{color:red}"},
      {"around commas in selectors and values", "a , b{font-family:x , y}", "a,b{font-family:x,y}"},
      {"around child, sibling and next-sibling combinators", "a > b ~ c + d{e:f}", "a>b~c+d{e:f}"},
      {"a combinator before a star, a class or the nesting selector", "a > * , b > .c , d > &{e:f}",
       "a>*,b>.c,d>&{e:f}"},
      {"inside parentheses and brackets", "a:not( .b ){c:rgb( 1 , 2 , 3 )}[ x ]{y:z}",
       "a:not(.b){c:rgb(1,2,3)}[x]{y:z}"},
      {"around a slash in a value", "a{font:12px / 1.5 serif}", "a{font:12px/1.5 serif}"},
      {"an at-rule's feature", "@media ( max-width : 10px ) { a { b : c } }", "@media (max-width:10px){a{b:c}}"},
      {"between rules in a nested block", "@media print { a { b : c }  d { e : f } }", "@media print{a{b:c}d{e:f}}"},
      {"keyframes", "@keyframes k { from { a : b } 50% , 60% { a : c } }", "@keyframes k{from{a:b}50%,60%{a:c}}"},
      {"nested rules", "a { color : red ; & :hover { b : c } .d & { e : f } }", "a{color:red;& :hover{b:c}.d &{e:f}}"},
      {"a nested rule that starts like a declaration", "a { b:hover { c : d } }", "a{b:hover{c:d}}"},
      {"@font-face and @page", "@font-face { font-family : x } @page :first { margin : 1in }",
       "@font-face{font-family:x}@page :first{margin:1in}"},
  });
}

// Blanks that carry meaning are cut down to one but not removed. This covers descendant
// combinators, words of a value, calc() operators, An+B inside :nth-child(), media "and" around
// parentheses, and spacing between two delimiters that could otherwise read as one. In "[a~=b i]"
// the blank before "i" stays.
TEST(CssMinifierTest, SignificantBlanksStay) {
  expectSheets({
      {"a descendant combinator", "a  b{c:d}", "a b{c:d}"},
      {"descendants of a class, a pseudo-class and an attribute", "a .b , a :hover , a [x] , a *{c:d}",
       "a .b,a :hover,a [x],a *{c:d}"},
      {"after :not()", "a:not(.b)  .c{d:e}", "a:not(.b) .c{d:e}"},
      {"between words of a value", "a{border:1px  solid   red}", "a{border:1px solid red}"},
      {"between lengths, a hash and a negative", "a{margin:1px -2px;color:#fff #000}",
       "a{margin:1px -2px;color:#fff #000}"},
      {"after a function", "a{box-shadow:rgba(0,0,0,.5) 0 1px , 0 0 red}",
       "a{box-shadow:rgba(0,0,0,.5) 0 1px,0 0 red}"},
      {"and before a parenthesis", "@media screen and (max-width:1px){a{b:c}}",
       "@media screen and (max-width:1px){a{b:c}}"},
      {"and after a parenthesis", "@media (min-width:1px) and (max-width:2px){a{b:c}}",
       "@media (min-width:1px) and (max-width:2px){a{b:c}}"},
      {"plus and minus in calc()", "a{width:calc( 1px + 2px - 3% )}", "a{width:calc(1px + 2px - 3%)}"},
      {"multiplication in calc()", "a{width:calc(2 * 3px)}", "a{width:calc(2 * 3px)}"},
      {"An+B inside :nth-child()", "li:nth-child( 2n + 1 ){a:b}", "li:nth-child(2n + 1){a:b}"},
      {"a colon inside a selector function of @supports", "@supports selector(a :hover){a{b:c}}",
       "@supports selector(a :hover){a{b:c}}"},
      {"a page selector", "@page :left{a:b}", "@page :left{a:b}"},
      {"a blank after a colon in a selector", "a: hover{b:c}", "a: hover{b:c}"},
      {"between a name and ( in a value", "a{b:c (d)}", "a{b:c (d)}"},
      {"two delimiters", "a{b:c < = d}", "a{b:c < = d}"},
      {"a matcher in an attribute selector", "[a ~= b]{c:d} [a~=b i]{c:d}", "[a ~= b]{c:d}[a~=b i]{c:d}"},
      {"a range in a media query", "@media (width >= 600px){a{b:c}}", "@media (width >= 600px){a{b:c}}"},
      {"a blank in a star hack", "a{ *zoom : 1 }", "a{*zoom : 1}"},
  });
}

// Quoted strings and unquoted url() bodies are copied byte for byte, whatever blanks, comments or
// semicolons they hold. Only blanks around a quoted url's string and before the next token are
// trimmed.
TEST(CssMinifierTest, StringsAndUrlsStayAsTheyAre) {
  expectSheets({
      {"blanks, comments and semicolons in strings", "a{content:\"a  /* b */ ; }  \" ; }",
       "a{content:\"a  /* b */ ; }  \"}"},
      {"single quotes and escaped quotes", "a{content:'it\\'s  \"x\"' }", "a{content:'it\\'s  \"x\"'}"},
      {"a string continued over a line", "a{content:\"a\\\n  b\" }", "a{content:\"a\\\n  b\"}"},
      {"an unquoted url keeps its blanks", "a{b:url( x.png ) no-repeat}", "a{b:url( x.png ) no-repeat}"},
      {"an unquoted url with a comment and a semicolon", "a{b:url(x/*y*/;z.png) }", "a{b:url(x/*y*/;z.png)}"},
      {"a quoted url", "a{b:url( \"x y.png\" ) }", "a{b:url(\"x y.png\")}"},
      {"URL in capitals", "a{b:URL( x ) }", "a{b:URL( x )}"},
      {"url written with an escape", "a{b:u\\72 l(x/*y*/z) }", "a{b:u\\72 l(x/*y*/z)}"},
      {"an escaped parenthesis in a url", "a{b:url(x\\)y) }", "a{b:url(x\\)y)}"},
      {"a string holding markup", "a{content:\"</style><!-- -->\"}", "a{content:\"</style><!-- -->\"}"},
  });
}

TEST(CssMinifierTest, Escapes) {
  expectSheets({
      {"a hex escape ends in a blank of its own", ".\\31 0px { a : b }", ".\\31 0px{a:b}"},
      {"a hex escape and then a blank between words", ".a\\31  .b{c:d}", ".a\\31  .b{c:d}"},
      {"an escaped blank in a name", ".a\\ b { c : d }", ".a\\ b{c:d}"},
      {"an escaped colon", ".a\\:hover { b : c }", ".a\\:hover{b:c}"},
      {"an escape at the end of a value", "a{content:\\31 }", "a{content:\\31 }"},
      {"an escape with a line end", ".\\31\r\n0 { a : b }", ".\\31\r\n0{a:b}"},
      {"a comment between a hex escape and a blank stays", ".a\\31/* x */ .b{c:d}", ".a\\31/**/ .b{c:d}"},
      {"a comment between a hex escape and a brace goes", ".a\\31/* x */ {c:d}", ".a\\31{c:d}"},
  });
}

// A semicolon goes only where a closing brace follows it, and a run of them there goes as a whole.
// Semicolons between declarations, inside parentheses, ending a top-level at-rule statement, or
// before the end of an unclosed block all stay.
TEST(CssMinifierTest, LastSemicolons) {
  expectSheets({
      {"the last semicolon of a block", "a{b:c;}", "a{b:c}"},
      {"a run of them", "a{b:c; ;;}", "a{b:c}"},
      {"a run between declarations stays", "a{b:c;;d:e}", "a{b:c;;d:e}"},
      {"in nested blocks", "@media x{a{b:c;};}", "@media x{a{b:c}}"},
      {"after an at-rule in a block", "@media x{@import y;}", "@media x{@import y}"},
      {"an at-rule's at the end of the sheet stays", "@import url(x);", "@import url(x);"},
      {"a semicolon inside parentheses stays", "a{b:c(;)}", "a{b:c(;)}"},
      {"an open block at the end keeps it", "a{b:c; ", "a{b:c;"},
  });
  // In a declaration list the end of the text counts as the closing brace. That is why the
  // trailing semicolons go, and why a list of only blanks or a lone ";" becomes empty.
  expectDeclarations({
      {"the last of a declaration list", "color: red; ", "color:red"},
      {"several declarations", " color : red ; margin : 0 auto ; ", "color:red;margin:0 auto"},
      {"an empty list", "  ", ""},
      {"a lone semicolon", ";", ""},
      {"a run of them at the end", "a:b;;", "a:b"},
  });
}

// Blanks before and inside "! important" go, whatever the case of the word. After "!" followed by
// any other word, one blank stays between them.
TEST(CssMinifierTest, Important) {
  expectSheets({
      {"a blank before !important", "a{b:c !important}", "a{b:c!important}"},
      {"blanks inside ! important", "a{b:c ! important ;}", "a{b:c!important}"},
      {"capitals", "a{b:c !IMPORTANT}", "a{b:c!IMPORTANT}"},
      {"another word after !", "a{b:c ! ie}", "a{b:c! ie}"},
  });
}

TEST(CssMinifierTest, AtRules) {
  expectSheets({
      {"@import with a url and a medium", "@import url(x)  screen ;", "@import url(x) screen;"},
      {"@import with a string", "@import \"x.css\" ;  a{b:c}", "@import \"x.css\";a{b:c}"},
      {"@charset stays exact", "@charset \"UTF-8\";\na{b:c}", "@charset \"UTF-8\";a{b:c}"},
      {"@supports with a declaration", "@supports ( display : grid ) and ( not ( a : b ) ){a{b:c}}",
       "@supports (display:grid) and (not (a:b)){a{b:c}}"},
      {"a media query list", "@media screen , print and ( color ){a{b:c}}", "@media screen,print and (color){a{b:c}}"},
      {"@layer statements", "@layer a , b ; @layer c { a { b : c } }", "@layer a,b;@layer c{a{b:c}}"},
      {"a vendor-prefixed keyframes", "@-webkit-keyframes k { 0% { a : b } }", "@-webkit-keyframes k{0%{a:b}}"},
  });
}

// A custom property's value keeps its inner blanks, comments, commas and brackets as written; only
// the blanks at its ends are trimmed. An empty value that had a blank keeps that one blank ("--x:
// "), while "--y:" stays with none. At the top of a sheet "--x : y" is a selector, so it is left
// untouched.
TEST(CssMinifierTest, CustomProperties) {
  expectSheets({
      {"a value keeps its inner blanks", "a{--x:  1px   2px ;}", "a{--x:1px   2px}"},
      {"a block value keeps its content", "a{--x: { a b } ; c : d}", "a{--x:{ a b };c:d}"},
      {"a value keeps its comments and commas", "a{--x: a /* c */ , b}", "a{--x:a /* c */ , b}"},
      {"an empty value keeps one blank", "a{--x: ;--y:;}", "a{--x: ;--y:}"},
      {"a value with !important", "a{--x: a !important ; }", "a{--x:a !important}"},
      {"a value ending in a hex escape", "a{--x: \\31 ; }", "a{--x:\\31 }"},
      {"a value with nested brackets", "a{--x: [ ( { ; } ) ] ; b:c}", "a{--x:[ ( { ; } ) ];b:c}"},
      {"var() keeps a fallback's blanks in the custom value only", "a{b: var( --x , 1px ) }", "a{b:var(--x,1px)}"},
      {"a custom property at the top of a sheet is a selector", "--x : y{a:b}", "--x : y{a:b}"},
  });
  expectDeclarations({
      {"in a style attribute", "--x:  a  b ; color : red", "--x:a  b;color:red"},
  });
}

// With a finder, fragment text such as "{{ cls }}" or "{% t %}" goes out as written, and so do the
// blanks next to it, while CSS away from the fragments is still shortened. The verifier gets the
// same pairs so it can match fragments on both sides. An opening "{{" with no closing pair is not
// a fragment and is minified as plain CSS.
TEST(CssMinifierTest, TemplateFragmentsGoOutAsTheyCame) {
  const HTML::TemplateFragmentFinder finder = defaultFragmentFinder();
  std::vector<trimlet::verify::TemplateDelimiters> delimiters;
  // Copies the pairs into the verifier's own delimiter type. Only open and close are carried over.
  for (const auto& pair : defaultDelimiters()) delimiters.push_back({pair.open, pair.close});
  const struct {
    const char* name;
    CssText kind;
    std::string input;
    std::string output;
  } cases[] = {
      {"a class name", CssText::StyleSheet, ".{{ cls }} .b { color: red }", ".{{ cls }} .b{color:red}"},
      {"a media query", CssText::StyleSheet, "@media {{ query }} { p { margin-left: 40px } }",
       "@media {{ query }} {p{margin-left:40px}}"},
      {"an operand of calc()", CssText::StyleSheet, ".w { width: calc({{ w }} - 10px) }",
       ".w{width:calc({{ w }} - 10px)}"},
      {"two values", CssText::StyleSheet, "p { margin: {{ t }} {{ s }} }", "p{margin: {{ t }} {{ s }} }"},
      {"two statements", CssText::StyleSheet, "a { b: c } {% t %} {% s %} d { e: f }", "a{b:c} {% t %} {% s %} d{e:f}"},
      {"joined to a name and a number", CssText::StyleSheet, "a { b : x{{ n }}  1{{ u }} ; }",
       "a{b: x{{ n }}  1{{ u }} ;}"},
      {"braces inside are no block", CssText::StyleSheet, "a { b : c } {% if x %} d { e : f } {% endif %}",
       "a{b:c} {% if x %} d{e:f} {% endif %}"},
      {"in a string and an address", CssText::StyleSheet, "a { b : url({{ u }}/x.png) ; c : \"{{ t }}\" }",
       "a{b: url({{ u }}/x.png) ;c: \"{{ t }}\" }"},
      {"a comment that holds one stays", CssText::StyleSheet, "/* {% if x %} */ a { b : c } /* {% endif %} */",
       "/* {% if x %} */ a{b:c} /* {% endif %} */"},
      {"a custom property", CssText::StyleSheet, "a { --x: {{ v }} ; --y : {{ v }} }",
       "a{--x: {{ v }} ;--y: {{ v }} }"},
      {"no fragment is made of two braces", CssText::StyleSheet, ".a{ {color:red}}", ".a{ {color:red}}"},
      {"an opening delimiter alone", CssText::StyleSheet, "a { b : c } {{ d { e : f }", "a{b:c}{{d{e:f}"},
      {"a style attribute", CssText::DeclarationList, "margin : {{ t }} {{ s }} ; color : red",
       "margin: {{ t }} {{ s }} ;color:red"},
  };
  // Each case selects its entry point by kind and passes the finder by address. The changed flag
  // is not checked here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    if (c.kind == CssText::StyleSheet) {
      HTML::minifyStyleSheet(c.input, out, &finder);
    } else {
      HTML::minifyDeclarationList(c.input, out, &finder);
    }
    EXPECT_EQ(out, c.output);
    // The delimiter list makes sameCss read fragments in the same places on both sides. Without
    // it, text such as "{{" would read as CSS braces and blocks.
    EXPECT_TRUE(trimlet::verify::sameCss(c.input, c.output, c.kind, delimiters));
  }
}

// A declaration that holds template code keeps its value as written, its
// name included; the others around it are shortened.
TEST(CssMinifierTest, TemplateFragmentsKeepTheirDeclarationsValues) {
  // Runs in Shortened mode, so the neighbouring declarations also get their colours and numbers
  // shortened. For example, "#ffffff" becomes "#fff" and "0.50" becomes ".5". Only the exact text
  // is compared.
  const HTML::TemplateFragmentFinder finder = defaultFragmentFinder();
  const struct {
    const char* name;
    const char* input;
    const char* output;
  } cases[] = {
      {"a fragment as the name", "{{ p }}: 0.50px; color: #ffffff", "{{ p }}:0.50px;color:#fff"},
      {"a fragment in the value", "margin: 0px {{ s }} 0.50em; opacity: 0.50", "margin:0px {{ s }} 0.50em;opacity:.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    HTML::minifyDeclarationList(c.input, out, &finder, HTML::CssValues::Shortened);
    EXPECT_EQ(out, c.output);
  }
}

// "<!--" and "-->" stay as tokens, and an empty comment is kept wherever removing it would let
// "<", "!--", "--", ">" or "/" join into markup. Examples are a "</style" end tag or a comment
// opener inside the style element.
TEST(CssMinifierTest, MarkupInStyleSheets) {
  expectSheets({
      {"CDO and CDC stay", "<!--\na { b : c }\n-->", "<!-- a{b:c}-->"},
      {"CDO and CDC stay tight", "<!--a{b:c}-->", "<!--a{b:c}-->"},
      {"a comment does not join < and !--", "a{b:<!/**/--x}", "a{b:<!/**/--x}"},
      {"a comment does not join -- and >", "a{b:--/**/>}", "a{b:--/**/>}"},
      {"a comment does not make an end tag", "<//**/style{a:b}", "<//**/style{a:b}"},
      {"a comment between < and / stays", "a{b:</**//style}", "a{b:</**//style}"},
      {"an end tag in a string stays", "a{b:'</style>'  }", "a{b:'</style>'}"},
  });
}

// When the tokenizer meets an unterminated comment or string, a bad url, or a trailing backslash,
// the whole input comes out unchanged. Unclosed blocks, unclosed parentheses and stray braces are
// still minified. In the last two cases a stray "}" or ";" marks where the reader's at-rule or
// selector ends.
TEST(CssMinifierTest, UnterminatedConstructsStayAsTheyAre) {
  expectSheets({
      {"an unterminated comment", "a { b : c } /* x", "a { b : c } /* x"},
      {"an unterminated string", "a { b : \"c  }", "a { b : \"c  }"},
      {"a string broken by a line end", "a { b : 'c\n' ; d : e }", "a { b : 'c\n' ; d : e }"},
      {"a bad url", "a { b : url(x y) ; c : d }", "a { b : url(x y) ; c : d }"},
      {"a url with a quote inside", "a { b : url(x'y) }", "a { b : url(x'y) }"},
      {"an unterminated url", "a { b : url(x", "a { b : url(x"},
      {"a backslash at the end", "a { b : c } \\", "a { b : c } \\"},
      {"a backslash before a line end", "a { b : \\\n }", "a { b : \\\n }"},
      {"an unclosed block is still minified", "a { b : c", "a{b:c"},
      {"an unclosed parenthesis", "a { b : c( d ; }", "a{b:c(d;}"},
      {"a stray closing brace", "} a { b : c }", "}a{b:c}"},
      {"a stray closing brace ends what is read as an at-rule", "@a}b (c : d){e:f}", "@a}b (c : d){e:f}"},
      {"a semicolon in a selector ends what is read as a selector", "a ; @b ~ c{d:e}", "a;@b ~ c{d:e}"},
  });
}

TEST(CssMinifierTest, NeverLonger) {
  expectSheets({
      {"already minified", "a{b:c}", "a{b:c}"},
      {"empty", "", ""},
      {"only blanks", "   ", ""},
      {"a comment that would become an empty comment", "a/**/b{}", "a/**/b{}"},
  });
}

// Every sheet goes through both entry points, even though some are full sheets. A second pass over
// either output must return it unchanged.
TEST(CssMinifierTest, IsIdempotent) {
  const char* const sheets[] = {
      "a /* x */ b , c > d { color : red ; }",
      "a/* x */b{c:1/* y */px}",
      ".\\31 0px , .a\\ b { --x : { a  b } ; margin : 0 auto ! important ; }",
      "@media screen and ( max-width : 1px ) { a:not( .b ) .c { width : calc( 1px + 2px ) } }",
      "<!-- a { b : url( x ) } -->",
      "a{b:</**//style}",
  };
  for (const char* sheet : sheets) {
    SCOPED_TRACE(sheet);
    const std::string once = minifySheet(sheet);
    EXPECT_EQ(minifySheet(once), once);
    EXPECT_EQ(minifyDeclarations(minifyDeclarations(sheet)), minifyDeclarations(sheet));
  }
}

// The input nests 200000 parentheses and 100000 braces. A minifier that recursed or kept a frame
// per level would be pushed hard at this depth. The expected output still trims the blanks around
// the innermost token.
TEST(CssMinifierTest, DeepNestingNeedsNoStack) {
  const std::string deep = "a{b:" + std::string(200000, '(') + " x " + std::string(200000, ')') + " }";
  const std::string out = minifySheet(deep);
  EXPECT_EQ(out, "a{b:" + std::string(200000, '(') + "x" + std::string(200000, ')') + "}");
  const std::string blocks = std::string(100000, '{') + " a " + std::string(100000, '}');
  EXPECT_EQ(minifySheet(blocks), std::string(100000, '{') + "a" + std::string(100000, '}'));
}

// With values shortened: the expected text, the same values as they
// compute, and nothing more to do on a second pass.
void expectValues(const std::vector<Case>& cases, CssText kind) {
  // Runs each case once in Shortened mode with no finder. The changed flag has to match whether
  // the text differs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    const bool changed = kind == CssText::StyleSheet
                             ? HTML::minifyStyleSheet(c.input, out, nullptr, HTML::CssValues::Shortened)
                             : HTML::minifyDeclarationList(c.input, out, nullptr, HTML::CssValues::Shortened);
    EXPECT_EQ(out, c.output);
    EXPECT_EQ(changed, c.output != c.input);
    // Computed reading lets sameCss treat "#ffffff" and "#fff", or "0px" and "0", as equal where
    // an exact token comparison would not. The empty list means no template delimiters.
    EXPECT_TRUE(trimlet::verify::sameCss(c.input, c.output, kind, {}, trimlet::verify::CssValues::Computed));
    // Feeds the shortened output back through the same entry point. It must come back byte for
    // byte, so shortening never leaves a form it would shorten again.
    std::string again;
    if (kind == CssText::StyleSheet) {
      HTML::minifyStyleSheet(out, again, nullptr, HTML::CssValues::Shortened);
    } else {
      HTML::minifyDeclarationList(out, again, nullptr, HTML::CssValues::Shortened);
    }
    EXPECT_EQ(again, out);
  }
}

// A colour is replaced only by an exactly equal form that is strictly shorter; of equally long
// forms the written one stays. For rgb(100%,20%,0%), 20% of 255 is 51 (0x33), so the result is
// #f30; 50% gives 127.5, which is no whole byte, so that colour stays. An alpha of .2 is also 51,
// giving #2223, while .75 gives 191.25 and stays.
TEST(CssMinifierTest, ColorsTakeTheirShortestExactForm) {
  expectValues(
      {
          {"rgb() with commas", "a{color:rgb(0,0,0)}", "a{color:#000}"},
          {"rgb() with blanks", "a{color:rgb(0 0 0)}", "a{color:#000}"},
          {"rgb() with blanks around its arguments", "a{color:rgb( 255 , 0 , 0 )}", "a{color:red}"},
          {"rgb() of whole-byte percentages", "a{color:rgb(100%,20%,0%)}", "a{color:#f30}"},
          {"rgb() of a percentage that is no whole byte stays", "a{color:rgb(50%,0%,0%)}", "a{color:rgb(50%,0%,0%)}"},
          {"rgb() mixing numbers and percentages stays", "a{color:rgb(0,0%,0)}", "a{color:rgb(0,0%,0)}"},
          {"rgb() past 255 stays", "a{color:rgb(256,0,0)}", "a{color:rgb(256,0,0)}"},
          {"rgb() with a fraction stays", "a{color:rgb(0.5,0,0)}", "a{color:rgb(.5,0,0)}"},
          {"rgb() with a variable stays", "a{color:rgb(var(--r),0,0)}", "a{color:rgb(var(--r),0,0)}"},
          {"rgba() whose alpha is a whole byte", "a{color:rgba(34,34,34,.2)}", "a{color:#2223}"},
          {"rgba() whose alpha is no whole byte stays", "a{color:rgba(34,34,34,.75)}", "a{color:rgba(34,34,34,.75)}"},
          {"rgba() opaque", "a{color:rgba(255,0,0,1)}", "a{color:red}"},
          {"rgba() with a percentage alpha", "a{color:rgba(0,0,0,40%)}", "a{color:#0006}"},
          {"rgb() with a slash and alpha", "a{color:rgb(0 0 0/0)}", "a{color:#0000}"},
          {"rgb() with four plain arguments stays", "a{color:rgb(0 0 0 0)}", "a{color:rgb(0 0 0 0)}"},
          {"six digits", "a{color:#ffffff}", "a{color:#fff}"},
          {"eight digits", "a{color:#aabbccdd}", "a{color:#abcd}"},
          {"eight digits, opaque", "a{color:#AABBCCFF}", "a{color:#abc}"},
          {"a shorter name", "a{color:#FF0000}", "a{color:red}"},
          {"a shorter name for six digits", "a{color:#c0c0c0;background:#808080}", "a{color:silver;background:gray}"},
          {"a shorter hex for a name", "a{color:white;border-color:FUCHSIA}", "a{color:#fff;border-color:#f0f}"},
          {"a long name", "a{color:lightgoldenrodyellow}", "a{color:#fafad2}"},
          {"forms of one length stay", "a{color:aqua;background:#0FF;fill:#FFF}",
           "a{color:aqua;background:#0FF;fill:#FFF}"},
          {"transparent and currentColor stay", "a{color:transparent;fill:currentColor}",
           "a{color:transparent;fill:currentColor}"},
          {"gradients", "a{background:linear-gradient(#ffffff,rgb(0,0,0) 50%)}",
           "a{background:linear-gradient(#fff,#000 50%)}"},
          {"shorthands", "a{border:1px solid #000000;box-shadow:inset 0 0 2px black}",
           "a{border:1px solid #000;box-shadow:inset 0 0 2px #000}"},
          {"before !important", "a{color:#ffffff!important}", "a{color:#fff!important}"},
          {"SVG paint", "rect{fill:#ff0000;stroke:rgb(0,0,255)}", "rect{fill:red;stroke:#00f}"},
          {"in nested rules", "a{&:hover{color:#ffffff}}", "a{&:hover{color:#fff}}"},
          {"in @media", "@media print{a{color:#ffffff}}", "@media print{a{color:#fff}}"},
      },
      CssText::StyleSheet);
}

// These are places where a value looks like a colour or number but is not shortened. They include
// custom properties, var() fallbacks, selectors, url() contents, strings, names in non-colour
// properties, unknown or unhandled calls, at-rule preludes, escapes and legacy filter syntax. The
// "}" inside "foo(" case shows that a brace inside an unclosed call ends no block.
TEST(CssMinifierTest, ValuesStayWhereTheyAreNoColorsLengthsOrNumbers) {
  expectValues(
      {
          {"custom properties", "a{--x:#ffffff;--y:0.50;--z:0px;--u:url(\"a\")}",
           "a{--x:#ffffff;--y:0.50;--z:0px;--u:url(\"a\")}"},
          {"var() fallbacks", "a{color:var(--x,#ffffff)}", "a{color:var(--x,#ffffff)}"},
          {"an id selector", "#ffffff,#f00{color:red}", "#ffffff,#f00{color:red}"},
          {"a url() of a fragment", "a{fill:url(#ffffff) #ffffff}", "a{fill:url(#ffffff) #fff}"},
          {"strings", "a{content:\"#ffffff 0.50 0px\"}", "a{content:\"#ffffff 0.50 0px\"}"},
          {"names that are no colours here", "a{font-family:white;animation-name:black;grid-area:red}",
           "a{font-family:white;animation-name:black;grid-area:red}"},
          {"a \"}\" inside an open call closes nothing", "a{background:foo( } white", "a{background:foo(}white"},
          {"calls the minifier does not know", "a{color:color-mix(in srgb,#ffffff,red);fill:foo(#ffffff)}",
           "a{color:color-mix(in srgb,#ffffff,red);fill:foo(#ffffff)}"},
          {"@import", "@import url(\"x.css\") screen and (min-width:0.50em);",
           "@import url(\"x.css\") screen and (min-width:0.50em);"},
          {"@media", "@media (min-width:0.50em){a{b:c}}", "@media (min-width:0.50em){a{b:c}}"},
          {"escaped names", "a{colo\\r:#ffffff;color:whit\\65}", "a{colo\\r:#ffffff;color:whit\\65}"},
          {"an escape hack", "a{color:#ffffff\\9}", "a{color:#ffffff\\9}"},
          {"old IE filters", "a{filter:progid:DXImageTransform.Microsoft.Alpha(opacity=0.50)}",
           "a{filter:progid:DXImageTransform.Microsoft.Alpha(opacity=0.50)}"},
          {"expressions", "a{width:expression(0.50 * 2)}", "a{width:expression(0.50 * 2)}"},
          {"unicode-range", "@font-face{unicode-range:U+0025-00FF,u+0.5}",
           "@font-face{unicode-range:U+0025-00FF,u+0.5}"},
      },
      CssText::StyleSheet);
}

// A bare "0" replaces a zero length only at the top level of a value and only in properties where
// it still means a length. calc(), function arguments, flex, line-height, unitless properties,
// times, angles, percentages and signed zeros keep their unit. Leading and trailing zeros come
// off, except a plain number's point, exponents, digits that would fuse with the next token, and
// numbers over nine digits.
TEST(CssMinifierTest, ZerosAndNumbersLoseWhatTheyDoNotNeed) {
  expectValues(
      {
          {"lengths of zero", "a{margin:0px 0em 0.0rem 00PX}", "a{margin:0 0 0 0}"},
          {"lengths of zero in shorthands", "a{background:url(a.png) 0px 0px;border:0px}",
           "a{background:url(a.png) 0 0;border:0}"},
          {"a percentage of zero stays", "a{width:0%;height:0.0%}", "a{width:0%;height:0%}"},
          {"zero in calc() stays", "a{width:calc(0px + 1.50px)}", "a{width:calc(0px + 1.5px)}"},
          {"zero in functions stays", "a{transform:translate(0px,0px)}", "a{transform:translate(0px,0px)}"},
          {"flex reads a bare zero as a factor", "a{flex:0px;flex-basis:0px}", "a{flex:0px;flex-basis:0px}"},
          {"line-height reads a bare zero as a factor", "a{line-height:0px}", "a{line-height:0px}"},
          {"opacity takes no length", "a{opacity:0px;z-index:0px}", "a{opacity:0px;z-index:0px}"},
          {"times and angles stay", "a{transition-duration:0s;rotate:0deg}", "a{transition-duration:0s;rotate:0deg}"},
          {"a signed zero stays", "a{margin:-0px +0px}", "a{margin:-0px +0px}"},
          {"leading zeros", "a{opacity:0.50;margin:-0.5em 010%}", "a{opacity:.5;margin:-.5em 10%}"},
          {"trailing zeros", "a{width:1.50px;height:10.0px;font-size:100.00%}",
           "a{width:1.5px;height:10px;font-size:100%}"},
          {"a plain number keeps its point", "a{z-index:10.0;line-height:1.00;opacity:0.0}",
           "a{z-index:10.0;line-height:1.0;opacity:.0}"},
          {"exponents stay", "a{width:1.0e3px;opacity:0.50E0}", "a{width:1.0e3px;opacity:0.50E0}"},
          {"numbers in calls", "a{transform:scale(1.50) translate(0.5em);width:calc(100% - 0.50em)}",
           "a{transform:scale(1.5) translate(.5em);width:calc(100% - .5em)}"},
          {"a zero that would join the next number stays", "a { margin: 0px.5em }", "a{margin:0px.5em}"},
          {"a name that would join the length before it stays a hash", "a { border: 1px#ff0000 solid }",
           "a{border:1px#f00 solid}"},
          {"a colour that would join the next one keeps it as it is", "a{color:rgb(0,0,0)white}",
           "a{color:rgb(0,0,0)white}"},
          {"a number of more than nine digits stays as written", "a{color:rgb(0,0,0000000000)x;width:0.1234567890px}",
           "a{color:rgb(0,0,0000000000)x;width:0.1234567890px}"},
      },
      CssText::StyleSheet);
}

// Quotes come off a url() only when the address needs none: no blank, parenthesis, quote or
// escape, and not empty. format() strings keep their quotes.
TEST(CssMinifierTest, UrlsLoseQuotesTheyDoNotNeed) {
  expectValues(
      {
          {"double quotes", "a{background:url(\"img/a.png\")}", "a{background:url(img/a.png)}"},
          {"single quotes and blanks", "a{background:URL( 'a.png' )}", "a{background:URL(a.png)}"},
          {"non-ASCII", "a{background:url(\"\xC3\xA9.png\")}", "a{background:url(\xC3\xA9.png)}"},
          {"in src lists", "@font-face{src:url(\"a.woff2\") format(\"woff2\")}",
           "@font-face{src:url(a.woff2) format(\"woff2\")}"},
          {"a blank stays quoted", "a{background:url(\"a b.png\")}", "a{background:url(\"a b.png\")}"},
          {"parentheses stay quoted", "a{background:url(\"a(1).png\")}", "a{background:url(\"a(1).png\")}"},
          {"quotes stay quoted", "a{background:url(\"a'b\")}", "a{background:url(\"a'b\")}"},
          {"escapes stay quoted", "a{background:url(\"\\61.png\")}", "a{background:url(\"\\61.png\")}"},
          {"an empty address stays", "a{background:url(\"\")}", "a{background:url(\"\")}"},
      },
      CssText::StyleSheet);
}

// Style attributes get the same value shortening as sheets in Shortened mode. Custom properties
// and var() still stay as written.
TEST(CssMinifierTest, StyleAttributeValuesTakeTheirShortestForm) {
  expectValues(
      {
          {"colours and zeros", "color: #ffffff; margin: 0px;", "color:#fff;margin:0"},
          {"an SVG style", "fill:#ff0000;stroke-width:0.50", "fill:red;stroke-width:.5"},
          {"!important", "color:rgb(0,0,0) !important", "color:#000!important"},
          {"custom properties stay", "--a:#ffffff;color:var(--a)", "--a:#ffffff;color:var(--a)"},
      },
      CssText::DeclarationList);
  // Values stay as they are unless asked for.
  EXPECT_EQ(minifyDeclarations("color: #ffffff; margin: 0.50px"), "color:#ffffff;margin:0.50px");
  // Without Shortened mode, the quotes of a url() also stay, even when the address needs none.
  EXPECT_EQ(minifySheet("a { background: url(\"a.png\") }"), "a{background:url(\"a.png\")}");
}

// Every <style> element and style attribute in the corpus, found roughly.
struct CorpusCss {
  // The file name of the page, used only in the trace label.
  std::string page;
  // The raw bytes between "<style ...>" and "</style", or between the quotes of a style attribute.
  // Character references are not decoded.
  std::string text;
  // Picks the entry point and the verifier's reading: StyleSheet for element content,
  // DeclarationList for attributes.
  CssText kind;
};

// The bounds check keeps std::string_view::substr from throwing when at is past the end. A
// position exactly at the end yields an empty view, which starts with no non-empty prefix.
bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
  return at <= text.size() && trimlet::startsWithIgnoringCase(text.substr(at), prefix);
}

// Scans each corpus page byte by byte with two rough patterns instead of parsing HTML. Each match
// moves at past the matched text, so a style attribute inside a style element's content is never
// picked up.
std::vector<CorpusCss> corpusCss() {
  std::vector<CorpusCss> found;
  for (const auto& entry : fs::directory_iterator(TRIMLET_CORPUS_DIR)) {
    if (entry.path().extension() != ".html") continue;
    const std::string page = trimlet_test::readFile(entry.path().string());
    const std::string name = entry.path().filename().string();
    for (std::size_t at = 0; at < page.size(); ++at) {
      // The byte after "<style" has to be ">", a blank or a line end. This filters out longer
      // names that only begin with "style", but a tab after the name is not matched.
      if (page[at] == '<' && startsWithIgnoringCase(page, at, "<style") &&
          (page[at + 6] == '>' || page[at + 6] == ' ' || page[at + 6] == '\n')) {
        const std::size_t open = page.find('>', at);
        // A "<style" with no ">" after it stops the scan of that page, not just of this match.
        if (open == std::string::npos) break;
        std::size_t close = open + 1;
        while (close < page.size() && !startsWithIgnoringCase(page, close, "</style")) ++close;
        found.push_back({name, page.substr(open + 1, close - open - 1), CssText::StyleSheet});
        at = close;
      } else if ((page[at] == ' ' || page[at] == '\n' || page[at] == '\t') &&
                 startsWithIgnoringCase(page, at + 1, "style=") && at + 7 < page.size() &&
                 (page[at + 7] == '"' || page[at + 7] == '\'')) {
        // The value ends at the next occurrence of the same quote character. A missing closing
        // quote stops the scan of the page.
        const std::size_t end = page.find(page[at + 7], at + 8);
        if (end == std::string::npos) break;
        found.push_back({name, page.substr(at + 8, end - at - 8), CssText::DeclarationList});
        at = end;
      }
    }
  }
  return found;
}

TEST(CssMinifierTest, CorpusStyleSheetsKeepTheirTokens) {
  TRIMLET_NEEDS_CORPUS();
  const std::vector<CorpusCss> corpus = corpusCss();
  // The same extracted CSS is checked once with values as written and once shortened.
  for (const HTML::CssValues values : {HTML::CssValues::AsWritten, HTML::CssValues::Shortened}) {
    const bool shortened = values == HTML::CssValues::Shortened;
    SCOPED_TRACE(shortened ? "values shortened" : "values as written");
    // The verifier's reading follows the mode. Shortened output is compared by computed value, and
    // as-written output is compared token for token.
    const auto reading = shortened ? trimlet::verify::CssValues::Computed : trimlet::verify::CssValues::AsWritten;
    // Routes one piece of CSS to the entry point its kind needs, with no fragment finder. Taking
    // the text separately lets the second pass feed the first pass's output.
    const auto minify = [values](const CorpusCss& css, std::string_view text, std::string& out) {
      if (css.kind == CssText::StyleSheet) {
        HTML::minifyStyleSheet(text, out, nullptr, values);
      } else {
        HTML::minifyDeclarationList(text, out, nullptr, values);
      }
    };
    std::size_t sheets = 0, attributes = 0, before = 0, after = 0;
    for (const CorpusCss& css : corpus) {
      SCOPED_TRACE(css.page + ": " + css.text.substr(0, 200));
      std::string out;
      minify(css, css.text, out);
      // Counts sheets and attributes separately for the lower bounds after the loop.
      ++(css.kind == CssText::StyleSheet ? sheets : attributes);
      // On real CSS, as in NeverLonger, the minifier may not grow the text.
      EXPECT_LE(out.size(), css.text.size());
      EXPECT_TRUE(trimlet::verify::sameCss(css.text, out, css.kind, {}, reading)) << out.substr(0, 400);
      std::string again;
      // The output fed through again has to stay the same, in the same mode.
      minify(css, out, again);
      EXPECT_EQ(again, out);
      before += css.text.size();
      after += out.size();
    }
    // These floors show that the rough extraction found enough sheets and attributes for the
    // checks to mean something, and the total has to shrink.
    EXPECT_GT(sheets, 20u);
    EXPECT_GT(attributes, 100u);
    EXPECT_LT(after, before);
    // Prints counts and byte totals per mode for reading in the test log; nothing is asserted on
    // them.
    std::printf("%s: %zu style sheets, %zu style attributes: %zu -> %zu bytes\n",
                shortened ? "values shortened" : "values as written", sheets, attributes, before, after);
  }
}

}  // namespace
