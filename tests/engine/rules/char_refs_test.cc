#include "rules/char_refs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HTML::CharRefContext;
using HTML::CharRefPlace;

constexpr auto kText = CharRefPlace::Text;
constexpr auto kDouble = CharRefPlace::DoubleQuotedValue;
constexpr auto kSingle = CharRefPlace::SingleQuotedValue;
constexpr auto kUnquoted = CharRefPlace::UnquotedValue;

struct Case {
  const char* input;
  const char* expected;
  CharRefPlace place = kText;
  bool utf8 = true;
  bool openEnd = false;
  const char* before = "";  // nullptr: unknown
};

std::string shorten(const Case& c, bool* changed = nullptr) {
  CharRefContext context;
  context.place = c.place;
  context.utf8 = c.utf8;
  context.openEnd = c.openEnd;
  context.beforeUnknown = c.before == nullptr;
  context.before = c.before ? c.before : "";
  std::string out = "prefix:";
  const bool result = HTML::shortenCharRefs(c.input, context, out);
  if (changed) *changed = result;
  return out.substr(7);
}

void expectCases(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("input «") + c.input + "»");
    bool changed = false;
    EXPECT_EQ(shorten(c, &changed), c.expected);
    EXPECT_EQ(changed, std::string(c.input) != c.expected);
  }
}

TEST(CharRefsTest, TextTakesTheShortestForm) {
  expectCases({
      // Quotes and ">" are text between tags.
      {"&#39;", "'"},
      {"&#x27;", "'"},
      {"&apos;", "'"},
      {"&quot;", "\""},
      {"a&gt;b", "a>b"},
      {"&AMP;", "&"},
      // Numeric references, in UTF-8 pages the characters themselves.
      {"&#8212;", "\xE2\x80\x94"},
      {"&nbsp;", "\xC2\xA0"},
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"&#x000041;&#x42;", "AB"},
      // Two characters from one name.
      {"&fjlig;", "fj"},
      // Without ";", read as the parser reads them.
      {"&#39", "'"},
      {"&#39x", "'x"},
      {"&copy", "\xC2\xA9"},
      {"&copy=", "\xC2\xA9="},
      {"&notin", "\xC2\xACin"},
      // Numbers the parser maps: windows-1252 for C1, U+FFFD for the rest.
      {"&#150;", "\xE2\x80\x93"},
      {"&#128;", "\xE2\x82\xAC"},
      {"&#0;", "\xEF\xBF\xBD"},
      {"&#xD800;", "\xEF\xBF\xBD"},
      // Past the last code point parsers part ways: left as written.
      {"&#x110000;", "&#x110000;"},
      {"&#99999999999999999999;", "&#99999999999999999999;"},
      {"a&#2222222222b", "a&#2222222222b"},
  });
}

TEST(CharRefsTest, MarkupAndInvisibleCharactersStayReferences) {
  expectCases({
      {"&lt;", "&lt;"},
      {"&#60;", "&lt;"},
      {"&#x3C;", "&lt;"},
      {"&#x3c;p", "&lt;p"},
      // White space, which the pass would fold, and controls.
      {"&#32;", "&#32;"},
      {"&#10;", "&#10;"},
      {"&#x9;", "&#9;"},
      {"&#13;", "&#13;"},
      {"&#1;", "&#1;"},
      {"&#x7F;", "&#x7F;"},
      {"&#x81;", "&#x81;"},
      // Noncharacters and the byte order mark.
      {"&#xFDD0;", "&#xFDD0;"},
      {"&#xFFFE;", "&#xFFFE;"},
      {"&#xFEFF;", "&#xFEFF;"},
      // Already as short as they get, or no references.
      {"&gt", ">"},
      {"&lt", "&lt"},
      {"&#", "&#"},
      {"&#x;", "&#x;"},
      {"&nosuchname;", "&nosuchname;"},
      {"a & b", "a & b"},
      {"", ""},
      {"plain text", "plain text"},
  });
}

