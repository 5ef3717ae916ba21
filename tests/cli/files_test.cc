// What trimlet does to the files around the ones it optimizes: nothing.
// Results replace their files without opening anything else, and keep who
// may read them and who owns them.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

const std::string kPage = "<html> <body>\n  <p>a  b</p>\n</body></html>\n";

TEST(FilesTest, WhatStandsAtATemporaryLikeNameIsLeftAlone) {
  struct Case {
    const char* name;
    bool inPlace;
    bool link;  // else a file of the user's own
  } cases[] = {
      {"a link, in place", true, true},
      {"a file, in place", true, false},
      {"a link, into a folder", false, true},
      {"a file, into a folder", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "site/x.html", kPage);
    writeFile(dir / "victim", "keep me");
    const std::string result = c.inPlace ? dir / "site/x.html" : dir / "out/x.html";
    const std::string planted = result + ".optimized";
    fs::create_directories(fs::path(planted).parent_path());
    if (c.link) {
      fs::create_symlink(dir / "victim", planted);
    } else {
      writeFile(planted, "the user's own");
    }
    const ProcessResult run =
        c.inPlace ? trimlet({"--in-place", dir / "site/x.html"}) : trimlet({"-o", dir / "out", dir / "site/x.html"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(result), engineResult(kPage));
    EXPECT_EQ(readFile(dir / "victim"), "keep me");
    EXPECT_EQ(fs::is_symlink(planted), c.link);
    if (!c.link) {
      EXPECT_EQ(readFile(planted), "the user's own");
    }
  }
}

TEST(FilesTest, ResultsKeepModeOwnerAndGroup) {
  struct Case {
    const char* name;
    mode_t mode;
    bool inPlace;
  } cases[] = {
      {"private, in place", 0600, true},
      {"private, into a folder", 0600, false},
      {"set-group-ID, in place", 02750, true},
      {"read-only, in place", 0444, true},
  };
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string page = dir / "site/x.html";
    writeFile(page, kPage);
    // Root can show that a result keeps another user's ownership.
    if (root) {
      ASSERT_EQ(::chown(page.c_str(), 4321, 8765), 0);
    }
    ASSERT_EQ(::chmod(page.c_str(), c.mode), 0);
    const ProcessResult run =
        c.inPlace ? trimlet({"--in-place", "--quiet", page}) : trimlet({"-o", dir / "out", "--quiet", page});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string result = c.inPlace ? page : dir / "out/x.html";
    EXPECT_EQ(readFile(result), engineResult(kPage));
    struct stat status;
    ASSERT_EQ(::stat(result.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    if (root) {
      EXPECT_EQ(status.st_uid, 4321u);
      EXPECT_EQ(status.st_gid, 8765u);
    }
  }
}

}  // namespace
