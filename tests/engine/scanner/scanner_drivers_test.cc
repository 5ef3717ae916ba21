#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "scanner/buffered_scanner_templ.h"
#include "scanner/file_string_provider_full_read.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"
#include "temp_dir.h"
#include "token_dump.h"

namespace {

using cpp_ptk::ScannerException;
using cpp_ptk::SimpleStringProvider;
using cpp_ptk::Token;
using HTML::HTMLScanner;
using Scanner = HTML::HTMLScannerTempl<SimpleStringProvider>;
using Buffered = cpp_ptk::BufferedScannerTempl<Scanner>;

TEST(ScannerDriverTest, EmptyInputHasNoTokens) {
  SimpleStringProvider source("");
  Scanner scanner;
  scanner.init(source);
  EXPECT_FALSE(scanner.hasMoreTokens());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scanner.nextToken(), scanner.getEndToken());
  EXPECT_EQ(scanner.getEndToken()->getId(), unsigned(HTMLScanner::EndOfInput));
  EXPECT_EQ(scanner.getEndToken()->getText(), "");
}

TEST(ScannerDriverTest, OneWordThenTheEndTokenForEver) {
  SimpleStringProvider source("x");
  Scanner scanner;
  scanner.init(source);
  ASSERT_TRUE(scanner.hasMoreTokens());
  Token* token = scanner.nextToken();
  EXPECT_EQ(token->getId(), unsigned(HTMLScanner::Word));
  EXPECT_EQ(token->getText(), "x");
  scanner.releaseToken(token);
  EXPECT_EQ(token, nullptr);
  EXPECT_FALSE(scanner.hasMoreTokens());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scanner.nextToken(), scanner.getEndToken());
}

TEST(ScannerDriverTest, UseBeforeInitIsRefused) {
  Scanner scanner;
  try {
    scanner.nextToken();
    FAIL();
  } catch (const ScannerException& e) {
    EXPECT_EQ(e.getCode(), 2);
    EXPECT_EQ(e.getMessage(), "Scanner exception : Invalid automat  Not initialized (nextToken())");
  }
  try {
    scanner.hasMoreTokens();
    FAIL();
  } catch (const ScannerException& e) {
    EXPECT_EQ(e.getCode(), 2);
    EXPECT_EQ(e.getMessage(), "Scanner exception : Invalid automat  Not initialized (hasMoreTokens())");
  }
}

TEST(ScannerDriverTest, LongTokenGrowsTheBufferAndArrivesWhole) {
  const std::string word(1000, 'w');
  trimlet_test::ByteByByteProvider source(word);
  HTML::HTMLScannerTempl<trimlet_test::ByteByByteProvider> scanner;
  EXPECT_EQ(scanner.getBufferSize(), 256u);
  scanner.init(source);
  EXPECT_EQ(scanner.getBufferSize(), 1024u);
  Token* token = scanner.nextToken();
  EXPECT_EQ(token->getText(), word);
  scanner.releaseToken(token);
}

TEST(ScannerDriverTest, PoolKeepsTenTokensAndNeverTheEndToken) {
  SimpleStringProvider source("a b c d e f g h i j k l");
  Scanner scanner;
  scanner.init(source);
  Token* held[12];
  for (Token*& t : held) t = scanner.nextToken();
  EXPECT_EQ(scanner.getPoolCount(), 0);
  for (Token*& t : held) scanner.releaseToken(t);
  EXPECT_EQ(scanner.getPoolCount(), 10);  // the eleventh and twelfth were destroyed

  Token* end = scanner.getEndToken();
  scanner.releaseToken(end);
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(scanner.getPoolCount(), 10);
  EXPECT_EQ(scanner.getEndToken()->getId(), unsigned(HTMLScanner::EndOfInput));
}

TEST(ScannerDriverTest, FileSourceScansLikeAStringSource) {
  trimlet_test::TempDir dir;
  const std::string path = dir / "a.html";
  trimlet_test::writeFile(path, "<p>a\r\nb");
  cpp_ptk::FileStringProviderFullRead source(path);
  HTML::HTMLScannerTempl<cpp_ptk::FileStringProviderFullRead> scanner;
  scanner.init(source);
  std::string ids;
  while (scanner.hasMoreTokens()) {
    Token* t = scanner.nextToken();
    ids += std::to_string(t->getId()) + ":" + t->getText() + " ";
    scanner.releaseToken(t);
  }
  EXPECT_EQ(ids, "4:<p 7: 15:a 3:\r\n 15:b ");
}

