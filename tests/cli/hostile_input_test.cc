// Odd and hostile input through the built trimlet: each case ends with a
// clear outcome, and no file is lost or half written.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "trimlet_program.h"

namespace {

namespace fs = std::filesystem;
using trimlet_test::ProcessResult;
using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::writeFile;

using trimlet_test::engineResult;
using trimlet_test::trimlet;

const std::string kPage = "<html> <body>\n  <p>a  b</p> <!-- note -->\n</body></html>\n";
// What a large page repeats: no tag in it that a neighbour could make optional.
const std::string kBlock = "<div>a  b</div> <!-- note -->\n";
constexpr std::size_t kBigFileBytes = 200u << 20;
// Beyond the 32-bit signed sizes of the engine; sparse, so it costs no disk.
constexpr std::uintmax_t kTooLargeBytes = 3ull << 30;
constexpr auto kPollPeriod = std::chrono::milliseconds(5);
constexpr auto kPollLimit = std::chrono::seconds(120);

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether a result for `path` is being written beside it: ".NAME.XXXXXX".
bool hasTemporaryOf(const std::string& path) {
  const fs::path file(path);
  const std::string prefix = "." + file.filename().string() + ".";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(file.parent_path(), error))
    if (entry.path().filename().string().starts_with(prefix)) return true;
  return false;
}

TEST(HostileInputTest, OddFilesAreOptimizedOrRefusedWhole) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;  // nullptr: optimized
  } cases[] = {
      {"empty", "", nullptr},
      {"high bytes", "\x80\xff<p>\xc3\xa9  \xfe", nullptr},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "holds a byte 0 at offset 8"},
      {"UTF-16", std::string("\xff\xfe<\0p\0>\0", 8), "holds a byte 0 at offset 3"},
  };
  TempDir dir;
  for (const Case& c : cases) writeFile(dir / (std::string("site/") + c.name + ".html"), c.bytes);
  // Every single byte as a file of its own.
  for (int b = 0; b < 256; ++b) writeFile(dir / ("site/byte" + std::to_string(b) + ".html"), std::string(1, char(b)));
  writeFile(dir / "site/huge.html", "");
  fs::resize_file(dir / "site/huge.html", kTooLargeBytes);

  const ProcessResult run = trimlet({"--in-place", dir / "site"});
  EXPECT_EQ(run.status, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string("site/") + c.name + ".html");
    if (c.refusal) {
      EXPECT_EQ(readFile(path), c.bytes);
      EXPECT_NE(run.err.find(path + ": Lexical Error : the input holds a byte 0"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(readFile(path), engineResult(c.bytes));
    }
  }
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    // A file of one white-space byte is a partial, whose white space stays
    // as one blank or line feed.
    const char c = char(b);
    const std::string expected =
        b == 0 || !isWhiteSpace(c) ? std::string(1, c) : std::string(1, c == '\n' || c == '\r' ? '\n' : ' ');
    EXPECT_EQ(readFile(dir / ("site/byte" + std::to_string(b) + ".html")), expected);
  }
  EXPECT_NE(run.err.find(dir / "site/huge.html: Cannot Open File"), std::string::npos) << run.err;
  EXPECT_EQ(fs::file_size(dir / "site/huge.html"), kTooLargeBytes);
  for (const auto& entry : fs::directory_iterator(dir / "site"))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

