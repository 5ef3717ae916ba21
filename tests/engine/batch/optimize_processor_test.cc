/*
 * Tests the batch processor that optimizes a list of files: entries come from addFile or from an
 * XML FILES element, the settings from setCFGFileName, and the target from a destination type and
 * folder, after which process() works through the entries and reports each one to a progress
 * callback. The callback is a plain function pointer, so the tests hand it state through globals:
 * g_processor lets it read getLastError, g_onReport lets a test act at the moment of a report, and
 * g_countsAndStates records counts and states. A test must set these globals before process() and
 * clear g_onReport afterwards. The cases cover path building, in-place writes through links, files
 * already standing at the ".optimized" name, permissions while the result is pending, edits made
 * during the run, and entries whose result would land outside the destination.
 */
#include "batch/optimize_processor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/entry_path.h"
#include "batch/file_system.h"
#include "batch/replacement_file.h"
#include "rules/dxml.h"
#include "temp_dir.h"

namespace {

using HTML::OptimizeProcessor;
using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::writeFile;
namespace fs = std::filesystem;

const std::string kCfg = std::string(TRIMLET_BIN_DIR) + "/cfg.xml";

// Copies the entries between beginFiles and endFiles into a vector so tests can count and index
// them; each call takes a fresh copy, so it reflects later loads.
std::vector<OptimizeProcessor::FileInfo> files(OptimizeProcessor& p) {
  return std::vector<OptimizeProcessor::FileInfo>(p.beginFiles(), p.endFiles());
}

TEST(OptimizeProcessorTest, AddFileBuildsThePaths) {
  OptimizeProcessor p;
  // Four ways of joining root and local folder: no trailing separator, a trailing '/', both empty,
  // and trailing backslashes.
  p.addFile("x.htm", "site", "");
  p.addFile("x.htm", "site/", "a");
  p.addFile("x.htm", "", "");
  p.addFile("x.htm", "site\\", "a\\");
  const auto list = files(p);
  ASSERT_EQ(list.size(), 4u);
  // "site" and "x.htm" become "site/x.htm" with a '/' added, while relativePath holds only the
  // local folder and the name, here just "x.htm".
  EXPECT_EQ(list[0].fullPath, "site/x.htm");
  EXPECT_EQ(list[0].relativePath, "x.htm");
  EXPECT_EQ(list[0].localDir, "");
  EXPECT_EQ(list[1].fullPath, "site/a/x.htm");
  EXPECT_EQ(list[1].relativePath, "a/x.htm");
  // An empty root still gets the separator, so it reads as "/".
  EXPECT_EQ(list[2].rootDir, "/");
  EXPECT_EQ(list[3].fullPath, "site\\a\\x.htm");  // an existing separator of either kind is kept
}

TEST(OptimizeProcessorTest, BakDirEndsInAPathSeparator) {
  const std::string sep(1, lib::kPathSeparator);
  struct Case {
    std::string dir;
    std::string stored;
  } const cases[] = {{"", ""}, {"b", "b" + sep}, {"b/", "b/"}, {"b\\", "b\\"}};
  OptimizeProcessor p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    p.setBakDir(c.dir);
    EXPECT_EQ(p.getBakDir(), c.stored);
  }
}

// Of the three children only "a", a File element carrying name, RootDir and LocalDir, becomes an
// entry.
TEST(OptimizeProcessorTest, LoadFromXMLReadsOnlyAFilesElement) {
  OptimizeProcessor p;
  std::unique_ptr<DXml::Document> doc(DXml::Document::makeFromString(
      "<FILES><File name=\"a\" RootDir=\"r\" LocalDir=\"\"/><file name=\"b\" RootDir=\"r\"/>"
      "<x name=\"c\" RootDir=\"r\" LocalDir=\"\"/></FILES>"));
  p.loadFromXML(doc->root());
  ASSERT_EQ(files(p).size(), 1u);
  EXPECT_EQ(files(p)[0].fileName, "a");

  std::unique_ptr<DXml::Document> other(DXml::Document::makeFromString("<list><file name=\"a\"/></list>"));
  // A second load whose root is not FILES leaves no entries at all, including the one from the
  // first load.
  p.loadFromXML(other->root());
  EXPECT_TRUE(files(p).empty());
}

