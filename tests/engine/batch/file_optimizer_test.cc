// FileOptimizer, one file's step of a run: every way it can fail names the
// user's file and the system's reason, in the words a host shows.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "batch/failure_reason.h"
#include "batch/file_optimizer.h"
#include "rules/trimcore.h"
#include "temp_dir.h"

namespace {

using HTML::FileOptimizer;
using trimlet_test::TempDir;
using trimlet_test::writeFile;

// "<p>Hi</p>" in UTF-16 or UTF-32, each ASCII letter widened to `width`
// bytes, optionally after a byte order mark.
std::string widened(int width, bool bigEndian, bool withMark) {
  std::string text;
  const auto put = [&](unsigned code) {
    for (int i = 0; i < width; ++i) {
      const int shift = bigEndian ? (width - 1 - i) * 8 : i * 8;
      text += static_cast<char>((code >> shift) & 0xFF);
    }
  };
  if (withMark) put(0xFEFF);
  for (char c : std::string("<!doctype html><p>Hi there</p>")) put(static_cast<unsigned char>(c));
  return text;
}

// Optimizes `source` in place and returns the reason of its failure.
std::string failureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    return HTML::failureReason(std::current_exception());
  }
  return "no failure";
}

void optimizeInPlace(const std::string& path) {
  FileOptimizer optimizer = FileOptimizer::withDefaultSettings();
  optimizer.optimizeFile({path, path, path, true});
}

TEST(FileOptimizerTest, EveryFailureNamesTheFileAndTheReason) {
  struct Case {
    const char* name;
    // Makes the file or folder in `dir`, runs the failing step and returns
    // the message it must give.
    std::function<std::string(const std::string& dir, std::string& actual)> run;
    bool needsPermissionChecks = false;
  } const cases[] = {
      {"unreadable file",
       [](const std::string& dir, std::string& actual) {
         const std::string path = dir + "/locked.html";
         writeFile(path, "<p>x</p>");
         ::chmod(path.c_str(), 0);
         actual = failureOf([&] { optimizeInPlace(path); });
         return "Cannot Open File : " + path + " (Permission denied)";
       },
       true},
      {"folder where a file is expected",
       [](const std::string& dir, std::string& actual) {
         const std::string path = dir + "/folder.html";
         std::filesystem::create_directory(path);
         actual = failureOf([&] { optimizeInPlace(path); });
         return "Cannot Open File : " + path + " (Is a directory)";
       }},
      {"target that is a folder",
       [](const std::string& dir, std::string& actual) {
         const std::string source = dir + "/a.html";
         const std::string target = dir + "/out.html";
         writeFile(source, "<p>x</p>");
         std::filesystem::create_directory(target);
         actual = failureOf([&] {
           FileOptimizer optimizer = FileOptimizer::withDefaultSettings();
           optimizer.optimizeFile({source, target, source, false});
         });
         return "Can not replace file : \"" + target + "\" (Is a directory)";
       }},
      {"full disk",
       [](const std::string&, std::string& actual) {
         actual = failureOf([] {
           HTML::Trimcore rules;
           rules.loadDefaults();
           rules.process(std::string("<p>x</p>"), "/dev/full");
         });
         return std::string("Can not close file : \"/dev/full\" (No space left on device)");
       }},
      {"file past the size limit",
       [](const std::string& dir, std::string& actual) {
         // Sparse: no disk space is used.
         const std::string path = dir + "/huge.html";
         writeFile(path, "");
         std::filesystem::resize_file(path, 2147483648ULL);
         actual = failureOf([&] { optimizeInPlace(path); });
         return "Cannot Open File : " + path +
                " (file too large: 2147483648 bytes, the engine reads at most 2147483646 bytes)";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissionChecks && ::geteuid() == 0) continue;  // root reads any file
    TempDir dir;
    std::string actual;
    const std::string expected = c.run(dir.path().string(), actual);
    EXPECT_EQ(actual, expected);
  }
}

TEST(FileOptimizerTest, WideTextIsNamedForWhatItIs) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string what;
  } const cases[] = {
      {"UTF-16 LE with mark", widened(2, false, true), "offset 3: UTF-16 text (little-endian)"},
      {"UTF-16 BE with mark", widened(2, true, true), "offset 2: UTF-16 text (big-endian)"},
      {"UTF-16 LE", widened(2, false, false), "offset 1: UTF-16 text (little-endian)"},
      {"UTF-16 BE", widened(2, true, false), "offset 0: UTF-16 text (big-endian)"},
      {"UTF-32 LE with mark", widened(4, false, true), "offset 2: UTF-32 text (little-endian)"},
      {"UTF-32 BE with mark", widened(4, true, true), "offset 0: UTF-32 text (big-endian)"},
      {"UTF-32 LE", widened(4, false, false), "offset 1: UTF-32 text (little-endian)"},
      {"UTF-32 BE", widened(4, true, false), "offset 0: UTF-32 text (big-endian)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "wide.html";
    writeFile(path, c.bytes);
    EXPECT_EQ(failureOf([&] { optimizeInPlace(path); }),
              "Lexical Error : the input holds a byte 0 at " + c.what + ", not UTF-8: save it as UTF-8");
    EXPECT_EQ(trimlet_test::readFile(path), c.bytes);  // left as it was
  }
  // Bytes with zeros at no steady place stay binary data.
  EXPECT_EQ(failureOf([] { HTML::Trimcore().process(std::string("GIF89a\x01\0\x02\0\0\x05", 12)); }),
            "Lexical Error : the input holds a byte 0 at offset 7: binary data, not text");
}

}  // namespace
