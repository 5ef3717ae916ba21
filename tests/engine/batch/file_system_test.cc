/*
 * Checks the file helpers: path separators and trimming, building folder trees, also from several
 * threads at once, and the size, existence, rename and delete calls together with the codes and
 * messages of their failures.
 */
#include "batch/file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io/native_path.h"
#include "temp_dir.h"

namespace {

using lib::LibException;
using trimlet_test::TempDir;

TEST(FileSystemTest, WithSlashAppendsThePlatformSeparatorOnce) {
  const std::string sep(1, lib::kPathSeparator);
  // An empty path becomes the separator alone, and a path already ending in either slash is left
  // as it is.
  EXPECT_EQ(lib::withSlash(""), sep);
  EXPECT_EQ(lib::withSlash("dir/"), "dir/");
  EXPECT_EQ(lib::withSlash("dir\\"), "dir\\");
  EXPECT_EQ(lib::withSlash("dir"), "dir" + sep);
}

TEST(FileSystemTest, TrimSpacesRemovesOnlyBlanks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"   ", ""}, {"  a b  ", "a b"}, {"\ta\n", "\ta\n"}, {"", ""}};
  for (const Case& c : cases) {
    std::string t = c.in;
    // Only spaces count as blanks here, so tabs and newlines stay.
    lib::trimSpaces(t);
    EXPECT_EQ(t, c.out);
  }
}

TEST(FileSystemTest, MakeDirTreeCreatesEveryMissingFolder) {
  TempDir dir;
  lib::makeDirTree(dir.path().string());  // exists: nothing to do
  const std::string deep = dir / "a/b/c";
  lib::makeDirTree(deep);
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  lib::makeDirTree(dir / "x/y/");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "x/y"));

  // A file named file sits where a folder is needed, so creation fails with code 7.
  const std::string blocked = dir / "file/sub";
  trimlet_test::writeFile(dir / "file", "x");
  try {
    lib::makeDirTree(blocked);
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 7);
    EXPECT_EQ(e.getMessage(), "Can not create directory : " + blocked + " (Not a directory)");
  }
}

TEST(FileSystemTest, MakeDirTreeFromSeveralThreadsAtOnce) {
  // Parallel batches create the same folders at the same moment.
  for (int round = 0; round < 20; ++round) {
    // Twenty rounds give the threads more chances to reach the same folder at the same moment.
    TempDir dir;
    const std::string deep = dir / "a/b/c/d";
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
      // Four threads build the same four-level tree at once; none may fail when another has just
      // made a folder it needs.
      threads.emplace_back([&] {
        try {
          lib::makeDirTree(deep);
        } catch (const LibException&) {
          ++failures;
        }
      });
    }
    for (auto& t : threads) t.join();
    ASSERT_EQ(failures.load(), 0);
    ASSERT_TRUE(std::filesystem::is_directory(deep));
  }
}

TEST(FileSystemTest, FilesAndTheirFailures) {
  TempDir dir;
  const std::string a = dir / "a.html", b = dir / "b.html";
  trimlet_test::writeFile(a, "12345");
  trimlet_test::writeFile(b, "old");
  EXPECT_EQ(lib::fileSize(a), 5);
  // A missing file gives -1 rather than throwing, and fileExists is true for a folder too.
  EXPECT_EQ(lib::fileSize(dir / "missing"), -1);
  EXPECT_TRUE(lib::fileExists(a));
  EXPECT_TRUE(lib::fileExists(dir.path().string()));

  lib::renameFile(a, b);  // replaces the target in one step
  EXPECT_FALSE(lib::fileExists(a));
  EXPECT_EQ(trimlet_test::readFile(b), "12345");

#if defined(_WIN32)
  // A move gives the system's own words for its failure.
  const std::string noSuchFile = lib::systemMessage(2);  // ERROR_FILE_NOT_FOUND
#else
  const std::string noSuchFile = "No such file or directory";
#endif
  try {
    // a is gone after the first rename, so the second fails with code 2.
    lib::renameFile(a, b);
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 2);
    EXPECT_EQ(e.getMessage(), "Can not rename file : \"" + a + "\" to \"" + b + "\" (" + noSuchFile + ")");
  }
  lib::deleteFile(b);
  try {
    // Deleting a file that is already gone fails with code 1.
    lib::deleteFile(b);
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 1);
    EXPECT_EQ(e.getMessage(), "Can not delete file : " + b + " (No such file or directory)");
  }
}

}  // namespace