int g_reports = 0;
// Counts every report; the comma operator increments the counter and then yields 0 as the
// callback's return value.
int countReports(int, const char*, int, int, int, const char*) { return ++g_reports, 0; }

// With no files, process() still reads the settings: nothing is reported for a good path, while an
// unreadable one makes process() throw DXml::Exception.
TEST(OptimizeProcessorTest, AnEmptyBatchLoadsTheSettingsAndReportsNothing) {
  OptimizeProcessor p;
  p.setCFGFileName(kCfg);
  p.setProgressCallBack(&countReports);
  g_reports = 0;
  p.process();
  EXPECT_EQ(g_reports, 0);
  p.setCFGFileName("/no/such/cfg.xml");
  EXPECT_THROW(p.process(), DXml::Exception);
}

// Itself writes in place; through a symbolic link the result lands in the link's target and the
// link itself stays a link.
TEST(OptimizeProcessorTest, InPlaceThroughALinkReplacesItsTarget) {
  TempDir dir;
  writeFile(dir / "real.html", "<p>a   b</p>");
  fs::create_symlink(dir / "real.html", dir / "link.html");
  OptimizeProcessor p;
  p.setCFGFileName(kCfg);
  p.setDestinationType(OptimizeProcessor::Itself);
  p.addFile("link.html", dir.path().string(), "");
  p.process();
  EXPECT_TRUE(fs::is_symlink(dir / "link.html"));
  EXPECT_EQ(readFile(dir / "real.html"), "<p>a b</p>");
}

// CopyTo aimed at the source folder replaces the page itself and leaves no "x.html.optimized"
// beside it.
TEST(OptimizeProcessorTest, ADestinationThatIsTheSourceFolderWorksInPlace) {
  TempDir dir;
  writeFile(dir / "x.html", "<p>a   b</p>");
  OptimizeProcessor p;
  p.setCFGFileName(kCfg);
  p.setDestinationType(OptimizeProcessor::CopyTo);
  p.setDestinationDir(dir.path().string());
  p.addFile("x.html", dir.path().string(), "");
  p.process();
  EXPECT_EQ(readFile(dir / "x.html"), "<p>a b</p>");
  EXPECT_FALSE(fs::exists(dir / "x.html.optimized"));
}

std::string g_lastError;
int keepLastError(int, const char*, int, int, int state, const char*);
OptimizeProcessor* g_processor = nullptr;
// Reads the last error only for state 3, which these tests see for a failed file; g_processor must
// point at the running processor before process() is called.
int keepLastError(int, const char*, int, int, int state, const char*) {
  if (state == 3) g_lastError = g_processor->getLastError();
  return 0;
}

TEST(OptimizeProcessorTest, AFailedFileCarriesItsReasonForHosts) {
  TempDir dir;
  OptimizeProcessor p;
  g_processor = &p;
  p.setCFGFileName(kCfg);
  p.setProgressCallBack(&keepLastError);
  p.addFile("missing.html", dir.path().string(), "");
  p.process();
  // The reason joins the path with the system's text for the error in parentheses.
  EXPECT_EQ(g_lastError, "Cannot Open File : " + (dir / "missing.html") + " (No such file or directory)");
}

// What a test does when a file is reported.
std::function<void(int state)> g_onReport;
// Forwards the state to g_onReport when one is set; tests reset it to nullptr after their run so
// no later report calls a lambda whose captured locals are gone.
int callOnReport(int, const char*, int, int, int state, const char*) {
  if (g_onReport) g_onReport(state);
  return 0;
}

// Runs a one-file batch of dir/site/x.html with the shipped settings; g_processor is set first so
// a report may read the last error, and the empty default destination is passed even when writing
// in place.
void runOne(OptimizeProcessor::DestinationType type, const TempDir& dir, const std::string& destination = "") {
  OptimizeProcessor p;
  g_processor = &p;
  p.setCFGFileName(kCfg);
  p.setDestinationType(type);
  p.setDestinationDir(destination);
  p.setProgressCallBack(&callOnReport);
  p.addFile("x.html", (dir / "site"), "");
  p.process();
}

