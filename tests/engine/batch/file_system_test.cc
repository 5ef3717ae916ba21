#include "batch/file_system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>
#include <string>

#include "temp_dir.h"

namespace {

using lib::LibException;
using trimlet_test::TempDir;

TEST(FileSystemTest, WithSlashAppendsThePlatformSeparatorOnce) {
  const std::string sep(1, lib::kPathSeparator);
  EXPECT_EQ(lib::withSlash(""), sep);
  EXPECT_EQ(lib::withSlash("dir/"), "dir/");
  EXPECT_EQ(lib::withSlash("dir\\"), "dir\\");
  EXPECT_EQ(lib::withSlash("dir"), "dir" + sep);
}

TEST(FileSystemTest, StringHelpers) {
  std::string text = "AbC-\xC3\x89z";
  lib::toLower(text);
  EXPECT_EQ(text, "abc-\xC3\x89z");
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"   ", ""}, {"  a b  ", "a b"}, {"\ta\n", "\ta\n"}, {"", ""}};
  for (const Case& c : cases) {
    std::string t = c.in;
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

  const std::string blocked = dir / "file/sub";
  trimlet_test::writeFile(dir / "file", "x");
  try {
    lib::makeDirTree(blocked);
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 7);
    EXPECT_EQ(e.getMessage(), "Can not create directory : " + blocked);
  }
}

TEST(FileSystemTest, MakeDirTreeFromSeveralThreadsAtOnce) {
  // Parallel batches create the same folders at the same moment.
  for (int round = 0; round < 20; ++round) {
    TempDir dir;
    const std::string deep = dir / "a/b/c/d";
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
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
  EXPECT_EQ(lib::fileSize(dir / "missing"), -1);
  EXPECT_TRUE(lib::fileExists(a));
  EXPECT_TRUE(lib::fileExists(dir.path().string()));

  lib::renameFile(a, b);  // replaces the target in one step
  EXPECT_FALSE(lib::fileExists(a));
  EXPECT_EQ(trimlet_test::readFile(b), "12345");

  try {
    lib::renameFile(a, b);
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 2);
    EXPECT_EQ(e.getMessage(), "Can not rename file : \"" + a + "\" to \"" + b + "\"");
  }
  lib::deleteFile(b);
  try {
    lib::deleteFile(b);
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 1);
    EXPECT_EQ(e.getMessage(), "Can not delete file : " + b);
  }
}

TEST(OutputFileTest, WritesAndReopens) {
  TempDir dir;
  lib::OutputFile out;
  out.setName(dir / "one.html");
  out.open();
  out.write("abc", 3);
  std::string big(200 * 1024, 'x');  // larger than the buffer
  out.write(big.data(), big.size());
  // Opening again closes the first file.
  out.setName(dir / "two.html");
  out.open();
  out.write("z", 1);
  out.close();
  EXPECT_EQ(trimlet_test::readFile(dir / "one.html"), "abc" + big);
  EXPECT_EQ(trimlet_test::readFile(dir / "two.html"), "z");
  out.close();  // closing twice is harmless
}

TEST(OutputFileTest, CapturesNestAndKeepTheOrderOfWrites) {
  TempDir dir;
  lib::OutputFile out;
  out.setName(dir / "out.html");
  out.open();
  out.write("a", 1);
  std::string outer, inner;
  EXPECT_EQ(out.setCapture(&outer), nullptr);
  out.write("b", 1);
  EXPECT_EQ(out.setCapture(&inner), &outer);
  const std::string big(100 * 1024, 'x');  // larger than the buffer
  out.write(big.data(), big.size());
  out.write("c", 1);
  EXPECT_EQ(out.setCapture(&outer), &inner);
  out.write("d", 1);
  EXPECT_EQ(out.setCapture(nullptr), &outer);
  out.write("e", 1);
  out.close();
  EXPECT_EQ(inner, big + "c");
  EXPECT_EQ(outer, "bd");
  EXPECT_EQ(trimlet_test::readFile(dir / "out.html"), "ae");
}

TEST(OutputFileTest, OpenAndWriteFailures) {
  TempDir dir;
  lib::OutputFile out;
  const std::string bad = dir / "no/such/folder.html";
  out.setName(bad);
  try {
    out.open();
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 5);
    EXPECT_EQ(e.getMessage(), "Can not open file : \"" + bad + "\" for write");
  }
  // A full disk: the write fails and close() says so instead of succeeding.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  out.setName("/dev/full");
  out.open();
  out.write("abc", 3);
  try {
    out.close();
    FAIL();
  } catch (const LibException& e) {
    EXPECT_EQ(e.getCode(), 6);
    EXPECT_EQ(e.getMessage(), "Can not close file : \"/dev/full\"");
  }
}

}  // namespace
