/*
 * Tests lib::OutputFile and lib::Output against files in a temporary directory and against an
 * in-memory sink. The OutputFile tests write, reopen under a new name, nest captures set with
 * setCapture, and expect open and close failures as LibException codes and messages. The Output
 * test feeds pieces between begin() and end(), either one byte or one string at a time, and
 * compares the blocks the sink receives with the split expected for each block size.
 */
#include "io/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
  // The first file holds both writes, including the 200 KiB piece, so everything written to it
  // reached the disk when open() under the second name closed it.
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
  // setCapture returns the capture it replaces; the first call returns nullptr because writes were
  // going to the file.
  EXPECT_EQ(out.setCapture(&outer), nullptr);
  out.write("b", 1);
  // Only later writes go to inner; the "b" already captured stays in outer.
  EXPECT_EQ(out.setCapture(&inner), &outer);
  const std::string big(100 * 1024, 'x');  // larger than the buffer
  out.write(big.data(), big.size());
  out.write("c", 1);
  EXPECT_EQ(out.setCapture(&outer), &inner);
  out.write("d", 1);
  EXPECT_EQ(out.setCapture(nullptr), &outer);
  out.write("e", 1);
  out.close();
  // Each write lands only in the capture that is active at that moment, and none reach the file
  // while a capture is set, so the file ends as "ae".
  EXPECT_EQ(inner, big + "c");
  EXPECT_EQ(outer, "bd");
  EXPECT_EQ(trimlet_test::readFile(dir / "out.html"), "ae");
}

// Keeps each block it is handed.
class BlockSink final : public lib::OutputSink {
 public:
  // Every put is stored as its own string, so block boundaries stay visible, and put always
  // returns true.
  explicit BlockSink(std::size_t blockBytes) : m_blockBytes(blockBytes) {}
  bool put(const char* data, std::size_t length) override {
    blocks.emplace_back(data, length);
    return true;
  }
  std::size_t blockBytes() const override { return m_blockBytes; }

  std::vector<std::string> blocks;

 private:
  std::size_t m_blockBytes;
};

TEST(OutputTest, PiecesReachTheSinkInBlocks) {
  struct Case {
    const char* name;
    std::size_t blockBytes;
    std::vector<std::string> pieces;
    std::vector<std::string> blocks;
  };
  const std::string big(100 * 1024, 'x');  // larger than any block
  // With block size 4, "ab" and "cd" fill one block and go as "abcd", then "e" and "fgh" fill the
  // next; with "abc" then "de", 3+2 exceeds 4, so "abc" goes alone.
  const Case cases[] = {
      {"small pieces make one block", lib::OutputSink::kBlockBytes, {"<p", ">", "a", " ", "b"}, {"<p>a b"}},
      {"a block fills up before it goes", 4, {"ab", "cd", "e", "fgh"}, {"abcd", "efgh"}},
      {"a piece that does not fit starts the next block", 4, {"abc", "de"}, {"abc", "de"}},
      {"a piece larger than a block goes whole, after what came before", 4, {"a", big, "b"}, {"a", big, "b"}},
      {"one-byte blocks take every piece as it is", 1, {"<p", ">", "a"}, {"<p", ">", "a"}},
      {"a block size of 0 counts as 1", 0, {"<p", ">"}, {"<p", ">"}},
      {"nothing written, nothing handed on", 4, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BlockSink sink(c.blockBytes);
    lib::Output out;
    out.begin(&sink);
    for (const std::string& piece : c.pieces) {
      // Single-character pieces use the write(char) overload and longer ones the string overload,
      // so both paths are exercised.
      if (piece.size() == 1) {
        out.write(piece[0]);
      } else {
        out.write(piece);
      }
    }
    // end() must hand on a partly filled last block, such as "de" in the four-byte case.
    out.end();
    EXPECT_EQ(sink.blocks, c.blocks);
  }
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
  // /dev/full opens normally, but every write to it fails for lack of space.
  out.setName("/dev/full");
  out.open();
  // This write does not throw; the failure surfaces at close() as code 6.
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
