// FileOptimizer, one file's step of a run: every way it can fail names the
// user's file and the system's reason, in the words a host shows; where a
// file's result goes (in place or below a folder); and a result handed to a
// sink instead of a file, as the command line does for standard output.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/entry_path.h"
#include "batch/failure_reason.h"
#include "batch/file_optimizer.h"
#include "io/lib_exception.h"
#include "io/output.h"
#include "rules/trimcore.h"
#include "temp_dir.h"

namespace {

using HTML::FileOptimizer;
using trimlet_test::TempDir;
using trimlet_test::writeFile;

// "<p>Hi</p>" in UTF-16 or UTF-32, each ASCII letter widened to `width`
// bytes, optionally after a byte order mark.
std::string widened(int width, bool bigEndian, bool withMark) {
  // Each code unit is written as width bytes: big-endian puts the high byte first (a shift of 8
  // for the first of two bytes), little-endian the low byte first.
  std::string text;
  const auto put = [&](unsigned code) {
    for (int i = 0; i < width; ++i) {
      const int shift = bigEndian ? (width - 1 - i) * 8 : i * 8;
      text += static_cast<char>((code >> shift) & 0xFF);
    }
  };
  // The mark 0xFEFF comes out as FF FE in little-endian and FE FF in big-endian order, with two
  // zero bytes after or before it in UTF-32.
  if (withMark) put(0xFEFF);
  // The page is "<!doctype html><p>Hi there</p>", each ASCII byte padded with zeros, so the first
  // zero sits at a fixed offset for each layout.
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
  // A step that does not throw gives this text, so an unexpected success shows up as a mismatch
  // against the expected message.
  return "no failure";
}

void optimizeInPlace(const std::string& path) {
  FileOptimizer optimizer = FileOptimizer::withDefaultSettings();
  // The one path is passed in every path place of the job, with the in-place flag true.
  optimizer.optimizeFile({path, path, path, true});
}

TEST(FileOptimizerTest, EveryFailureNamesTheFileAndTheReason) {
  struct Case {
    const char* name;
    // Makes the file or folder in `dir`, runs the failing step and returns
    // the message it must give.
    std::function<std::string(const std::string& dir, std::string& actual)> run;
    // Set for cases that rest on file permissions; those are skipped when running as root.
    bool needsPermissionChecks = false;
  } const cases[] = {
      {"unreadable file",
       [](const std::string& dir, std::string& actual) {
         const std::string path = dir + "/locked.html";
         writeFile(path, "<p>x</p>");
         ::chmod(path.c_str(), 0);
         // With mode 0 even the owner cannot read the file, so opening it fails.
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
         // The source is readable, so the failure comes only when the result is to replace the
         // folder at the target.
         return "Can not replace file : \"" + target + "\" (Is a directory)";
       }},
      {"full disk",
       [](const std::string&, std::string& actual) {
         // Every write to /dev/full fails for lack of space; the expected message shows it
         // reported when the output is closed.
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
         // 2147483648 is 2^31, two bytes over the 2147483646 the engine reads at most.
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
    // run fills actual and returns the expected text, so both name the same path in this case's
    // folder.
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
    // Traced: UTF-16 little-endian with mark starts FF FE 3C 00, first zero at 3; without the mark
    // 3C 00 puts it at 1; big-endian without mark starts 00 3C, offset 0; UTF-32 little-endian
    // with mark starts FF FE 00 00, offset 2.
    EXPECT_EQ(failureOf([&] { optimizeInPlace(path); }),
              "Lexical Error : the input holds a byte 0 at " + c.what + ", not UTF-8: save it as UTF-8");
    EXPECT_EQ(trimlet_test::readFile(path), c.bytes);  // left as it was
  }
  // Bytes with zeros at no steady place stay binary data.
  EXPECT_EQ(failureOf([] { HTML::Trimcore().process(std::string("GIF89a\x01\0\x02\0\0\x05", 12)); }),
            "Lexical Error : the input holds a byte 0 at offset 7: binary data, not text");
}

}  // namespace

namespace {

using HTML::FileOptimizer;
using trimlet_test::TempDir;
using trimlet_test::writeFile;

// 12 bytes; the three spaces collapse to one in kResult, which is 10 bytes.
const std::string kPage = "<p>a   b</p>";
const std::string kResult = "<p>a b</p>";

// Keeps every block it is handed; fails its writes or its end when told to.
class BlockSink final : public lib::OutputSink {
 public:
  // Each block is kept even when put reports failure, so a test sees what reached the sink.
  bool put(const char* data, std::size_t length) override {
    blocks.emplace_back(data, length);
    return !failPut;
  }
  // Counts the calls, so a test can tell whether and how often the step ended the sink.
  bool finish() override {
    ++finished;
    return !failFinish;
  }
  // The text the step is expected to report when put or finish fails.
  std::string failureText() const override { return "cannot write the blocks"; }

  std::vector<std::string> blocks;
  int finished = 0;
  bool failPut = false;
  bool failFinish = false;
};

TEST(FileOptimizerStepsTest, InPlaceFollowsALinkAndCopiesKeepTheirPlaceBelowTheFolder) {
  TempDir dir;
  writeFile(dir / "site/x.html", kPage);
  // link.html is a symbolic link to x.html in the same folder.
  ASSERT_EQ(::symlink((dir / "site/x.html").c_str(), (dir / "site/link.html").c_str()), 0);

  struct Case {
    const char* name;
    FileOptimizer::Job job;
    std::string source, target, permissionsOf;
    bool inPlace;
  } const cases[] = {
      {"a file in place", FileOptimizer::Job::inPlaceOf(dir / "site/x.html"), dir / "site/x.html", dir / "site/x.html",
       dir / "site/x.html", true},
      {"a link in place: the file it leads to", FileOptimizer::Job::inPlaceOf(dir / "site/link.html"),
       dir / "site/link.html", dir / "site/x.html", dir / "site/x.html", true},
      {"a copy below a folder", FileOptimizer::Job::copyOf(dir / "site/x.html", dir / "out", "a/b", "x.html"),
       dir / "site/x.html", lib::entryPath(dir / "out", "a/b", "x.html"), dir / "site/x.html", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In place on a link, source stays the link while target and permissionsOf become the file it
    // leads to; a copy takes its permissions from the source and its target from entryPath of out,
    // a/b and x.html.
    EXPECT_EQ(c.job.source, c.source);
    EXPECT_EQ(c.job.target, c.target);
    EXPECT_EQ(c.job.permissionsOf, c.permissionsOf);
    EXPECT_EQ(c.job.inPlace, c.inPlace);
    // Neither factory sets a dry run.
    EXPECT_FALSE(c.job.dryRun);
  }
}

TEST(FileOptimizerStepsTest, ACopyThatWouldLeaveItsFolderIsRefused) {
  // A local folder that climbs with .. and a name that is itself .. would both resolve outside
  // out.
  for (const auto& [localDir, name] : {std::pair{"../up", "x.html"}, std::pair{"", ".."}}) {
    SCOPED_TRACE(std::string(localDir) + " " + name);
    try {
      FileOptimizer::Job::copyOf("site/x.html", "out", localDir, name);
      ADD_FAILURE() << "no exception";
    } catch (const lib::LibException& e) {
      // Code 9, with a message that quotes the path entryPath builds from the three parts.
      EXPECT_EQ(e.getCode(), 9);
      EXPECT_EQ(e.getMessage(), lib::kLeavesFolderMessage + ("\"" + lib::entryPath("out", localDir, name) + "\""));
    }
  }
}

TEST(FileOptimizerStepsTest, ASinkGetsTheWholeResultInOneBlock) {
  TempDir dir;
  writeFile(dir / "x.html", kPage);
  // A check that refuses every page with the reason "no".
  const auto refuseAll = [](std::string_view, std::string_view) -> std::optional<std::string> { return "no"; };
  struct Case {
    const char* name;
    bool fromText;
    bool dryRun;
    bool refuse;
    std::vector<std::string> blocks;
    bool changed;
  } const cases[] = {
      {"a file", false, false, false, {kResult}, true},
      {"a text", true, false, false, {kResult}, true},
      {"a file, dry run", false, true, false, {}, true},
      {"a text, dry run", true, true, false, {}, true},
      {"a file, refused: the original", false, false, true, {kPage}, false},
      {"a text, refused: the original", true, false, true, {kPage}, false},
  };
  FileOptimizer rules = FileOptimizer::withDefaultSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileOptimizer::Job job;
    job.source = dir / "x.html";
    job.dryRun = c.dryRun;
    FileOptimizer::Hooks hooks;
    if (c.refuse) hooks.check = refuseAll;
    bool committed = false;
    // Output to a sink never reaches the commit hook, in every case.
    hooks.beforeCommit = [&](long long) { committed = true; };
    BlockSink sink;
    const FileOptimizer::Result result =
        c.fromText ? rules.optimizeTextInto(kPage, c.dryRun, sink, hooks) : rules.optimizeInto(job, sink, hooks);
    // A dry run hands nothing to the sink; a refused page goes out whole as the original kPage,
    // and any other result as one block.
    EXPECT_EQ(sink.blocks, c.blocks);
    // finish is called once unless the run is dry.
    EXPECT_EQ(sink.finished, c.dryRun ? 0 : 1);
    EXPECT_FALSE(committed);
    // Sizes are reported even for a dry run: 12 bytes in, and 10 out, or 12 when refused.
    EXPECT_EQ(result.originalSize, static_cast<long long>(kPage.size()));
    EXPECT_EQ(result.newSize, static_cast<long long>((c.refuse ? kPage : kResult).size()));
    EXPECT_EQ(result.refusal, c.refuse ? "no" : "");
    // changed is true for both dry runs and false only when the check refuses the page.
    EXPECT_EQ(result.changed, c.changed);
  }
}

TEST(FileOptimizerStepsTest, AFailureReachesNoSinkAndAFailingSinkFailsTheStep) {
  TempDir dir;
  writeFile(dir / "ok.html", kPage);
  struct Case {
    const char* name;
    std::string source;
    bool failPut, failFinish;
  } const cases[] = {
      {"a missing file", dir / "missing.html", false, false},
      {"a write that fails", dir / "ok.html", true, false},
      {"an end that fails", dir / "ok.html", false, true},
  };
  FileOptimizer rules = FileOptimizer::withDefaultSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool sinkFails = c.failPut || c.failFinish;
    FileOptimizer::Job job;
    job.source = c.source;
    BlockSink sink;
    sink.failPut = c.failPut;
    sink.failFinish = c.failFinish;
    try {
      // Every case must throw.
      rules.optimizeInto(job, sink);
      ADD_FAILURE() << "no exception";
    } catch (...) {
      const std::string reason = HTML::failureReason(std::current_exception());
      if (sinkFails) {
        // A failing put is still followed by exactly one finish call, and the reason is the sink's
        // failureText.
        EXPECT_EQ(reason, "cannot write the blocks");
        EXPECT_EQ(sink.finished, 1);
      } else {
        EXPECT_FALSE(reason.empty());
        // A source that cannot be read throws before the sink gets any block or finish call.
        EXPECT_TRUE(sink.blocks.empty());
        EXPECT_EQ(sink.finished, 0);
      }
    }
  }
}

TEST(FileOptimizerStepsTest, APageThatCannotBeReadReachesTheSinkUnchanged) {
  TempDir dir;
  // 11 bytes: "<p>a  b" fills offsets 0 to 6, so the zero byte is at offset 7.
  const std::string page("<p>a  b\0</p>", 11);
  writeFile(dir / "zero.html", page);
  FileOptimizer rules = FileOptimizer::withDefaultSettings();
  FileOptimizer::Job job;
  job.source = dir / "zero.html";
  for (const bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "a file" : "a text");
    BlockSink sink;
    // Instead of throwing, the step records the lexical error in result.failure and hands the
    // unchanged page to the sink as one block.
    const FileOptimizer::Result result =
        fromFile ? rules.optimizeInto(job, sink) : rules.optimizeTextInto(page, false, sink);
    EXPECT_EQ(result.failure, "Lexical Error : the input holds a byte 0 at offset 7: binary data, not text");
    EXPECT_EQ(result.originalSize, 11);
    EXPECT_EQ(result.newSize, 11);
    EXPECT_FALSE(result.changed);
    ASSERT_EQ(sink.blocks.size(), 1u);
    EXPECT_EQ(sink.blocks[0], page);
    EXPECT_EQ(sink.finished, 1);
  }
  // A dry run writes nothing.
  BlockSink sink;
  // The same job is reused with dryRun set; it still reports the failure but the sink gets
  // nothing.
  job.dryRun = true;
  EXPECT_FALSE(rules.optimizeInto(job, sink).failure.empty());
  EXPECT_TRUE(sink.blocks.empty());
  EXPECT_EQ(sink.finished, 0);
}

}  // namespace
