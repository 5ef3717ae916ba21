#include "io/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "temp_dir.h"

namespace {

using lib::LibException;
using trimlet_test::TempDir;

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
    EXPECT_EQ(e.getMessage(), "Can not open file : \"" + bad + "\" for write (No such file or directory)");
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
    EXPECT_EQ(e.getMessage(), "Can not close file : \"/dev/full\" (No space left on device)");
  }
}

}  // namespace
