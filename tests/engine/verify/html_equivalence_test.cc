/*
 * Tests compareHtml, which parses an original and an optimized page. It either finds them equal or
 * returns the first Difference, with its kind, a path of element names, a name and an excerpt from
 * each side; describe turns that into one line. Tables of equal pairs show what may change under
 * default options: unrendered blanks, comments, quoting, attribute order, colour forms, implied
 * tags, and script and style tokens. Tables of different pairs pin the reported place and
 * excerpts. Each option test shows a pair equal with the option set and different with default
 * options.
 */
#include "verify/html_equivalence.h"

#include <gtest/gtest.h>

#include <atomic>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "corpus.h"

namespace {

using trimlet::verify::compareHtml;
using trimlet::verify::CompareOptions;
using trimlet::verify::describe;
using trimlet::verify::Difference;
using trimlet::verify::DifferenceKind;

struct EqualCase {
  const char* name;
  std::string original;
  std::string optimized;
};

// Blanks fold to one and drop at block edges, between table parts and list items and around br.
// Inside pre they stay, and only CR and CRLF become line feeds. Character references compare by
// what they decode to, bytes that are not UTF-8 compare as bytes, and a byte order mark must be on
// both sides or neither.
const EqualCase kEqualCases[] = {
    // White space.
    {"runs of white space fold to one blank", "<p>a  \t\n\r\f b</p>", "<p>a b</p>"},
    {"white space at the start and end of blocks", "<div>\n  <p> a </p>\n</div> x", "<div><p>a</p></div>x"},
    {"white space between table parts", "<table> <tr> <td> x </td> </tr> </table>",
     "<table><tr><td>x</td></tr></table>"},
    {"white space around br", "line  <br> next", "line<br>next"},
    {"white space between list items", "<ul>\n <li>a</li>\n <li>b</li>\n</ul>", "<ul><li>a</li><li>b</li></ul>"},
    {"white space in head and between head and body",
     "<html> <head> <meta charset=utf-8> <title> t </title> </head> <body> x </body> </html>\n",
     "<html><head><meta charset=utf-8><title>t</title></head><body>x</body></html>"},
    {"title text folds as document.title does", "<title> a \n b </title>", "<title>a b</title>"},
    {"an inline style that does not keep white space", "<div style=\"white-space: nowrap\">a  b</div>",
     "<div style=\"white-space: nowrap\">a b</div>"},
    {"line ends in pre are line feeds", "<pre>a\r\nb\rc</pre>", "<pre>a\nb\nc</pre>"},
    {"same bytes in a single-byte encoding", "<p>caf\xE9  \xE0</p>", "<p>caf\xE9 \xE0</p>"},
    {"a reference decoded beside a byte Gumbo replaces",
     "<li><a href=x>issue tracker &mdash; please file bugs when you find\n        them</a>\x01",
     "<li><a href=x>issue tracker \xE2\x80\x94 please file bugs when you find them</a>\x01"},
    {"a reference decoded in a value beside a byte that is not UTF-8", "<p title=\"&eacute;\">caf\xE9</p>",
     "<p title=\"\xC3\xA9\">caf\xE9</p>"},

    // Comments.
    {"removed comment between blanks", "<p>a <!-- note --> b</p>", "<p>a  b</p>"},
    {"removed comment between two letters", "<p>a<!-- x -->b</p>", "<p>ab</p>"},
    {"removed comment inside pre", "<pre>a<!-- x -->b</pre>", "<pre>ab</pre>"},
    {"white space of iframe fallback text folds", "<iframe src=x>\n      </iframe>", "<iframe src=x>\n</iframe>"},
    {"removed comments around the document", "<!-- a --><!DOCTYPE html><p>x</p><!-- b -->", "<!DOCTYPE html><p>x</p>"},

    // Attributes.
    {"unquoted values", "<a href=\"x.html\" title='t'>l</a>", "<a href=x.html title=t>l</a>"},
    {"reordered attributes", "<img src=a.png alt=x width=1>", "<img width=1 alt=x src=a.png>"},
    {"#FF0000 is red", "<font color=\"#FF0000\">x</font>", "<font color=red>x</font>"},
    {"#abc is #AABBCC", "<body bgcolor=\"#abc\">", "<body bgcolor=#AABBCC>"},
    {"colour names in any case", "<table bordercolor=NAVY>", "<table bordercolor=#000080>"},
    {"character reference forms", "<p title=\"&amp;&#34;\">&lt;&nbsp;&eacute;</p>",
     "<p title='&#38;\"'>&#60;&#xA0;\xC3\xA9</p>"},

    // Structure.
    {"html, head and body implied", "<!DOCTYPE html><title>t</title><p>x",
     "<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>"},
    {"end tags the parser implies", "<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
    {"unknown elements in any case", "<X-Item>t</X-ITEM>", "<x-item>t</x-item>"},
    {"CDATA in SVG is text", "<svg><text><![CDATA[a<b]]></text></svg>", "<svg><text>a&lt;b</text></svg>"},
    {"template contents", "<template>\n <p>x</p>\n</template>", "<template><p>x</p></template>"},
    {"byte order mark on both sides", "\xEF\xBB\xBF<title>t</title>", "\xEF\xBB\xBF<title>t</title>\n"},
    // Scripts compare by their tokens.
    {"script without its comments and spaces", "<script>\n  a = 1; // one\n  b()\n</script>",
     "<script>a=1;b()</script>"},
    {"script of comments only", "<script>/* a */</script>", "<script></script>"},
    {"json script without spaces", "<script type=application/ld+json>{ \"a\" : 1 }</script>",
     "<script type=application/ld+json>{\"a\":1}</script>"},
};

TEST(HtmlEquivalenceTest, EqualPairs) {
  for (const EqualCase& c : kEqualCases) {
    SCOPED_TRACE(c.name);
    const auto result = compareHtml(c.original, c.optimized);
    // The streamed describe() runs only when the expectation fails, so difference is dereferenced
    // only when the pair is not equal.
    EXPECT_TRUE(result.equal()) << describe(*result.difference);
  }
}

// A pair that must differ, with its expected first difference. The what field is the attribute or
// element name, and is empty for text. The path field joins tag names with " > ", with ":nth(k)"
// for the k-th of several same-named siblings.
struct DifferentCase {
  const char* name;
  std::string original;
  std::string optimized;
  DifferenceKind kind;
  std::string path;
  std::string what;
  std::string originalExcerpt;
  std::string optimizedExcerpt;
};

constexpr auto kAttribute = DifferenceKind::Attribute;
constexpr auto kElement = DifferenceKind::Element;
constexpr auto kText = DifferenceKind::Text;
constexpr auto kDocumentType = DifferenceKind::DocumentType;

// Excerpts show an attribute as name="value" in double quotes whatever its quoting. They show
// "(none)" for an attribute one side lacks, a line end as \n, and "(end of body)" where one side
// has run out. In "alt= swallows the next attribute", the optimized alt takes "src=a.png" as its
// value. An unquoted value also takes a trailing slash, as src=a.png/ shows. A doctype difference
// has an empty path and name.
const DifferentCase kDifferentCases[] = {
    // Attribute values that a careless quote removal changes.
    {"alt= swallows the next attribute", "<img alt=\"\" src=\"a.png\">", "<img alt= src=a.png>", kAttribute,
     "html > body > img", "alt", "alt=\"\"", "alt=\"src=a.png\""},
    {"a slash joins an unquoted URL", "<img src=\"a.png\"/>", "<img src=a.png/>", kAttribute, "html > body > img",
     "src", "src=\"a.png\"", "src=\"a.png/\""},
    {"a stray quote joins an unquoted value", "<a href=\"#x\"\">t</a>", "<a href=#x\"\">t</a>", kAttribute,
     "html > body > a", "href", "href=\"#x\"", "href=\"#x\"\"\""},
    {"attribute added", "<p>x</p>", "<p class=x>x</p>", kAttribute, "html > body > p", "class", "(none)",
     "class=\"x\""},

    // Colours.
    {"#FFF is not #000FFF", "<body bgcolor=\"#FFF\">", "<body bgcolor=\"#000FFF\">", kAttribute, "html > body",
     "bgcolor", "bgcolor=\"#FFF\"", "bgcolor=\"#000FFF\""},
    {"two different colours", "<font color=red>x</font>", "<font color=crimson>x</font>", kAttribute,
     "html > body > font", "color", "color=\"red\"", "color=\"crimson\""},
    {"colours only in colour attributes", "<p class=\"red\">x</p>", "<p class=\"#FF0000\">x</p>", kAttribute,
     "html > body > p", "class", "class=\"red\"", "class=\"#FF0000\""},

    // Elements.
    {"missing element", "<p>a<b>b</b></p>", "<p>ab</p>", kElement, "html > body > p > b", "b", "<b>", "ab"},
    {"missing last element", "<p>a</p><p>b</p>", "<p>a</p>", kElement, "html > body > p:nth(2)", "p", "<p>",
     "(end of body)"},
    {"text added where the original's body ends unwritten", "<p>a</p></\t", "<p>a</p></", kText, "html > body", "",
     "(end of body)", "</"},
    {"text added before a written end tag", "<div>a</div>", "<div>a b</div>", kText, "html > body > div", "", "</div>",
     "a b"},
    {"different nesting", "<div><p>x</p></div>", "<div></div><p>x</p>", kElement, "html > body > div > p", "p", "<p>",
     "</div>"},
    {"renamed element", "<p><b>x</b></p>", "<p><strong>x</strong></p>", kElement, "html > body > p > b", "b", "<b>",
     "<strong>"},
    {"unknown elements by name", "<x-a>t</x-a>", "<x-b>t</x-b>", kElement, "html > body > x-a", "x-a", "<x-a>",
     "<x-b>"},

    // Text.
    {"a blank lost between two inline words", "<p>one <b>two</b></p>", "<p>one<b>two</b></p>", kText, "html > body > p",
     "", "one ", "<b>"},
    {"a blank lost between two images", "<p><img src=a> <img src=b></p>", "<p><img src=a><img src=b></p>", kText,
     "html > body > p", "", " ", "<img src=\"b\">"},
    {"a blank lost inside a text", "<p>a b</p>", "<p>ab</p>", kText, "html > body > p", "", "a b", "ab"},
    {"changed word, located among siblings", "<div>a</div><div>b</div><div><p>c</p></div>",
     "<div>a</div><div>b</div><div><p>d</p></div>", kText, "html > body > div:nth(3) > p", "", "c", "d"},
    {"title text", "<title>a b</title>", "<title>ab</title>", kText, "html > head > title", "", "a b", "ab"},
    {"a blank lost next to a title in body", "<p>a <title>t</title> b</p>", "<p>a <title>t</title>b</p>", kText,
     "html > body > p", "", " b", "b"},
    {"bytes that are not UTF-8", "<p>caf\xE9</p>", "<p>caf\xE8</p>", kText, "html > body > p", "", "caf\xE9",
     "caf\xE8"},
    {"control characters", "<p>a\x01</p>", "<p>a\x02</p>", kText, "html > body > p", "", "a\x01", "a\x02"},

    // Text that counts exactly.
    {"blanks in pre", "<pre>a  b</pre>", "<pre>a b</pre>", kText, "html > body > pre", "", "a  b", "a b"},
    {"line end in pre", "<pre>a\nb</pre>", "<pre>a b</pre>", kText, "html > body > pre", "", "a\\nb", "a b"},
    {"line end in script", "<script>a()\nb()</script>", "<script>a() b()</script>", kText, "html > head > script", "",
     "a()\\nb()", "a() b()"},
    {"script tokens", "<script>a + +b</script>", "<script>a++b</script>", kText, "html > head > script", "", "a + +b",
     "a++b"},
    {"data block spaces", "<script type=text/template>a  b</script>", "<script type=text/template>a b</script>", kText,
     "html > head > script", "", "a  b", "a b"},
    {"blanks in textarea", "<textarea>a  b</textarea>", "<textarea>a b</textarea>", kText, "html > body > textarea", "",
     "a  b", "a b"},
    {"inline style that keeps white space", "<div style=\"color: red; White-Space : pre-wrap\">a  b</div>",
     "<div style=\"color: red; White-Space : pre-wrap\">a b</div>", kText, "html > body > div", "", "a  b", "a b"},
    {"inline style that keeps blanks", "<span style=\"white-space-collapse:preserve\">a  b</span>",
     "<span style=\"white-space-collapse:preserve\">a b</span>", kText, "html > body > span", "", "a  b", "a b"},

    // Document type.
    {"doctype removed", "<!DOCTYPE html><p>x", "<p>x", kDocumentType, "", "", "<!DOCTYPE html>", "no doctype"},
    {"byte order mark removed", "\xEF\xBB\xBF<p>x", "<p>x", kDocumentType, "", "", "byte order mark, no doctype",
     "no doctype"},
};

// White space at the end or start of a line is not rendered, however many
// inline elements lie between it and the element that breaks the line.
const EqualCase kLineEdgeCases[] = {
    {"before a block start, inside two inline elements",
     "<font><b>Tuned for PostgreSQL.  \n</b></font><p>The numbers</p>",
     "<font><b>Tuned for PostgreSQL.</b></font><p>The numbers</p>"},
    {"before a block start that the parser nests in them", "<font><b>PostgreSQL.  \n<p>The numbers</p></b></font>",
     "<font><b>PostgreSQL.<p>The numbers</p></b></font>"},
    {"before a block end", "<div><i><b>x </b> </i></div>", "<div><i><b>x</b></i></div>"},
    {"before br", "<p><span>a \n</span><br>b</p>", "<p><span>a</span><br>b</p>"},
    {"after a block end", "<p>x</p><span><b>\n y</b></span>", "<p>x</p><span><b>y</b></span>"},
    {"after a block start", "<div><a href=x> <em> y</em></a></div>", "<div><a href=x><em>y</em></a></div>"},
    {"before an inline end or after it, the same blank", "<p><b>one </b>two</p>", "<p><b>one</b> two</p>"},
};

// Every pair must be equal under default options; kBlankInLineCases below holds the same kind of
// blank where it lies inside a line and must count.
TEST(HtmlEquivalenceTest, WhiteSpaceAtLineEdgesIsNotText) {
  for (const EqualCase& c : kLineEdgeCases) {
    SCOPED_TRACE(c.name);
    const auto result = compareHtml(c.original, c.optimized);
    EXPECT_TRUE(result.equal()) << describe(*result.difference);
  }
}

// Blanks inside a line still count, whatever inline elements surround them.
const EqualCase kBlankInLineCases[] = {
    {"lost after an inline end", "<p><b>one </b>two</p>", "<p><b>one</b>two</p>"},
    {"lost between two inline elements", "<p><b>one</b> <i>two</i></p>", "<p><b>one</b><i>two</i></p>"},
    {"lost inside nested inline elements", "<p><font><b>one two</b></font></p>", "<p><font><b>onetwo</b></font></p>"},
    {"lost after an image at a line start", "<p><img src=a> b</p>", "<p><img src=a>b</p>"},
    {"lost after text that keeps its white space", "<p><span style=\"white-space:pre\">x</span> y</p>",
     "<p><span style=\"white-space:pre\">x</span>y</p>"},
    {"lost after a quotation mark at a line start", "<p><q> a</q></p>", "<p><q>a</q></p>"},
    {"lost before an image at a line end", "<div>a <img src=b></div>", "<div>a<img src=b></div>"},
    {"lost between words in deep inline elements before a block", "<b><i>one two </i></b><p>x</p>",
     "<b><i>onetwo</i></b><p>x</p>"},
};

TEST(HtmlEquivalenceTest, BlanksInsideALineStillCount) {
  for (const EqualCase& c : kBlankInLineCases) {
    SCOPED_TRACE(c.name);
    const auto result = compareHtml(c.original, c.optimized);
    // ASSERT ends the case before difference is dereferenced if the pages wrongly compare equal.
    ASSERT_FALSE(result.equal());
    EXPECT_EQ(result.difference->kind, DifferenceKind::Text);
  }
}

// Every field of the first difference is checked, so a change in path format or excerpt cutting
// shows here.
TEST(HtmlEquivalenceTest, DifferentPairsNameTheFirstDifference) {
  for (const DifferentCase& c : kDifferentCases) {
    SCOPED_TRACE(c.name);
    const auto result = compareHtml(c.original, c.optimized);
    ASSERT_FALSE(result.equal());
    const Difference& d = *result.difference;
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.path, c.path);
    EXPECT_EQ(d.name, c.what);
    EXPECT_EQ(d.original, c.originalExcerpt);
    EXPECT_EQ(d.optimized, c.optimizedExcerpt);
  }
}

TEST(HtmlEquivalenceTest, DescriptionSaysWhatWhereAndBothSides) {
  const auto result = compareHtml("<p>a</p>\n<p>b</p>", "<p>a</p><p>c</p>");
  ASSERT_FALSE(result.equal());
  EXPECT_EQ(describe(*result.difference),
            "text differs at html > body > p:nth(2) (line 2, optimized line 1): original «b», optimized «c»");
}

TEST(HtmlEquivalenceTest, LongExcerptsAreCutAroundTheDifference) {
  // These twelve words put the difference past the excerpt length. Each excerpt is cut from the
  // front with an ellipsis and keeps the text just before the difference plus the differing part.
  // An attribute excerpt keeps its line end as \n and its double quotes after the cut.
  const std::string words = "one two three four five six seven eight nine ten eleven twelve";
  const struct {
    const char* name;
    std::string original, optimized, originalExcerpt, optimizedExcerpt;
  } cases[] = {
      {"text", "<p>" + words + " thirteen</p>", "<p>" + words + " fourteen</p>", "…e ten eleven twelve thirteen",
       "…e ten eleven twelve fourteen"},
      {"attribute value", "<p title='" + words + "\n13'>", "<p title='" + words + " 13'>",
       "title=\"…ne ten eleven twelve\\n13\"", "title=\"…ne ten eleven twelve 13\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = compareHtml(c.original, c.optimized);
    ASSERT_FALSE(result.equal());
    EXPECT_EQ(result.difference->original, c.originalExcerpt);
    EXPECT_EQ(result.difference->optimized, c.optimizedExcerpt);
  }
}

TEST(HtmlEquivalenceTest, OptionsAddColourNamesAndAttributes) {
  CompareOptions options;
  // "brand" is added as 0x123456 and "red" is redefined as 0x00FF00, so red now equals #00FF00.
  // Through the three-digit form it also equals #0f0 in fill, once colorAttributes makes fill a
  // colour attribute.
  options.colorNames["brand"] = 0x123456;
  options.colorNames["red"] = 0x00FF00;
  options.colorAttributes.insert("fill");
  const EqualCase cases[] = {
      {"a name of the rule set's own", "<font color=brand>x</font>", "<font color=#123456>x</font>"},
      {"a name the rule set defines otherwise", "<font color=red>x</font>", "<font color=#00FF00>x</font>"},
      {"an attribute the rule set treats as a colour", "<svg><rect fill=red /></svg>", "<svg><rect fill=#0f0 /></svg>"},
  };
  for (const EqualCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(compareHtml(c.original, c.optimized, options).equal());
    // Under default options each pair differs: brand is no colour, red is #FF0000, and fill is not
    // read as a colour.
    EXPECT_FALSE(compareHtml(c.original, c.optimized).equal());
  }
}

TEST(HtmlEquivalenceTest, StyleSheetsCompareAsCss) {
  // An HTML style element and a style attribute compare as CSS, so blanks around punctuation and
  // comments drop, while a blank that parts tokens, as in "0 auto", counts. An emptied style sheet
  // differs from one holding a rule.
  const struct {
    const char* original;
    const char* optimized;
    bool equal;
  } cases[] = {
      {"<style> a > b { color : red ; } </style>", "<style>a>b{color:red}</style>", true},
      {"<style>/* nothing */</style><p>x", "<style></style><p>x", true},
      {"<style>a b{c:d}</style>", "<style>ab{c:d}</style>", false},
      {"<style>a{c:d}</style>", "<style></style>", false},
      {"<p style=\"color : red ; \">x", "<p style=color:red>x", true},
      {"<p style=\"margin: 0 auto\">x", "<p style=margin:0auto>x", false},
      // Only HTML's style element holds a style sheet.
      {"<svg><style> a { b : c } </style></svg>", "<svg><style>a{b:c}</style></svg>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    EXPECT_EQ(compareHtml(c.original, c.optimized).equal(), c.equal);
  }
}

TEST(HtmlEquivalenceTest, AStopFlagEndsTheCheck) {
  // The flag is already set when the call starts, so the result is Stopped instead of the text
  // difference. The options hold only a pointer, so the atomic must outlive the call.
  std::atomic<bool> stop{true};
  CompareOptions options;
  options.stop = &stop;
  const auto stopped = compareHtml("<p>a", "<p>b", options);
  ASSERT_FALSE(stopped.equal());
  EXPECT_EQ(stopped.difference->kind, DifferenceKind::Stopped);
  // With the flag cleared, the same options run the check through and find the text difference.
  stop = false;
  EXPECT_EQ(compareHtml("<p>a", "<p>b", options).difference->kind, DifferenceKind::Text);
}

TEST(HtmlEquivalenceTest, TemplateFragmentsInStylesAreOpaqueWhenTheOptionsSaySo) {
  CompareOptions options;
  // With delimiters the fragments are opaque and blanks beside them count, so every pair differs.
  // Without them, braces are CSS braces and those blanks drop, so every pair is equal.
  options.templateDelimiters = {{"{{", "}}"}, {"{%", "%}"}};
  const struct {
    const char* original;
    const char* optimized;
  } cases[] = {
      {"<style>.{{ cls }} .b { color: red } @media {{ query }} { p { margin-left: 40px } } .w { width: calc({{ w }} - "
       "10px) }</style><div class=\"{{ cls }}\"><p class=\"b w\">text</p></div>",
       "<style>.{{cls}}.b{color:red}@media{{query}}{p{margin-left:40px}}.w{width:calc({{w}}- 10px)}</style><div "
       "class=\"{{ cls }}\"><p class=\"b w\">text</p></div>"},
      {"<p style=\"margin:{{ t }} {{ s }}\">x", "<p style=\"margin:{{t}}{{s}}\">x"},
      {"<style>{% t %} {% s %}</style>", "<style>{% t %}{% s %}</style>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    EXPECT_FALSE(compareHtml(c.original, c.optimized, options).equal());
    EXPECT_TRUE(compareHtml(c.original, c.optimized).equal());
  }
}

TEST(HtmlEquivalenceTest, CssValuesAsTheyComputeWhenTheOptionsSaySo) {
  CompareOptions options;
  // Computed values fold colour and zero-length forms in style elements, style attributes and SVG
  // style attributes alike.
  options.cssValues = trimlet::verify::CssValues::Computed;
  const struct {
    const char* original;
    const char* optimized;
  } cases[] = {
      {"<style>a { color: rgb(0,0,0); margin: 0px }</style>", "<style>a{color:#000;margin:0}</style>"},
      {"<p style=\"color: #ffffff; opacity: 0.50\">x", "<p style=\"color:#fff;opacity:.5\">x"},
      {"<svg><rect style=\"fill:#ff0000\"/></svg>", "<svg><rect style=\"fill:red\"/></svg>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    EXPECT_TRUE(compareHtml(c.original, c.optimized, options).equal());
    EXPECT_FALSE(compareHtml(c.original, c.optimized).equal());
  }
  // A colour that is no colour's, and a custom property, still count.
  EXPECT_FALSE(compareHtml("<style>#ffffff{}</style>", "<style>#fff{}</style>", options).equal());
  EXPECT_FALSE(compareHtml("<p style=\"--a:#ffffff\">", "<p style=\"--a:#fff\">", options).equal());
}

TEST(HtmlEquivalenceTest, BooleanAndRedundantAttributesWhenTheOptionsSaySo) {
  CompareOptions options;
  // booleanAttributesByPresence lets checked=checked match a bare checked.
  // redundantAttributesMayGo lets a default script type or form method be left out, the same cases
  // that mayBeLeftOut accepts.
  options.booleanAttributesByPresence = true;
  options.redundantAttributesMayGo = true;
  const struct {
    const char* original;
    const char* optimized;
  } cases[] = {
      {"<input checked=checked>", "<input checked>"},
      {"<script type=text/javascript></script>", "<script></script>"},
      {"<form method=get></form>", "<form></form>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    EXPECT_TRUE(compareHtml(c.original, c.optimized, options).equal());
    EXPECT_FALSE(compareHtml(c.original, c.optimized).equal());
  }
  // A value that is no boolean's, and a type that is not the default, still count.
  EXPECT_FALSE(compareHtml("<p title=x>", "<p title>", options).equal());
  EXPECT_FALSE(compareHtml("<script type=module></script>", "<script></script>", options).equal());
}

// With blockSpaceMayGo, white space between blocks and at their edges may
// go also where the blocks are known to the engine's table only (search,
// dialog) and beside elements that render nothing; every other blank
// counts as before.
TEST(HtmlEquivalenceTest, BlockSpaceWhenTheOptionsSaySo) {
  CompareOptions options;
  options.blockSpaceMayGo = true;
  const struct {
    const char* original;
    const char* optimized;
  } accepted[] = {
      {"<div>a</div>\n<script>x</script>\n<script>y</script>\n<div>b</div>",
       "<div>a</div><script>x</script><script>y</script><div>b</div>"},
      {"<section> <style>p{}</style> <link rel=icon href=i> <p>a</p></section>",
       "<section><style>p{}</style><link rel=icon href=i><p>a</p></section>"},
      {"<search><i>a</i> </search> <i>b</i>", "<search><i>a</i></search><i>b</i>"},
      {"<dialog open><b>a</b> </dialog> <b>b</b>", "<dialog open><b>a</b></dialog><b>b</b>"},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.original);
    EXPECT_TRUE(compareHtml(c.original, c.optimized, options).equal());
    EXPECT_FALSE(compareHtml(c.original, c.optimized).equal());
  }
  // Blanks between inline elements, beside a script within inline content, or between text and an
  // image still count with the option set.
  const struct {
    const char* original;
    const char* optimized;
  } refused[] = {
      {"<div><span>a</span> <span>b</span></div>", "<div><span>a</span><span>b</span></div>"},
      {"<div><b>a</b> <script>x</script> <b>b</b></div>", "<div><b>a</b><script>x</script><b>b</b></div>"},
      {"<div>a <script>x</script>b</div>", "<div>a<script>x</script>b</div>"},
      {"<p>a <img src=i></p>", "<p>a<img src=i></p>"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.original);
    EXPECT_FALSE(compareHtml(c.original, c.optimized, options).equal());
  }
}

TEST(HtmlEquivalenceTest, EveryCorpusPageEqualsItself) {
  // Each .html file in the corpus folder is compared with itself, so reading a page alone must
  // never yield a difference.
  TRIMLET_NEEDS_CORPUS();
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TRIMLET_CORPUS_DIR)) {
    if (entry.path().extension() != ".html") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    // Read in binary, so bytes and line ends reach compareHtml unchanged.
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto result = compareHtml(page, page);
    EXPECT_TRUE(result.equal()) << describe(*result.difference);
    ++pages;
  }
  // At least one page must be found, so an empty or wrong folder cannot pass quietly.
  EXPECT_GT(pages, 0);
}

}  // namespace
