/*
 * Checks trimlet_cli::Masks against a table of semicolon-separated mask lists and file names. The
 * table shows how masks match: case is ignored, blanks around each mask and empty entries are
 * dropped, ? takes exactly one character and * any run, and a mask must cover the whole name.
 * empty() is true only when no mask is left.
 */
#include "masks.h"

#include <gtest/gtest.h>

#include "batch/default_masks.h"

namespace {

using trimlet_cli::Masks;

TEST(MasksTest, MatchNamesAsTheUserMeansThem) {
  struct Case {
    const char* masks;
    const char* name;
    bool matches;
  } cases[] = {
      {lib::kDefaultMasks, "index.html", true},
      {lib::kDefaultMasks, "INDEX.HTM", true},
      {lib::kDefaultMasks, "page.shtml", true},
      {lib::kDefaultMasks, "page.html.bak", false},
      {lib::kDefaultMasks, "style.css", false},
      {lib::kDefaultMasks, ".html", true},
      {"*.*", "README", true},
      {"*.*", "a.b", true},
      {"*", "anything", true},
      {"page?.htm", "page1.htm", true},
      {"page?.htm", "page.htm", false},
      {"page?.htm", "page12.htm", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXcYYb", false},
      {"  *.txt  ;  ; *.HTML ", "notes.txt", true},
      {"  *.txt  ;  ; *.HTML ", "x.html", true},
      {"  *.txt  ;  ; *.HTML ", "notes.txt ", false},
      {"", "index.html", false},
      {";;", "index.html", false},
      {"index.html", "index.html", true},
      {"index.html", "xindex.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.masks) + " / " + c.name);
    // "*.*" matches README, which has no dot at all, and "notes.txt " fails because blanks are
    // trimmed from the masks and never from the name.
    EXPECT_EQ(Masks(c.masks).matches(c.name), c.matches);
  }
}

TEST(MasksTest, EmptyOnlyWithoutAPattern) {
  struct Case {
    const char* masks;
    bool empty;
  } cases[] = {{"", true}, {" ; ;", true}, {"*.html", false}, {lib::kDefaultMasks, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.masks);
    EXPECT_EQ(Masks(c.masks).empty(), c.empty);
  }
}

}  // namespace