TEST(CharRefsTest, AmpersandComesOffOnlyWhereNothingCanFollowIt) {
  expectCases({
      {"&amp;", "&"},
      {"a&amp;b", "a&b"},
      {"&amp;&amp;", "&&"},
      {"&amp;=", "&="},
      {"&amp; ", "& "},
      {"&amp;;", "&;"},
      {"&amp;am", "&am"},
      {"&amp;c", "&c"},
      {"&#38;x", "&x"},
      // These would become references.
      {"&amp;amp", "&amp;amp"},
      {"&amp;copy", "&amp;copy"},
      {"&amp;copy=", "&amp;copy="},
      {"&amp;lt;", "&amp;lt;"},
      {"&amp;#39;", "&amp;#39;"},
      {"&amp;notit", "&amp;notit"},
      // An ampersand written before a reference keeps the next one a reference.
      {"&amp;&#97;mp;", "&&#97;mp;"},
      {"&amp;&#x23;39;", "&&num;39;"},
  });
}

TEST(CharRefsTest, OpenEndsKeepUnfinishedReferences) {
  expectCases({
      // What the caller writes next could be "copy;".
      {"&amp;", "&amp;", kText, true, true},
      {"&amp;co", "&amp;co", kText, true, true},
      {"&amp;co x", "&co x", kText, true, true},
      {"a&amp;b&#39;", "a&b'", kText, true, true},
      // An unfinished reference that was there already stays as it was.
      {"&co", "&co", kText, true, true},
      {"&#39;&co", "'&co", kText, true, true},
  });
}

TEST(CharRefsTest, TheBytesBeforeTheRunCount) {
  expectCases({
      // "<" before "!", "/", "?" or a letter would open markup.
      {"&#33;--", "&#33;--", kText, true, false, "<"},
      {"&#x2F;div", "&sol;div", kText, true, false, "<"},
      {"&#65;", "&#65;", kText, true, false, "<"},
      {"&#33;--", "!--", kText, true, false, "a"},
      {"&#x2F;div", "/div", kText, true, false, ""},
      // An unfinished reference before the run would take a letter or ";".
      {"&#112;;", "&#112;;", kText, true, false, "&am"},
      {"&#59;", "&#59;", kText, true, false, "&amp"},
      {"&#61;", "&#61;", kDouble, true, false, "&copy"},
      {"&#112;", "p", kText, true, false, "&am "},
      // Unknown bytes before: only what no reference and no "<" can take.
      {"&#65;", "&#65;", kText, true, false, nullptr},
      {"&#39;", "'", kText, true, false, nullptr},
      {"&#33;", "&#33;", kText, true, false, nullptr},
      // Inside the run the same holds.
      {"<&#33;--", "<&#33;--"},
      {"&lt&#59;", "&lt&#59;"},
  });
}

TEST(CharRefsTest, AttributeValuesKeepTheirQuotesAndLegacyUrls) {
  expectCases({
      // Double-quoted.
      {"&quot;", "&#34;", kDouble},
      {"&#34;", "&#34;", kDouble},
      {"&#39;", "'", kDouble},
      {"&gt;", ">", kDouble},
      {"a&amp;b=1", "a&b=1", kDouble},
      {"?a=1&amp;copy=2", "?a=1&copy=2", kDouble},
      {"?a=1&amp;copyx", "?a=1&copyx", kDouble},
      {"&amp;copy", "&amp;copy", kDouble},
      {"&amp;copy;", "&amp;copy;", kDouble},
      {"&copy=2", "&copy=2", kDouble},
      {"&copy;=2", "\xC2\xA9=2", kDouble},
      // Single-quoted.
      {"&#39;", "&#39;", kSingle},
      {"&apos;", "&#39;", kSingle},
      {"&quot;", "\"", kSingle},
      // Unquoted: nothing that ends or breaks the value.
      {"&quot;", "&#34;", kUnquoted},
      {"&#39;", "&#39;", kUnquoted},
      {"&gt;", "&gt;", kUnquoted},
      {"&#61;", "&#61;", kUnquoted},
      {"&#x3D;", "&#61;", kUnquoted},
      {"&#96;", "&#96;", kUnquoted},
      {"&#x2F;", "/", kUnquoted},
      {"&lt;", "&lt;", kUnquoted},
  });
}

