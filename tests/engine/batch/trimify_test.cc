// Drives the built library the way a host does: loaded by file name, one
// Trimify call per batch, over real folders.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus.h"
#include "temp_dir.h"
#include "trimify_host.h"
#include "verify/html_equivalence.h"

namespace {

using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::TrimifyHost;
using trimlet_test::TrimifyRun;
using trimlet_test::writeFile;
namespace fs = std::filesystem;

// With the shipped cfg.xml kPage becomes kPageOptimized: "#FF0000" is written as red, quotes, the
// comment and runs of blanks go, and so do the optional tags.
const std::string kCfg = std::string(TRIMLET_BIN_DIR) + "/cfg.xml";
const std::string kPage = "<html> <body bgcolor=\"#FF0000\">\n  <p>a  b</p> <!-- note -->\n</body></html>\n";
const std::string kPageOptimized = "<body bgcolor=red><p>a b";

// Escapes text for a double-quoted XML attribute: '&', '<' and '"' must be escaped, while '>' and
// '\'' may stay as they are.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // Attribute values turn a raw line feed into a blank.
      case '\n':
        out += "&#10;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

struct Entry {
  std::string name, root, local;
};

// Builds the list a host hands to Trimify: the settings path, one file element per entry, and then
// the destination text appended unescaped.
std::string fileList(const std::string& cfg, const std::vector<Entry>& files, const std::string& destination = "") {
  std::string xml = "<FileList><CFGFileName name=\"" + escape(cfg) + "\"/><files>";
  for (const Entry& f : files) {
    xml += "<file name=\"" + escape(f.name) + "\" RootDir=\"" + escape(f.root) + "\" LocalDir=\"" + escape(f.local) +
           "\"/>";
  }
  return xml + "</files>" + destination + "</FileList>";
}

std::string copyTo(const std::string& dir) {
  return "<destination DestinationType=\"copyto\" DestinationDir=\"" + escape(dir) + "\"/>";
}

// Each test gets a fresh host and temporary folder; site() is the source folder below it.
class TrimifyTest : public ::testing::Test {
 protected:
  TrimifyHost host;
  TempDir dir;
  std::string site() const { return dir / "site"; }
};

// Two pages, one in a subfolder whose name holds a blank and a non-ASCII letter; both are reported
// in order with state 2, the sizes in bytes and an empty message.
TEST_F(TrimifyTest, OptimizesInPlaceAndReportsEveryFile) {
  writeFile(site() + "/index.html", kPage);
  writeFile(site() + "/sub dir/é.htm", kPage);
  ::chmod((site() + "/index.html").c_str(), 0640);
  const TrimifyRun run = host.run(fileList(kCfg, {{"index.html", site(), ""}, {"é.htm", site(), "sub dir/"}}));

  ASSERT_EQ(run.result, 0) << run.error;
  EXPECT_EQ(run.before, (std::vector<std::string>{"index.html", "sub dir/é.htm"}));
  ASSERT_EQ(run.reports.size(), 2u);
  const int in = static_cast<int>(kPage.size()), out = static_cast<int>(kPageOptimized.size());
  const trimlet_test::Report expected[] = {{1, "index.html", in, out, 2, "", ""},
                                           {2, "sub dir/é.htm", in, out, 2, "", ""}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(run.reports[i].count, expected[i].count);
    EXPECT_EQ(run.reports[i].path, expected[i].path);
    EXPECT_EQ(run.reports[i].originalSize, expected[i].originalSize);
    EXPECT_EQ(run.reports[i].newSize, expected[i].newSize);
    EXPECT_EQ(run.reports[i].state, 2);
    EXPECT_EQ(run.reports[i].message, "");
  }
  EXPECT_EQ(readFile(site() + "/index.html"), kPageOptimized);
  EXPECT_EQ(readFile(site() + "/sub dir/é.htm"), kPageOptimized);
  // The page keeps the 0640 it had before the run, and no ".optimized" file is left beside it.
  EXPECT_EQ(fs::status(site() + "/index.html").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_FALSE(fs::exists(site() + "/index.html.optimized"));
}

// LocalDir "a/b" without a trailing separator still gives "a/b/x.htm" both in the report and below
// the destination.
TEST_F(TrimifyTest, WritesBelowADestinationAndLeavesOriginals) {
  writeFile(site() + "/a/b/x.htm", kPage);
  const std::string out = dir / "out";
  const TrimifyRun run = host.run(fileList(kCfg, {{"x.htm", site(), "a/b"}}, copyTo(out)));
  ASSERT_EQ(run.result, 0) << run.error;
  ASSERT_EQ(run.reports.size(), 1u);
  EXPECT_EQ(run.reports[0].path, "a/b/x.htm");
  EXPECT_EQ(readFile(out + "/a/b/x.htm"), kPageOptimized);
  EXPECT_EQ(readFile(site() + "/a/b/x.htm"), kPage);
  EXPECT_FALSE(fs::exists(out + "/a/b/x.htm.optimized"));
}

// Only "copyto" in lower case with a DestinationDir copies; "CopyTo", "copyto" without a folder
// and "itself" all write in place and create no out folder.
TEST_F(TrimifyTest, DestinationTypeOtherThanCopytoMeansInPlace) {
  for (const std::string& destination :
       {std::string("<destination DestinationType=\"CopyTo\" DestinationDir=\"") + (dir / "out") + "\"/>",
        std::string("<destination DestinationType=\"copyto\"/>"),
        std::string("<destination DestinationType=\"itself\"/>")}) {
    SCOPED_TRACE(destination);
    writeFile(site() + "/x.html", kPage);
    const TrimifyRun run = host.run(fileList(kCfg, {{"x.html", site(), ""}}, destination));
    ASSERT_EQ(run.result, 0) << run.error;
    EXPECT_EQ(readFile(site() + "/x.html"), kPageOptimized);
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
}

// The count in a report grows only with successes: 1.html gives 1, the binary 2.html and the
// missing file both stay at 1, and 4.html gives 2.
TEST_F(TrimifyTest, FailedFilesAreConfinedAndLeftUntouched) {
  writeFile(site() + "/1.html", kPage);
  const std::string binary("<p>\0\xFF", 5);
  writeFile(site() + "/2.html", binary);
  writeFile(site() + "/4.html", kPage);
  const TrimifyRun run = host.run(fileList(
      kCfg, {{"1.html", site(), ""}, {"2.html", site(), ""}, {"missing.html", site(), ""}, {"4.html", site(), ""}}));
  ASSERT_EQ(run.result, 0) << run.error;
  ASSERT_EQ(run.reports.size(), 4u);
  const char* failed = "Error occured while process file";
  EXPECT_EQ(run.reports[1].count, 1);
  EXPECT_EQ(run.reports[1].state, 3);
  // The binary page was read, so its five bytes are reported as both sizes; the missing one
  // reports -1 for each.
  EXPECT_EQ(run.reports[1].originalSize, 5);
  EXPECT_EQ(run.reports[1].newSize, 5);
  EXPECT_EQ(run.reports[1].message, failed);
  EXPECT_FALSE(run.reports[1].reason.empty());
  EXPECT_NE(run.reports[1].reason, failed);
  EXPECT_EQ(run.reports[2].count, 1);
  EXPECT_EQ(run.reports[2].state, 3);
  EXPECT_EQ(run.reports[2].originalSize, -1);
  EXPECT_EQ(run.reports[2].newSize, -1);
  EXPECT_NE(run.reports[2].reason.find("Cannot Open File"), std::string::npos) << run.reports[2].reason;
  EXPECT_EQ(run.reports[3].reason, "");
  EXPECT_EQ(run.reports[3].count, 2);
  EXPECT_EQ(run.reports[3].state, 2);
  EXPECT_EQ(readFile(site() + "/2.html"), binary);
  EXPECT_FALSE(fs::exists(site() + "/2.html.optimized"));
  EXPECT_EQ(readFile(site() + "/4.html"), kPageOptimized);
}

// Each case is written and listed in order, so report i belongs to cases[i]; huge.html and
// link.html follow as reports 5 and 6.
TEST_F(TrimifyTest, OddFilesAndNamesHaveClearOutcomes) {
  struct Case {
    const char* name;
    std::string bytes;
    int state;
    int newSize;  // for state 2
  } cases[] = {
      {"empty.html", "", 2, 0},
      {"one byte.html", "a", 2, 1},
      // A file without a doctype is a partial: its white space stays.
      {"one blank.html", " ", 2, 1},
      {"UTF-16.html", std::string("\xff\xfe<\0p\0>\0", 8), 3, 0},
      {"new\nline \xc3\xa9.html", kPage, 2, static_cast<int>(kPageOptimized.size())},
  };
  std::vector<Entry> entries;
  for (const Case& c : cases) {
    writeFile(site() + "/" + c.name, c.bytes);
    entries.push_back({c.name, site(), ""});
  }
  // Too large for the sizes of the callbacks; sparse, so it costs no disk.
  writeFile(site() + "/huge.html", "");
  // 3ull << 30 is 3221225472 bytes, more than an int holds, so the file is refused and its size
  // reported as -1.
  fs::resize_file(site() + "/huge.html", 3ull << 30);
  entries.push_back({"huge.html", site(), ""});
  // A link is followed: its target takes the result and the link stays.
  writeFile(site() + "/real.html", kPage);
  fs::create_symlink("real.html", site() + "/link.html");
  entries.push_back({"link.html", site(), ""});

  const TrimifyRun run = host.run(fileList(kCfg, entries));
  ASSERT_EQ(run.result, 0) << run.error;
  ASSERT_EQ(run.reports.size(), entries.size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run.reports[i].path, c.name);
    EXPECT_EQ(run.reports[i].state, c.state);
    EXPECT_EQ(run.reports[i].originalSize, static_cast<int>(c.bytes.size()));
    if (c.state == 2) {
      EXPECT_EQ(run.reports[i].newSize, c.newSize);
    } else {
      EXPECT_EQ(readFile(site() + "/" + c.name), c.bytes);
    }
  }
  EXPECT_EQ(run.reports[5].state, 3);
  EXPECT_EQ(run.reports[5].originalSize, -1);
  EXPECT_EQ(fs::file_size(site() + "/huge.html"), 3ull << 30);
  EXPECT_EQ(run.reports[6].state, 2);
  EXPECT_TRUE(fs::is_symlink(site() + "/link.html"));
  EXPECT_EQ(readFile(site() + "/real.html"), kPageOptimized);
  // No temporary is left behind by any success or failure.
  for (const auto& entry : fs::directory_iterator(site()))
    EXPECT_FALSE(entry.path().string().ends_with(".optimized")) << entry.path();
}

// With the host's stop argument set to 1, only the first of three pages is reported and replaced,
// and the second keeps its bytes.
TEST_F(TrimifyTest, AStopRequestEndsTheBatchAfterThatFile) {
  for (int i = 0; i < 3; ++i) writeFile(site() + "/" + std::to_string(i) + ".html", kPage);
  const TrimifyRun run =
      host.run(fileList(kCfg, {{"0.html", site(), ""}, {"1.html", site(), ""}, {"2.html", site(), ""}}), 1);
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.reports.size(), 1u);
  EXPECT_EQ(run.before.size(), 1u);
  EXPECT_EQ(readFile(site() + "/0.html"), kPageOptimized);  // finished, replacement included
  EXPECT_EQ(readFile(site() + "/1.html"), kPage);
}

// Every refused document gives -1, an error that starts with the expected text, no reports, and
// leaves the page as it was.
TEST_F(TrimifyTest, RefusedDocumentsAndSettings) {
  writeFile(site() + "/x.html", kPage);
  const std::vector<Entry> one = {{"x.html", site(), ""}};
  std::string deep;
  // A hundred thousand nested <x> elements that never close.
  for (int i = 0; i < 100000; ++i) deep += "<x>";
  struct Case {
    const char* name;
    std::string document;
    std::string error;  // a prefix of the text in the buffer
  } cases[] = {
      {"no settings element", "<FileList><files/></FileList>", "Can not find \"CFGFileName\" node"},
      {"settings element without a name", "<FileList><CFGFileName/><files/></FileList>",
       "\"CFGFileName\" node hasn't \"name\" attribute"},
      {"settings file missing", fileList(dir / "none.xml", one), "Error parsing XML"},
      {"settings file malformed", fileList(dir / "bad.xml", one), "Error parsing XML : " + (dir / "bad.xml") + ": "},
      {"list not XML", "not xml at all", "Error parsing XML : "},
      {"no files element", "<FileList><CFGFileName name=\"" + kCfg + "\"/></FileList>", "Unknown error"},
      {"settings file too large to be one", fileList(dir / "huge.xml", one), "Error parsing XML"},
      {"settings path a folder", fileList(dir.path().string(), one), "Error parsing XML"},
      {"list cut short", "<FileList><CFGFileName name=\"" + kCfg + "\"/><files>", "Error parsing XML : "},
      {"list nested without end", "<FileList>" + deep, "Error parsing XML : "},
  };
  // The files behind two rows are written here, after the table that holds only their paths.
  writeFile(dir / "bad.xml", "<Trimlet><TagsToDelete></Trimlet>");
  writeFile(dir / "huge.xml", "");
  fs::resize_file(dir / "huge.xml", 3ull << 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TrimifyRun run = host.run(c.document);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run.error.substr(0, c.error.size()), c.error);
    // Rows expecting the bare "Error parsing XML" must give exactly that, with nothing appended.
    if (c.error == "Error parsing XML") {
      EXPECT_EQ(run.error, c.error);
    }
    EXPECT_TRUE(run.reports.empty());
    EXPECT_TRUE(run.before.empty());
  }
  EXPECT_EQ(readFile(site() + "/x.html"), kPage);
}