TEST(HostileInputTest, A200MiBFileAndAFileThatDisappearsDuringTheRun) {
  TempDir dir;
  std::string big;
  big.reserve(kBigFileBytes + kBlock.size());
  while (big.size() < kBigFileBytes) big += kBlock;
  writeFile(dir / "site/a.html", big);
  writeFile(dir / "site/b.html", kPage);

  // One file at a time, in name order: b.html goes while a.html is worked
  // on, after the folder scan has listed it.
  ProcessResult run;
  std::thread runner([&] { run = trimlet({"--in-place", "-j", "1", dir / "site"}); });
  const auto deadline = std::chrono::steady_clock::now() + kPollLimit;
  while (!hasTemporaryOf(dir / "site/a.html") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(kPollPeriod);
  fs::remove(dir / "site/b.html");
  runner.join();

  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.err.find(dir / "site/b.html: Cannot Open File"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir / "site/b.html"));
  EXPECT_FALSE(hasTemporaryOf(dir / "site/a.html"));
  // The block repeated optimizes to its result repeated, with what stands
  // between two of them, so the expected result needs no second pass.
  const std::string one = engineResult(kBlock), two = engineResult(kBlock + kBlock);
  ASSERT_TRUE(two.starts_with(one) && two.ends_with(one));
  const std::string between = two.substr(one.size(), two.size() - 2 * one.size());
  std::string expected = one;
  for (std::size_t copies = big.size() / kBlock.size(); copies > 1; --copies) expected += between + one;
  const std::string result = readFile(dir / "site/a.html");
  EXPECT_EQ(result.size(), expected.size());
  EXPECT_TRUE(result == expected);
}

TEST(HostileInputTest, LinksAreFollowedOnceAndLoopsEnd) {
  TempDir dir;
  writeFile(dir / "site/real.html", kPage);
  writeFile(dir / "elsewhere/outside.html", kPage);
  fs::create_symlink("real.html", dir / "site/link.html");
  fs::create_symlink(dir / "elsewhere/outside.html", dir / "site/outside-link.html");
  fs::create_directories(dir / "site/sub");
  fs::create_directory_symlink("..", dir / "site/sub/up");      // a loop of folders
  fs::create_symlink("loop-b.html", dir / "site/loop-a.html");  // a loop of files
  fs::create_symlink("loop-a.html", dir / "site/loop-b.html");
  fs::create_symlink("missing.html", dir / "site/dangling.html");

  const ProcessResult run = trimlet({"--in-place", dir / "site", "--report", "json"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"summary\": {\"files\": 2, \"done\": 2"), std::string::npos) << run.out;
  EXPECT_EQ(readFile(dir / "site/real.html"), engineResult(kPage));
  EXPECT_EQ(readFile(dir / "elsewhere/outside.html"), engineResult(kPage));
  EXPECT_TRUE(fs::is_symlink(dir / "site/link.html"));
  EXPECT_TRUE(fs::is_symlink(dir / "site/outside-link.html"));
  EXPECT_EQ(fs::read_symlink(dir / "site/link.html"), "real.html");
}

TEST(HostileInputTest, FileNamesWithBlanksNewlinesAndOtherLetters) {
  const std::vector<std::string> names = {"a b.html",
                                          "new\nline.html",
                                          "\xc3\xa9t\xc3\xa9 \xc3\xbc.html",
                                          "\xe6\x97\xa5\xe6\x9c\xac.htm",
                                          " lead and trail .html",
                                          "tab\there.html"};
  TempDir dir;
  for (const std::string& name : names) writeFile(dir / ("site/" + name), kPage);
  const ProcessResult copy = trimlet({dir / "site", "-o", dir / "out", "--report", "json"});
  EXPECT_EQ(copy.status, 0) << copy.err;
  EXPECT_NE(copy.out.find("new\\nline.html"), std::string::npos) << copy.out;
  EXPECT_NE(copy.out.find("tab\\there.html"), std::string::npos) << copy.out;
  const ProcessResult inPlace = trimlet({"--in-place", dir / "site", "--quiet"});
  EXPECT_EQ(inPlace.status, 0) << inPlace.err;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(readFile(dir / ("out/" + name)), engineResult(kPage));
    EXPECT_EQ(readFile(dir / ("site/" + name)), engineResult(kPage));
  }
}