// A file or link already standing at "<page>.optimized", beside the page or in the output folder,
// must survive the run: the result still reaches x.html, the file behind a planted link keeps
// "keep me", and a planted link stays a link.
TEST(OptimizeProcessorTest, WhatStandsAtATemporaryLikeNameIsLeftAlone) {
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
    writeFile(dir / "site/x.html", "<p>a   b</p>");
    writeFile(dir / "victim", "keep me");
    // In place the planted name lies beside the page; with CopyTo it lies beside the result in the
    // output folder.
    const std::string planted = c.inPlace ? dir / "site/x.html.optimized" : dir / "out/x.html.optimized";
    fs::create_directories(fs::path(planted).parent_path());
    if (c.link) {
      fs::create_symlink(dir / "victim", planted);
    } else {
      writeFile(planted, "the user's own");
    }
    runOne(c.inPlace ? OptimizeProcessor::Itself : OptimizeProcessor::CopyTo, dir, dir / "out");
    EXPECT_EQ(readFile(c.inPlace ? dir / "site/x.html" : dir / "out/x.html"), "<p>a b</p>");
    EXPECT_EQ(readFile(dir / "victim"), "keep me");
    EXPECT_EQ(fs::is_symlink(planted), c.link);
    if (!c.link) {
      EXPECT_EQ(readFile(planted), "the user's own");
    }
  }
}