TEST(ScannerDriverTest, StoreFlagAppliesFromTheNextHandedOutToken) {
  // The blank after "<pre" was scanned before the flag was set, but goes out
  // with its text because the rule applies when a token is handed out.
  SimpleStringProvider source("<p><pre class=x>");
  Scanner scanner;
  scanner.init(source);
  std::string seen;
  while (scanner.hasMoreTokens()) {
    Token* t = scanner.nextToken();
    seen += "[" + t->getText() + "]";
    if (t->getText() == "<pre") HTMLScanner::f_spaceCRLFStore = true;
    scanner.releaseToken(t);
  }
  HTMLScanner::f_spaceCRLFStore = false;
  EXPECT_EQ(seen, "[<p][][<pre][ ][class][=][x][>]");
}

// History: A, a blank run, B, another blank run and C fetched in turn.
TEST(BufferedScannerTest, HistorySkipsBlankRuns) {
  SimpleStringProvider source("A B C");
  Scanner scanner;
  scanner.init(source);
  Buffered tokens(scanner, 5);
  EXPECT_EQ(tokens.getPrevToken(0)->getId(), unsigned(HTMLScanner::EndOfInput));
  EXPECT_EQ(tokens.getCurrentToken()->getText(), "A");
  for (const char* text : {"", "B", "", "C"}) EXPECT_EQ(tokens.nextToken()->getText(), text);
  EXPECT_EQ(tokens.getCurrentToken()->getText(), "C");
  EXPECT_EQ(tokens.getPrevToken(0)->getText(), "B");
  EXPECT_EQ(tokens.getPrevToken(1)->getText(), "A");
  EXPECT_EQ(tokens.getPrevToken(2)->getId(), unsigned(HTMLScanner::EndOfInput));
  EXPECT_EQ(tokens.getPrevToken(2)->getView(), "");
}

// The same look-back over a source read byte by byte, whose tokens hold
// copies of their bytes: a blank run overwritten by the next token must not
// disturb the tokens before it.
TEST(BufferedScannerTest, TokensWithTheirOwnBytesKeepThemInTheHistory) {
  trimlet_test::ByteByByteProvider source("<p class=x>a b");
  HTML::HTMLScannerTempl<trimlet_test::ByteByByteProvider> scanner;
  scanner.init(source);
  cpp_ptk::BufferedScannerTempl<HTML::HTMLScannerTempl<trimlet_test::ByteByByteProvider>> tokens(scanner, 5);
  Token* open = tokens.nextToken();
  while (tokens.getCurrentToken()->getView() != "b") tokens.nextToken();
  EXPECT_EQ(open->getView(), "<p");
  const char* history[] = {"a", "", "x", "", "class"};  // ">" and "=" go out without text
  for (unsigned n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(tokens.getPrevToken(n)->getView(), history[n]);
  }
}

TEST(BufferedScannerTest, TheRingComesRoundToTheOldestSlot) {
  SimpleStringProvider source("t1 t2 t3 t4 t5 t6 t7 t8 t9");
  Scanner scanner;
  scanner.init(source);
  Buffered tokens(scanner, 5);
  Token* first = tokens.getCurrentToken();
  // t1 keeps its slot (and its text) while eight tokens are fetched after it.
  while (tokens.getCurrentToken()->getText() != "t8") {
    tokens.nextToken();
    EXPECT_EQ(first->getView(), "t1");
  }
  for (unsigned n = 0; n < 5; ++n) EXPECT_EQ(tokens.getPrevToken(n)->getText(), "t" + std::to_string(7 - n));
  // The blank run after t8, then t9, take t1's slot.
  EXPECT_EQ(tokens.nextToken(), first);
  EXPECT_EQ(tokens.nextToken(), first);
  EXPECT_EQ(first->getView(), "t9");
}

