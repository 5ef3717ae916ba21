/*
 * Checks HTML::isFragment on named inputs: a row is a fragment unless a doctype or an html, head
 * or body tag, start or end, is read outside comments, attribute values and raw-text content. Rows
 * cover letter case, leading white space, a tag the input ends, names that only begin like these,
 * bogus comments, and script, style, title, textarea, xmp and plaintext. The last is a script
 * holding "<!--", whose later end tag is not followed.
 */
#include "rules/page_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageKindTest, AFileWithoutDoctypeHtmlHeadOrBodyIsAFragment) {
  const struct {
    const char* name;
    std::string input;
    bool fragment;
  } cases[] = {
      {"a paragraph", "<p>Intro text</p>\n", true},
      {"empty", "", true},
      {"text and a stray <", "a < b <3 </ c <", true},
      {"a doctype", "<!DOCTYPE html><p>a", false},
      {"a doctype in any case, after white space", "\n <!doctype HTML>", false},
      {"an html start tag", "<html lang=en>", false},
      {"a head end tag", "<title>t</title></HEAD>", false},
      {"a body tag that the input ends", "<p>a</p><body", false},
      {"a body tag after a self-closing tag", "<br/><body/>", false},
      {"names that only start like them", "<html5><header><bodyx></header>", true},
      {"in a comment", "<!-- <!DOCTYPE html> <body> -->", true},
      {"after a short comment", "<!--><body>", false},
      {"in a comment the input cuts off", "<!-- <body>", true},
      {"in a bogus comment", "<? <body ?> <!x <html> </1 <head>", true},
      {"in an attribute value", "<a title='<body>' href=\"<html>\">x</a>", true},
      {"in a script", "<script>document.write('<body>')</script>", true},
      {"after a script", "<script>x</script ><body>", false},
      {"in a style, a title and a textarea", "<style><body></style><title><html></title><textarea><head>", true},
      {"in raw text the input cuts off", "<xmp><body>", true},
      {"after plaintext", "<plaintext><body>", true},
      // The end of a script that holds "<!--" is not followed: fragment.
      {"after a script that holds a comment opener", "<script><!--<script></script><body></script>", true},
  };
  for (const auto& c : cases) {
    // Each row's name labels the failure, since several inputs differ by only a character or two.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HTML::isFragment(c.input), c.fragment);
  }
}

}  // namespace
