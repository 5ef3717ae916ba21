/*
 * Tests the comparison's page limits: how estimateNestingDepth counts element depth from tags
 * alone, and how compareHtml refuses pages past its byte or depth limit. The depth cases show
 * which tags open, close or are skipped: void elements, implied end tags, slashes in foreign
 * content, and tags inside comments, script text and quoted attributes. A page past a limit comes
 * back unequal with a PastLimits difference whose description names the side and the limit. Pages
 * exactly at both limits are compared as usual.
 */
#include "verify/page_limits.h"

#include <gtest/gtest.h>

#include <string>

#include "verify/html_equivalence.h"

namespace {

using trimlet::verify::compareHtml;
using trimlet::verify::CompareOptions;
using trimlet::verify::describe;
using trimlet::verify::DifferenceKind;
using trimlet::verify::estimateNestingDepth;

// Joins `times` copies of piece; a count of zero or less gives an empty string.
std::string repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(PageLimitsTest, NestingDepthIsEstimatedFromTheTags) {
  const struct {
    const char* name;
    std::string html;
    std::size_t depth;
  } cases[] = {
      {"nested elements", "<div><div><span>x</span></div></div>", 3},
      {"siblings", "<div></div><div></div><p>x</p>", 1},
      {"elements never closed", "<font><font><font>x", 3},
      {"end tags in any case", "<DIV><div></Div></DIV><div>", 2},
      {"void elements", "<p><img src=a><br><input><hr>", 1},
      {"paragraphs and list items that leave out their end tags", "<p>a<p>b<ul><li>c<li>d<li>e</ul><p>f", 2},
      {"cells and rows that leave out their end tags", "<table><tr><td>a<td>b<tr><td>c<th>d</table>", 3},
      {"a slash in HTML closes nothing", "<div/><div/><div/>", 3},
      {"a slash closes foreign elements", "<svg><path/><path/><g><path/></g></svg>", 2},
      {"a slash means nothing in foreignObject", "<svg><foreignObject><div/><div/><div/>", 5},
      {"a slash means nothing in svg's desc and title", "<svg><desc><b/><b/></desc><title><i/><i/><i/>", 5},
      {"a slash means nothing in MathML's text elements", "<math><mi><b/><b/></mi><mtext><i/><i/><i/>", 5},
      {"svg in foreignObject is foreign again", "<svg><foreignObject><svg><path/><path/><g/>", 3},
      {"an HTML tag ends foreign content", "<svg><g><div/><div/><div/><div/>", 4},
      {"a title in svg holds tags", "<svg><title><b><b><b></title>", 5},
      {"a style in svg holds tags", "<svg><style><g><g><g></style>", 5},
      {"end tags of elements not open", "<b></i></i></i><b>", 2},
      {"tags in comments", "<!-- <div><div> --><p>x", 1},
      {"tags in script text", "<script>'<div><div><div>'</SCRIPT ><p>x", 1},
      {"tags in a title", "<title><b><b><b></title>", 1},
      {"a > in a quoted attribute", "<div title='a>b'><span class=\"<x>\">", 2},
      {"a doctype and processing instruction", "<!DOCTYPE html><?xml x?><p>", 1},
      {"text with < in it", "a < b <3 <", 0},
      {"an end tag closes what is open inside", "<div><b></div><div><b></div><div><b>", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A limit of 1000 is far above every case, so each expected depth is the full count rather
    // than a capped one.
    EXPECT_EQ(estimateNestingDepth(c.html, 1000), c.depth);
  }
}

TEST(PageLimitsTest, CountingStopsPastTheLimit) {
  // Counting stops one past the limit: 100 open divs with a limit of 10 report 11, enough to show
  // the limit was passed. Exactly 10 divs report 10.
  EXPECT_EQ(estimateNestingDepth(repeated("<div>", 100), 10), 11u);
  EXPECT_EQ(estimateNestingDepth(repeated("<div>", 10), 10), 10u);
}

TEST(PageLimitsTest, PagesPastTheLimitsAreNotCompared) {
  CompareOptions options;
  options.limits.maxBytes = 40;
  options.limits.maxDepth = 4;
  // With maxDepth 4, five nested divs are one level too deep.
  const std::string deep = repeated("<div>", 5) + "x";
  const struct {
    const char* name;
    std::string original, optimized;
    const char* says;
  } cases[] = {
      {"original too large", "<p>" + repeated("a", 38), "<p>a",
       "too large to check: the original is 41 bytes, "
       "more than the limit of 40"},
      {"optimized too large", "<p>a", "<p>" + repeated("a", 40),
       "too large to check: the optimized is 43 bytes, more than the limit of 40"},
      {"original too deep", deep, deep,
       "nested too deeply to check: the original has elements more than 4 deep, "
       "the limit"},
      {"too deep where tags are not closed", repeated("<b>a", 5), "", "the original has elements more than 4 deep"},
      {"too deep inside foreignObject", "<svg><foreignObject>" + repeated("<div/>", 3), "",
       "the original has elements more than 4 deep"},
  };
  // Each case checks only that the description contains the expected phrase, so cases with an
  // empty optimized page test only what is said about the original.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = compareHtml(c.original, c.optimized, options);
    ASSERT_FALSE(result.equal());
    EXPECT_EQ(result.difference->kind, DifferenceKind::PastLimits);
    EXPECT_NE(describe(*result.difference).find(c.says), std::string::npos) << describe(*result.difference);
  }

  // At the limits, pages are compared.
  const std::string atLimits = repeated("<div>", 4) + repeated("a", 20);
  // Four divs (20 bytes) plus 20 letters make exactly 40 bytes at depth 4, so both limits are met
  // but not passed.
  ASSERT_EQ(atLimits.size(), 40u);
  EXPECT_TRUE(compareHtml(atLimits, atLimits, options).equal());
  // Changed text then gives a Text difference, which shows the page was really compared rather
  // than refused.
  EXPECT_EQ(compareHtml(atLimits, repeated("<div>", 4) + "b", options).difference->kind, DifferenceKind::Text);
}

TEST(PageLimitsTest, DefaultsTakeRealPages) {
  const CompareOptions options;
  // 16 << 20 is 16 MiB, so default limits must admit at least pages of that size and 1000 levels
  // deep.
  EXPECT_GE(options.limits.maxBytes, std::size_t{16} << 20);
  EXPECT_GE(options.limits.maxDepth, 1000u);
}

}  // namespace