// The page is made owner-only (0600); at the moment of the report every entry in the folder must
// carry the same bits, and afterwards the page still has exactly owner read and write.
TEST(OptimizeProcessorTest, APrivatePageIsNeverOpenToOthersWhileItIsWritten) {
  TempDir dir;
  writeFile(dir / "site/x.html", "<p>a   b</p>");
  fs::permissions(dir / "site/x.html", fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> seen;
  // In place, the report comes while the result waits beside the page.
  g_onReport = [&](int) {
    for (const auto& entry : fs::directory_iterator(dir / "site")) {
      struct stat status;
      // lstat reads an entry's own mode, not that of whatever a link points to.
      ASSERT_EQ(::lstat(entry.path().c_str(), &status), 0);
      seen.push_back(entry.path().filename().string());
      EXPECT_EQ(status.st_mode & 0777, 0600u) << entry.path();
    }
  };
  runOne(OptimizeProcessor::Itself, dir);
  g_onReport = nullptr;
  // Two entries are seen: the page and one pending result, and both were checked as 0600.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(fs::status(dir / "site/x.html").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// At the state 2 report the test rewrites the page; the replacement then notices the change, keeps
// the user's text, and reports the same file a second time with state 3 and kChangedMessage
// followed by the quoted path.
TEST(OptimizeProcessorTest, AFileEditedDuringTheRunKeepsTheEdit) {
  TempDir dir;
  writeFile(dir / "site/x.html", "<p>a   b</p>");
  std::vector<int> states;
  g_lastError.clear();
  g_onReport = [&](int state) {
    states.push_back(state);
    if (state == 2) writeFile(dir / "site/x.html", "<p>the user's edit</p>");
    if (state == 3) g_lastError = g_processor->getLastError();
  };
  runOne(OptimizeProcessor::Itself, dir);
  g_onReport = nullptr;
  EXPECT_EQ(readFile(dir / "site/x.html"), "<p>the user's edit</p>");
  EXPECT_EQ(states, (std::vector<int>{2, 3}));
  EXPECT_EQ(g_lastError, std::string(lib::ReplacementFile::kChangedMessage) + "\"" + (dir / "site/x.html") + "\"");
  // Only x.html remains, so the refused result did not stay behind as a temporary.
  for (const auto& entry : fs::directory_iterator(dir / "site")) EXPECT_EQ(entry.path().filename(), "x.html");
}

TEST(OptimizeProcessorTest, InPlaceKeepsOwnerAndGroup) {
  // chown to another user needs root, so other users skip the test.
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  writeFile(dir / "site/x.html", "<p>a   b</p>");
  ASSERT_EQ(::chown((dir / "site/x.html").c_str(), 4321, 8765), 0);
  runOne(OptimizeProcessor::Itself, dir);
  struct stat status;
  ASSERT_EQ(::stat((dir / "site/x.html").c_str(), &status), 0);
  EXPECT_EQ(readFile(dir / "site/x.html"), "<p>a b</p>");
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 8765u);
}

// LocalDir "../" under the destination joins to out/../x.html, one level above out; the file fails
// with one state 3 report whose reason is the folder check, and the x.html outside keeps
// "outside".
TEST(OptimizeProcessorTest, AnEntryWhoseResultWouldLeaveTheDestinationFails) {
  TempDir dir;
  writeFile(dir / "site/x.html", "<p>a   b</p>");
  writeFile(dir / "x.html", "outside");
  OptimizeProcessor p;
  g_processor = &p;
  p.setCFGFileName(kCfg);
  p.setDestinationType(OptimizeProcessor::CopyTo);
  p.setDestinationDir(dir / "out");
  std::vector<int> states;
  g_lastError.clear();
  g_onReport = [&](int state) {
    states.push_back(state);
    g_lastError = g_processor->getLastError();
  };
  p.setProgressCallBack(&callOnReport);
  p.addFile("x.html", dir / "site/deep", "../");
  p.process();
  g_onReport = nullptr;
  EXPECT_EQ(states, std::vector<int>{3});
  EXPECT_EQ(g_lastError, std::string(lib::kLeavesFolderMessage) + "\"" + (dir / "out") + "/../x.html\"");
  EXPECT_EQ(readFile(dir / "x.html"), "outside");
}

// staysInFolder joins the local folder and the name and tells whether the result stays inside:
// "a/../" comes back to the folder and stays, "a/../../" ends one level above, and an empty name,
// ".." or "." name no file inside it; a local folder starting with '/' still counts as inside.
TEST(OptimizeProcessorTest, EntriesStayInTheirFolderUnlessDotsLeadOut) {
  struct Case {
    const char* localDir;
    const char* name;
    bool stays;
  } cases[] = {
      {"", "x.html", true},    {"a/b/", "x.html", true},      {"a/../", "x.html", true}, {"/abs/", "x.html", true},
      {"..", "x.html", false}, {"a/../../", "x.html", false}, {"", "../x.html", false},  {"", "", false},
      {"a", "..", false},      {"./", "x.html", true},        {"a/..", ".", false},      {"../a/", "x.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.localDir) + " + " + c.name);
    EXPECT_EQ(lib::staysInFolder(c.localDir, c.name), c.stays);
  }
}

}  // namespace

// Reports of one run: the count and the state given with each.
std::vector<std::pair<int, int>> g_countsAndStates;
// Records the count and state of every report of one run; tests clear the vector before process().
int keepCountAndState(int count, const char*, int, int, int state, const char*) {
  g_countsAndStates.emplace_back(count, state);
  return 0;
}

// A page already equal to its optimized form is reported once, with count 1 and state 2, both in
// place and when the output folder already holds the same result.
TEST(OptimizeProcessorTest, AFileAlreadyAsOptimizedIsReportedDoneAndLeftUntouched) {
  struct Case {
    const char* name;
    bool inPlace;
  } cases[] = {{"in place", true}, {"into a folder holding the result", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "site/x.html", "<p>a b</p>");
    writeFile(dir / "out/x.html", "<p>a b</p>");
    ::chmod((dir / "site/x.html").c_str(), 0644);
    ::chmod((dir / "out/x.html").c_str(), 0644);
    const std::string target = c.inPlace ? dir / "site/x.html" : dir / "out/x.html";
    struct stat before {};
    ::stat(target.c_str(), &before);
    OptimizeProcessor p;
    p.setCFGFileName(kCfg);
    p.setDestinationType(c.inPlace ? OptimizeProcessor::Itself : OptimizeProcessor::CopyTo);
    p.setDestinationDir(dir / "out");
    p.setProgressCallBack(&keepCountAndState);
    p.addFile("x.html", dir / "site", "");
    g_countsAndStates.clear();
    p.process();
    EXPECT_EQ(g_countsAndStates, (std::vector<std::pair<int, int>>{{1, 2}}));
    struct stat after {};
    ::stat(target.c_str(), &after);
    // An unchanged inode shows the file was not replaced by a new one, which a write through a
    // temporary would give.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readFile(target), "<p>a b</p>");
  }
}
