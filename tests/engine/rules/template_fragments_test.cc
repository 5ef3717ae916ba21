/*
 * Tests reading and writing the delimiter setting text and the finder that locates template
 * fragments. The setting text lists pairs as opening and closing tokens split by blanks, with
 * pairs split by semicolons; parsing either replaces the whole list or fails and leaves it empty
 * with an error. A finder built from those pairs returns half-open byte spans from an opening
 * delimiter through the end of the first closing delimiter of the same pair. For example, in "a {{
 * b }} c" the span is 2 to 9.
 */
#include "rules/template_fragments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using HTML::FragmentDelimiters;
using HTML::FragmentSpan;

// Parses the default setting text, reporting any error message through the expectation, and
// returns the pairs it produced.
std::vector<FragmentDelimiters> defaults() {
  std::vector<FragmentDelimiters> pairs;
  std::string error;
  EXPECT_TRUE(HTML::parseFragmentDelimiters(HTML::kDefaultFragmentDelimiters, pairs, error)) << error;
  return pairs;
}

// Formatting the parsed defaults must give back the exact default text, so the two directions
// round-trip.
TEST(TemplateFragmentsTest, TheSettingTextIsReadAndWritten) {
  const auto pairs = defaults();
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(pairs[0], (FragmentDelimiters{"<?", "?>"}));
  EXPECT_EQ(pairs[4], (FragmentDelimiters{"{#", "#}"}));
  EXPECT_EQ(HTML::formatFragmentDelimiters(pairs), HTML::kDefaultFragmentDelimiters);

  // Each case starts from a list holding one pair, so the count shows the list is replaced, not
  // appended to, and left empty on failure. The error must be empty exactly when parsing succeeds.
  // Empty pieces between semicolons are skipped, while a third token ("{{ }} x") or a lone opening
  // fails.
  struct Case {
    const char* text;
    bool ok;
    std::size_t count;
  } cases[] = {
      {"", true, 0},
      {" ; ;", true, 0},
      {" {{ }} ;\t[% %] ;", true, 2},
      {"<!--# -->", true, 1},
      // Must fail, and leave nothing.
      {"{{", false, 0},
      {"{{ }} x", false, 0},
      {"<? ?>;{%", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<FragmentDelimiters> parsed{{"x", "y"}};
    std::string error;
    EXPECT_EQ(HTML::parseFragmentDelimiters(c.text, parsed, error), c.ok);
    EXPECT_EQ(parsed.size(), c.count);
    EXPECT_EQ(error.empty(), c.ok);
  }
}

// In "{# {{ #} }}" the inner "{{" is not searched for inside the fragment, which ends at the first
// "#}", giving 0 to 8. A trailing opening with no closing adds no span.
TEST(TemplateFragmentsTest, FragmentsAreFoundInTextAndInTags) {
  const HTML::TemplateFragmentFinder finder(defaults());
  struct Case {
    std::string text;
    std::vector<FragmentSpan> spans;
  } cases[] = {
      {"a {{ b }} c", {{2, 9}}},
      {"<?php echo 1 ?>x", {{0, 15}}},
      {"<a {% if a == kind %}class=x{% endif %}>", {{3, 21}, {28, 39}}},
      {"<a href=\"{{url}}\">", {{9, 16}}},
      {"<% a %><%= b %>", {{0, 7}, {7, 15}}},
      {"{# {{ #} }}", {{0, 8}}},
      // The first closing delimiter ends a fragment.
      {"{{{ x }}}", {{0, 8}}},
      // Must not fire: no closing delimiter, or none at all.
      {"{{ a", {}},
      {"a } } { {", {}},
      {"{{ x }} {{", {{0, 7}}},
      {"<p>plain</p>", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(finder.findAll(c.text), c.spans);
  }
  // Searching from 3 skips the "{{" at 2 together with its fragment and returns the "{%" fragment
  // at 10 to 17.
  EXPECT_EQ(finder.next("x {{ a }} {% b %}", 3), (FragmentSpan{10, 17}));
}

// "<" starts every tag, so the search may look for the bytes after it; each
// set of delimiters here finds the same fragments whichever bytes it looks
// for, or reads every byte.
TEST(TemplateFragmentsTest, FragmentsAfterLessThanAreFoundByAnySearch) {
  // Worked example for the first row: the lone '?' and '%' bytes, and the '%' right after the
  // closing "?>", open nothing, so only "<?c?>" at 8 to 13 and "<%d%>" at 14 to 19 are found. With
  // a one-byte "<" opening, "<b>" is itself a fragment.
  struct Case {
    const char* name;
    std::vector<FragmentDelimiters> pairs;
    std::string text;
    std::vector<FragmentSpan> spans;
  } cases[] = {
      {"the bytes after < elsewhere", defaults(), "?a%<p>b?<?c?>%<%d%>", {{8, 13}, {14, 19}}},
      {"a fragment at the start", defaults(), "<?x?>", {{0, 5}}},
      {"a byte after < at the very start", defaults(), "?<?x?>", {{1, 6}}},
      {"a < at the very end", defaults(), "{{a}}<", {{0, 5}}},
      {"a < delimiter of one byte", {{"<", ">"}, {"{{", "}}"}}, "a<b>{{c}}", {{1, 4}, {4, 9}}},
      {"more bytes after < than the search takes",
       {{"<?", "?>"}, {"<%", "%>"}, {"<#", "#>"}, {"<$", "$>"}, {"{{", "}}"}},
       "<p>$<$a$>#<#b#>{{c}}",
       {{4, 9}, {10, 15}, {15, 20}}},
      {"more first bytes than the search takes",
       {{"<?", "?>"}, {"{{", "}}"}, {"[[", "]]"}, {"((", "))"}, {"@@", "@@"}},
       "((a))@@b@@<?c?>",
       {{0, 5}, {5, 10}, {10, 15}}},
  };
  // A new finder is built for each row because the pairs differ from row to row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HTML::TemplateFragmentFinder finder(c.pairs);
    EXPECT_EQ(finder.findAll(c.text), c.spans);
  }
}

// At offset 0 both "{" and "{{" match; the longer one is taken, so the lone "}" at 5 does not
// close it and the span runs to the "}}" ending at 11.
TEST(TemplateFragmentsTest, LongerOpeningDelimitersWin) {
  const HTML::TemplateFragmentFinder finder({{"{", "}"}, {"{{", "}}"}});
  EXPECT_EQ(finder.findAll("{{ a } b }}"), (std::vector<FragmentSpan>{{0, 11}}));
  EXPECT_EQ(finder.findAll("{ a }"), (std::vector<FragmentSpan>{{0, 5}}));
}

// A finder built from no pairs reports itself empty and finds nothing, even in text holding
// delimiters.
TEST(TemplateFragmentsTest, NoDelimitersFindNothing) {
  const HTML::TemplateFragmentFinder finder({});
  EXPECT_TRUE(finder.empty());
  EXPECT_TRUE(finder.findAll("{{ a }}").empty());
}

// Forty thousand openings that never close, followed by one closed fragment. Only "{% x %}", seven
// bytes long, at the very end is found.
TEST(TemplateFragmentsTest, ManyUnclosedOpeningsAreNoFragments) {
  const HTML::TemplateFragmentFinder finder(defaults());
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "{{ <? ";
  text += "{% x %}";
  EXPECT_EQ(finder.findAll(text), (std::vector<FragmentSpan>{{text.size() - 7, text.size()}}));
}

}  // namespace
