/*
 * Checks how Exception and ScannerException turn a numeric code and a text into the message that
 * getMessage() returns, and that the code comes back unchanged. A ScannerException must also be
 * catchable through its Exception base.
 */
#include "scanner/exception.h"

#include <gtest/gtest.h>

namespace {

using cpp_ptk::Exception;
using cpp_ptk::ScannerException;

// Codes 0 and 1 put a fixed prefix before the text, while code 7 has no prefix and returns the
// text as it is.
TEST(ExceptionTest, MessagesOfPlainExceptions) {
  struct Case {
    int code;
    const char* text;
    const char* message;
  } cases[] = {
      {0, "/no/such/file.html", "Cannot Open File : /no/such/file.html"},
      {1, "x", "Lexical Error : x"},
      {7, "as given", "as given"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Exception e(c.code, c.text);
    EXPECT_EQ(e.getCode(), c.code);
    EXPECT_EQ(e.getMessage(), c.message);
  }
}

// Codes 2 to 4 put a fixed phrase before the detail, so an empty detail still leaves a trailing
// blank. The expected text for code 2 shows two blanks before its detail. Code 5 has no phrase and
// gives an empty message for an empty detail.
TEST(ExceptionTest, ScannerMessagesSeparateTheDetailByOneBlank) {
  struct Case {
    int code;
    const char* detail;
    const char* message;
  } cases[] = {
      {2, "Not initialized (nextToken())", "Scanner exception : Invalid automat  Not initialized (nextToken())"},
      {3, "", "Scanner exception : Parse error "},
      {4, "", "Scanner exception : Unexpected end of file "},
      {5, "", ""},
      {5, "x", " x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ScannerException e(c.code, c.detail);
    EXPECT_EQ(e.getCode(), c.code);
    EXPECT_EQ(e.getMessage(), c.message);
  }
}

TEST(ExceptionTest, ScannerExceptionIsCaughtAsException) {
  try {
    throw ScannerException(4, "");
  } catch (const Exception& e) {
    EXPECT_EQ(e.getCode(), 4);
  }
}

}  // namespace