TEST(CharRefsTest, PagesNotInUtf8GetOnlySafeAscii) {
  expectCases({
      {"&#39;", "'", kText, false},
      {"&amp;", "&", kText, false},
      {"&quot;", "\"", kText, false},
      {"&nbsp;", "&nbsp;", kText, false},
      {"&#160;", "&#160;", kText, false},
      {"&#x2014;", "&mdash;", kText, false},
      {"&#8212;", "&#8212;", kText, false},
      {"&#x3C;", "&lt;", kText, false},
      {"&#150;", "&#150;", kText, false},
      // Letters and digits could join the bytes of a multi-byte character.
      {"&#65;", "&#65;", kText, false},
      {"&#x30;", "&#48;", kText, false},
      {"&#x5C;", "&#92;", kText, false},
      {"&copy&#61;", "&copy&#61;", kDouble, false},
  });
}

TEST(CharRefsTest, LongRunsAreRewrittenWhole) {
  std::string letters, quotes;
  for (int i = 0; i < 100000; ++i) {
    letters += "&#65;";
    quotes += "a&#39;";
  }
  CharRefContext context;
  context.utf8 = true;
  context.beforeUnknown = false;
  context.openEnd = false;
  std::string out;
  EXPECT_TRUE(HTML::shortenCharRefs(letters, context, out));
  EXPECT_EQ(out, std::string(100000, 'A'));
  out.clear();
  EXPECT_TRUE(HTML::shortenCharRefs(quotes, context, out));
  EXPECT_EQ(out.size(), 200000u);
}

TEST(CharRefsTest, DecodeReadsAsTheParser) {
  struct DecodeCase {
    const char* input;
    CharRefPlace place;
    const char* expected;
  } cases[] = {
      {"a&amp;b", kText, "a&b"},         {"&copy=", kText, "\xC2\xA9="},     {"&copy=", kDouble, "&copy="},
      {"&copyx", kDouble, "&copyx"},     {"&copy&", kDouble, "\xC2\xA9&"},   {"&#x41", kText, "A"},
      {"&#150;", kText, "\xE2\x80\x93"}, {"&#0;", kText, "\xEF\xBF\xBD"},    {"&#xZ", kText, "&#xZ"},
      {"&notit;", kText, "\xC2\xACit;"}, {"&notin;", kText, "\xE2\x88\x89"}, {"\xE9&amp;", kText, "\xE9&"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(HTML::decodeCharRefs(c.input, c.place), c.expected);
  }
}

// The check compares characters, not bytes: equal bytes read differently
// where a reference before them reaches into them, and different bytes
// read the same.
TEST(CharRefsTest, SameCharactersComparesWhatAParserReads) {
  struct Row {
    const char* name;
    const char* a;
    const char* b;
    CharRefPlace place;
    bool same;
  };
  const Row rows[] = {
      {"equal bytes", "a &amp; b", "a &amp; b", kText, true},
      {"reference and its character", "a &amp; b", "a & b", kText, true},
      {"numeric and named", "&#60;x&lt;", "&lt;x&#x3C;", kText, true},
      {"a reference reaching into equal bytes", "&amp;lt;", "&lt;", kText, false},
      {"an ampersand joining the bytes after it", "&amp;copy x", "&copy x", kText, false},
      {"legacy name before equals in a value", "&amp;copy=1", "&copy=1", kDouble, true},
      {"legacy name before equals in text", "&amp;copy=1", "&copy=1", kText, false},
      {"one side longer", "a&amp;", "a&amp;b", kText, false},
      {"two characters from one reference", "&NotEqualTilde;", "\xE2\x89\x82\xCC\xB8", kText, true},
      {"different tails", "&lt;a", "&lt;b", kText, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HTML::sameCharRefCharacters(row.a, row.b, row.place, true), row.same);
    EXPECT_EQ(HTML::sameCharRefCharacters(row.b, row.a, row.place, true), row.same);
  }
}

TEST(CharRefsTest, RawTextElementsReadNoReferences) {
  for (const char* name : {"script", "style", "xmp", "iframe", "noembed", "noframes", "noscript", "plaintext"})
    EXPECT_FALSE(HTML::decodesCharRefsInside(name)) << name;
  for (const char* name : {"p", "title", "textarea", "td", "svg"})
    EXPECT_TRUE(HTML::decodesCharRefsInside(name)) << name;
}

}  // namespace