TEST(HostileInputTest, MalformedHugeAndEntityLadenDocumentsAreRefusedOrReadLiterally) {
  TempDir dir;
  writeFile(dir / "secret.txt", "TOP-SECRET-MARKER");
  writeFile(dir / "a.html", "<p>x</p>");
  const std::string laughs =
      "<!DOCTYPE Trimlet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>";
  const std::string external = "<!DOCTYPE Trimlet [<!ENTITY s SYSTEM \"file://" + (dir / "secret.txt") + "\">]>";
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<x>";

  struct Case {
    const char* name;
    std::string settings;
    int status;
    const char* says;  // in standard error, or nullptr
  } cases[] = {
      {"empty", "", 2, "Error parsing XML"},
      {"cut short", "<Trimlet><TagsToDelete><tag name=\"p\"/>", 2, "Error parsing XML"},
      {"binary", std::string("\0\x01\x02<Trimlet/>", 13), 2, "Error parsing XML"},
      {"deeply nested", "<Trimlet>" + deep, 2, "Error parsing XML"},
      // The entity stays as it is written, which names no element.
      {"entity ladder", laughs + "<Trimlet><ChangeTags><tag source=\"p\" dest=\"&d;\"/></ChangeTags></Trimlet>", 2,
       "<tag dest=\"&d;\"> in <ChangeTags> is no element name"},
      {"external entity", external + "<Trimlet><ChangeTags><tag source=\"p\" dest=\"&s;\"/></ChangeTags></Trimlet>", 2,
       "<tag dest=\"&s;\"> in <ChangeTags> is no element name"},
      {"entities in a list of names", external + "<Trimlet><TagsToDelete><tag name=\"&s;\"/></TagsToDelete></Trimlet>",
       0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dir / "cfg.xml", c.settings);
    const ProcessResult run = trimlet({dir / "a.html", "--config", dir / "cfg.xml"});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.says) {
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    EXPECT_EQ(run.out.find("TOP-SECRET"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("TOP-SECRET"), std::string::npos) << run.err;
    EXPECT_LT(run.out.size(), 100u) << "an entity was expanded";
  }

  // A settings or list document too large to be one is refused unread.
  writeFile(dir / "huge.xml", "");
  fs::resize_file(dir / "huge.xml", kTooLargeBytes);
  const ProcessResult huge = trimlet({dir / "a.html", "--config", dir / "huge.xml"});
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.err.find("Cannot read XML file"), std::string::npos) << huge.err;
  const ProcessResult hugeList = trimlet({"--list", dir / "huge.xml"});
  EXPECT_EQ(hugeList.status, 2);
  EXPECT_NE(hugeList.err.find("Cannot read XML file"), std::string::npos) << hugeList.err;

  // A list document names no file through an entity either.
  writeFile(dir / "list.fls", external + "<FileList><CFGFileName name=\"\"/><files><file name=\"&s;\" RootDir=\"" +
                                  dir.path().string() + "\" LocalDir=\"\"/></files></FileList>");
  const ProcessResult list = trimlet({"--list", dir / "list.fls", "--config", dir / "cfg.xml"});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.err.find("&s;"), std::string::npos) << list.err;
  EXPECT_EQ(readFile(dir / "secret.txt"), "TOP-SECRET-MARKER");
}

// A page whose check takes minutes once the depth limit lets it through:
// Gumbo's time grows with the square of the nesting.
std::string slowToCheck() {
  std::string page = "<svg><foreignObject>";
  for (int i = 0; i < 80000; ++i) page += "<div/>";
  return page;
}

TEST(HostileInputTest, ASignalStopsALongCheckAtOnceAndWritesNothing) {
  TempDir dir;
  writeFile(dir / "site/slow.html", slowToCheck());
  const std::string errors = dir / "errors.txt";
  const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(err, 0);
  const int null = ::open("/dev/null", O_RDWR);
  const pid_t pid = trimlet_test::detail::spawn(
      {trimlet_test::kTrimletProgram, "--verify", "--verify-max-depth", "1000000", "-o", dir / "out", dir / "site"},
      null, null, err, {null, err}, {});
  ::close(null);
  ::close(err);
  // Long enough for the run to be in the file's check.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto signalled = std::chrono::steady_clock::now();
  ::kill(pid, SIGTERM);
  const int status = trimlet_test::waitForProcess(pid);
  const auto took = std::chrono::steady_clock::now() - signalled;
  EXPECT_EQ(status, 130);
  // The check alone would take minutes; a stopped run ends without it.
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_FALSE(fs::exists(dir / "out/slow.html"));
  EXPECT_FALSE(hasTemporaryOf(dir / "out/slow.html"));
  EXPECT_NE(readFile(errors).find("1 not processed (stopped)"), std::string::npos) << readFile(errors);
}

}  // namespace
