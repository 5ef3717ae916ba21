/*
 * Tests the trimlet::js script minifier, which writes shortened text through an out parameter and
 * returns false where a script must stay as it came. The table test minifies each case, then
 * minifies the result again to check that nothing more changes, and asks sameScriptTokens whether
 * input and output still lex to the same tokens. scriptKindOf is checked for how it turns the type
 * and language attributes into a ScriptKind. sameScriptTokens is tested on its own, and the Lexer
 * is tested for the token kinds it yields.
 */
#include "js/script_minifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "js/js_lexer.h"

namespace {

using trimlet::js::Goal;
using trimlet::js::Lexer;
using trimlet::js::ScriptKind;
using trimlet::js::TokenKind;

// kind defaults to Classic, so only the Module, Json and Other cases give a fourth field.
struct Case {
  const char* name;
  std::string input;
  // The minified text, or nullopt where the script stays as it came.
  std::optional<std::string> output;
  ScriptKind kind = ScriptKind::Classic;
};

// Folds the boolean result and the out parameter into one optional, so a refusal compares equal to
// nullopt in the table and whatever out holds is dropped.
std::optional<std::string> minified(std::string_view text, ScriptKind kind) {
  std::string out;
  if (!trimlet::js::minifyScript(text, kind, out)) return std::nullopt;
  return out;
}

TEST(ScriptMinifierTest, Table) {
  // Spaces that stop tokens from merging are kept: "a+ +b" must not become "a++b", which lexes as
  // an increment (see the token test below), and "1 .toString()" keeps its space so the dot is not
  // read as part of the number. Line breaks stay where a semicolon may be inserted, as in
  // "return\nx". A nullopt output means minifyScript refuses: the lexer fails, the script holds
  // "</script>" in a string, or a slash after yield or after a label's block cannot be told apart
  // as division or regex.
  const std::vector<Case> cases = {
      {"spaces between names stay one", "var  a =  1 ;\n", "var a=1;"},
      {"comments go", "a = 1; // one\n/* two */ b = 2;", "a=1;b=2;"},
      {"licence comments stay", "/*! keep */\nvar a;/* @license MIT */ var b; // @preserve x\nc()",
       "/*! keep */\nvar a;/* @license MIT */var b;// @preserve x\nc()"},
      {"conditional compilation stays", "/*@cc_on @*/ a", "/*@cc_on @*/a"},
      {"hashbang stays", "#!/usr/bin/env node\nrun()", "#!/usr/bin/env node\nrun()"},
      // Line breaks where a semicolon may be inserted.
      {"line break before ++", "a\n++b", "a\n++b"},
      {"line break after return", "return\nx", "return\nx"},
      {"line break before a call", "a\n(b)", "a\n(b)"},
      {"line break before a template", "a\n`b`", "a\n`b`"},
      {"line break after postfix ++", "a++\nb", "a++\nb"},
      {"line break between statements", "a = 1\nb = 2", "a=1\nb=2"},
      {"line break after an operator goes", "a =\n  b +\n  c", "a=b+c"},
      {"line break before a dot goes", "a\n  .b()\n  .c()", "a.b().c()"},
      {"line break before a closing brace goes", "function f() {\n  return 1\n}\n", "function f(){return 1}"},
      {"line break before an operator after get stays", "class A { get\n*x(){} }", "class A{get\n*x(){}}"},
      {"comment with a line break is one", "a /*\n*/ b", "a\nb"},
      {"line break after a block goes", "if (a) {\n  b()\n}\nc();\nfunction f() {}\n(d)",
       "if(a){b()}c();function f(){}(d)"},
      {"line break after a function expression stays", "x = function () {}\n(d)", "x=function(){}\n(d)"},
      {"line break after an arrow body stays", "x = () => {}\n(d)", "x=()=>{}\n(d)"},
      {"line break after an object literal stays", "x = {}\n[d]", "x={}\n[d]"},
      {"line break after a class body stays", "class A {}\n[d]", "class A{}\n[d]"},
      {"line break after a brace in a for head stays", "for (;function () {}\n+1;) ;", "for(;function(){}\n+1;);"},
      // Tokens that would run together.
      {"plus plus", "a + +b", "a+ +b"},
      {"minus minus", "a - -b", "a- -b"},
      {"plus increment", "a + ++b", "a+ ++b"},
      {"division before a regular expression", "a = b / /c/.source.length", "a=b/ /c/.source.length"},
      {"number before a dot", "1 .toString()", "1 .toString()"},
      {"regular expression before in", "/a/ in b", "/a/ in b"},
      {"regular expression flags before in", "/a/g in b", "/a/g in b"},
      {"escaped name", "a\\u{62} c", "a\\u{62} c"},
      {"bigint and separators", "x = 1_000n + 0x1_Fn", "x=1_000n+0x1_Fn"},
      {"private names", "class A { #x = 1; m() { return #x in this } }", "class A{#x=1;m(){return#x in this}}"},
      {"string after keyword", "return 'a'", "return'a'"},
      {"comparison and not", "a < !b", "a< !b"},
      {"less than before a regular expression", "x < /script/.source.length", "x< /script/.source.length"},
      {"decrement before greater than", "x-- > 0", "x-- >0"},
      {"dot before a digit", "a. 3", "a. 3"},
      {"nullish before an equals sign", "a ?? = b", "a?? =b"},
      {"hash without a name",
       "#\xE2\x80\xA8"
       "a",
       std::nullopt},
      // Regular expressions told from division.
      {"regex after return", "return /a b/g", "return/a b/g"},
      {"regex after typeof", "typeof /a b/", "typeof/a b/"},
      {"division after a name", "a / b / c", "a/b/c"},
      {"division after a closing parenthesis", "(a) / 2 / (b)", "(a)/2/(b)"},
      {"regex after an if head", "if (a) /b c/.test(d)", "if(a)/b c/.test(d)"},
      {"division after a bracket", "a[0] / 2 / b", "a[0]/2/b"},
      {"regex after a block", "{}\n/a b/.test(c)", "{}/a b/.test(c)"},
      {"division after an object literal", "x = {} / 2 / y", "x={}/2/y"},
      {"division after a property named like a keyword", "a.return / 2 / b", "a.return/2/b"},
      {"regex after a function declaration", "function f() {}\n/a b/.test(c)", "function f(){}/a b/.test(c)"},
      {"division after a function expression", "x = function () {} / 2", "x=function(){}/2"},
      {"regex class with a slash", "x = /[/]/ ", "x=/[/]/"},
      {"division after postfix", "a++ / 2", "a++/2"},
      {"slash after yield is not told", "yield /a/", std::nullopt},
      {"regex after an arrow body", "x = () => {}\n/a b/.test(c)", "x=()=>{}\n/a b/.test(c)"},
      {"division after an object literal in a for head", "for (;{} / 2 / a;) ;", "for(;{}/2/a;);"},
      {"slash after a label's block is not told", "a: {}\n/a/", std::nullopt},
      // Escapes in strings that are longer than their characters.
      {"escaped slashes and ampersands in strings are written plain", R"(x = "a\/b\u002Fc\u002fd\u0026e" + 'f\/')",
       R"(x="a/b/c/d&e"+'f/')"},
      {"escaped slash after a less-than sign stays", R"(x = '<\/b>' + "<\u002Fi>")", R"(x='<\/b>'+"<\u002Fi>")"},
      {"escaped backslash before u002F stays", R"(x = "\\u002F\\/")", R"(x="\\u002F\\/")"},
      {"other escapes stay", R"(x = "\x2F\u002E\u0027\n")", R"(x="\x2F\u002E\u0027\n")"},
      {"escaped slash in a template or a regex stays", "x = `a\\/b` + /c\\/d/", "x=`a\\/b`+/c\\/d/"},
      {"plain string between tokens", "return \"\\/\"+\n\"\\/\"\nin a", "return\"/\"+\"/\"\nin a"},
      {"line break before a plain string stays", "a\n'\\/'", "a\n'/'"},
      // Templates.
      {"template with nested substitutions", "`a ${ `b ${ c } d` } e ${ {x: 1}.x }`", "`a ${`b ${c} d`} e ${{x:1}.x}`"},
      {"template keeps its spaces", "x = `  a\n  b  `", "x=`  a\n  b  `"},
      {"division after a template", "`a` / 2", "`a`/2"},
      // HTML-like comments.
      {"html close comment at a line start goes", "a = 1\n--> note\nb", "a=1\nb"},
      {"html comments around a script go", "<!-- hide\na()\n// -->", "a()"},
      {"html open comment in a string stays", "x = '<!--' + y", "x='<!--'+y"},
      {"html open comment with a script tag stays as it came", "x = '<!--<script>'", std::nullopt},
      {"no script tag made where an html open comment stands", "x = '<!--'; a < script", std::nullopt},
      {"html open comment in a module", "a <!--b", "a<!--b", ScriptKind::Module},
      {"no html open comment made of three tokens", "'<!--'; a <!\n--b", "'<!--';a<! --b"},
      {"end tag in a string stays as it came", "x = '</script>'", std::nullopt},
      {"end tag in any case", "x = '</SCRIPT>'", std::nullopt},
      {"module reads no html close comment", "a\n--> b", "a\n-->b", ScriptKind::Module},
      {"no html close comment made at a line start", "a\n-- > b", "a\n-- >b", ScriptKind::Module},
      // Scripts the lexer cannot read.
      {"unterminated string", "x = 'abc", std::nullopt},
      {"unterminated comment", "x /* abc", std::nullopt},
      {"unterminated template", "x = `abc${", std::nullopt},
      {"unterminated regex", "x = /abc", std::nullopt},
      {"unbalanced bracket", "f(a]", std::nullopt},
      {"name right after a number", "3in x", std::nullopt},
      // JSON.
      {"json loses white space", "{ \"a\" : [ 1, 2 ],\n \"b c\": null }", "{\"a\":[1,2],\"b c\":null}",
       ScriptKind::Json},
      {"json with a comment stays as it came", "{ \"a\": 1 } // x", std::nullopt, ScriptKind::Json},
      {"data blocks stay as they came", "a  b", std::nullopt, ScriptKind::Other},
  };
  // SCOPED_TRACE puts the case name on any failure inside the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(minified(c.input, c.kind), c.output);
    // A second pass changes nothing, and the tokens stay.
    if (c.output) {
      EXPECT_EQ(minified(*c.output, c.kind), c.output);
      // The input and output must have equal tokens, even where escapes such as "\/" were written
      // plain.
      EXPECT_TRUE(trimlet::js::sameScriptTokens(c.input, *c.output, c.kind));
    }
  }
}

