// The optional-tag and invisible white-space rules through the optimizing
// pass: what each leaves out, where it must not, and that a rule set
// without them writes what it always wrote.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "pass_runner.h"
#include "rules/trimcore.h"
#include "verify/html_equivalence.h"

namespace {

using HTML::Trimcore;
using trimlet::Rule;
using Setup = std::function<void(Trimcore&)>;
using trimlet_test::optimize;

// An empty std::function, which tests false: LeavesOutWhatTheParserInfers runs the meaning check
// only for cases whose setup is set, so the rules-off cases are compared as text alone.
const Setup kOff;
// Each setup switches on the settings it names on the Trimcore it is given; kTags and kSpace each
// switch on one of the two rules, so a case can show what that rule does alone.
const Setup kTags = [](Trimcore& r) { r.setOn(Rule::kOptionalTags, true); };
const Setup kSpace = [](Trimcore& r) { r.setOn(Rule::kInvisibleWhiteSpace, true); };
// Both rules together. Most setups below call it first and then add one setting, so a case that
// uses one differs from the plain two-rule run by that setting alone.
const Setup kBoth = [](Trimcore& r) {
  r.setOn(Rule::kOptionalTags, true);
  r.setOn(Rule::kInvisibleWhiteSpace, true);
};
// Comments are deleted too. With kBoth alone, a comment right after the body start tag keeps that
// tag; the case that uses this setup shows the tag kept even though the comment is gone.
const Setup kBothDeleteComments = [](Trimcore& r) {
  kBoth(r);
  r.setDeleteComments(true);
};
// Comments are compressed in a pass of their own; NothingIsLeftOutInsideComments uses it to show
// that list end tags held inside a comment are not touched.
const Setup kBothCompressComments = [](Trimcore& r) {
  kBoth(r);
  r.setCompressComments(true);
};
// Renames x-li to li, so the optional-tag rule sees an li and the renamed item's end tag can go.
// The case marks sameDocument false, because to a parser the input's x-li is another element.
const Setup kBothBToP = [](Trimcore& r) {
  kBoth(r);
  r.addChangeTag("x-li", "li", true);
};
// Removes font tags while their content stays; a parser builds another tree without the font
// element, so the case that uses it skips the meaning check.
const Setup kBothDeleteFont = [](Trimcore& r) {
  kBoth(r);
  r.addDeletingTag("font", true);
};
// Pre and script are copied as they came. In the case that uses it, the "</b" in the script text
// and the "<p>" in the pre count as no markup of the page, while the paragraph after the pre still
// loses its end tag.
const Setup kBothPreVerbatim = [](Trimcore& r) {
  kBoth(r);
  r.addNotCompressTag("pre", true);
  r.addNotCompressTag("script", true);
};

// One row of a table: a name that SCOPED_TRACE shows on failure, the setup applied to the rules,
// the input, and the exact text the pass must write.
struct RuleCase {
  const char* name;
  Setup setup;
  std::string input;
  std::string output;
  // Whether a parser builds the same document from both: not so where a
  // rule of old renames or deletes tags.
  bool sameDocument = true;
};

// A whole page with doctype, html, head and body tags, each followed by a line feed. With both
// rules the html, head and body tags and the line feeds among them go; only the line feed after
// the paragraph stays, since it is text of the body.
const std::string kPage =
    "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n";

// Each "rules off" row pins what the pass writes with neither rule on. A row whose output keeps an
// end tag shows a place where leaving it out would change the tree, or where reading ahead stops:
// before text, a kept comment, inline content, white space or a misnested tag.
const RuleCase kCases[] = {
    // Optional end tags.
    {"list items", kBoth, "<ul><li>a</li><li>b</li></ul>", "<ul><li>a<li>b</ul>"},
    {"list items, rules off", kOff, "<ul><li>a</li><li>b</li></ul>", "<ul><li>a</li><li>b</li></ul>"},
    {"white space between items keeps their end tags", kBoth, "<ul>\n<li>a</li>\n<li>b</li>\n</ul>",
     "<ul>\n<li>a</li>\n<li>b</li>\n</ul>"},
    {"item followed by text", kBoth, "<ul><li>a</li>b</ul>", "<ul><li>a</li>b</ul>"},
    {"item followed by a kept comment", kBoth, "<ul><li>a</li><!--c--><li>b</ul>", "<ul><li>a</li><!--c--><li>b</ul>"},
    {"misnested item stops the model", kBoth, "<ul><li><b>a</li></b><li>b</li></ul>",
     "<ul><li><b>a</li></b><li>b</li></ul>"},
    {"upper-case tags", kBoth, "<UL><LI>a</LI><LI>b</LI></UL>", "<UL><LI>a<LI>b</UL>"},
    {"paragraphs", kBoth, "<div><p>a</p><p>b</p></div>", "<div><p>a<p>b</div>"},
    {"paragraph before inline content", kBoth, "<p>a</p><span>b</span>", "<p>a</p><span>b</span>"},
    {"paragraph in a link", kBoth, "<a href=x><p>a</p></a>", "<a href=x><p>a</p></a>"},
    {"paragraph before white space and a div", kBoth, "<p>a</p> <div>b</div>", "<p>a</p> <div>b</div>"},
    // The pass drops the blank before a "<p>" by its own rule: then nothing
    // stands between the two.
    {"paragraph before white space and a paragraph", kBoth, "<div><p>a</p> <p>b</p></div>", "<div><p>a<p>b</div>"},
    {"options", kBoth, "<select><option>a</option><option>b</option></select>", "<select><option>a<option>b</select>"},
    {"terms and definitions", kBoth, "<dl><dt>a</dt><dd>b</dd></dl>", "<dl><dt>a<dd>b</dl>"},
    {"renamed tag counts under its new name", kBothBToP, "<ul><x-li>a</x-li><li>b</li></ul>", "<ul><li>a<li>b</ul>",
     false},
    // Reading ahead sees a deleted tag as unknown: the end tags next to it
    // stay.
    {"deleted tag is no content", kBothDeleteFont, "<ul><li>a</li><font><li>b</li></font></ul>",
     "<ul><li>a</li><li>b</li></ul>", false},

    // Tables.
    {"table", kBoth, "<table> <tr> <td> x </td> <td>y</td> </tr> </table>", "<table><tr><td> x<td>y</table>"},
    {"table, rules off", kOff, "<table> <tr> <td> x </td> <td>y</td> </tr> </table>",
     "<table><tr><td> x</td><td>y</td></tr></table>"},
    {"table body without attributes", kBoth, "<table>\n<tbody>\n<tr><td>1</td></tr>\n</tbody>\n</table>",
     "<table><tr><td>1</table>"},
    {"table body with attributes", kBoth, "<table><tbody class=x><tr><td>1</td></tr></tbody></table>",
     "<table><tbody class=x><tr><td>1</table>"},
    {"white space in a table, only the space rule", kSpace, "<table>\n<thead>\n<tr><th>h</th></tr>\n</thead>\n</table>",
     "<table><thead><tr><th>h</th></tr></thead></table>"},
    // The text lands before the table, where more text from the table may
    // join it: the blank after it stays.
    {"text in a table is left alone", kBoth, "<table> x <tr><td>1</td></tr></table>",
     "<table> x <tr><td>1</td></tr></table>"},

    // The document's frame.
    // The line break that ends the body is text of the body, and keeps the
    // paragraph's end tag.
    {"whole page", kBoth, kPage, "<!DOCTYPE html><title>t</title><p>x</p>\n"},
    {"whole page, rules off", kOff, kPage,
     "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body><p>x</p>\n</body>\n</html>"},
    {"whole page, only the tag rule", kTags, kPage,
     "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<p>x</p>\n\n"},
    {"whole page, only the space rule", kSpace, kPage,
     "<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p>\n</body></html>"},
    {"html with attributes", kBoth, "<!DOCTYPE html><html lang=en><head></head><body>x</body></html>",
     "<!DOCTYPE html><html lang=en>x"},
    {"comment after the body start tag", kBoth, "<html><head></head><body><!--c-->x</body></html>", "<body><!--c-->x"},
    // Reading ahead cannot see past a comment that goes: the tag stays.
    {"deleted comment keeps the body start tag", kBothDeleteComments,
     "<html><head></head><body><!--c-->x</body></html>", "<body>x"},
    {"white space in the head before a script", kBoth, "<head>\n<script>a b</script>\n<meta charset=utf-8>\n</head>",
     "<script>a b</script><meta charset=utf-8>"},
    {"verbatim regions are followed", kBothPreVerbatim,
     "<head>\n<script>\n if (a</b) x;\n</script>\n</head>\n<body><div><pre>\n<p>a</p>\n</pre><p>b</p></div>",
     "<script>\n if (a</b) x;\n</script><div><pre>\n<p>a</p>\n</pre><p>b</div>"},
    {"white space after the body", kBoth, "<body><div>x</div></body>\n\n</html>\n", "<div>x</div>"},
    {"white space in the body stays", kBoth, "<body><b>a</b> <i>b</i></body>", "<b>a</b> <i>b</i>"},
    {"a paragraph breaking out of svg stops the model", kBoth, "<div><svg><p></p></svg><p>a</p></div>",
     "<div><svg><p></p></svg><p>a</p></div>"},
};

// Each case goes through optimize with its setup and must give the exact text. Where a setup is
// set and the case keeps the same document, compareHtml with default options must also find that
// input and output parse to the same tree.
TEST(OptimizingPassRulesTest, LeavesOutWhatTheParserInfers) {
  for (const RuleCase& c : kCases) {
    // Adds the case name to every failure reported in this iteration, so the failing row of the
    // table can be found.
    SCOPED_TRACE(c.name);
    const std::string output = optimize(c.setup, c.input);
    EXPECT_EQ(output, c.output);
    // Whatever the rules leave out, a parser builds the same document.
    if (c.setup && c.sameDocument) {
      // Empty options: the check allows no svg differences, and no row of this table needs any.
      const auto result = trimlet::verify::compareHtml(c.input, output, {});
      // gtest evaluates the streamed message only when the expectation fails, so difference is
      // dereferenced only when the two documents differ.
      EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
    }
  }
}

// Only the svg rule: the white space between shapes goes and path and point data are shortened,
// while the optional-tag and white-space rules stay off.
const Setup kSvg = [](Trimcore& r) { r.setOn(Rule::kSvgData, true); };
// The svg rule on top of both rules, comment deletion, stylesheets and merged white space. With
// this setup a comment between two shapes goes along with the white space around it, and a style
// attribute inside svg is minified as one elsewhere would be.
const Setup kSvgAndTheRest = [](Trimcore& r) {
  kBothDeleteComments(r);
  r.setOn(Rule::kSvgData, true);
  r.setOn(Rule::kStyleSheets, true);
  r.setOn(Rule::kMergedWhiteSpace, true);
};

// Like RuleCase but with no sameDocument flag: every svg case goes through the meaning check,
// which is told of the svg rule.
struct SvgCase {
  const char* name;
  Setup setup;
  std::string input;
  std::string output;
};

// Inline SVG: the white space between shapes goes, text content keeps its
// own, and shape data takes its shortest form; the meaning check, told of
// the rule, reads both as the same document. The pages start with a div:
// the model of open elements follows svg only from inside the body.
const SvgCase kSvgCases[] = {
    {"white space between shapes goes", kSvg,
     "<p>a <svg xmlns=\"http://www.w3.org/2000/svg\">\n <g>\n  <path d=\"M 1 2 L 3 4\"/>\n </g>\n</svg> b",
     "<p>a <svg xmlns=\"http://www.w3.org/2000/svg\"><g><path d=\"M1 2 3 4\"/></g></svg> b"},
    {"and with the other rules", kSvgAndTheRest,
     "<p>a <svg>\n <g>\n  <path d=\"M 1 2 L 3 4\"/> <!-- c -->\n <circle r=\"1\"/></g>\n</svg> b",
     "<p>a <svg><g><path d=\"M1 2 3 4\"/><circle r=\"1\"/></g></svg> b"},
    {"text content keeps its white space", kSvg,
     "<div><svg> <text> a <tspan> b </tspan> <textPath> c </textPath> </text> <g> </g> </svg>",
     "<div><svg><text> a <tspan> b </tspan> <textPath> c </textPath> </text><g></g></svg>"},
    {"titles and descriptions keep theirs", kSvg, "<div><svg> <title> t </title> <desc> d </desc> <g/> </svg>",
     "<div><svg><title> t </title><desc> d </desc><g/></svg>"},
    {"styles and scripts keep theirs", kSvg, "<div><svg> <style> a { } </style> <script> x </script> <g/> </svg>",
     "<div><svg><style> a { } </style><script> x </script><g/></svg>"},
    {"a foreignObject keeps its content's white space", kSvg,
     "<div><svg> <foreignObject> <div> a </div> <svg> <g/> </svg> </foreignObject> <g/> </svg>",
     "<div><svg><foreignObject> <div> a </div> <svg> <g/> </svg> </foreignObject> <g/> </svg>"},
    {"white space beside text stays", kSvg, "<div><svg><g>x <path/> y</g></svg>", "<div><svg><g>x <path/> y</g></svg>"},
    {"white space around the svg stays", kSvg, "<b>a</b> <svg> </svg> <svg/> <b>x</b>",
     "<b>a</b> <svg></svg> <svg/> <b>x</b>"},
    {"math keeps its white space", kSvg, "<math> <mi>x</mi> <mo>+</mo> </math>",
     "<math> <mi>x</mi> <mo>+</mo> </math>"},
    {"path data and point lists", kSvg,
     "<div><svg><path d=\"M 0.5 0.5 L 10 10\"/><polygon points=\"0.5,0.5 1,1\"/><polyline points=\" 1 , 2 \"/></svg>",
     "<div><svg><path d=\"M.5.5 10 10\"/><polygon points=\".5.5 1 1\"/><polyline points=\"1 2\"/></svg>"},
    {"in any letter case", kSvg, "<div><SVG><PATH D=\"M 0.5 0.5\"/></SVG>", "<div><SVG><PATH D=\"M.5.5\"/></SVG>"},
    {"d of another element stays", kSvg, "<div><svg><rect d=\"M 0.5 0.5\"/><path points=\"1, 2\"/></svg>",
     "<div><svg><rect d=\"M 0.5 0.5\"/><path points=\"1, 2\"/></svg>"},
    {"a path outside svg stays", kSvg, "<path d=\"M 0.5 0.5\"></path>", "<path d=\"M 0.5 0.5\"></path>"},
    {"a path in a foreignObject stays", kSvg, "<div><svg><foreignObject><path d=\"M 0.5 0.5\"/></foreignObject></svg>",
     "<div><svg><foreignObject><path d=\"M 0.5 0.5\"/></foreignObject></svg>"},
    {"a path with a reference stays", kSvg, "<div><svg><path d=\"M 0.5&#32;0.5\"/></svg>",
     "<div><svg><path d=\"M 0.5&#32;0.5\"/></svg>"},
    {"a single-quoted path shrinks as a double-quoted one does", kSvg, "<div><svg><path d='M 0.5 0.5'/></svg>",
     "<div><svg><path d='M.5.5'/></svg>"},
    {"a path that does not parse stays", kSvg, "<div><svg><path d=\"M 0.5 0.5 L\"/></svg>",
     "<div><svg><path d=\"M 0.5 0.5 L\"/></svg>"},
    {"a style attribute in svg is minified as any", kSvgAndTheRest, "<div><svg><path style=\"fill : red ; \"/></svg>",
     "<div><svg><path style=\"fill:red\"/></svg>"},
    {"rule off: white space stays, one blank", kOff, "<div><svg>\n <path d=\"M 1 2 L 3 4\"/>\n</svg>",
     "<div><svg>\n<path d=\"M 1 2 L 3 4\"/>\n</svg>"},
};

// Each case must give the exact text, and compareHtml with svgData set must read input and output
// as one document; this includes the rules-off row.
TEST(OptimizingPassRulesTest, SvgLosesWhatDrawsNothing) {
  // svgData tells the check that the rule may drop white space between shapes and shorten path
  // data; without it those differences count, as SvgDifferencesNeedTheRule shows.
  trimlet::verify::CompareOptions options;
  options.svgData = true;
  for (const SvgCase& c : kSvgCases) {
    SCOPED_TRACE(c.name);
    const std::string output = optimize(c.setup, c.input);
    EXPECT_EQ(output, c.output);
    // The rules-off row is compared as well: its output also changes white space inside the svg,
    // where "\n " becomes "\n".
    const auto result = trimlet::verify::compareHtml(c.input, output, options);
    EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
  }
}

// The meaning check lets svg white space and path data differ only when
// told that the rule shrinks them.
TEST(OptimizingPassRulesTest, SvgDifferencesNeedTheRule) {
  // A blank on each side of the path and path data with spaced commands, so that each variant
  // below shrinks one of the two or both.
  const std::string input = "<svg> <path d=\"M 1 2 L 3 4\"/> </svg>";
  // Only the white space differs, and without svgData that alone makes the documents differ.
  EXPECT_FALSE(trimlet::verify::compareHtml(input, "<svg><path d=\"M 1 2 L 3 4\"/></svg>", {}).equal());
  // Only the path data differs, with the white space kept; without svgData that too counts as a
  // difference.
  EXPECT_FALSE(trimlet::verify::compareHtml(input, "<svg> <path d=\"M1 2 3 4\"/> </svg>", {}).equal());
  trimlet::verify::CompareOptions options;
  options.svgData = true;
  // With svgData, dropping the blanks and turning "M 1 2 L 3 4" into "M1 2 3 4" leaves the same
  // document. Coordinate pairs that follow a moveto are read as implicit lineto commands, so both
  // forms draw the same line.
  EXPECT_TRUE(trimlet::verify::compareHtml(input, "<svg><path d=\"M1 2 3 4\"/></svg>", options).equal());
  // Still not: a path drawn elsewhere, white space in text content, or text.
  EXPECT_FALSE(trimlet::verify::compareHtml(input, "<svg><path d=\"M1 2 3 5\"/></svg>", options).equal());
  // The blank between "a" and the tspan is text content, so dropping it changes the text that is
  // drawn.
  EXPECT_FALSE(trimlet::verify::compareHtml("<svg><text>a <tspan>b</tspan></text></svg>",
                                            "<svg><text>a<tspan>b</tspan></text></svg>", options)
                   .equal());
  // The blank lies inside one text node of a g, not between shapes, so it is text.
  EXPECT_FALSE(trimlet::verify::compareHtml("<svg><g>a b</g></svg>", "<svg><g>ab</g></svg>", options).equal());
  // The blanks lie outside the svg, in the paragraph's HTML text, where the svg rule has no say.
  EXPECT_FALSE(trimlet::verify::compareHtml("<p>a <svg></svg> b", "<p>a<svg></svg>b", options).equal());
}

// Both rules plus the partials rule. A file without a doctype and without page tags is then
// written so that it means the same wherever a page includes it.
const Setup kPartials = [](Trimcore& r) {
  kBoth(r);
  r.setOn(Rule::kPartials, true);
};
// The partials rule alone. The case that uses it shows that the ends of the file are kept even
// with the later rules off, and that "\r\n" is written as "\n".
const Setup kOnlyPartials = [](Trimcore& r) { r.setOn(Rule::kPartials, true); };
// Both rules with every file read as a fragment. The case that uses it has a doctype, yet it keeps
// its end tag and final line feed as a partial would.
const Setup kForcedFragment = [](Trimcore& r) {
  kBoth(r);
  r.setFileReading(trimlet::FileReading::Fragment);
};
// Every file read as a whole page, even one without a doctype or page tags: the leading blank, the
// paragraph's end tag and the final line feed all go.
const Setup kForcedDocument = [](Trimcore& r) {
  kPartials(r);
  r.setFileReading(trimlet::FileReading::Document);
};

// A name, a setup, an input and the expected text, as in the other tables, plus whether the file
// is read as a partial.
struct PartialCase {
  const char* name;
  Setup setup;
  std::string input;
  std::string output;
  // Read as a partial: then it means the same wherever a page includes it.
  bool partial = true;
};

// Files without a doctype and without html, head or body tags are partials
// that a template includes somewhere in a page's body.
const PartialCase kPartialCases[] = {
    {"the end tag at the end stays", kPartials, "<p>Intro text</p>\n", "<p>Intro text</p>\n"},
    {"the line feed at the end stays", kPartials, "<b>Hello</b>\n", "<b>Hello</b>\n"},
    {"white space at both ends shrinks but stays", kPartials, "  \n\t<b>Hello</b>  \t", "\n<b>Hello</b> "},
    {"also without the later rules", kOnlyPartials, " <b>Hello</b>\r\n", " <b>Hello</b>\n"},
    {"end tags that a sibling closes still go", kPartials, "<ul><li>a</li><li>b</li></ul>\n", "<ul><li>a<li>b</ul>\n"},
    {"and a paragraph's before a div", kPartials, "<p>a</p><div>b</div>", "<p>a<div>b</div>"},
    {"a paragraph's before a form stays: the page may hold one open", kPartials, "<p>a</p><form>b</form>",
     "<p>a</p><form>b</form>"},
    {"white space after head content stays", kPartials, "<meta charset=utf-8>\n<b>a</b>",
     "<meta charset=utf-8>\n<b>a</b>"},
    {"white space at the end of an open table stays", kPartials, "<table><tr><td>a</td></tr>\n",
     "<table><tr><td>a</tr>\n"},
    {"a doctype in a comment makes no page", kPartials, "<!-- <!DOCTYPE html> --><p>a</p>\n",
     "<!-- <!DOCTYPE html> --><p>a</p>\n"},
    {"nor a body tag in a script", kPartials, "<script>w(\"<body>\")</script><p>a</p>\n",
     "<script>w(\"<body>\")</script><p>a</p>\n"},
    {"a doctype makes a page", kPartials, "<!doctype html><p>a</p>\n", "<!doctype html><p>a", false},
    {"so does a body tag", kPartials, "\n<body><p>a</p>\n", "<p>a", false},
    {"every file a fragment, when forced", kForcedFragment, "<!DOCTYPE html><p>a</p>\n", "<!DOCTYPE html><p>a</p>\n",
     false},
    {"every file a page, when forced", kForcedDocument, " <p>a</p>\n", "<p>a", false},
    {"rule off: every file a page", kBoth, " <p>Intro text</p>\n", "<p>Intro text", false},
};

// Each case must give the exact text and mean the same as its input when read as a whole document.
// A partial must also mean the same inside each of three pages that wrap it.
TEST(OptimizingPassRulesTest, PartialsKeepTheirEnds) {
  for (const PartialCase& c : kPartialCases) {
    SCOPED_TRACE(c.name);
    const std::string output = optimize(c.setup, c.input);
    EXPECT_EQ(output, c.output);
    // Every case, page or partial, must parse as its input does when read alone as a whole
    // document.
    EXPECT_TRUE(trimlet::verify::compareHtml(c.input, output, {}).equal());
    // A file read as a page may drop ends that only the end of the input allows, so it is not
    // wrapped in the pages below.
    if (!c.partial) continue;
    // Three places a template may put a partial: inside a div with more content after it, inside
    // the text of an open paragraph, and inside a paragraph in an open form. In the last, a form
    // start tag in the partial is ignored while the page's form is open, so it closes no
    // paragraph; this is why "<p>a</p><form>" keeps its end tag.
    for (const auto& [before, after] : {std::pair<std::string, std::string>{"<div>", "<span>more</span></div>"},
                                        {"<p>Say ", " world</p>"},
                                        {"<form><p>", "<form><span>y</span></form>"}}) {
      // Names the wrapper on failure, next to the case name.
      SCOPED_TRACE(before);
      // The doctype makes each wrapper a full page in no-quirks mode. Both sides share the same
      // wrapper, so only the partial and its output differ.
      const auto result = trimlet::verify::compareHtml("<!DOCTYPE html>" + before + c.input + after,
                                                       "<!DOCTYPE html>" + before + output + after, {});
      EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
    }
  }
}

// The preformatted markup rule, together with the rules whose work shows inside a pre: character
// references, merged white space, quote deletion and comment deletion. Pre is listed as not
// compressed, so its white space is held.
const Setup kPre = [](Trimcore& r) {
  r.setOn(Rule::kPreformattedMarkup, true);
  r.setOn(Rule::kCharacterReferences, true);
  r.setOn(Rule::kMergedWhiteSpace, true);
  r.setDeleteQuotes(true);
  r.setDeleteComments(true);
  r.addNotCompressTag("pre", true);
};
// Adds the two optional-tag and white-space rules, to show which end tags may still go inside a
// pre.
const Setup kPreTags = [](Trimcore& r) {
  kPre(r);
  kBoth(r);
};
// Font tags are deleted: a deleted tag at the start of a pre leaves its line feed first, just as a
// deleted comment does.
const Setup kPreDeleteFont = [](Trimcore& r) {
  kPre(r);
  r.addDeletingTag("font", true);
};
// Script and textarea are copied as they came, to show that a "</pre>" in their text still ends
// nothing.
const Setup kPreScriptsVerbatim = [](Trimcore& r) {
  kPreTags(r);
  r.addNotCompressTag("script", true);
  r.addNotCompressTag("textarea", true);
};
// Div is listed as not compressed, so a div becomes a region whose text keeps its white space
// while its tags shrink.
const Setup kPreListedDiv = [](Trimcore& r) {
  kPre(r);
  r.addNotCompressTag("div", true);
};
// Comments are compressed instead of deleted; a compressed comment keeps the white space on both
// of its sides.
const Setup kPreCompressComments = [](Trimcore& r) {
  kPreTags(r);
  r.setDeleteComments(false);
  r.setCompressComments(true);
};
// The rule is off while pre stays listed: the pre's markup then goes out as it came, comments and
// quotes included.
const Setup kPreOff = [](Trimcore& r) {
  kPre(r);
  r.setOn(Rule::kPreformattedMarkup, false);
};

// Inside pre, listing and the elements the settings keep white space in, the
// markup shrinks as elsewhere while every white-space byte of the text
// stays; a parser builds the same document, and a second run changes
// nothing.
const RuleCase kPreformattedCases[] = {
    {"tags and references shrink, white space stays", kPre,
     "<pre><span class=\"k\">a</span>  &quot;b&quot;\n\t<b   title=\"x\"  >c</b>\r\n</pre>",
     "<pre><span class=k>a</span>  \"b\"\n\t<b title=x >c</b>\r\n</pre>"},
    {"the pre's own start tag shrinks", kPre, "<pre  class=\"x\"> a</pre>", "<pre class=x> a</pre>"},
    {"white space after the pre shrinks again", kPre, "<pre> a  b </pre>  c  d", "<pre> a  b </pre> c d"},
    {"a leading line feed stays, and the one after it", kPre, "<pre>\n\nx</pre>", "<pre>\n\nx</pre>"},
    {"a removed comment leaves a line feed to drop", kPre, "<pre><!-- c -->\nx</pre>", "<pre>\n\nx</pre>"},
    {"two removed comments", kPre, "<pre><!-- c --><!-- d -->\r\n\nx</pre>", "<pre>\n\r\n\nx</pre>"},
    {"a comment after the dropped line feed just goes", kPre, "<pre>\n<!-- c -->\nx</pre>", "<pre>\n\nx</pre>"},
    {"a removed tag leaves a line feed to drop", kPreDeleteFont, "<pre><font size=1>\nx</font></pre>",
     "<pre>\n\nx</pre>", false},
    {"a blank after a removed comment needs none", kPre, "<pre><!-- c --> x</pre>", "<pre> x</pre>"},
    {"a line feed inside the first element is text", kPre, "<pre><b>\nx</b></pre>", "<pre><b>\nx</b></pre>"},
    {"comments go, text on both sides joins", kPre, "<pre>a <!-- b --> c<!--d-->e</pre>", "<pre>a  ce</pre>"},
    {"a comment that keeps texts apart stays", kPre, "<pre>a&am<!-- x -->p;</pre>", "<pre>a&am<!-- x -->p;</pre>"},
    {"a compressed comment keeps the white space around it", kPreCompressComments, "<pre>a <!--  b  --> c</pre>",
     "<pre>a <!--b--> c</pre>"},
    {"a pre inside a pre", kPre, "<div><pre>a  <pre class=\"x\">\n b  </pre>  c  </pre>  d</div>",
     "<div><pre>a  <pre class=x>\n b  </pre>  c  </pre> d</div>"},
    {"a pre in another element", kPreTags, "<ul>\n<li><pre  title=\"t\">\n a  b</pre>\n</li>\n</ul>",
     "<ul>\n<li><pre title=t>\n a  b</pre>\n</li>\n</ul>"},
    {"listing", kPre, "<listing title=\"t\"><!---->\nx  y</listing> a  b", "<listing title=t>\n\nx  y</listing> a b"},
    {"a pre in svg's foreignObject", kPre,
     "<svg><foreignObject><pre class=\"a\">\n x  &quot;y</pre></foreignObject></svg>",
     "<svg><foreignObject><pre class=a>\n x  \"y</pre></foreignObject></svg>"},
    {"a pre that breaks out of svg", kPre, "<svg><pre class=\"a\"> x  y</pre></svg>  z",
     "<svg><pre class=a> x  y</pre></svg> z"},
    {"white space inside an end tag shrinks where the scanner sees it", kPre, "<pre></span  class=x  >  a</pre>",
     "<pre></span class=x  >  a</pre>"},
    {"an end tag inside a tag ends nothing", kPre, "<pre><a title=x </pre>  a  b</pre>",
     "<pre><a title=x </pre>  a  b</pre>"},
    {"a script's text holds no end of the pre", kPre, "<pre><script>a(\"</pre>\")  </script>  x  y</pre> a  b",
     "<pre><script>a(\"</pre>\")  </script>  x  y</pre> a b"},
    {"nor a textarea's", kPre, "<pre><textarea> </pre> </textarea>  x </pre> a  b",
     "<pre><textarea> </pre> </textarea>  x </pre> a b"},
    {"nor one copied as it came", kPreScriptsVerbatim, "<pre><textarea class=\"a\"> </pre> </textarea>  x </pre> a  b",
     "<pre><textarea class=\"a\"> </pre> </textarea>  x </pre> a b"},
    {"end tags that touch no white space go", kPreTags, "<pre><ul><li>a</li><li>b</li></ul><p>c</p></pre>",
     "<pre><ul><li>a<li>b</ul><p>c</pre>"},
    {"those before white space stay", kPreTags, "<pre><ul><li>a</li>\n<li>b</li>\n</ul></pre>",
     "<pre><ul><li>a</li>\n<li>b</li>\n</ul></pre>"},
    {"and those before a comment", kPreTags, "<pre><p>a</p><!-- c -->\n</pre>", "<pre><p>a</p>\n</pre>"},
    {"white space in a table in a pre stays", kPreTags, "<pre><table>\n<tr><td>a</td></tr>\n</table></pre>",
     "<pre><table>\n<tr><td>a</tr>\n</table></pre>"},
    {"an element the settings list keeps its white space", kPreListedDiv,
     "<div class=\"x\">  a  <b class=\"y\"> b </b></div>  c", "<div class=x>  a  <b class=y> b </b></div> c"},
    {"rule off: the pre goes out as it came", kPreOff, "<pre class=\"x\"><!-- c --><b title=\"t\">&quot;</b>  </pre>",
     "<pre class=\"x\"><!-- c --><b title=\"t\">&quot;</b>  </pre>"},
};

// Each case must give the exact text, mean the same as its input unless marked otherwise, and be a
// fixed point: when run again, it comes out unchanged.
TEST(OptimizingPassRulesTest, PreformattedMarkupShrinksAndItsWhiteSpaceStays) {
  for (const RuleCase& c : kPreformattedCases) {
    SCOPED_TRACE(c.name);
    const std::string output = optimize(c.setup, c.input);
    EXPECT_EQ(output, c.output);
    if (c.sameDocument) {
      const auto result = trimlet::verify::compareHtml(c.input, output, {});
      EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
    }
    // A parser drops the line feed right after a pre start tag, so where a removed comment or tag
    // leaves a line feed first, the pass writes one more. For example, "<pre><!-- c -->\nx"
    // becomes "<pre>\n\nx"; a second run must then keep both line feeds.
    EXPECT_EQ(optimize(c.setup, output), output) << "a second run changed the output";
  }
}

// A comment compressed by a pass of its own holds markup that is no part of
// the document's tree: nothing is left out inside it.
TEST(OptimizingPassRulesTest, NothingIsLeftOutInsideComments) {
  // The "</li>" end tags inside the comment stay, although they would go in the page. The outer
  // item's "</li>" before "</ul>" goes, and the blanks at the comment's two ends are removed.
  EXPECT_EQ(optimize(kBothCompressComments, "<ul><li><!-- <ul><li>a</li><li>b</li></ul> --></li></ul>"),
            "<ul><li><!--<ul><li>a</li><li>b</li></ul>--></ul>");
}

}  // namespace
