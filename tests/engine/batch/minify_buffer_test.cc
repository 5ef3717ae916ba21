// The in-memory entry point through its C interface: the same bytes as the
// command-line tool for every corpus page, a status and the engine's words
// for every refusal, and calls from several threads at once.
#include "trimlet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "corpus.h"
#include "temp_dir.h"
#include "trimlet_program.h"

namespace {

using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::writeFile;

struct Minified {
  int code = -1;
  std::string output;
  std::string message;
};

Minified minify(const std::string& input, const char* settings = nullptr, int kind = TRIMLET_SETTINGS_DEFAULT) {
  char* output = nullptr;
  // 123 is no size this call reports, so the check below proves that a failure writes 0 rather
  // than leaving the value alone.
  size_t size = 123;
  char* message = nullptr;
  Minified result;
  result.code = trimlet_minify(input.data(), input.size(), settings, kind, &output, &size, &message);
  // On success the result needs a buffer and no message; on failure the reverse, with the size
  // zeroed.
  if (result.code == TRIMLET_OK) {
    EXPECT_NE(output, nullptr);
    EXPECT_EQ(message, nullptr);
    if (output) {
      // The buffer holds one byte past size: a terminating '\0', so output can also be read as a C
      // string.
      EXPECT_EQ(output[size], '\0');
      result.output.assign(output, size);
    }
  } else {
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_NE(message, nullptr);
    if (message) result.message = message;
  }
  // Both pointers are freed whatever the status, so one of them is null on every call and
  // trimlet_free is expected to take null.
  trimlet_free(output);
  trimlet_free(message);
  return result;
}

// Settings far from the shipped ones: comments and quotes stay, <b> becomes
// <strong>, colours stay as written, <font> goes.
const char kKeepingSettings[] =
    "<Trimlet><DeleteComments value=\"0\"/><DeleteQuotesFromValues value=\"0\"/><ConvertColors value=\"0\"/>"
    "<ChangeTags><tag source=\"b\" dest=\"strong\"/></ChangeTags>"
    "<TagsToDelete><tag name=\"font\"/></TagsToDelete></Trimlet>";

// Only .html files directly in the corpus folder, sorted so the order does not depend on how the
// folder lists them.
std::vector<std::filesystem::path> corpusPages() {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(TRIMLET_CORPUS_DIR)) {
    if (entry.path().extension() == ".html") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// Every corpus page through trimlet (a temporary copy of the corpus, with
// the given settings) and through the entry point gives the same bytes.
void expectSameAsTrimlet(const std::string& settingsPath, const char* settings, int kind) {
  // The tool runs once over a copy of the whole corpus and then each page goes through the entry
  // point alone, so settingsPath and settings with kind must name the same settings for the bytes
  // to match.
  const std::vector<std::filesystem::path> pages = corpusPages();
  // Without pages the loop would compare nothing and pass, so an empty corpus stops the test.
  ASSERT_FALSE(pages.empty()) << "no pages in " << TRIMLET_CORPUS_DIR;
  TempDir dir;
  // The pages are copied under site/ so the tool writes to out/ and never touches the corpus
  // itself.
  for (const auto& page : pages) writeFile(dir / ("site/" + page.filename().string()), readFile(page.string()));
  const trimlet_test::ProcessResult run =
      trimlet_test::trimlet({"-q", "--config", settingsPath, dir / "site", "-o", dir / "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& page : pages) {
    SCOPED_TRACE(page.filename().string());
    const Minified result = minify(readFile(page.string()), settings, kind);
    ASSERT_EQ(result.code, TRIMLET_OK) << result.message;
    const std::string written = readFile(dir / ("out/" + page.filename().string()));
    // EXPECT_TRUE over == rather than EXPECT_EQ, so a mismatch prints two sizes instead of two
    // whole pages.
    EXPECT_TRUE(result.output == written) << "sizes " << result.output.size() << " and " << written.size();
  }
}

TEST(MinifyBuffer, CorpusWithShippedDefaultsGivesTrimletsBytes) {
  TRIMLET_NEEDS_CORPUS();
  // With no settings at all the entry point must match the tool given the cfg.xml that lies beside
  // the binary.
  expectSameAsTrimlet(std::string(TRIMLET_BIN_DIR) + "/cfg.xml", nullptr, TRIMLET_SETTINGS_DEFAULT);
}

TEST(MinifyBuffer, CorpusWithSettingsPathGivesTrimletsBytes) {
  TRIMLET_NEEDS_CORPUS();
  const std::string cfg = std::string(TRIMLET_BIN_DIR) + "/cfg.xml";
  // The same file, this time read by the engine through the path kind.
  expectSameAsTrimlet(cfg, cfg.c_str(), TRIMLET_SETTINGS_PATH);
}

TEST(MinifyBuffer, CorpusWithSettingsTextGivesTrimletsBytes) {
  TRIMLET_NEEDS_CORPUS();
  TempDir dir;
  writeFile(dir / "keeping.xml", kKeepingSettings);
  // The tool needs a file, so the same text goes to keeping.xml for it while the entry point gets
  // the text itself.
  expectSameAsTrimlet(dir / "keeping.xml", kKeepingSettings, TRIMLET_SETTINGS_TEXT);
}

// One small page shows each difference of kKeepingSettings from the shipped defaults: <font> goes,
// <b> becomes <strong> and the comment stays, while the shipped settings drop the comment.
TEST(MinifyBuffer, SettingsChangeTheResult) {
  const std::string page = "<p><b>x</b>  <!-- note --> <font color=\"#ff0000\">y</font></p>";
  const Minified shipped = minify(page);
  const Minified keeping = minify(page, kKeepingSettings, TRIMLET_SETTINGS_TEXT);
  ASSERT_EQ(shipped.code, TRIMLET_OK);
  ASSERT_EQ(keeping.code, TRIMLET_OK);
  EXPECT_EQ(keeping.output.find("<font"), std::string::npos) << keeping.output;
  EXPECT_NE(keeping.output.find("<strong>x</strong>"), std::string::npos) << keeping.output;
  EXPECT_NE(keeping.output.find("<!--"), std::string::npos) << keeping.output;
  EXPECT_EQ(shipped.output.find("<!--"), std::string::npos) << shipped.output;
}

// The shipped defaults read a file without a doctype as a partial; a
// settings text reads every file one way or the other.
TEST(MinifyBuffer, PartialsByDefaultAndAsTheSettingsSay) {
  // The partial has no doctype and stays byte for byte; the page has one, so its closing </p> and
  // the line feed after it go.
  const std::string partial = "<p>Intro text</p>\n", page = "<!DOCTYPE html><p>Intro text</p>\n";
  EXPECT_EQ(minify(partial).output, partial);
  EXPECT_EQ(minify(page).output, "<!DOCTYPE html><p>Intro text");
  // Read as a document, the partial loses the same "</p>\n" the page lost.
  const char* const asPage = "<Trimlet><OptionalTags value=\"true\"/><ReadFilesAs value=\"document\"/></Trimlet>";
  EXPECT_EQ(minify(partial, asPage, TRIMLET_SETTINGS_TEXT).output, "<p>Intro text");
  // Read as a fragment, even the page with a doctype stays as written.
  const char* const asFragment = "<Trimlet><OptionalTags value=\"true\"/><ReadFilesAs value=\"fragment\"/></Trimlet>";
  EXPECT_EQ(minify(page, asFragment, TRIMLET_SETTINGS_TEXT).output, page);
  // "pages" is neither value, so the settings are refused and the message names the element.
  const Minified bad = minify(page, "<Trimlet><ReadFilesAs value=\"pages\"/></Trimlet>", TRIMLET_SETTINGS_TEXT);
  EXPECT_NE(bad.code, TRIMLET_OK);
  EXPECT_NE(bad.message.find("ReadFilesAs"), std::string::npos) << bad.message;
}

TEST(MinifyBuffer, ErrorsComeAsStatusAndTheEnginesWords) {
  TempDir dir;
  const std::string missing = dir / "no-such-settings.xml";
  // The input of the "byte 0" row is built with an explicit length of 10 so the 0 byte is kept;
  // "<p>a" is four bytes, hence offset 4.
  const struct {
    const char* name;
    std::string input;
    const char* settings;
    int kind;
    int code;
    std::string message;  // what the message holds; empty for success
  } cases[] = {
      {"byte 0", std::string("<p>a\0b</p>", 10), nullptr, TRIMLET_SETTINGS_DEFAULT, TRIMLET_ERROR_INPUT,
       "Lexical Error : the input holds a byte 0 at offset 4: binary data, not text"},
      {"missing settings path", "<p>a</p>", missing.c_str(), TRIMLET_SETTINGS_PATH, TRIMLET_ERROR_SETTINGS,
       "Cannot read XML file : " + missing},
      {"malformed settings text", "<p>a</p>", "<Trimlet><DeleteComments", TRIMLET_SETTINGS_TEXT, TRIMLET_ERROR_SETTINGS,
       "Error parsing XML"},
      {"template delimiters that are no pairs", "<p>a</p>", "<Trimlet><TemplateDelimiters value=\"{{\"/></Trimlet>",
       TRIMLET_SETTINGS_TEXT, TRIMLET_ERROR_SETTINGS, "<TemplateDelimiters value=\"{{\">"},
      {"a switch that means nothing", "<p>a</p>", "<Trimlet><OptionalTags value=\"off\"/></Trimlet>",
       TRIMLET_SETTINGS_TEXT, TRIMLET_ERROR_SETTINGS, "<OptionalTags value=\"off\"> means nothing"},
      {"no settings document", "<p>a</p>", "<FileList/>", TRIMLET_SETTINGS_TEXT, TRIMLET_ERROR_SETTINGS,
       "<FileList> is no settings document"},
      {"null settings path", "<p>a</p>", nullptr, TRIMLET_SETTINGS_PATH, TRIMLET_ERROR_ARGUMENT,
       "the settings are a null pointer"},
      {"unknown settings kind", "<p>a</p>", nullptr, 7, TRIMLET_ERROR_ARGUMENT, "unknown settings kind 7"},
      {"empty input", "", nullptr, TRIMLET_SETTINGS_DEFAULT, TRIMLET_OK, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Minified result = minify(c.input, c.settings, c.kind);
    EXPECT_EQ(result.code, c.code) << result.message;
    // The message is matched as a substring; find of an empty string gives 0, not npos, so the
    // success row checks only the code and the empty output.
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    if (c.code == TRIMLET_OK) {
      EXPECT_EQ(result.output, "");
    }
  }
}

// "<!--" inside a script or style, or a comment cut off at the end of the input, must come out
// unchanged, while the two blanks in the paragraph that follows still collapse to one.
TEST(MinifyBuffer, PagesABrowserReadsAreOptimized) {
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"<!-- in a script", "<script>var re=/^<!--/;for(var i=n;i--;){f(i)}</script><p>a  b</p>",
       "<script>var re=/^<!--/;for(var i=n;i--;){f(i)}</script><p>a b</p>"},
      {"<!-- in a style", "<style>\n<!--\n:root { --brand: red }\n</style><p>a  b</p>",
       "<style>\n<!--\n:root { --brand: red }\n</style><p>a b</p>"},
      {"a comment cut off at the end", "<p>a  b</p><!-- x-", "<p>a b</p><!-- x-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Minified result = minify(c.input);
    EXPECT_EQ(result.code, TRIMLET_OK) << result.message;
    EXPECT_EQ(result.output, c.output);
  }
}

TEST(MinifyBuffer, RefusesInputTooLargeBeforeReadingIt) {
  // The size alone decides: not one byte past the first is read.
  const char one = '<';
  char* output = nullptr;
  size_t size = 0;
  char* message = nullptr;
  // One byte past the limit the header names, which is the limit for files.
  EXPECT_EQ(trimlet_minify(&one, size_t{TRIMLET_MAX_INPUT_SIZE} + 1, nullptr, TRIMLET_SETTINGS_DEFAULT, &output, &size,
                           &message),
            TRIMLET_ERROR_INPUT);
  EXPECT_EQ(output, nullptr);
  ASSERT_NE(message, nullptr);
  // The message gives the claimed size and the limit; with the limit 2147483646, one byte more is
  // 2147483647.
  EXPECT_NE(std::string(message).find("the input holds 2147483647 bytes: more than the engine takes (2147483646)"),
            std::string::npos)
      << message;
  trimlet_free(message);
}

// Three calls: a failing input with no message pointer still gives the status and a null output; a
// null output pointer and then a null size pointer are both refused as argument errors.
TEST(MinifyBuffer, NoMessageWantedAndNullOutputs) {
  char* output = nullptr;
  size_t size = 0;
  // The length 4 takes in the 0 byte after "<p>", so the input is refused as binary.
  EXPECT_EQ(trimlet_minify("<p>\0", 4, nullptr, TRIMLET_SETTINGS_DEFAULT, &output, &size, nullptr),
            TRIMLET_ERROR_INPUT);
  EXPECT_EQ(output, nullptr);
  char* message = nullptr;
  EXPECT_EQ(trimlet_minify("<p>", 3, nullptr, TRIMLET_SETTINGS_DEFAULT, nullptr, &size, &message),
            TRIMLET_ERROR_ARGUMENT);
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(message, "the output pointers are null");
  trimlet_free(message);
  EXPECT_EQ(trimlet_minify("<p>", 3, nullptr, TRIMLET_SETTINGS_DEFAULT, &output, nullptr, nullptr),
            TRIMLET_ERROR_ARGUMENT);
  // trimlet_error_name gives a known status's own name and "unknown" for any other value, such as
  // 99.
  EXPECT_STREQ(trimlet_error_name(TRIMLET_ERROR_SETTINGS), "TRIMLET_ERROR_SETTINGS");
  EXPECT_STREQ(trimlet_error_name(99), "unknown");
}

// Four settings cover all three kinds; each thread minifies the same pages twice and must end with
// the results first computed on one thread.
TEST(MinifyBuffer, ThreadsAtOnceGiveTheSerialResults) {
  TRIMLET_NEEDS_CORPUS();
  const std::string cfg = std::string(TRIMLET_BIN_DIR) + "/cfg.xml";
  struct Setting {
    const char* settings;
    int kind;
  };
  const Setting settings[] = {{nullptr, TRIMLET_SETTINGS_DEFAULT},
                              {cfg.c_str(), TRIMLET_SETTINGS_PATH},
                              {kKeepingSettings, TRIMLET_SETTINGS_TEXT},
                              {"<Trimlet><DeleteCRLF value=\"0\"/></Trimlet>", TRIMLET_SETTINGS_TEXT}};
  std::vector<std::string> pages;
  for (const auto& page : corpusPages()) pages.push_back(readFile(page.string()));
  // At most six pages keep the run short; with fewer, resize keeps them all.
  pages.resize(std::min<std::size_t>(pages.size(), 6));

  std::vector<std::vector<std::string>> serial(std::size(settings));
  for (std::size_t s = 0; s < std::size(settings); ++s)
    for (const std::string& page : pages)
      serial[s].push_back(minify(page, settings[s].settings, settings[s].kind).output);

  std::vector<std::vector<std::string>> parallel(std::size(settings));
  std::vector<std::thread> threads;
  for (std::size_t s = 0; s < std::size(settings); ++s) {
    // s is captured by value and each thread writes only parallel[s], so the threads share only
    // the pages and settings, which nothing writes.
    threads.emplace_back([&, s] {
      for (int round = 0; round < 2; ++round) {
        // Clearing at the start of each round leaves only the second round's results to compare.
        parallel[s].clear();
        for (const std::string& page : pages) {
          char* output = nullptr;
          size_t size = 0;
          const int code =
              trimlet_minify(page.data(), page.size(), settings[s].settings, settings[s].kind, &output, &size, nullptr);
          // A failure records "failed", which never equals the empty string minify records
          // serially for a failure, so the comparison catches it.
          parallel[s].push_back(code == TRIMLET_OK ? std::string(output, size) : "failed");
          trimlet_free(output);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t s = 0; s < std::size(settings); ++s) {
    SCOPED_TRACE(s);
    EXPECT_TRUE(parallel[s] == serial[s]);
    // The first page's result differs from the page itself, so each setting changed something and
    // the threads were not compared over untouched copies.
    EXPECT_NE(serial[s].front(), pages.front());
  }
}

}  // namespace
