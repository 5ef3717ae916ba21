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

// Tests compare each result with engineResult(kPage) rather than with a written-out string, so
// they hold whatever the engine makes of this page.
const std::string kPage = "<html> <body>\n  <p>a  b</p>\n</body></html>\n";

// A symbolic link or a user's file stands at the result's name plus ".optimized". The run must
// still succeed, must not write through the link into the victim, and must leave the planted entry
// as the same kind of file with the same content.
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
    // In the folder case out/ does not exist yet, so it is made here to hold the planted entry.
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
    // A link must still be a link afterwards, and a plain file must not have become one.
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
  // Only root can give a file another user and group, so the ownership checks run only as root.
  // The other cases check the mode alone.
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
    // chmod comes after chown, so the mode compared below is the one set here, whatever chown did
    // to the mode bits.
    ASSERT_EQ(::chmod(page.c_str(), c.mode), 0);
    // The 0444 case cannot be opened for writing by a non-root user, so an in-place run that
    // succeeds must place its result without writing into the file.
    const ProcessResult run =
        c.inPlace ? trimlet({"--in-place", "--quiet", page}) : trimlet({"-o", dir / "out", "--quiet", page});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string result = c.inPlace ? page : dir / "out/x.html";
    EXPECT_EQ(readFile(result), engineResult(kPage));
    struct stat status;
    ASSERT_EQ(::stat(result.c_str(), &status), 0);
    // The mask keeps the permission, set-ID and sticky bits and drops the file type. A regular
    // file set to 02750 compares as 02750.
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    if (root) {
      EXPECT_EQ(status.st_uid, 4321u);
      EXPECT_EQ(status.st_gid, 8765u);
    }
  }
}

// Each output folder resolves to a source folder: the same folder, the same folder with "/." after
// it, or the folder of a file named on the command line. The run ends with status 2 before it
// touches the page.
TEST(FilesTest, ADestinationThatIsASourceFolderIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> paths;
    const char* output;
  } cases[] = {
      {"the folder scanned", {"site"}, "site"},
      {"the same folder spelled otherwise", {"site"}, "site/."},
      {"the folder of a file named", {"other", "site/a.html"}, "site"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "site/a.html", kPage);
    fs::create_directories(dir / "other");
    std::vector<std::string> args = {"-o", dir / c.output};
    for (const std::string& path : c.paths) args.push_back(dir / path);
    const ProcessResult run = trimlet(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the results would replace the originals; name another folder, or use --in-place"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readFile(dir / "site/a.html"), kPage);
  }
}

TEST(FilesTest, ADestinationInsideAScannedFolderIsNotScanned) {
  TempDir dir;
  writeFile(dir / "site/a.html", kPage);
  // The second round scans site/ while site/dist/a.html from the first round is there. Its summary
  // must still count one file, and no dist/dist may appear.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const ProcessResult run = trimlet({dir / "site", "-o", dir / "site/dist", "--report", "json"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"summary\": {\"files\": 1, \"done\": 1"), std::string::npos) << run.out;
  }
  EXPECT_EQ(readFile(dir / "site/dist/a.html"), engineResult(kPage));
  EXPECT_FALSE(fs::exists(dir / "site/dist/dist"));
}