// Both documents carry a doctype with an external entity for secret.txt and nested internal
// entities; every reference is kept as the literal text "&s;&b;", so no file is read through them.
TEST_F(TrimifyTest, EntitiesAreNeverExpandedNorFilesReadThroughThem) {
  writeFile(dir / "secret.txt", "TOP-SECRET-MARKER");
  writeFile(site() + "/x.html", "<p>x<!--&s;&b; y--><!-- z --></p>");
  const std::string doctype = "<!DOCTYPE x [<!ENTITY s SYSTEM \"file://" + (dir / "secret.txt") +
                              "\"><!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>";
  writeFile(dir / "cfg.xml",
            doctype + "<Trimlet><KeptCommentPrefixes><prefix value=\"&s;&b;\"/></KeptCommentPrefixes></Trimlet>");
  const TrimifyRun run = host.run(
      doctype + "<FileList><CFGFileName name=\"" + (dir / "cfg.xml") + "\"/><files><file name=\"x.html\" RootDir=\"" +
      site() + "\" LocalDir=\"\"/><file name=\"&s;\" RootDir=\"" + site() + "\" LocalDir=\"\"/></files></FileList>");
  ASSERT_EQ(run.result, 0) << run.error;
  ASSERT_EQ(run.reports.size(), 2u);
  // The prefix is read as it stands: only the comment that starts with it stays.
  EXPECT_EQ(readFile(site() + "/x.html"), "<p>x<!--&s;&b; y--></p>");
  // The entry named "&s;" is looked up as that literal name and fails.
  EXPECT_EQ(run.reports[1].path, "&s;");
  EXPECT_EQ(run.reports[1].state, 3);
  EXPECT_EQ(readFile(dir / "secret.txt"), "TOP-SECRET-MARKER");
}

