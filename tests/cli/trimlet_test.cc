// Runs the built trimlet as a user does: arguments, exit status, standard
// output and error, and the files it leaves on disk.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corpus.h"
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

// The corpus folder is fixed at build time through a macro.
const std::string kCorpus = TRIMLET_CORPUS_DIR;

// Runs of spaces, a comment and white space between tags give the default rules something to
// remove. Tests compare against engineResult(kPage) rather than a fixed string, so they follow the
// engine.
const std::string kPage = "<html> <body bgcolor=\"#FF0000\">\n  <p>a  b</p> <!-- note -->\n</body></html>\n";

TEST(TrimletTest, HelpAndVersion) {
  const ProcessResult help = trimlet({"--help"});
  EXPECT_EQ(help.status, 0);
  // Only presence in the help text is checked, by substring, not order or wording around it.
  for (const char* option : {"--output", "--in-place", "--mask", "--config", "--list", "--jobs", "--quiet", "--rule",
                             "template-fragments", "--report", "--version", "Examples:"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
#if defined(TRIMLET_NO_VERIFY)
  // Builds without verification say so in the help instead of listing the verify options.
  EXPECT_NE(help.out.find("This build has no --verify"), std::string::npos);
#else
  for (const char* option : {"--verify", "--verify-max-size", "--verify-max-depth"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
#endif
  const ProcessResult version = trimlet({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind from position 0 succeeding at 0 is a starts-with test.
  EXPECT_EQ(version.out.rfind("trimlet ", 0), 0u);
}

// Every case must exit with status 2 and name its problem on standard error. Afterwards no output
// folder may exist and a.html must be unchanged, so a usage error writes nothing.
// 99999999999999999999 is past 18446744073709551615, the largest 64-bit unsigned value;
// 18446744073709551616 is one past it.
TEST(TrimletTest, UsageErrorsExitWithTwoAndSayWhatToDo) {
  TempDir dir;
  writeFile(dir / "site/a.html", kPage);
  writeFile(dir / "site/b.html", kPage);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
    {"no path", {}, "name a PATH"},
    {"both destinations", {dir / "site", "-o", dir / "out", "--in-place"}, "excludes"},
    {"several files to standard output", {dir / "site"}, "add -o DIR"},
    {"standard input with a folder", {"-", "-o", dir / "out"}, "standard input"},
    {"list with a path", {"--list", dir / "x.fls", dir / "site"}, "--list"},
    {"json to the terminal's output", {dir / "site/a.html", "--report", "json"}, "--report json"},
    {"json with --check", {"--check", "--report", "json", dir / "site"}, "--check compares each file"},
    {"json with --print-config", {"--print-config", "--report", "json"}, "--print-config writes the settings only"},
    {"standard input named twice", {"-", "-"}, "\"-\" reads standard input and writes standard output; name it once"},
#if !defined(TRIMLET_NO_VERIFY)
    {"a size past the largest number",
     {dir / "site", "-o", dir / "out", "--verify", "--verify-max-size", "99999999999999999999"},
     "--verify-max-size: 99999999999999999999 is too large: at most 18446744073709551615\n"},
    {"a size past the largest number in a unit",
     {dir / "site", "-o", dir / "out", "--verify", "--verify-max-size", "99999999999999999999gb"},
     "--verify-max-size"},
    {"a depth past the largest number",
     {dir / "site", "-o", dir / "out", "--verify", "--verify-max-depth", "18446744073709551616"},
     "--verify-max-depth: 18446744073709551616 is too large"},
#endif
    {"zero jobs", {dir / "site", "-o", dir / "out", "-j", "0"}, "takes a number of files, 1 or more\n"},
    {"jobs that are no number", {dir / "site", "-o", dir / "out", "-j", "x2"}, "takes a number of files, 1 or more\n"},
    {"empty output folder", {dir / "site/a.html", "-o", ""}, "-o needs a folder"},
    {"unknown option", {"--shrink-harder"}, "shrink-harder"},
    {"a verify limit without --verify", {dir / "site", "-o", dir / "out", "--verify-max-size", "1mb"}, "--verify"},
#if !defined(TRIMLET_NO_VERIFY)
    {"a size of zero",
     {dir / "site", "-o", dir / "out", "--verify", "--verify-max-size", "0kb"},
     "--verify-max-size: takes a size, 1 or more\n"},
    {"a size in no known unit",
     {dir / "site", "-o", dir / "out", "--verify", "--verify-max-size", "2 apples"},
     "--verify-max-size"},
    {"a depth that is no number",
     {dir / "site", "-o", dir / "out", "--verify", "--verify-max-depth", "-4"},
     "--verify-max-depth: takes a number of elements, 1 or more\n"},
#endif
    {"rule without a state", {dir / "site/a.html", "--rule", "char-refs"}, "NAME=on or NAME=off"},
    {"rule state that is no state", {dir / "site/a.html", "--rule", "char-refs=yes"}, "on or off"},
    {"rule that is no rule", {dir / "site/a.html", "--rule", "shrink=on"}, "the rules are all, optional-tags"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case runs a fresh process with its own arguments.
    const ProcessResult r = trimlet(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Checked once after all cases: none of them created the output folder, though several named it.
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_EQ(readFile(dir / "site/a.html"), kPage);
}

// Three pages match the default masks in any letter case (.html, .HTM, .shtml) while notes.txt is
// skipped. Subfolders are recreated under the destination and the source stays untouched. The
// summary goes to standard error, leaving standard output empty.
TEST(TrimletTest, FolderIntoADestination) {
  TempDir dir;
  writeFile(dir / "site/index.html", kPage);
  writeFile(dir / "site/sub/page.HTM", kPage);
  writeFile(dir / "site/sub/deeper/x.shtml", kPage);
  writeFile(dir / "site/notes.txt", "a  b");
  const ProcessResult r = trimlet({dir / "site", "-o", dir / "out"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string expected = engineResult(kPage);
  EXPECT_EQ(readFile(dir / "out/index.html"), expected);
  EXPECT_EQ(readFile(dir / "out/sub/page.HTM"), expected);
  EXPECT_EQ(readFile(dir / "out/sub/deeper/x.shtml"), expected);
  EXPECT_FALSE(fs::exists(dir / "out/notes.txt"));
  EXPECT_EQ(readFile(dir / "site/index.html"), kPage);
  EXPECT_NE(r.err.find("3 files optimized"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());

  // Other masks, in any letter case.
  const ProcessResult txt = trimlet({dir / "site", "-o", dir / "txt", "--mask", "*.TXT"});
  ASSERT_EQ(txt.status, 0) << txt.err;
  // Two spaces collapse to one even in a text file.
  EXPECT_EQ(readFile(dir / "txt/notes.txt"), "a b");
  EXPECT_FALSE(fs::exists(dir / "txt/index.html"));
}

#if !defined(_WIN32)
// Windows files have no permission bits.
TEST(TrimletTest, InPlaceKeepsPermissionBits) {
  TempDir dir;
  writeFile(dir / "site/a.html", kPage);
  ::chmod((dir / "site/a.html").c_str(), 0604);
  const ProcessResult r = trimlet({"--in-place", dir / "site", "--quiet"});
  ASSERT_EQ(r.status, 0) << r.err;
  // --quiet leaves standard error empty on success.
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_EQ(readFile(dir / "site/a.html"), engineResult(kPage));
  EXPECT_EQ(fs::status(dir / "site/a.html").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // No side file named after the page is left behind.
  EXPECT_FALSE(fs::exists(dir / "site/a.html.optimized"));
}
#endif

// A single file with no destination goes to standard output, and so does "-", which reads standard
// input. Neither touches the file on disk.
TEST(TrimletTest, OneFileOrStandardInputToStandardOutput) {
  TempDir dir;
  writeFile(dir / "a.html", kPage);
  const ProcessResult file = trimlet({dir / "a.html"});
  ASSERT_EQ(file.status, 0) << file.err;
  EXPECT_EQ(file.out, engineResult(kPage));
  const ProcessResult pipe = trimlet({"-"}, kPage);
  ASSERT_EQ(pipe.status, 0) << pipe.err;
  EXPECT_EQ(pipe.out, engineResult(kPage));
  EXPECT_EQ(readFile(dir / "a.html"), kPage);
}

TEST(TrimletTest, RuleSwitchesApplyOverTheSettingsInForce) {
  // The style sheet has spaces to squeeze, and &#39; is a character reference the char-refs rule
  // can write as a plain quote.
  const std::string page = "<style> p { top : 0 } </style><p title=\"&#39;\">x";
  const struct {
    std::vector<std::string> rules;
    const char* output;
  } cases[] = {
      {{}, "<style>p{top:0}</style><p title=\"'\">x"},
      {{"--rule", "style-sheets=off"}, "<style> p { top : 0 } </style><p title=\"'\">x"},
      {{"--rule", "all=off"}, "<style> p { top : 0 } </style><p title=&#39;>x"},
      {{"--rule", "all=off", "--rule", "char-refs=on"}, "<style> p { top : 0 } </style><p title=\"'\">x"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.rules;
    // Every case reads the page from standard input.
    args.push_back("-");
    const ProcessResult r = trimlet(args, page);
    ASSERT_EQ(r.status, 0) << r.err;
    // The first argument names the case in a failure message.
    EXPECT_EQ(r.out, c.output) << args.front();
  }
}

// White space between blocks goes where the page's sheets prove it
// invisible: linked sheets are read from the page's folder; a missing one,
// or one linked from standard input, which has no folder, proves nothing,
// unless block-space=always; --verify accepts what the rule drops.
TEST(TrimletTest, BlockSpaceReadsLinkedSheetsBesideThePage) {
  TempDir dir;
  writeFile(dir / "site/css/safe.css", "div { display: flex }");
  writeFile(dir / "site/css/inline.css", "div { display: inline-block }");
  // Builds a page linking the given sheet, with newlines between nested divs for the block-space
  // rule to drop or keep.
  const auto page = [](const char* sheet) {
    return std::string("<!DOCTYPE html><link rel=stylesheet href=") + sheet + "><div>\n<div>a</div>\n</div>\n";
  };
  // When the sheet proves the space invisible, the whole page loses its newlines and the trailing
  // one.
  const std::string dropped = "<!DOCTYPE html><link rel=stylesheet href=css/safe.css><div><div>a</div></div>";
  // Searched as a substring: the nested divs with their newlines intact.
  const std::string kept = "<div>\n<div>a</div>\n</div>";
  writeFile(dir / "site/safe.html", page("css/safe.css"));
  writeFile(dir / "site/inline.html", page("css/inline.css"));
  writeFile(dir / "site/missing.html", page("css/missing.css"));
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string says;
  } cases[] = {
    {"a local sheet that proves it", {dir / "site/safe.html"}, "", dropped},
#if !defined(TRIMLET_NO_VERIFY)
    {"checked", {"--verify", dir / "site/safe.html"}, "", dropped},
#endif
    {"a local sheet that shows it", {dir / "site/inline.html"}, "", kept},
    {"a missing sheet", {dir / "site/missing.html"}, "", kept},
    {"a missing sheet, always",
     {"--rule", "block-space=always", dir / "site/missing.html"},
     "",
     "<div><div>a</div></div>"},
    {"standard input has no folder", {"-"}, page("css/safe.css"), kept},
    {"the rule off", {"--rule", "block-space=off", dir / "site/safe.html"}, "", kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The input is empty for file cases and the page text for the standard-input case.
    const ProcessResult r = trimlet(c.args, c.input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  // "always" is a state only block-space takes; using it on another rule is a usage error with
  // status 2.
  const ProcessResult wrong = trimlet({"--rule", "char-refs=always", "-"}, "x");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find("always only for block-space"), std::string::npos) << wrong.err;
}

// A file without a doctype, html, head or body is a partial that a page
// includes: its end stays as it is, unless told otherwise.
TEST(TrimletTest, PartialsStayPartials) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    const char* output;
  } cases[] = {
      {{}, "<p>Intro text</p>\n", "<p>Intro text</p>\n"},
      {{}, " <b>Hello</b>\n", " <b>Hello</b>\n"},
      {{}, "<!DOCTYPE html><p>Intro text</p>\n", "<!DOCTYPE html><p>Intro text"},
      {{"--document"}, "<p>Intro text</p>\n", "<p>Intro text"},
      {{"--fragment"}, "<!DOCTYPE html><p>Intro text</p>\n", "<!DOCTYPE html><p>Intro text</p>\n"},
      {{"--rule", "partials=off"}, " <b>Hello</b>\n", "<b>Hello</b>"},
  };
  for (const auto& c : cases) {
    // The input always comes from standard input.
    std::vector<std::string> args = c.args;
    args.push_back("-");
    SCOPED_TRACE(c.input);
    const ProcessResult r = trimlet(args, c.input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.output) << args.front();
  }
  // The two forcing flags exclude each other.
  const ProcessResult both = trimlet({"--fragment", "--document", "-"}, "x");
  EXPECT_EQ(both.status, 2);
}

TEST(TrimletTest, BadFilesFailAloneAndLoseNothing) {
  TempDir dir;
  writeFile(dir / "site/good.html", kPage);
  // The length is given because the literal holds a byte 0; without it the string would stop at
  // "<p>".
  const std::string binary("<p>\0\x01", 5);
  writeFile(dir / "site/binary.html", binary);
  // A folder with one good and one binary page, plus a path that does not exist. Each bad input
  // fails alone: the good page is still rewritten, and the status is 1 rather than 2.
  const ProcessResult r = trimlet({"--in-place", dir / "site", dir / "missing.html"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(readFile(dir / "site/good.html"), engineResult(kPage));
  EXPECT_EQ(readFile(dir / "site/binary.html"), binary);
  EXPECT_NE(r.err.find("missing.html: no such file or folder"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("binary.html: Lexical Error : the input holds a byte 0"), std::string::npos) << r.err;
  // The failed page leaves no side file beside it.
  EXPECT_FALSE(fs::exists(dir / "site/binary.html.optimized"));
}

#if !defined(TRIMLET_NO_VERIFY)
TEST(TrimletTest, PagesABrowserReadsAreOptimizedAndOneThatCannotBeReadGoesOutUnchanged) {
  // Script, style and trailing text that look like comment starts. The checked run must accept
  // them and still produce a different, optimized page.
  const std::string pages[] = {
      "<script>var re=/^<!--/;for(var i=n;i--;){f(i)}</script><p>a  b</p>",
      "<style>\n<!--\n:root { --brand: red }\n</style><p>a  b</p>",
      "<p>a  b</p><!-- x-",
  };
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    const ProcessResult r = trimlet({"--verify", "-"}, page);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, engineResult(page));
    EXPECT_NE(r.out, page);
  }

  // A byte 0: standard output gets the page as it came, the reason once.
  const std::string binary("<p>a  b\0</p>", 11);
  // With or without --verify, a byte 0 sends the page out as it came, with status 1.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-"}, std::vector<std::string>{"--verify", "-"}}) {
    const ProcessResult r = trimlet(args, binary);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, binary);
    const std::string reason = "the input holds a byte 0 at offset 7";
    const std::size_t first = r.err.find(reason);
    EXPECT_NE(first, std::string::npos) << r.err;
    // Searching again past the first match finds nothing, so the reason is printed exactly once.
    EXPECT_EQ(r.err.find(reason, first + 1), std::string::npos) << r.err;
  }
  TempDir dir;
  writeFile(dir / "binary.html", binary);
  // A named file to standard output behaves like standard input here.
  const ProcessResult file = trimlet({dir / "binary.html"});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.out, binary);
  // A dry run writes nothing.
  const ProcessResult check = trimlet({"--check", "-"}, binary);
  EXPECT_EQ(check.status, 1);
  // --check still fails on the byte 0 but prints none of the page.
  EXPECT_EQ(check.out.find(binary), std::string::npos);
}
#endif

TEST(TrimletTest, SettingsAndListErrorsExitWithTwo) {
  TempDir dir;
  writeFile(dir / "a.html", kPage);
  // TagsToDelete is never closed, so the document is not well-formed XML.
  writeFile(dir / "bad.xml", "<Trimlet><TagsToDelete></Trimlet>");
  const ProcessResult bad = trimlet({dir / "a.html", "--config", dir / "bad.xml"});
  EXPECT_EQ(bad.status, 2);
  // The error names the settings file after the word "settings".
  EXPECT_NE(bad.err.find("settings " + (dir / "bad.xml")), std::string::npos) << bad.err;
  // A settings file that does not exist is a usage error too, status 2.
  const ProcessResult missing = trimlet({dir / "a.html", "--config", dir / "none.xml"});
  EXPECT_EQ(missing.status, 2);
  // Documents that are well-formed XML but say nothing the settings can mean.
  const struct {
    const char* name;
    const char* document;
    const char* says;
  } meaningless[] = {
      {"a rule set to off", "<Trimlet><OptionalTags value=\"off\"/></Trimlet>", "<OptionalTags value=\"off\">"},
      {"a list document", "<FileList/>", "<FileList> is no settings document"},
      {"a page", "<html><body><p>a</p></body></html>", "<html> is no settings document"},
      {"a tag renamed to markup",
       "<Trimlet><ChangeTags><tag source=\"p\" dest=\"a&gt;&lt;script&gt;\"/></ChangeTags></Trimlet>",
       "<tag dest=\"a><script>\"> in <ChangeTags>"},
  };
  // Each document parses but means nothing as settings. The message must name the file and quote
  // the offending element, and standard output must stay empty.
  for (const auto& c : meaningless) {
    SCOPED_TRACE(c.name);
    writeFile(dir / "meaningless.xml", c.document);
    const ProcessResult r = trimlet({dir / "a.html", "--config", dir / "meaningless.xml"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("trimlet: settings " + (dir / "meaningless.xml") + ": " + c.says), std::string::npos) << r.err;
  }
  // A list without a CFGFileName entry is refused, and the message names that entry.
  writeFile(dir / "bad.fls", "<FileList><files/></FileList>");
  const ProcessResult list = trimlet({"--list", dir / "bad.fls"});
  EXPECT_EQ(list.status, 2);
  EXPECT_NE(list.err.find("CFGFileName"), std::string::npos) << list.err;
  // A blank destination folder would mean the root of the file system.
  writeFile(dir / "blank.fls",
            "<FileList><CFGFileName name=\"" + (dir / "cfg.xml") +
                "\"/><files/><destination DestinationType=\"copyto\" DestinationDir=\"\"/></FileList>");
  const ProcessResult blank = trimlet({"--list", dir / "blank.fls"});
  EXPECT_EQ(blank.status, 2);
  EXPECT_NE(blank.err.find("destination folder is empty"), std::string::npos) << blank.err;
  // None of the failed runs touched the page.
  EXPECT_EQ(readFile(dir / "a.html"), kPage);
}

TEST(TrimletTest, RunsASavedListDocument) {
  TempDir dir;
  writeFile(dir / "site/a/x.html", kPage);
  // The list's settings keep comments, so the note surviving in the output shows the list's own
  // settings were used instead of the defaults.
  writeFile(dir / "cfg.xml", "<Trimlet><DeleteComments value=\"0\"/><CompressComments value=\"0\"/></Trimlet>");
  // One file with a root and a local folder a/, copied to out. The local folder is kept below the
  // destination, giving out/a/x.html.
  writeFile(dir / "site.fls", "<FileList><CFGFileName name=\"" + (dir / "cfg.xml") +
                                  "\"/><files><file name=\"x.html\" RootDir=\"" + (dir / "site") +
                                  "/\" LocalDir=\"a/\"/></files><destination DestinationType=\"copyto\" "
                                  "DestinationDir=\"" +
                                  (dir / "out") + "\"/></FileList>");
  // The JSON report goes to standard output, with a per-file state and a summary.
  const ProcessResult r = trimlet({"--list", dir / "site.fls", "--report", "json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string result = readFile(dir / "out/a/x.html");
  EXPECT_NE(result.find("<!-- note -->"), std::string::npos);  // the list's own settings
  EXPECT_NE(r.out.find("\"state\": \"done\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"summary\": {\"files\": 1, \"done\": 1"), std::string::npos) << r.out;
}

TEST(TrimletTest, ParallelRunsWriteWhatASerialRunWrites) {
  TRIMLET_NEEDS_CORPUS();
#if defined(_WIN32)
  // Under Wine, a run with four threads once stopped for good: its workers
  // gone, the main thread waiting on the server. Until that is understood,
  // parallel runs are compared on Linux only.
  GTEST_SKIP() << "parallel runs are compared on Linux only";
#endif
  TempDir dir;
  // The corpus is copied twice into two subfolders, so each run covers every corpus page twice.
  for (const char* copy : {"one", "two"}) {
    fs::create_directories(dir.path() / "site" / copy);
    for (const auto& entry : fs::directory_iterator(kCorpus))
      if (entry.path().extension() == ".html")
        fs::copy_file(entry.path(), dir.path() / "site" / copy / entry.path().filename());
  }
  // One worker and four workers write into separate destinations from the same source tree.
  const ProcessResult serial = trimlet({dir / "site", "-o", dir / "serial", "-j", "1"});
  const ProcessResult parallel = trimlet({dir / "site", "-o", dir / "parallel", "-j", "4"});
  ASSERT_EQ(serial.status, 0) << serial.err;
  ASSERT_EQ(parallel.status, 0) << parallel.err;
  int compared = 0;
  // Every file the serial run wrote must match, byte for byte, the file at the same relative path
  // in the parallel run's output.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path() / "serial")) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = entry.path().lexically_relative(dir.path() / "serial");
    EXPECT_EQ(readFile(entry.path().string()), readFile((dir.path() / "parallel" / relative).string())) << relative;
    ++compared;
  }
  // At least 48 files must be compared, so an empty output cannot pass.
  EXPECT_GE(compared, 48);
}

#if !defined(TRIMLET_NO_VERIFY)
TEST(TrimletTest, VerifyRefusesAResultThatWouldChangeThePage) {
  TempDir dir;
  // A deliberately bad rule set: renaming p to div changes the document.
  writeFile(dir / "bad.xml", "<Trimlet><ChangeTags><tag source=\"p\" dest=\"div\"/></ChangeTags></Trimlet>");
  writeFile(dir / "site/a.html", kPage);
  // This page has no p, so the same bad rules only squeeze its spaces and it passes.
  writeFile(dir / "site/b.html", "<html><body>x   y</body></html>");

  // One refusal makes the status 1 while the other page is still written.
  const ProcessResult inPlace = trimlet({"--in-place", "--verify", "--config", dir / "bad.xml", dir / "site"});
  EXPECT_EQ(inPlace.status, 1);
  EXPECT_EQ(readFile(dir / "site/a.html"), kPage);  // refused: left as it was
  EXPECT_EQ(readFile(dir / "site/b.html"), "<html><body>x y</body></html>");
  EXPECT_NE(inPlace.err.find("refused: " + (dir / "site/a.html") + ": would change the page"), std::string::npos)
      << inPlace.err;
  // A refused in-place page leaves no side file.
  EXPECT_FALSE(fs::exists(dir / "site/a.html.optimized"));

  // The page is written again so the copy run starts from the original.
  writeFile(dir / "site/a.html", kPage);
  const ProcessResult copy = trimlet({"-o", dir / "out", "--verify", "--config", dir / "bad.xml", dir / "site"});
  EXPECT_EQ(copy.status, 1);
  // Writing to a folder, a refused page is copied unchanged instead of left out.
  EXPECT_EQ(readFile(dir / "out/a.html"), kPage);  // written unchanged

  // With sound rules every page passes the check.
  const ProcessResult good = trimlet({"--in-place", "--verify", dir / "site"});
  EXPECT_EQ(good.status, 0) << good.err;
}
#endif

#if !defined(TRIMLET_NO_VERIFY)
TEST(TrimletTest, VerifyRefusesPagesPastItsLimitsAndLeavesThemAsTheyWere) {
  TempDir dir;
  // 45 bytes with a trailing newline, and elements four deep: three divs and a p.
  const std::string deep = "<div><div><div><p>a  b</p></div></div></div>\n";
  const struct {
    const char* name;
    std::vector<std::string> limit;
    const char* says;
  } cases[] = {
      {"size",
       {"--verify-max-size", "40"},
       ": too large to check: the original is 45 bytes, more than the limit of 40 set by --verify-max-size"},
      {"nesting",
       {"--verify-max-depth", "3"},
       ": nested too deeply to check: the original has elements more than 3 deep, the limit set by "
       "--verify-max-depth"},
  };
  // Each limit is set just below the page: 40 bytes against 45, and depth 3 against 4. The page
  // must be refused in place, copied unchanged into a folder and printed unchanged to standard
  // output, each with status 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dir / "site/a.html", deep);
    // Shared prefix: --verify with one limit option and its value.
    std::vector<std::string> args = {"--verify", c.limit[0], c.limit[1]};

    auto inPlace = args;
    inPlace.insert(inPlace.end(), {"--in-place", dir / "site/a.html"});
    const ProcessResult r = trimlet(inPlace);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(dir / "site/a.html"), deep);
    EXPECT_NE(r.err.find("refused: " + (dir / "site/a.html") + c.says), std::string::npos) << r.err;

    auto copy = args;
    copy.insert(copy.end(), {"-o", dir / "out", dir / "site"});
    EXPECT_EQ(trimlet(copy).status, 1);
    EXPECT_EQ(readFile(dir / "out/a.html"), deep);

    auto toOutput = args;
    toOutput.push_back(dir / "site/a.html");
    const ProcessResult out = trimlet(toOutput);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.out, deep);
  }

  // At the limits the page is checked and optimized.
  writeFile(dir / "site/a.html", deep);
  // Limits equal to the page's own size and depth still allow the check, so the limits are
  // inclusive.
  const ProcessResult within =
      trimlet({"--verify", "--verify-max-size", "45", "--verify-max-depth", "4", "--in-place", dir / "site/a.html"});
  EXPECT_EQ(within.status, 0) << within.err;
  EXPECT_EQ(readFile(dir / "site/a.html"), engineResult(deep));
  writeFile(dir / "site/a.html", deep);
  // A size with a unit, 1kb, is accepted and is well above 45 bytes.
  EXPECT_EQ(trimlet({"--verify", "--verify-max-size", "1kb", "--in-place", dir / "site/a.html"}).status, 0);
}
#endif

}  // namespace
