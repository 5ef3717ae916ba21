/*
 * Tests the HTML automaton in two ways. End to end, the readable token dump of each input is
 * compared with an expected line. Structurally, the static tables HTMLScanner exposes are checked:
 * transitions, accepting states, priorities and mode switches. Every input is scanned twice, once
 * from a string source read in place and once through a source that delivers single bytes, and
 * both must give the same tokens; random inputs extend that comparison beyond the table. The text
 * rule test changes the static f_spaceCRLFStore flag and must restore it, because every other test
 * here expects punctuation tokens without text.
 */
#include "scanner/html_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "token_dump.h"

namespace {

using HTML::HTMLScanner;
using trimlet_test::dumpTokens;

// One row of the table. name labels the row in failure output and input is the scanned text.
// tokens is the dumpTokens line, where each token name is followed by its text in «» unless the
// token carries none.
struct TokenCase {
  const char* name;
  std::string input;
  std::string tokens;
};

// Blanks, TagEnd, EmptyTagEnd and Equals show no text because isStoreText drops it while
// f_spaceCRLFStore is false, whereas LineBreaks keeps its blanks and breaks.
const TokenCase kTokenCases[] = {
    // Tags, attributes and text.
    {"document head", "<html><head><title>A b</title></head>",
     "TagOpen«<html» TagEnd TagOpen«<head» TagEnd TagOpen«<title» TagEnd Text«A» Blanks Text«b» "
     "TagClose«</title>» TagClose«</head>»"},
    {"attribute forms", "<a href=\"x y\" b=c d=\"e\">t</a>",
     "TagOpen«<a» Blanks Word«href» Equals QuotedSpaced«\"x y\"» Blanks Word«b» Equals Word«c» Blanks "
     "Word«d» Equals Quoted«\"e\"» TagEnd Text«t» TagClose«</a>»"},
    {"empty tag end", "<br/>", "TagOpen«<br» EmptyTagEnd"},
    {"slash inside a value", "<a b=x/>t", "TagOpen«<a» Blanks Word«b» Equals Word«x/» TagEnd Text«t»"},
    {"text before the first tag is read in tag mode", "text <b>x</b>",
     "Word«text» Blanks TagOpen«<b» TagEnd Text«x» TagClose«</b>»"},
    {"empty and blank values", "<a b=\"\" c=\" \">",
     "TagOpen«<a» Blanks Word«b» Equals Quoted«\"\"» Blanks Word«c» Equals QuotedSpaced«\" \"» TagEnd"},
    {"declaration", "<p><!DOCTYPE html>", "TagOpen«<p» TagEnd TagOpen«<!DOCTYPE» Blanks Word«html» TagEnd"},
    {"closing tag in tag mode keeps tag mode", "<p>a<b</p>x",
     "TagOpen«<p» TagEnd Text«a» TagOpen«<b» TagClose«</p>» Word«x»"},
    {"script text", "<script>if (a<b) x=\"y\";</script>",
     "TagOpen«<script» TagEnd Text«if» Blanks Text«(a» TagOpen«<b)» Blanks Word«x» Equals Quoted«\"y\"» "
     "Word«;» TagClose«</script>»"},
    {"closing tag cut by a blank", "<p></p >x", "TagOpen«<p» TagEnd TagClose«</p» Blanks Text«>x»"},
    {"CR LF and blank are one run", "<p>a\r\n b", "TagOpen«<p» TagEnd Text«a» LineBreaks«\r\n » Text«b»"},
    {"blanks before a break join it", "<p>a \t\nb", "TagOpen«<p» TagEnd Text«a» LineBreaks« \t\n» Text«b»"},

    // Comments.
    {"comment at the start is read as a tag", "<!-- x -->", "TagOpen«<!--» Blanks Word«x» Blanks Word«--» TagEnd"},
    {"comment with inner dashes", "<p><!-- a -- b -->z", "TagOpen«<p» TagEnd Comment«<!-- a -- b -->» Text«z»"},
    {"empty comment", "<p><!---->z", "TagOpen«<p» TagEnd Comment«<!---->» Text«z»"},
    {"short comment <!-->", "<p><!-->x", "TagOpen«<p» TagEnd Comment«<!-->» Text«x»"},
    {"short comment <!--->", "<p><!--->x-->y", "TagOpen«<p» TagEnd Comment«<!--->» Text«x-->y»"},
    {"comment closed by --!>", "<p><!-- a --!>b", "TagOpen«<p» TagEnd Comment«<!-- a --!>» Text«b»"},
    {"comment of name bytes closed by --!>", "<p><!--a--!>b", "TagOpen«<p» TagEnd Comment«<!--a--!>» Text«b»"},
    {"comment closed by ---!>", "<p><!-- a ---!>b", "TagOpen«<p» TagEnd Comment«<!-- a ---!>» Text«b»"},
    {"empty comment closed by --!>", "<p><!----!>b", "TagOpen«<p» TagEnd Comment«<!----!>» Text«b»"},
    {"--! before another byte goes on", "<p><!-- a --!x -->b", "TagOpen«<p» TagEnd Comment«<!-- a --!x -->» Text«b»"},
    {"--!-- then > closes", "<p><!-- a --!-->b", "TagOpen«<p» TagEnd Comment«<!-- a --!-->» Text«b»"},
    {"<!---!> is no close", "<p><!---!>x-->b", "TagOpen«<p» TagEnd Comment«<!---!>x-->» Text«b»"},
    {"comment cut off, no dashes", "<p><!-- a", "TagOpen«<p» TagEnd Comment«<!-- a»"},
    {"comment cut off, two dashes at the end", "<p><!-- a --", "TagOpen«<p» TagEnd Comment«<!-- a --»"},
    {"comment cut off, name bytes and one dash", "<p><!--a-", "TagOpen«<p» TagEnd TagOpen«<!--a-»"},
    // A parser reads a comment up to the end of input, whatever its last
    // bytes are.
    {"comment cut off after a single dash", "<p><!-- a -", "TagOpen«<p» TagEnd Comment«<!-- a -»"},
    {"comment cut off after inner dashes", "<p><!--a-- b", "TagOpen«<p» TagEnd Comment«<!--a-- b»"},
    {"comment cut off after inner dashes and a dash", "<p><!-- a -- b -", "TagOpen«<p» TagEnd Comment«<!-- a -- b -»"},
    {"comment cut off after --!", "<p><!-- a --!", "TagOpen«<p» TagEnd Comment«<!-- a --!»"},
    {"comment cut off after --! and a byte", "<p><!-- a --!x", "TagOpen«<p» TagEnd Comment«<!-- a --!x»"},
    {"comment cut off after ---", "<p><!-- a ---", "TagOpen«<p» TagEnd Comment«<!-- a ---»"},
    {"comment in a script cut off", "<script>var re=/^<!--/;for(var i=n;i--;){f(i)}</script>",
     "TagOpen«<script» TagEnd Text«var» Blanks Text«re=/^» Comment«<!--/;for(var i=n;i--;){f(i)}</script>»"},

    // Values read as HTML reads them.
    {"double-quoted value across lines", "<a b=\"x\ny\">z",
     "TagOpen«<a» Blanks Word«b» Equals QuotedSpaced«\"x\ny\"» TagEnd Text«z»"},
    {"value across CR LF", "<a b=\"x\r\ny\">", "TagOpen«<a» Blanks Word«b» Equals QuotedSpaced«\"x\r\ny\"» TagEnd"},
    {"single-quoted value", "<a b='x y'>", "TagOpen«<a» Blanks Word«b» Equals QuotedSpaced«'x y'» TagEnd"},
    {"single-quoted value holding > and a double quote", "<a b='x>\"' c>",
     "TagOpen«<a» Blanks Word«b» Equals QuotedSpaced«'x>\"'» Blanks Word«c» TagEnd"},
    {"blank between = and the value", "<a b= \"x y\">",
     "TagOpen«<a» Blanks Word«b» Equals Blanks QuotedSpaced«\"x y\"» TagEnd"},
    {"stray double quote is a word byte", "<a href=\"#x\"\">",
     "TagOpen«<a» Blanks Word«href» Equals Quoted«\"#x\"» Word«\"» TagEnd"},
    {"quote not after = opens no value", "<a \"x y\">", "TagOpen«<a» Blanks Word«\"x» Blanks Word«y\"» TagEnd"},
    {"single quote inside an unquoted value", "<a b=x'y>", "TagOpen«<a» Blanks Word«b» Equals Word«x'y» TagEnd"},
    {"unclosed double quote ends the input", "<a b=\"x", "TagOpen«<a» Blanks Word«b» Equals QuotedSpaced«\"x»"},
    {"unclosed single quote ends the input", "<a b='x", "TagOpen«<a» Blanks Word«b» Equals QuotedSpaced«'x»"},
    {"input ends after =", "<a b=", "TagOpen«<a» Blanks Word«b» Equals"},

    // "<" in text opens a tag only before a letter, "?", "!" or "/".
    {"less-or-equal in text", "<p>a <= b", "TagOpen«<p» TagEnd Text«a» Blanks Text«<=» Blanks Text«b»"},
    {"lone < in text", "<p>1 < 2", "TagOpen«<p» TagEnd Text«1» Blanks Text«<» Blanks Text«2»"},
    {"< before a digit or quote", "<p>a<1 b<'c", "TagOpen«<p» TagEnd Text«a» Text«<1» Blanks Text«b» Text«<'c»"},
    {"processing instruction", "<p><?xml v?>", "TagOpen«<p» TagEnd TagOpen«<?xml» Blanks Word«v?» TagEnd"},
};

// The same rows drive both sources, so a difference between them fails under the name of the row
// that caused it.
TEST(HtmlScannerTest, TokenizesAsHtmlDoes) {
  for (const TokenCase& c : kTokenCases) {
    SCOPED_TRACE(c.name);
    // The default source is SimpleStringProvider, the one whose text is scanned in place.
    EXPECT_EQ(dumpTokens(c.input), c.tokens);
    // Scanning in place and byte by byte must agree.
    EXPECT_EQ(dumpTokens<trimlet_test::ByteByByteProvider>(c.input), c.tokens);
  }
}

TEST(HtmlScannerTest, ScanningInPlaceAgreesWithByteByByteOnRandomInput) {
  // In place, runs of text, comments, values and names are skipped in bulk;
  // the result must not differ from following the automaton byte by byte.
  const std::string alphabet = "<>/!-=\"' \t\r\nab1&?.";
  // A fixed seed makes the 3000 random inputs the same on every run, so a failure can be
  // reproduced; the update wraps modulo 2^32 because seed is a 32-bit unsigned.
  std::uint32_t seed = 12345;
  auto random = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    // Length runs from 0 to 63, so the empty input is among the cases.
    const std::size_t length = random() % 64;
    // The upper bits of each draw pick the byte, since the low bits of this kind of generator
    // repeat with short periods; the alphabet takes bytes from many of the groups listed by
    // byteGroups().
    for (std::size_t i = 0; i < length; ++i) input += alphabet[(random() >> 16) % alphabet.size()];
    // ASSERT stops at the first mismatch and prints the input that produced it.
    ASSERT_EQ(dumpTokens(input), dumpTokens<trimlet_test::ByteByByteProvider>(input)) << input;
  }
}