// The type is trimmed and compared without regard to case (" Text/JavaScript " gives Classic),
// while a type with parameters gives Other. The language attribute decides only when the type is
// absent, so "text/plain" with "javascript" gives Other. An absent or empty attribute counts as
// Classic.
TEST(ScriptMinifierTest, KindByTypeAndLanguage) {
  struct KindCase {
    std::optional<std::string_view> type, language;
    ScriptKind kind;
  };
  const std::vector<KindCase> cases = {
      {std::nullopt, std::nullopt, ScriptKind::Classic},
      {"", std::nullopt, ScriptKind::Classic},
      {" Text/JavaScript ", std::nullopt, ScriptKind::Classic},
      {"application/x-javascript", std::nullopt, ScriptKind::Classic},
      {"text/javascript1.5", std::nullopt, ScriptKind::Classic},
      {"text/javascript; charset=utf-8", std::nullopt, ScriptKind::Other},
      {"module", std::nullopt, ScriptKind::Module},
      {"importmap", std::nullopt, ScriptKind::Json},
      {"speculationrules", std::nullopt, ScriptKind::Json},
      {"application/ld+json", std::nullopt, ScriptKind::Json},
      {"text/template", std::nullopt, ScriptKind::Other},
      {"text/x-handlebars", std::nullopt, ScriptKind::Other},
      {std::nullopt, "JavaScript", ScriptKind::Classic},
      {std::nullopt, "vbscript", ScriptKind::Other},
      {std::nullopt, "", ScriptKind::Classic},
      {"text/plain", "javascript", ScriptKind::Other},
  };
  for (const KindCase& c : cases) {
    // value_or prints "(none)" for an absent attribute, so each trace names its pair.
    SCOPED_TRACE(std::string(c.type.value_or("(none)")) + " / " + std::string(c.language.value_or("(none)")));
    EXPECT_EQ(trimlet::js::scriptKindOf(c.type, c.language), c.kind);
  }
}