// Six 200-byte folder names put the path well past 1000 bytes, and the error is cut to 999.
TEST_F(TrimifyTest, LongErrorsAreCutTo999Bytes) {
  // A malformed settings file deep enough that its path alone passes 1000.
  std::string deep = dir.path().string();
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(200, 'd');
  writeFile(deep + "/cfg.xml", "<Trimlet>");
  const TrimifyRun run = host.run(fileList(deep + "/cfg.xml", {}));
  EXPECT_EQ(run.result, -1);
  EXPECT_EQ(run.error.size(), 999u);
  EXPECT_EQ(run.error.substr(0, 20), "Error parsing XML : ");
}

// Leading blanks, an XML declaration and files listed before CFGFileName are accepted; x.html has
// no LocalDir and is skipped, the capitalized FILE is taken, and <other/> is ignored.
TEST_F(TrimifyTest, EdgesOfTheDocument) {
  writeFile(site() + "/x.html", kPage);
  writeFile(site() + "/y.html", kPage);
  // Leading blanks, a file entry without LocalDir, an entry named in capitals.
  const std::string document = "   <?xml version=\"1.0\"?><FileList><files><file name=\"x.html\" RootDir=\"" + site() +
                               "\"/><FILE name=\"y.html\" RootDir=\"" + site() +
                               "\" LocalDir=\"\"/><other/></files><CFGFileName name=\"" + kCfg + "\"/></FileList>   ";
  const TrimifyRun run = host.run(document);
  ASSERT_EQ(run.result, 0) << run.error;
  ASSERT_EQ(run.reports.size(), 1u);
  EXPECT_EQ(run.reports[0].path, "y.html");
  EXPECT_EQ(readFile(site() + "/x.html"), kPage);

  // An empty file list is a successful run with no reports.
  const TrimifyRun empty = host.run(fileList(kCfg, {}));
  EXPECT_EQ(empty.result, 0);
  EXPECT_TRUE(empty.reports.empty());
}