// The byte classes of the automaton, written out independently of the code
// that builds the table.
std::vector<std::string> byteGroups() {
  // Each group lists bytes that must move the automaton alike in every state; '+', ',' and '.'
  // share one group, and '?' is put with the letters below.
  std::vector<std::string> groups = {"\t", "\n", "\r",         " ", "!", "\"", "&", "+,.",
                                     "-",  "/",  "0123456789", "<", "=", ">",  "'"};
  std::string letters = "?";
  for (char c = 'a'; c <= 'z'; ++c) letters += c;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  groups.push_back(letters);
  // Every byte from 1 to 255 not named in a group above falls into one last group; starting at 1
  // leaves byte 0 out of every group, as the transition check further down also does.
  std::string rest;
  for (int b = 1; b < 256; ++b) {
    bool listed = false;
    for (const std::string& g : groups) listed = listed || g.find(static_cast<char>(b)) != std::string::npos;
    if (!listed) rest += static_cast<char>(b);
  }
  groups.push_back(rest);
  return groups;
}

// For each group and each of the StateCount states, every byte must lead to the same next state as
// the first byte of its group.
TEST(HtmlScannerTest, BytesOfOneClassBehaveAlike) {
  for (const std::string& group : byteGroups()) {
    const auto first = static_cast<unsigned char>(group[0]);
    for (unsigned s = 0; s < HTMLScanner::StateCount; ++s)
      for (char c : group)
        ASSERT_EQ(HTMLScanner::getStateFromSymbol(static_cast<unsigned char>(c), s),
                  HTMLScanner::getStateFromSymbol(first, s))
            << "state " << s << " byte " << int(static_cast<unsigned char>(c));
  }
}