TEST(ScriptMinifierTest, TokensComparedWithoutSpaceAndComments) {
  EXPECT_TRUE(trimlet::js::sameScriptTokens("a = 1 // x\n", "a=1", ScriptKind::Classic));
  EXPECT_FALSE(trimlet::js::sameScriptTokens("a = 1", "a = 2", ScriptKind::Classic));
  EXPECT_FALSE(trimlet::js::sameScriptTokens("a + +b", "a++b", ScriptKind::Classic));
  EXPECT_FALSE(trimlet::js::sameScriptTokens("a()\nb()", "a() b()", ScriptKind::Classic));
  EXPECT_TRUE(trimlet::js::sameScriptTokens("a(\n)\n.b", "a().b", ScriptKind::Classic));
  EXPECT_TRUE(trimlet::js::sameScriptTokens("f(a</b)", "f(a</b)", ScriptKind::Classic));
  EXPECT_FALSE(trimlet::js::sameScriptTokens("/*! kept */a", "a", ScriptKind::Classic));
  EXPECT_TRUE(trimlet::js::sameScriptTokens(R"(x = "a\/b\u0026")", R"(x="a/b&")", ScriptKind::Classic));
  EXPECT_FALSE(trimlet::js::sameScriptTokens(R"(x = "a\/b")", R"(x="a/c")", ScriptKind::Classic));
  EXPECT_FALSE(trimlet::js::sameScriptTokens(R"(x = /a\/b/)", R"(x=/a/b/)", ScriptKind::Classic));
  EXPECT_TRUE(trimlet::js::sameScriptTokens("{ \"a\": 1 }", "{\"a\":1}", ScriptKind::Json));
  EXPECT_FALSE(trimlet::js::sameScriptTokens("{ \"a \": 1 }", "{\"a\":1}", ScriptKind::Json));
}

// "/c/g" is a Regex because it follows "=". The template splits into "`d${" and "}f`" with the
// name e between them, "#g" is a PrivateName, and the trailing "// h" comes back as a Comment
// token.
TEST(JsLexerTest, TokenKinds) {
  Lexer lexer("a.b = /c/g, `d${e}f` + #g + 1e3 // h", Goal::Script);
  std::vector<TokenKind> kinds;
  // Stopping on Error as well as End keeps a lexer failure from looping; the list is then cut
  // short and the comparison fails.
  for (auto t = lexer.next(); t.kind != TokenKind::End && t.kind != TokenKind::Error; t = lexer.next())
    kinds.push_back(t.kind);
  const std::vector<TokenKind> expected = {
      TokenKind::Name,        TokenKind::Punctuator, TokenKind::Name,   TokenKind::Punctuator, TokenKind::Regex,
      TokenKind::Punctuator,  TokenKind::Template,   TokenKind::Name,   TokenKind::Template,   TokenKind::Punctuator,
      TokenKind::PrivateName, TokenKind::Punctuator, TokenKind::Number, TokenKind::Comment,
  };
  EXPECT_EQ(kinds, expected);
}

}  // namespace