TEST_F(TrimifyTest, WritesTwoLogLines) {
  const std::string log = dir / "stdout.txt";
  // stdout is flushed and pointed at a file through dup2, then flushed again and restored, so each
  // log line lands in the capture and nothing else does.
  std::fflush(stdout);
  const int saved = ::dup(1);
  FILE* capture = std::fopen(log.c_str(), "w");
  ::dup2(::fileno(capture), 1);
  const std::string document = fileList(kCfg, {});
  host.run("  " + document + " ");
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  std::fclose(capture);
  // The log shows the list without the blanks the call added around it.
  EXPECT_EQ(readFile(log), "Start parse File list :\n" + document + "\nStart parse cfg\n");
}

TEST_F(TrimifyTest, CorpusBatchesKeepEveryPageMeaning) {
  TRIMLET_NEEDS_CORPUS();
  std::vector<Entry> entries;
  for (const auto& page : fs::directory_iterator(TRIMLET_CORPUS_DIR)) {
    if (page.path().extension() != ".html") continue;
    fs::create_directories(site());
    fs::copy_file(page.path(), site() + "/" + page.path().filename().string());
    entries.push_back({page.path().filename().string(), site(), ""});
  }
  // The corpus is expected to hold 24 pages.
  ASSERT_EQ(entries.size(), 24u);
  const std::string out = dir / "out";
  // The copy run goes first, while the site still holds the originals; the in-place run then
  // rewrites them.
  const TrimifyRun copied = host.run(fileList(kCfg, entries, copyTo(out)));
  const TrimifyRun inPlace = host.run(fileList(kCfg, entries));
  ASSERT_EQ(copied.result, 0) << copied.error;
  ASSERT_EQ(inPlace.result, 0) << inPlace.error;
  for (const TrimifyRun* run : {&copied, &inPlace}) {
    ASSERT_EQ(run->reports.size(), 24u);
    for (const auto& report : run->reports) {
      EXPECT_EQ(report.state, 2) << report.path;
      EXPECT_LT(report.newSize, report.originalSize) << report.path;
    }
  }
  // The shipped settings shrink inline SVG, shorten CSS values (compared as
  // they compute) and drop white space between blocks, as the check is told.
  trimlet::verify::CompareOptions options;
  options.svgData = true;
  options.cssValues = trimlet::verify::CssValues::Computed;
  options.blockSpaceMayGo = true;
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.name);
    const std::string original = readFile(std::string(TRIMLET_CORPUS_DIR) + "/" + entry.name);
    const std::string inPlaceResult = readFile(site() + "/" + entry.name);
    // Both runs must give the same bytes, and the in-place result must keep the original page's
    // meaning under the options above.
    EXPECT_EQ(readFile(out + "/" + entry.name), inPlaceResult);
    const auto same = trimlet::verify::compareHtml(original, inPlaceResult, options);
    EXPECT_TRUE(same.equal()) << trimlet::verify::describe(*same.difference);
  }
}

}  // namespace