// One content has three names: the file itself, a symbolic link to it and a hard link.
TEST(FilesTest, EveryNameOfASharedFileGetsItsResultInADestination) {
  TempDir dir;
  writeFile(dir / "site/real.html", kPage);
  fs::create_symlink("real.html", dir / "site/link.html");
  fs::create_hard_link(dir / "site/real.html", dir / "site/hard.html");

  const ProcessResult copy = trimlet({dir / "site", "-o", dir / "out", "--report", "json"});
  EXPECT_EQ(copy.status, 0) << copy.err;
  // Into a destination, each name is a file of its own, so all three are counted and written.
  EXPECT_NE(copy.out.find("\"summary\": {\"files\": 3, \"done\": 3"), std::string::npos) << copy.out;
  for (const char* name : {"real.html", "link.html", "hard.html"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(readFile(dir / (std::string("out/") + name)), engineResult(kPage));
  }
  // Named twice, a file still has one result.
  const ProcessResult twice = trimlet({dir / "site/real.html", dir / "site/real.html", "-o", dir / "again"});
  EXPECT_EQ(twice.status, 0) << twice.err;

  // In place, the file behind the names is optimized once.
  const ProcessResult inPlace = trimlet({"--in-place", dir / "site", "--report", "json"});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
  EXPECT_NE(inPlace.out.find("\"summary\": {\"files\": 1, \"done\": 1"), std::string::npos) << inPlace.out;
  EXPECT_TRUE(fs::is_symlink(dir / "site/link.html"));
  EXPECT_EQ(readFile(dir / "site/hard.html"), engineResult(kPage));
}

// The values are pasted into the XML unescaped, so the paths given must hold no quote or
// ampersand.
std::string listDocument(const std::string& rootDir, const std::string& localDir, const std::string& destination) {
  return "<FileList><CFGFileName name=\"\"/><files><file name=\"x.html\" RootDir=\"" + rootDir + "\" LocalDir=\"" +
         localDir + "\"/></files><destination DestinationType=\"copyto\" DestinationDir=\"" + destination +
         "\"/></FileList>";
}

TEST(FilesTest, AListKeepsItsResultsInItsDestination) {
  struct Case {
    const char* name;
    const char* localDir;
  } cases[] = {
      {"up and out", "../../"},
      {"up, in and out", "a/../../"},
      {"up from the start", ".."},
  };
  // The file is read from the root folder joined with LocalDir and written to the destination
  // joined with LocalDir. With "../../", lists/out/../../x.html is dir/x.html. With "a/../../" or
  // "..", it is lists/x.html. Both outside files must stay "outside". The pages written inside
  // site/ give every case a source to read, so only the destination side can fail.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "lists/site/deep/er/x.html", kPage);
    writeFile(dir / "lists/site/x.html", kPage);
    writeFile(dir / "lists/site/deep/x.html", kPage);
    writeFile(dir / "lists/x.html", "outside");
    writeFile(dir / "x.html", "outside");
    const std::string root = dir / "lists/site/deep/er";
    writeFile(dir / "lists/bad.fls", listDocument(root, c.localDir, dir / "lists/out"));
    const ProcessResult run = trimlet({"--list", dir / "lists/bad.fls"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("The result would leave the destination folder"), std::string::npos) << run.err;
    EXPECT_EQ(readFile(dir / "lists/x.html"), "outside");
    EXPECT_EQ(readFile(dir / "x.html"), "outside");
  }
}

TEST(FilesTest, AListsRelativePathsStartAtItsOwnFolder) {
  TempDir dir;
  writeFile(dir / "project/site/a/x.html", kPage);
  // The relative RootDir "site" and destination "out" resolve against project/, where the list
  // lies, and not against the working folder. LocalDir "a" is kept below out/.
  writeFile(dir / "project/site.fls", listDocument("site", "a", "out"));
  const ProcessResult run = trimlet({"--list", dir / "project/site.fls"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(readFile(dir / "project/out/a/x.html"), engineResult(kPage));
}

TEST(FilesTest, AReportThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  writeFile(dir / "site/a.html", kPage);
  // The shell points standard output at /dev/full, where every write fails for lack of space. exec
  // replaces the shell, so the status is trimlet's own, with $0 as the program path.
  const ProcessResult run =
      trimlet_test::runProcess({"/bin/sh", "-c", "exec \"$0\" \"$@\" > /dev/full", trimlet_test::kTrimletProgram,
                                "--in-place", dir / "site", "--report", "json"});
  // The file itself can be optimized; the report that cannot be written is what makes the status
  // 1.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find("trimlet: cannot write the report to standard output: No space left on device"),
            std::string::npos)
      << run.err;
}

TEST(FilesTest, FilesAreReadToTheirEnd) {
  // /proc reports a size of 0 for files that hold text.
  TempDir dir;
  // Here "self" is trimlet's own process. A reader that trusted the size of 0 would write an empty
  // result, which would not start with "Name:".
  const ProcessResult run = trimlet({"/proc/self/status", "-o", dir / "out"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(readFile(dir / "out/status").starts_with("Name:"));
}

// Both files hold byte 0, so neither can be optimized. They must still reach out/sub/ byte for
// byte, each be named in standard error, and make the status 1, while good.html is optimized.
TEST(FilesTest, AFileThatCannotBeOptimizedGoesToTheDestinationAsItIs) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"binary.html", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
      {"utf16.html", std::string("\xff\xfe<\0p\0>\0", 8)},
  };
  TempDir dir;
  writeFile(dir / "site/good.html", kPage);
  for (const Case& c : cases) writeFile(dir / (std::string("site/sub/") + c.name), c.bytes);
  const ProcessResult run = trimlet({dir / "site", "-o", dir / "out"});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(readFile(dir / "out/good.html"), engineResult(kPage));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readFile(dir / (std::string("out/sub/") + c.name)), c.bytes);
    EXPECT_NE(run.err.find(dir / (std::string("site/sub/") + c.name)), std::string::npos) << run.err;
  }
  EXPECT_NE(run.err.find("; copied unchanged"), std::string::npos) << run.err;
}

}  // namespace
