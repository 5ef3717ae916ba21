// The proof that a page's style sheets cannot show the white space between
// blocks: style sheets, style attributes and whole pages, each row with the
// verdict it must get.
#include "rules/block_space_proof.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using HTML::BlockSpaceVerdict;
using V = BlockSpaceVerdict;

struct SheetCase {
  const char* name;
  const char* css;
  V verdict;
};

// A row's label only names its trace, so the two rows labelled "empty" do not clash. The rows show
// which look-alikes stay invisible: display in a custom property or under another name ending in
// display, in a comment, or behind an IE star or underscore. A display value inside @media,
// @keyframes or a nested rule still counts.
const SheetCase kSheetCases[] = {
    // Safe.
    {"empty", "", V::Invisible},
    {"block-level displays", "a{display:block}b{display:flex!important}c{display: list-item}d{display:-webkit-box}",
     V::Invisible},
    {"two keywords of a block", "div{display:block flow-root}", V::Invisible},
    {"hidden", "div{display:none}", V::Invisible},
    {"folding white space", "p{white-space:nowrap}q{white-space-collapse:collapse}", V::Invisible},
    {"content on an element", "q{content:'x'}", V::Invisible},
    {"no content on a generated box", "p::before{content:none;color:red}", V::Invisible},
    {"markers outside", "ul{list-style:square outside}", V::Invisible},
    {"other properties named alike", "@font-face{font-display:swap}p{--display:inline;x-display:inline}", V::Invisible},
    {"at-rules and comments", "@charset 'utf-8';/* display:inline */@media (min-width:1px){p{display:block}}",
     V::Invisible},
    {"an IE hack that browsers drop", "p{*display:inline;_display:inline}", V::Invisible},
    // A box made inline, or any value not known to keep it a block.
    {"inline", "span,div{display:inline}", V::InlineDisplay},
    {"inline-block in a media query", "@media print{.x{display:inline-block}}", V::InlineDisplay},
    {"contents", "div{display:contents}", V::InlineDisplay},
    {"a table cell", "div{display:table-cell}", V::InlineDisplay},
    {"inherit", "div{display:inherit}", V::InlineDisplay},
    {"a variable", "div{display:var(--d)}", V::InlineDisplay},
    {"in a nested rule", "div{color:red;& p{display:inline}}", V::InlineDisplay},
    {"in capitals", "DIV{DISPLAY:INLINE}", V::InlineDisplay},
    {"in a keyframe", "@keyframes k{to{display:inline}}", V::InlineDisplay},
    {"the last declaration without ;", "div{color:red;display:inline}", V::InlineDisplay},
    // White space kept.
    {"pre", "div{white-space:pre}", V::KeptWhiteSpace},
    {"pre-line", "div{white-space:pre-line}", V::KeptWhiteSpace},
    {"break-spaces", "div{white-space:break-spaces}", V::KeptWhiteSpace},
    {"preserve", "div{white-space-collapse:preserve-breaks}", V::KeptWhiteSpace},
    {"white-space inherit", "div{white-space:inherit}", V::KeptWhiteSpace},
    // Generated content and markers.
    {"after", "li::after{content:'\\00bb'}", V::GeneratedContent},
    {"before in the old form", "li:before{content:'x'}", V::GeneratedContent},
    {"a marker", "li::marker{content:'-'}", V::GeneratedContent},
    {"a generated box in a list of selectors", "a,li::after{content:attr(x)}", V::GeneratedContent},
    {"markers inside", "ul{list-style:inside square}", V::GeneratedContent},
    {"marker position inside", "ol{list-style-position:inside}", V::GeneratedContent},
    // Selectors that white space inside an element changes.
    {"empty", "div:empty{display:none}", V::EmptySelector},
    {"empty inside :not", "div:not(:empty){margin:0}", V::EmptySelector},
    {"all", "div{all:unset}", V::AllProperty},
    // What the tokenizer reads with recovery, and escapes that could spell a name.
    {"a comment left open", "div{display:block}/* x", V::UnreadableCss},
    {"a string cut by a line end", "div{content:'a\nb'}", V::UnreadableCss},
    {"an escaped property name", "div{dis\\play:inline}", V::UnreadableCss},
    {"an escaped pseudo-element", "li::af\\ter{content:'x'}", V::UnreadableCss},
    // Imports need a folder: a sheet on its own has none.
    {"an import", "@import url(a.css);", V::NoFolder},
    {"a remote import", "@import 'https://example.com/a.css';", V::UnreadableSheet},
    {"an import from the site's root", "@import '/a.css';", V::UnreadableSheet},
};

// Verdicts are compared as the text describe gives, so a failure prints both verdicts readably.
TEST(BlockSpaceProofTest, StyleSheets) {
  for (const SheetCase& c : kSheetCases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(HTML::describe(HTML::checkStyleSheet(c.css)), HTML::describe(c.verdict));
  }
}

