/*
 * Checks the two character sources the scanner reads from. Each delivers its bytes through
 * getNextChar() and then 0, so a byte 0 inside the text ends the input early. The string source
 * must keep its own copy of the text. The file source reads a whole file into a buffer with data()
 * and size(), and throws Exception code 0 for a path it cannot read; the last test relies on the
 * Linux /proc file system.
 */
#include <gtest/gtest.h>

#include <string>

#include "scanner/exception.h"
#include "scanner/file_string_provider_full_read.h"
#include "scanner/simple_string_provider.h"
#include "temp_dir.h"

namespace {

using cpp_ptk::FileStringProviderFullRead;
using cpp_ptk::SimpleStringProvider;
using trimlet_test::TempDir;
using trimlet_test::writeFile;

// Everything a source delivers up to and including its first 0.
template <class Provider>
std::string drain(Provider& provider) {
  std::string out;
  // The 0 that ends the loop is not appended, so the result is only the bytes before the first 0.
  for (char c = provider.getNextChar(); c != 0; c = provider.getNextChar()) out += c;
  return out;
}

TEST(StringProviderTest, DeliversTheTextThenZeroForEver) {
  SimpleStringProvider empty("");
  EXPECT_EQ(empty.getNextChar(), 0);

  SimpleStringProvider x("x");
  EXPECT_EQ(x.getNextChar(), 'x');
  // After the end, every further call keeps returning 0.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(x.getNextChar(), 0);
}

TEST(StringProviderTest, KeepsItsOwnCopyAndStopsAtByteZero) {
  // The explicit length of 5 keeps the embedded 0; a plain literal would end the string at it.
  std::string text("ab\0cd", 5);
  SimpleStringProvider provider(text);
  text = "changed";
  EXPECT_EQ(drain(provider), "ab");
}

TEST(FileProviderTest, DeliversTheFileBytesUnchanged) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string delivered;
  } cases[] = {
      {"empty", "", ""},
      {"byte zero ends the input", std::string("ab\0cd", 5), "ab"},
      {"CR LF line ends stay", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"high bytes pass", "\xC3\xA9\xFF", "\xC3\xA9\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / "f.html";
    writeFile(path, c.bytes);
    FileStringProviderFullRead provider(path);
    // size() counts every byte of the file, including those after a 0: the second row gives 5
    // while only "ab" is delivered.
    EXPECT_EQ(provider.size(), c.bytes.size());
    EXPECT_EQ(drain(provider), c.delivered);
  }
}

TEST(FileProviderTest, RefusesWhatItCannotReadWhole) {
  TempDir dir;
  const std::string missing = dir / "no such file.html";
  const std::string folder = dir.path().string();
  const std::pair<std::string, std::string> cases[] = {
      {missing, "No such file or directory"},
      {folder, "Is a directory"},
  };
  for (const auto& [path, reason] : cases) {
    SCOPED_TRACE(path);
    try {
      FileStringProviderFullRead provider(path);
      FAIL() << "no exception";
    } catch (const cpp_ptk::Exception& e) {
      // Code 0 is the code whose message starts with "Cannot Open File : ", as the exception tests
      // show; the reason in parentheses is the system's description of the error.
      EXPECT_EQ(e.getCode(), 0);
      EXPECT_EQ(e.getMessage(), "Cannot Open File : " + path + " (" + reason + ")");
    }
  }
}

TEST(FileProviderTest, ReadsToTheEndWhateverSizeTheStatusGives) {
  // The files of /proc report a size of 0 and hold text.
  cpp_ptk::FileStringProviderFullRead status("/proc/self/status");
  const std::string text(status.data(), status.size());
  EXPECT_TRUE(text.starts_with("Name:")) << text;
  EXPECT_NE(text.find("\nPid:"), std::string::npos) << text;
  // A 0 follows the last byte, so the buffer also ends like a C string.
  EXPECT_EQ(status.data()[status.size()], 0);
}

}  // namespace
