#include "excludes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using trimlet_cli::Excludes;

TEST(ExcludesTest, MatchPathsBelowTheScannedFolderLikeRsyncAndRipgrep) {
  struct Case {
    const char* pattern;
    const char* path;
    bool isFolder;
    bool excluded;
  } cases[] = {
      // A pattern without "/" matches a name at any depth.
      {"*.min.html", "a.min.html", false, true},
      {"*.min.html", "sub/deep/a.min.html", false, true},
      {"*.min.html", "a.html", false, false},
      {"drafts", "drafts", true, true},
      {"drafts", "blog/drafts", true, true},
      {"drafts", "drafts.html", false, false},
      {"?.html", "x/a.html", false, true},
      {"?.html", "ab.html", false, false},
      // Letter case counts.
      {"*.HTML", "a.html", false, false},
      // A pattern with "/" matches the whole path from the scanned folder.
      {"blog/*.html", "blog/a.html", false, true},
      {"blog/*.html", "x/blog/a.html", false, false},
      {"blog/*.html", "blog/2024/a.html", false, false},
      {"/index.html", "index.html", false, true},
      {"/index.html", "sub/index.html", false, false},
      {"*/index.html", "sub/index.html", false, true},
      {"*/index.html", "a/b/index.html", false, false},
      // "**" crosses "/", "**/" is any number of folders, none included.
      {"blog/**", "blog/2024/a.html", false, true},
      {"blog/**", "blog", true, false},
      {"**/old/*.html", "old/a.html", false, true},
      {"**/old/*.html", "x/y/old/a.html", false, true},
      {"**/old/*.html", "x/old/y/a.html", false, false},
      {"a/**/b.html", "a/b.html", false, true},
      {"a/**/b.html", "a/x/y/b.html", false, true},
      {"a/**/b.html", "ab.html", false, false},
      {"a/**.html", "a/x/y.html", false, true},
      // A trailing "/" matches folders only.
      {"vendor/", "vendor", true, true},
      {"vendor/", "lib/vendor", true, true},
      {"vendor/", "vendor", false, false},
      {"lib/vendor/", "lib/vendor", true, true},
      {"lib/vendor/", "vendor", true, false},
      // Classes of characters, as rsync and ripgrep read them; never "/".
      {"[bv]*", "blog", true, true},
      {"[bv]*", "vendor/a.html", false, false},
      {"[bv]*", "x/b.html", false, true},
      {"[bv]*", "a.html", false, false},
      {"[a-c].html", "b.html", false, true},
      {"[a-c].html", "d.html", false, false},
      {"[!a-c].html", "d.html", false, true},
      {"[^a-c].html", "b.html", false, false},
      {"[]x].html", "].html", false, true},
      {"[!]].html", "].html", false, false},
      {"a[/]b", "a/b", false, false},
      {"a[!x]b", "a/b", false, false},
      {"page[0-9][0-9].html", "page07.html", false, true},
      // A "[" that no "]" closes, and a backslash, take the next character as it is.
      {"a[b.html", "a[b.html", false, true},
      {"\\[x].html", "[x].html", false, true},
      {"\\[x].html", "x.html", false, false},
      {"\\*.html", "*.html", false, true},
      {"\\*.html", "a.html", false, false},
      // Patterns that match nothing, and none at all.
      {"", "a.html", false, false},
      {"/", "a.html", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " against " + c.path);
    EXPECT_EQ(Excludes({c.pattern}).excludes(c.path, c.isFolder), c.excluded);
  }
}

TEST(ExcludesTest, AnyPatternOfSeveralExcludes) {
  const Excludes excludes(std::vector<std::string>{"*.bak.html", "drafts/"});
  EXPECT_TRUE(excludes.excludes("a.bak.html", false));
  EXPECT_TRUE(excludes.excludes("x/drafts", true));
  EXPECT_FALSE(excludes.excludes("x/a.html", false));
  EXPECT_TRUE(Excludes().empty());
}

TEST(ExcludesTest, LongPathsAndManyStarsStayQuick) {
  // Backtracking would take exponential time here; the table takes a blink.
  const std::string path(2000, 'a');
  EXPECT_FALSE(trimlet_cli::pathGlobMatch("*a*a*a*a*a*a*a*a*a*a*a*a*b", path));
  EXPECT_TRUE(trimlet_cli::pathGlobMatch("**a**a**a**a**a", path));
}

}  // namespace