// checkDeclarations reads a style attribute's body. The stray-brace row shows that text after a
// "}" is still read as declarations.
const SheetCase kDeclarationCases[] = {
    {"safe", "color:red; display:block", V::Invisible},
    {"inline", "color:red; display:inline-block", V::InlineDisplay},
    {"pre-wrap", "white-space : pre-wrap", V::KeptWhiteSpace},
    // No selector: content is an element's own.
    {"content", "content:'x'", V::Invisible},
    {"a stray brace", "color:red}display:inline", V::InlineDisplay},
};

TEST(BlockSpaceProofTest, StyleAttributes) {
  for (const SheetCase& c : kDeclarationCases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(HTML::describe(HTML::checkDeclarations(c.css)), HTML::describe(c.verdict));
  }
}

// Whole pages from a folder that holds a.css (safe), bad.css (inline), and
// imports.css, which imports a.css and, through sub/more.css, bad.css.
class BlockSpacePageTest : public ::testing::Test {
 protected:
  // The folder name carries the fixture's address, so two fixtures alive at once never share a
  // folder. "sub" is made first because the file stream does not create folders. imports.css
  // reaches bad.css in two steps, with sub/more.css importing "../bad.css" relative to its own
  // folder, and cycle.css imports itself. page.html is never written: its path only places the
  // page in this folder.
  void SetUp() override {
    m_folder = std::filesystem::temp_directory_path() /
               ("block_space_proof_test_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(m_folder / "sub");
    write("a.css", "div{display:block}");
    write("bad.css", "div{display:inline}");
    write("imports.css", "@import 'a.css';@import url(sub/more.css);");
    write("sub/more.css", "@import \"../bad.css\";");
    write("cycle.css", "@import 'cycle.css';p{margin:0}");
    m_page = (m_folder / "page.html").string();
  }
  // Removes the folder and everything in it after each test, whatever the outcome.
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  // Writes relative to the fixture's folder. Errors are not checked, so a failed write shows up as
  // a wrong verdict.
  void write(const std::string& name, const std::string& text) { std::ofstream(m_folder / name) << text; }

  std::filesystem::path m_folder;
  std::string m_page;
};

TEST_F(BlockSpacePageTest, EverySheetOfThePageIsRead) {
  const struct {
    const char* name;
    const char* page;
    bool fromFile;
    V verdict;
  } cases[] = {
      {"no sheets", "<div>\n<p>a</p>\n</div>", true, V::Invisible},
      {"a safe style element", "<style media=print>div{display:block}</style>", true, V::Invisible},
      {"any style element", "<style>a{}</style><STYLE type=text/css>p{display:inline}</STYLE>", true, V::InlineDisplay},
      {"a style element in svg", "<svg><style>p{white-space:pre}</style></svg>", true, V::KeptWhiteSpace},
      {"a style attribute", "<p class=x style=\"display:inline\">", true, V::InlineDisplay},
      {"a style attribute in capitals and single quotes", "<p STYLE = 'display:inline'>", true, V::InlineDisplay},
      {"a bare style attribute", "<p/style=display:contents>", true, V::InlineDisplay},
      {"a style attribute with a reference", "<p style=\"font-family:&quot;a&quot;\">", true, V::UnreadableCss},
      {"a name that only ends in style", "<p data-style=\"display:inline\">", true, V::Invisible},
      {"text in a script that writes an attribute", "<script>x='<p style=\"display:inline\">'</script>", true,
       V::InlineDisplay},
      {"a local linked sheet", "<link rel=stylesheet href=a.css>", true, V::Invisible},
      {"with a query and in another case", "<LINK REL='Alternate StyleSheet' HREF='a.css?v=2'>", true, V::Invisible},
      {"an escaped address", "<link rel=stylesheet href=\"%61.css\">", true, V::Invisible},
      {"a linked sheet that shows it", "<link href=bad.css rel=stylesheet>", true, V::InlineDisplay},
      {"imports followed", "<link rel=stylesheet href=imports.css>", true, V::InlineDisplay},
      {"an import cycle", "<link rel=stylesheet href=cycle.css>", true, V::Invisible},
      {"an import in a style element", "<style>@import 'bad.css';</style>", true, V::InlineDisplay},
      {"a missing sheet", "<link rel=stylesheet href=missing.css>", true, V::UnreadableSheet},
      {"a remote sheet", "<link rel=stylesheet href=https://example.com/a.css>", true, V::UnreadableSheet},
      {"a sheet without scheme", "<link rel=stylesheet href=//example.com/a.css>", true, V::UnreadableSheet},
      {"a sheet from the site's root", "<link rel=stylesheet href=/a.css>", true, V::UnreadableSheet},
      {"a sheet found from a base", "<base href=../><link rel=stylesheet href=a.css>", true, V::UnreadableSheet},
      {"another kind of link", "<link rel=icon href=missing.png>", true, V::Invisible},
      {"a sheet loaded ahead", "<link rel=preload as=style href=missing.css>", true, V::UnreadableSheet},
      {"a linked sheet of a text from no file", "<link rel=stylesheet href=a.css>", false, V::NoFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A row not from a file passes no path, so a relative link has no folder to be read from and
    // gives NoFolder.
    EXPECT_STREQ(HTML::describe(HTML::proveBlockSpace(c.page, c.fromFile ? &m_page : nullptr)),
                 HTML::describe(c.verdict));
  }
}

}  // namespace
