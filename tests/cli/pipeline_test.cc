// The options for build pipelines, run as a user runs them: --exclude,
// --check, --dry-run, --print-config, targets left untouched when they
// already hold the result, and the warnings of a run that may not do what
// its user meant.
#include <sys/stat.h>
#include <utime.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "trimlet_program.h"

namespace {

namespace fs = std::filesystem;
using trimlet_test::engineResult;
using trimlet_test::ProcessResult;
using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::trimlet;
using trimlet_test::writeFile;

// The page has runs of blanks, blanks between tags and a comment, so the engine has something to
// remove. PrintConfigWritesTheSettingsInForce looks for the comment text to tell whether comments
// were kept.
const std::string kPage = "<html> <body>\n  <p>a  b</p> <!-- note -->\n</body></html>\n";
// A time no run of the tests writes, to see whether a file was written again.
constexpr time_t kOldTime = 946684800;  // 2000-01-01

// Files below `folder`, relative to it, in name order.
std::vector<std::string> filesBelow(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that was never made, as after a dry run, lists as empty instead of making the
  // directory iterator throw.
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Only regular files are kept, so the folders made for sub/ or blog/old/ never show up, and
    // each name is relative, as in "sub/page.html".
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  // The iterator gives no fixed order, so sorting lets a whole listing be compared with one
  // EXPECT_EQ.
  std::sort(names.begin(), names.end());
  return names;
}

// The page optimized until a further run changes nothing: one run does not
// always get there (a blank left by a removed comment goes on the next).
std::string settled(std::string text) {
  // Each pass feeds the last result back in, and the loop stops at the first result the engine
  // returns unchanged. --check and in-place runs count that form as already optimized.
  for (std::string next = engineResult(text); next != text; next = engineResult(text)) text = next;
  return text;
}

void makeOld(const std::string& path) {
  // Both the access time and the modification time are set, so any later modification time other
  // than kOldTime shows that the file was written.
  const struct utimbuf times = {kOldTime, kOldTime};
  ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
}

// Together the two fields catch a rewrite either way: a file replaced by a new one gets another
// inode, and a file written over in place gets a new time.
struct Stamp {
  ino_t inode;
  time_t modified;
  bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return {status.st_ino, status.st_mtime};
}

void writeSite(const TempDir& dir) {
  // Eight copies of kPage give the exclude cases something to choose from: .min names at two
  // depths, vendor at the top and again under blog, and blog with a direct file and a nested
  // folder.
  for (const char* name : {"index.html", "a.min.html", "sub/page.html", "sub/a.min.html", "vendor/lib.html",
                           "blog/old/post.html", "blog/new.html", "blog/vendor/x.html"}) {
    writeFile(dir / ("site/" + std::string(name)), kPage);
  }
}

TEST(PipelineTest, HelpDescribesTheOptionsAndTheExcludeRule) {
  const ProcessResult help = trimlet({"--help"});
  EXPECT_EQ(help.status, 0);
  // Each phrase must appear word for word in the help text, including the two path rules the
  // exclude cases rely on.
  for (const char* text : {"--exclude PATTERN", "--check", "--dry-run", "--print-config", "** crosses it",
                           "a trailing / matches folders only", "with --check: or would change"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

TEST(PipelineTest, ExcludeLeavesPathsBelowTheScannedFolderOut) {
  TempDir dir;
  writeSite(dir);
  struct Case {
    const char* name;
    std::vector<std::string> patterns;
    std::vector<std::string> written;
  } cases[] = {
      {"none",
       {},
       {"a.min.html", "blog/new.html", "blog/old/post.html", "blog/vendor/x.html", "index.html", "sub/a.min.html",
        "sub/page.html", "vendor/lib.html"}},
      {"a name at any depth",
       {"*.min.html"},
       {"blog/new.html", "blog/old/post.html", "blog/vendor/x.html", "index.html", "sub/page.html", "vendor/lib.html"}},
      {"a folder at any depth",
       {"vendor/"},
       {"a.min.html", "blog/new.html", "blog/old/post.html", "index.html", "sub/a.min.html", "sub/page.html"}},
      {"a folder anchored at the scanned folder",
       {"/vendor/"},
       {"a.min.html", "blog/new.html", "blog/old/post.html", "blog/vendor/x.html", "index.html", "sub/a.min.html",
        "sub/page.html"}},
      {"a star that stays in its folder",
       {"blog/*.html"},
       {"a.min.html", "blog/old/post.html", "blog/vendor/x.html", "index.html", "sub/a.min.html", "sub/page.html",
        "vendor/lib.html"}},
      {"two stars that cross folders",
       {"blog/**"},
       {"a.min.html", "index.html", "sub/a.min.html", "sub/page.html", "vendor/lib.html"}},
      {"several patterns", {"*.min.html", "vendor/", "blog/old/"}, {"blog/new.html", "index.html", "sub/page.html"}},
      {"a trailing slash leaves files alone",
       {"index.html/"},
       {"a.min.html", "blog/new.html", "blog/old/post.html", "blog/vendor/x.html", "index.html", "sub/a.min.html",
        "sub/page.html", "vendor/lib.html"}},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes to its own folder (out0, out1, ...), so files from one case cannot show up
    // in the listing of the next.
    const std::string out = dir / ("out" + std::to_string(run++));
    std::vector<std::string> args = {dir / "site", "-o", out};
    for (const std::string& pattern : c.patterns) {
      args.push_back("--exclude");
      args.push_back(pattern);
    }
    const ProcessResult r = trimlet(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filesBelow(out), c.written);
    // No case may warn, including index.html/, which leaves out nothing because a trailing slash
    // only matches folders.
    EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
  }
  // A file named on the command line is taken whatever the patterns say.
  const ProcessResult named = trimlet({dir / "site/a.min.html", "--exclude", "*.min.html"});
  ASSERT_EQ(named.status, 0) << named.err;
  // Without -o the result goes to standard output, as one pass of the engine over the page.
  EXPECT_EQ(named.out, engineResult(kPage));
}

TEST(PipelineTest, CheckListsTheFilesThatWouldChangeAndWritesNothing) {
  TempDir dir;
  const std::string small = settled(kPage);
  writeFile(dir / "raw/a.html", kPage);
  // b.html already holds the settled page, so only a.html and c.html would change, which gives "2
  // of 3".
  writeFile(dir / "raw/sub/b.html", small);
  writeFile(dir / "raw/sub/c.html", kPage);
  writeFile(dir / "done/a.html", small);
  // The .htm name is still counted, as the "all 2 files" message shows.
  writeFile(dir / "done/b.htm", small);
  // Old times on every raw file let the end of the test prove that no case, --in-place included,
  // wrote any of them.
  for (const std::string& name : filesBelow(dir / "raw")) makeOld(dir / ("raw/" + name));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    const char* err;
  } cases[] = {
      {"files that would change",
       {"--check", dir / "raw"},
       "",
       1,
       dir / "raw/a.html\n" + dir / "raw/sub/c.html\n",
       "2 of 3 files would change"},
      {"a site already optimized", {"--check", dir / "done"}, "", 0, "", "all 2 files are already optimized"},
      {"one named file", {"--check", dir / "raw/sub/b.html"}, "", 0, "", "trimlet: 1 file is already optimized\n"},
      {"in place makes no difference",
       {"--check", "--in-place", dir / "raw/a.html"},
       "",
       1,
       dir / "raw/a.html\n",
       "1 of 1 file would change"},
      {"a file that failed is not called optimized",
       {"--check", dir / "nothing.html"},
       "",
       1,
       "",
       "trimlet: 0 of 1 file would change, 1 failed\n"},
      {"with paths left out",
       {"--check", dir / "raw", "--exclude", "c.html"},
       "",
       1,
       dir / "raw/a.html\n",
       "1 of 2 files would change"},
      {"standard input that would change", {"--check", "-"}, kPage, 1, "(standard input)\n", "would change"},
      {"standard input already optimized", {"--check", "-"}, small, 0, "", "already optimized"},
      {"quiet", {"--check", "-q", dir / "raw"}, "", 1, dir / "raw/a.html\n" + dir / "raw/sub/c.html\n", ""},
      {"a missing file fails the check", {"--check", dir / "done", dir / "nothing.html"}, "", 1, "", "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = trimlet(c.args, c.input);
    // The exit status is 1 when any file would change or failed. It is 0 only when every file is
    // already settled: "0 of 1 would change, 1 failed" still gives 1.
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // An empty expected message means standard error must be empty, as with -q. find("") always
    // succeeds, so the EXPECT_NE above checks nothing in that case.
    if (std::string(c.err).empty()) {
      EXPECT_EQ(r.err, "");
    }
  }
  EXPECT_EQ(readFile(dir / "raw/a.html"), kPage);
  for (const std::string& name : filesBelow(dir / "raw")) {
    EXPECT_EQ(stampOf(dir / ("raw/" + name)).modified, kOldTime) << name;
  }
  // Comparing the whole listing also shows that --check left no extra file beside the sources.
  EXPECT_EQ(filesBelow(dir / "raw"), (std::vector<std::string>{"a.html", "sub/b.html", "sub/c.html"}));
}

TEST(PipelineTest, DryRunSaysWhatWouldBeWrittenAndWritesNothing) {
  TempDir dir;
  const std::string small = settled(kPage);
  writeFile(dir / "site/a.html", kPage);
  writeFile(dir / "site/b.html", small);
  writeFile(dir / "dist/b.html", small);
  ::chmod((dir / "site/b.html").c_str(), 0644);
  ::chmod((dir / "dist/b.html").c_str(), 0644);
  makeOld(dir / "site/a.html");
  makeOld(dir / "site/b.html");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    const char* err;
  } cases[] = {
      {"into a new folder",
       {"--dry-run", dir / "site", "-o", dir / "new"},
       "would write " + dir / "new/a.html\nwould write " + dir / "new/b.html\n",
       "dry run, nothing written: 2 of 2 files would be written"},
      {"into a folder that holds one result already",
       {"--dry-run", dir / "site", "-o", dir / "dist"},
       "would write " + dir / "dist/a.html\n",
       "1 of 2 files would be written"},
      {"in place",
       {"--dry-run", "--in-place", dir / "site"},
       "would write " + dir / "site/a.html\n",
       "1 already up to date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = trimlet(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
  // None of the three dry runs may leave a trace: no new folder, no extra file in dist, and
  // site/a.html unchanged in both content and time.
  EXPECT_FALSE(fs::exists(dir / "new"));
  EXPECT_EQ(filesBelow(dir / "dist"), std::vector<std::string>{"b.html"});
  EXPECT_EQ(readFile(dir / "site/a.html"), kPage);
  EXPECT_EQ(stampOf(dir / "site/a.html").modified, kOldTime);
}

TEST(PipelineTest, OptionsThatCannotGoTogetherAreUsageErrors) {
  TempDir dir;
  writeFile(dir / "site/a.html", kPage);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"check into a folder", {"--check", dir / "site", "-o", dir / "out"}, "--check compares"},
      {"check with a report", {"--check", dir / "site", "--in-place", "--report", "json"}, "--check compares"},
      {"check and dry run", {"--check", "--dry-run", dir / "site"}, "use one of them"},
      {"dry run without a destination", {"--dry-run", dir / "site/a.html"}, "add -o DIR, --in-place or --list"},
      {"dry run with a report", {"--dry-run", dir / "site", "-o", dir / "out", "--report", "json"}, "drop --report"},
      {"settings with a path", {"--print-config", dir / "site"}, "name no PATH"},
      {"settings with a check", {"--print-config", "--check"}, "writes the settings only"},
      {"exclude without a pattern", {dir / "site", "-o", dir / "out", "--exclude"}, "--exclude"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = trimlet(c.args);
    // Each case is a usage error with exit status 2. The message must name the clash, and standard
    // output stays empty.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The usage error must come before any work, so no output folder is made and the source is left
  // as it was.
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_EQ(readFile(dir / "site/a.html"), kPage);
}

TEST(PipelineTest, ATargetThatAlreadyHoldsTheResultIsNotWrittenAgain) {
  // once is the single-pass result a folder target receives from the source. small is the settled
  // form an in-place file must already hold to be left alone.
  const std::string once = engineResult(kPage);
  const std::string small = settled(kPage);
  struct Case {
    const char* name;
    bool inPlace;
    std::string target;  // what the target holds before the run
    mode_t mode;         // its permission bits; the source has 0644
    bool untouched;
  } cases[] = {
      {"a folder's file with the result", false, once, 0644, true},
      {"a folder's file with other bytes", false, once + " ", 0644, false},
      {"a folder's file with other permission bits", false, once, 0600, false},
      {"a file in place already optimized", true, small, 0644, true},
      {"a file in place to optimize", true, kPage, 0644, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, since stamps and files from one case would mislead the next.
    TempDir dir;
    const std::string source = dir / "site/a.html";
    const std::string target = c.inPlace ? source : dir / "dist/a.html";
    writeFile(source, kPage);
    // In place, target and source are the same path, so this write replaces kPage with the case's
    // content.
    writeFile(target, c.target);
    ::chmod(source.c_str(), 0644);
    ::chmod(target.c_str(), c.mode);
    // The old time is set after the chmod, so the stamp taken next reflects only what the run
    // itself does.
    makeOld(target);
    const Stamp before = stampOf(target);
    const ProcessResult r =
        c.inPlace ? trimlet({"--in-place", dir / "site"}) : trimlet({dir / "site", "-o", dir / "dist"});
    ASSERT_EQ(r.status, 0) << r.err;
    // In place, the file ends as one pass over what it held. Into a folder, it ends as one pass
    // over the kPage source, whatever the target held before.
    EXPECT_EQ(readFile(target), c.inPlace ? engineResult(c.target) : once);
    // Every case ends at 0644, including the target that started at 0600: writing a target gives
    // it the source's permission bits.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, static_cast<fs::perms>(0644));
    EXPECT_EQ(stampOf(target) == before, c.untouched);
    // The "1 already up to date" message appears exactly when the stamp is unchanged, so the count
    // and the files agree.
    EXPECT_EQ(r.err.find("1 already up to date") != std::string::npos, c.untouched) << r.err;
    // The site folder still holds only a.html, so the run left no other file beside the source.
    EXPECT_EQ(filesBelow(dir / "site"), std::vector<std::string>{"a.html"});
  }
}

TEST(PipelineTest, WarningsNameWhatMayNotBeMeantAndKeepTheExitStatus) {
  TempDir dir;
  writeFile(dir / "site/notes.txt", "a  b");
  writeFile(dir / "pages/a.html", kPage);
  writeFile(dir / "script.js", "var a  =  1;\n");
  writeFile(dir / "notes.md", "# Title\n\n<p>x</p>\n");
  // This file has no extension and starts with three non-ASCII bytes and a newline ahead of its
  // doctype, yet naming it draws no warning.
  writeFile(dir / "page", "\xEF\xBB\xBF\n  <!DOCTYPE html><p>a  b</p>");
  // The fragment starts with plain text, but its .html name is enough to draw no warning.
  writeFile(dir / "fragment.html", "Hello  <b>x</b>");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string warning;  // empty: none
  } cases[] = {
      {"a folder where no file matches the masks",
       {dir / "site", "-o", dir / "out1"},
       "trimlet: warning: no file in " + dir / "site" + " matches the masks (--mask)\n"},
      {"a folder where every file is excluded",
       {dir / "pages", "-o", dir / "out2", "--exclude", "*.html"},
       "trimlet: warning: no file in " + dir / "pages" + " is left to optimize after --exclude\n"},
      {"a named script", {dir / "script.js"}, "trimlet: warning: " + dir / "script.js" + " does not look like HTML"},
      {"named Markdown", {dir / "notes.md"}, "trimlet: warning: " + dir / "notes.md" + " does not look like HTML"},
      {"a page without an extension", {dir / "page"}, ""},
      {"an HTML fragment by its name", {dir / "fragment.html"}, ""},
      {"a script the masks take", {dir / "script.js", "--mask", "*.js"}, ""},
      {"a folder with files", {dir / "pages", "-o", dir / "out3"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult r = trimlet(c.args);
    // A warning never changes the exit status: every case, warned or not, exits 0.
    EXPECT_EQ(r.status, 0) << r.err;
    if (c.warning.empty()) {
      EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
    } else {
      // rfind from position 0 can only match at 0, so this checks that standard error starts with
      // the warning. For the named-file cases the expected text is only the start of the line.
      EXPECT_EQ(r.err.rfind(c.warning, 0), 0u) << r.err;
    }
  }
  // The file is still optimized; the warning does not reach the result.
  const ProcessResult md = trimlet({dir / "notes.md"});
  EXPECT_EQ(md.out, engineResult(readFile(dir / "notes.md")));
}

TEST(PipelineTest, PrintConfigWritesTheSettingsInForce) {
  TempDir dir;
  // The document turns both comment settings off with "0", which the printed settings show as
  // "false".
  writeFile(dir / "own.xml", "<Trimlet><DeleteComments value=\"0\"/><CompressComments value=\"0\"/></Trimlet>");
  writeFile(dir / "a.html", kPage);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* holds;
    bool keepsComment;  // a run with the printed settings keeps "<!-- note -->"
  } cases[] = {
      {"the defaults", {"--print-config"}, "<DeleteComments value=\"true\"", false},
      {"a settings document named",
       {"--print-config", "--config", dir / "own.xml"},
       "<DeleteComments value=\"false\"",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult printed = trimlet(c.args);
    ASSERT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.err, "");
    EXPECT_NE(printed.out.find(c.holds), std::string::npos) << printed.out;
    // The document loads back, and gives the results of the settings it came from.
    writeFile(dir / "printed.xml", printed.out);
    const ProcessResult withPrinted = trimlet({dir / "a.html", "--config", dir / "printed.xml"});
    ASSERT_EQ(withPrinted.status, 0) << withPrinted.err;
    // A run with the printed settings keeps the comment only when the settings it was printed from
    // kept comments.
    EXPECT_EQ(withPrinted.out.find("<!-- note -->") != std::string::npos, c.keepsComment) << withPrinted.out;
    std::vector<std::string> original = {dir / "a.html"};
    // This rebuilds the case's command with a.html in place of --print-config (begin() + 1 skips
    // that option), so the output from the printed document can be compared with the output from
    // the settings it came from.
    if (c.args.size() > 1) original.insert(original.end(), c.args.begin() + 1, c.args.end());
    EXPECT_EQ(withPrinted.out, trimlet(original).out);
  }
  // A settings document that cannot be read is a usage error (status 2) that names the file and
  // prints nothing.
  const ProcessResult missing = trimlet({"--print-config", "--config", dir / "none.xml"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("none.xml"), std::string::npos) << missing.err;
}

}  // namespace
