/*
 * Tests lib::ReplacementFile, which writes a result into a temporary beside the target and puts it
 * at the target on commit. The constructor takes the target and a model file whose permission bits
 * the temporary carries from its creation, or the bits of a new file when the model is missing.
 * write fills the temporary; commit() puts it in place, while commit(path, stamp) first compares
 * the original with a FileStamp taken earlier and throws LibException code 8 with kChangedMessage
 * when it differs. An object destroyed without a commit leaves no temporary behind. Permission and
 * owner checks are POSIX-only.
 */
#include "batch/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/file_system.h"
#include "temp_dir.h"

namespace {

using lib::FileStamp;
using lib::ReplacementFile;
using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::writeFile;
namespace fs = std::filesystem;

#if !defined(_WIN32)
// Permission bits, owners and groups are POSIX's: Windows files have none.
mode_t modeOf(const std::string& path) {
  // lstat reads an entry's own mode; the mask 07777 keeps the setuid, setgid and sticky bits along
  // with the permission bits.
  struct stat status;
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}
#endif

// Sorted file names of one folder, used to show that no temporary is left beside the page.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

#if !defined(_WIN32)
// Each mode, read-only 0444 included, must be on the temporary before anything is written, and the
// temporary is a hidden ".page.html." name in the same folder; after the commit the page carries
// the mode and is the only entry.
TEST(ReplacementFileTest, TheResultTakesTheModelsBitsFromItsFirstMoment) {
  for (const mode_t mode : {0600, 0640, 0644, 0755, 0700, 0444}) {
    SCOPED_TRACE(mode);
    TempDir dir;
    writeFile(dir / "page.html", "old");
    fs::permissions(dir / "page.html", static_cast<fs::perms>(mode));
    ReplacementFile file(dir / "page.html", dir / "page.html");
    EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), dir.path());
    EXPECT_TRUE(fs::path(file.temporaryPath()).filename().string().starts_with(".page.html."));
    EXPECT_EQ(modeOf(file.temporaryPath()), mode);
    file.write("new");
    file.commit();
    EXPECT_EQ(readFile(dir / "page.html"), "new");
    EXPECT_EQ(modeOf(dir / "page.html"), mode);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"page.html"});
  }
}

TEST(ReplacementFileTest, ANewTargetTakesTheBitsOfANewFile) {
  TempDir dir;
  {
    // The model does not exist, so the bits come from the rules for a new file.
    ReplacementFile file(dir / "new.html", dir / "missing.html");
    file.write("x");
    file.commit();
  }
  EXPECT_EQ(readFile(dir / "new.html"), "x");
  // 0666 with group and other write cleared is 0644, the mode a new file gets under a 022 umask.
  EXPECT_EQ(modeOf(dir / "new.html"), 0666 & ~0022);
}
#endif

// The object leaves scope without a commit: the page keeps "old" and the temporary is gone.
TEST(ReplacementFileTest, AnUncommittedTemporaryGoes) {
  TempDir dir;
  writeFile(dir / "page.html", "old");
  {
    ReplacementFile file(dir / "page.html", dir / "page.html");
    file.write("half");
  }
  EXPECT_EQ(readFile(dir / "page.html"), "old");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"page.html"});
}

// A target below a regular file cannot be created; the constructor throws code 5 with a message
// naming the target, "for write" and the system's reason.
TEST(ReplacementFileTest, AFolderThatCannotTakeAFileNamesTheTargetAndTheReason) {
  TempDir dir;
  writeFile(dir / "file", "in the way");
  const std::string target = dir / "file/page.html";
  try {
    ReplacementFile file(target, target);
    FAIL() << "created below a file";
  } catch (const lib::LibException& e) {
    EXPECT_EQ(e.getCode(), 5);
#if defined(_WIN32)
    // Windows names no file in the way, only a path it cannot find.
    EXPECT_EQ(e.getMessage().rfind("Can not open file : \"" + target + "\" for write (", 0), 0u) << e.getMessage();
#else
    EXPECT_EQ(e.getMessage(), "Can not open file : \"" + target + "\" for write (Not a directory)");
#endif
  }
}

// Between taking the stamp and committing, each case changes the page in its own way; every commit
// must refuse with code 8, and the page stays exactly as the change left it, a removed page
// included.
TEST(ReplacementFileTest, AnOriginalThatChangedIsLeftAsItIs) {
  struct Case {
    const char* name;
    void (*change)(const std::string& path);
  } cases[] = {
      {"edited, same size",
       [](const std::string& p) {
         writeFile(p, "OLD");
         // "OLD" has the size of "old", so the file's time is moved a second ahead as well.
         fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(1));
       }},
      {"grown", [](const std::string& p) { writeFile(p, "older"); }},
      {"replaced by another file",
       [](const std::string& p) {
         writeFile(p + ".new", "old");
         // The bytes are the same as before, but the page is now another file.
         fs::rename(p + ".new", p);
       }},
      {"removed", [](const std::string& p) { fs::remove(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string page = dir / "page.html";
    writeFile(page, "old");
    const auto stamp = FileStamp::of(page);
    ASSERT_TRUE(stamp);
    ReplacementFile file(page, page);
    file.write("new");
    c.change(page);
    const bool existed = fs::exists(page);
    // The changed text is read before the commit so it can be checked afterwards.
    const std::string now = existed ? readFile(page) : "";
    try {
      file.commit(page, stamp);
      ADD_FAILURE() << "committed over a changed file";
    } catch (const lib::LibException& e) {
      EXPECT_EQ(e.getCode(), 8);
      EXPECT_EQ(e.getMessage(), std::string(ReplacementFile::kChangedMessage) + "\"" + page + "\"");
    }
    EXPECT_EQ(fs::exists(page), existed);
    if (existed) {
      EXPECT_EQ(readFile(page), now);
    }
  }
}

// With the stamp still matching, the same commit goes through.
TEST(ReplacementFileTest, AnUnchangedOriginalIsReplaced) {
  TempDir dir;
  const std::string page = dir / "page.html";
  writeFile(page, "old");
  const auto stamp = FileStamp::of(page);
  ReplacementFile file(page, page);
  file.write("new");
  file.commit(page, stamp);
  EXPECT_EQ(readFile(page), "new");
}

#if !defined(_WIN32)
// Owner 4321, group 8765 and mode 04755 with the setuid bit must all survive the replacement; only
// root can set up such a page.
TEST(ReplacementFileTest, OwnerAndGroupStayWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempDir dir;
  const std::string page = dir / "page.html";
  writeFile(page, "old");
  ASSERT_EQ(::chown(page.c_str(), 4321, 8765), 0);
  ASSERT_EQ(::chmod(page.c_str(), 04755), 0);
  ReplacementFile file(page, page);
  file.write("new");
  file.commit();
  struct stat status;
  ASSERT_EQ(::stat(page.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 8765u);
  EXPECT_EQ(status.st_mode & 07777, 04755u);
}
#endif

}  // namespace