// No byte in any state leads into either start state or into AfterEquals. These states are entered
// only when the switch value of an accepted token names them, as ms_Switchers[13] does with
// AfterEquals below.
TEST(HtmlScannerTest, StartStatesAreReachedOnlyBySwitches) {
  for (unsigned s = 0; s < HTMLScanner::StateCount; ++s)
    for (unsigned b = 0; b < 256; ++b) {
      const unsigned next = HTMLScanner::ms_Transits[s][b];
      EXPECT_NE(next, unsigned(HTMLScanner::TagModeStart));
      EXPECT_NE(next, unsigned(HTMLScanner::ContentModeStart));
      EXPECT_NE(next, unsigned(HTMLScanner::AfterEquals));
    }
}

// A state that does not accept must have a transition on every byte from 1 to 255, never
// NoTransition.
TEST(HtmlScannerTest, UnfinishedStatesHaveATransitionForEveryByte) {
  int unfinished = 0;
  for (unsigned s = 0; s < HTMLScanner::StateCount; ++s) {
    if (HTMLScanner::ms_Accepting[s]) continue;
    ++unfinished;
    for (unsigned b = 1; b < 256; ++b) EXPECT_NE(HTMLScanner::ms_Transits[s][b], HTMLScanner::NoTransition);
  }
  // The two start states and the start state after "=": every input ends
  // in a token.
  EXPECT_EQ(unfinished, 3);
}

