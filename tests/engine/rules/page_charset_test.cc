/*
 * Checks HTML::sniffPageCharset against a table of page openings, each paired with the PageCharset
 * it must give. Rows cover meta charset and http-equiv content forms in any letter case, quoting
 * and spacing. Others are metas that must not count: a content without http-equiv or with another
 * http-equiv, a meta in a comment or an attribute, a run-together name, or one too far in. The
 * first meta naming an encoding decides, and the empty page is AsciiCompatible.
 */
#include "rules/page_charset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HTML::PageCharset;

TEST(PageCharsetTest, FollowsThePrescan) {
  // After 1100 blanks, the same meta that the second row reads as Utf8 must give AsciiCompatible,
  // so the sniff stops looking before that depth.
  const std::string far = std::string(1100, ' ') + "<meta charset=utf-8>";
  struct SniffCase {
    std::string page;
    PageCharset expected;
  } cases[] = {
      {"\xEF\xBB\xBF<p>", PageCharset::Utf8},
      {"<meta charset=utf-8>", PageCharset::Utf8},
      {"<META CHARSET=\"UTF-8\">", PageCharset::Utf8},
      {"<meta charset='utf8'/>", PageCharset::Utf8},
      {"<meta name=x charset = ' utf-8 '>", PageCharset::Utf8},
      {"<!DOCTYPE html><html><head><title>a</title><meta charset=utf-8>", PageCharset::Utf8},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", PageCharset::Utf8},
      {"<meta content='text/html;charset=UTF-8' http-equiv=content-type>", PageCharset::Utf8},
      // A content without http-equiv names nothing.
      {"<meta content=\"text/html; charset=utf-8\">", PageCharset::AsciiCompatible},
      {"<meta http-equiv=refresh content=\"text/html; charset=utf-8\">", PageCharset::AsciiCompatible},
      // Not a meta: in a comment, an attribute, or too far in.
      {"<!-- <meta charset=utf-8> -->", PageCharset::AsciiCompatible},
      {"<div title='<meta charset=utf-8>'>", PageCharset::AsciiCompatible},
      {"<metacharset=utf-8>", PageCharset::AsciiCompatible},
      {far, PageCharset::AsciiCompatible},
      // The first meta that names an encoding decides.
      {"<meta charset=iso-8859-1><meta charset=utf-8>", PageCharset::AsciiCompatible},
      {"<meta name=viewport><meta charset=utf-8>", PageCharset::Utf8},
      {"", PageCharset::AsciiCompatible},
      // Encodings in which ASCII bytes are not always ASCII.
      {"<meta charset=iso-2022-jp>", PageCharset::Unsafe},
      {"\xFF\xFE<\0p\0", PageCharset::Unsafe},
      {"<meta charset=utf-8>\x1B$B", PageCharset::Unsafe},
  };
  for (const auto& c : cases) {
    // Only the first 80 characters go into the trace, so a failure on the long row does not print
    // all its blanks.
    SCOPED_TRACE(c.page.substr(0, 80));
    EXPECT_EQ(HTML::sniffPageCharset(c.page), c.expected);
  }
}

}  // namespace