TEST(BufferedScannerTest, TheEndTokenMayEnterTheHistory) {
  SimpleStringProvider source("a");
  Scanner scanner;
  scanner.init(source);
  Buffered tokens(scanner, 5);
  EXPECT_EQ(tokens.getCurrentToken()->getText(), "a");
  EXPECT_EQ(tokens.nextToken()->getId(), unsigned(HTMLScanner::EndOfInput));
  tokens.nextToken();
  EXPECT_EQ(tokens.getCurrentToken()->getId(), unsigned(HTMLScanner::EndOfInput));
  EXPECT_EQ(tokens.getPrevToken(0)->getId(), unsigned(HTMLScanner::EndOfInput));
  EXPECT_EQ(tokens.getPrevToken(1)->getText(), "a");
}

TEST(BufferedScannerTest, ADiscardedTokenStaysOutOfTheHistory) {
  SimpleStringProvider source("a b c");
  Scanner scanner;
  scanner.init(source);
  Buffered tokens(scanner, 5);
  EXPECT_EQ(tokens.getCurrentToken()->getText(), "a");
  tokens.nextToken();  // a blank run
  EXPECT_EQ(tokens.nextToken()->getText(), "b");
  tokens.discardCurrentToken();
  tokens.nextToken();  // a blank run
  EXPECT_EQ(tokens.nextToken()->getText(), "c");
  EXPECT_EQ(tokens.getPrevToken(0)->getText(), "a");
  EXPECT_EQ(tokens.getPrevToken(1)->getId(), unsigned(HTMLScanner::EndOfInput));
}

TEST(BufferedScannerTest, HistoryLongerThanTheRingIsRefused) {
  SimpleStringProvider source("a");
  Scanner scanner;
  scanner.init(source);
  EXPECT_THROW(Buffered(scanner, Buffered::kRingSize), std::invalid_argument);
}

}  // namespace

namespace {

// The HTML automaton with the states of a comment after "--" unfinished, as
// they were before a comment cut off by the end of input became a token:
// with it the drivers' failure at the end of input can still be met.
struct StrictScanner : HTMLScanner {
  static const PerState<bool> ms_Accepting;
};
const HTMLScanner::PerState<bool> StrictScanner::ms_Accepting = [] {
  HTMLScanner::PerState<bool> accepting = HTMLScanner::ms_Accepting;
  for (unsigned s : {2u, 3u, 4u, 5u, 6u, unsigned(HTMLScanner::CommentDashDashBang)}) accepting[s] = false;
  return accepting;
}();
using StrictDriver = cpp_ptk::SimpleScannerTempl<StrictScanner, SimpleStringProvider>;

TEST(ScannerDriverTest, AnUnexpectedEndIsReportedOnce) {
  SimpleStringProvider source("<p><!-- a -");
  StrictDriver scanner;
  scanner.setFirstStartState(HTMLScanner::ContentModeStart);
  scanner.init(source);
  Token* first = scanner.nextToken();
  EXPECT_EQ(first->getText(), "<p");
  scanner.releaseToken(first);
  try {
    scanner.nextToken();
    FAIL() << "no exception";
  } catch (const ScannerException& e) {
    EXPECT_EQ(e.getCode(), cpp_ptk::kScannerUnexpectedEnd);
    EXPECT_EQ(e.getMessage(), "Scanner exception : Unexpected end of file ");
  }
  EXPECT_FALSE(scanner.hasMoreTokens());
}

TEST(BufferedScannerTest, AFailingFetchLeavesNothingHeldTwice) {
  // The comment fails while it is scanned ahead; the wrapper must still give
  // every token back exactly once (a sanitizer build catches a double free).
  SimpleStringProvider source("<p><!-- a -");
  StrictDriver scanner;
  scanner.init(source);
  {
    cpp_ptk::BufferedScannerTempl<StrictDriver> tokens(scanner, 5);
    EXPECT_EQ(tokens.getCurrentToken()->getText(), "<p");
    EXPECT_THROW(tokens.nextToken(), ScannerException);
    // The failed token is not handed out, and the end follows.
    EXPECT_EQ(tokens.getCurrentToken()->getText(), "<p");
    EXPECT_EQ(tokens.nextToken()->getId(), unsigned(HTMLScanner::EndOfInput));
  }
  EXPECT_LE(scanner.getPoolCount(), 10);
}

}  // namespace