// Pins single table entries. From state 0 the byte '>' leads to state 21, which accepts as TagEnd
// and switches to start state 1. From state 1 the same byte leads to state 54, whose switch is
// NoSwitch. State 34 switches to state 0, and state 13 has no transition on 'x' and switches to
// AfterEquals.
TEST(HtmlScannerTest, DocumentedEntries) {
  EXPECT_EQ(HTMLScanner::getStateFromSymbol('<', 1), 39u);
  EXPECT_EQ(HTMLScanner::getStateFromSymbol('>', 0), 21u);
  EXPECT_EQ(HTMLScanner::getStateFromSymbol('>', 1), 54u);
  EXPECT_EQ(HTMLScanner::getStateFromSymbol('x', 13), unsigned(HTMLScanner::NoTransition));
  EXPECT_EQ(HTMLScanner::ms_Priorities[21], unsigned(HTMLScanner::TagEnd));
  EXPECT_EQ(HTMLScanner::ms_Switchers[21], 1u);
  EXPECT_EQ(HTMLScanner::ms_Switchers[34], 0u);
  EXPECT_EQ(HTMLScanner::ms_Switchers[13], unsigned(HTMLScanner::AfterEquals));
  EXPECT_EQ(HTMLScanner::ms_Switchers[54], unsigned(HTMLScanner::NoSwitch));
}

// isStoreText decides whether a token of a given id keeps its text: the four punctuation ids drop
// it unless f_spaceCRLFStore is set, and the other ids listed keep it either way.
TEST(HtmlScannerTest, TextRuleDropsTheTextOfPunctuationUnlessStoring) {
  using S = HTMLScanner;
  for (unsigned id : {S::Blanks, S::TagEnd, S::EmptyTagEnd, S::Equals}) EXPECT_FALSE(S::isStoreText(id));
  for (unsigned id : {S::QuotedSpaced, S::LineBreaks, S::TagOpen, S::TagClose, S::Comment, S::Text, S::Word, S::Quoted})
    EXPECT_TRUE(S::isStoreText(id));
  S::f_spaceCRLFStore = true;
  for (unsigned id : {S::Blanks, S::TagEnd, S::EmptyTagEnd, S::Equals}) EXPECT_TRUE(S::isStoreText(id));
  // The flag is static and shared by every scanner, so it is cleared before other tests run; left
  // set, the punctuation tokens would carry text and the token table would no longer match. The
  // checks above are EXPECTs, which do not leave the test, so this reset runs even when one fails.
  S::f_spaceCRLFStore = false;
  // A default-constructed scanner does not skip Text tokens.
  EXPECT_FALSE(HTMLScanner().isSkipId(S::Text));
}

}  // namespace
