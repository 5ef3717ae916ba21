/*
 * Exercises report.h's formatting helpers with fixed inputs, so each expected string can be
 * checked by hand. It covers byte and duration text, the progress line, and escaping for JSON and
 * for the terminal. The totals, the summary and the JSON report are built from a Job vector and an
 * Outcome vector matched by index, plus Problem entries that belong to no job.
 */
#include "report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace trimlet_cli;

// Below 1000 the value stays in bytes, and units step by 1000. Sizes show one decimal up to MB and
// two in GB. 999999 reads as 1000.0 KB because the unit is chosen before rounding.
TEST(ReportTest, BytesAndDurationsRead) {
  struct Case {
    long long bytes;
    const char* text;
  } bytes[] = {{0, "0 B"},
               {999, "999 B"},
               {1000, "1.0 KB"},
               {12000, "12.0 KB"},
               {999999, "1000.0 KB"},
               {974700000, "974.7 MB"},
               {2500000000LL, "2.50 GB"}};
  for (const Case& c : bytes) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(formatBytes(c.bytes), c.text);
  }
  struct Duration {
    double seconds;
    const char* text;
  } durations[] = {{0, "0:00"}, {7.4, "0:07"}, {62, "1:02"}, {3599.6, "1:00:00"}, {3723, "1:02:03"}};
  for (const Duration& d : durations) {
    SCOPED_TRACE(d.seconds);
    EXPECT_EQ(formatDuration(d.seconds), d.text);
  }
}

TEST(ReportTest, ProgressLineShowsSpeedAndRemainingTimeOnceKnown) {
  struct Case {
    long long done, total, in, out, totalBytes;
    double seconds;
    const char* line;
  } cases[] = {
      {0, 10, 0, 0, 5000, 0, "0/10 files  0 B -> 0 B"},
      {1, 10, 1000, 500, 5000, 1, "1/10 files  1.0 KB -> 500 B  1.0 KB/s  0:01  ETA 0:04"},
      {10, 10, 5000, 2000, 5000, 2, "10/10 files  5.0 KB -> 2.0 KB  2.5 KB/s  0:02"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(progressLine(c.done, c.total, c.in, c.out, c.totalBytes, c.seconds), c.line);
  }
}

TEST(ReportTest, JsonStringsEscapeWhatJsonMust) {
  struct Case {
    std::string bytes;
    const char* json;
  } cases[] = {
      {"plain.html", "\"plain.html\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\nnew\rline", "\"tab\\there\\nnew\\rline\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"bad\xff", "\"bad\\udcff\""},
      {"cut\xe2\x82", "\"cut\\udce2\\udc82\""},
      {"latin-1 \xe9t\xe9", "\"latin-1 \\udce9t\\udce9\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(jsonString(c.bytes), c.json);
  }
}

// Sizes of -1 stand for a size that was never measured, as for a failed or pending file.
Outcome outcome(Outcome::State state, long long in, long long out, const std::string& reason = "") {
  Outcome o;
  o.state = state;
  o.originalSize = in;
  o.newSize = out;
  o.reason = reason;
  return o;
}

Job job(const std::string& path) {
  Job j;
  j.displayPath = path;
  j.step.target = "out/" + path;
  return j;
}

TEST(ReportTest, TotalsCountEveryOutcomeAndEveryProblem) {
  const std::vector<Outcome> outcomes = {outcome(Outcome::Done, 1000, 600), outcome(Outcome::Refused, 200, 200),
                                         outcome(Outcome::Failed, 300, 300), outcome(Outcome::Pending, -1, -1)};
  const std::vector<Problem> problems = {{"missing.html", "no such file or folder"}};
  // files counts outcomes plus problems (4 + 1 = 5), and failed counts the Failed outcome plus the
  // problem. Bytes add only Done and Refused outcomes: 1000 + 200 = 1200 in and 600 + 200 = 800
  // out.
  const RunTotals t = totalsOf(outcomes, problems);
  EXPECT_EQ(t.files, 5);
  EXPECT_EQ(t.done, 1);
  EXPECT_EQ(t.refused, 1);
  EXPECT_EQ(t.failed, 2);
  EXPECT_EQ(t.pending, 1);
  EXPECT_EQ(t.bytesIn, 1200);
  EXPECT_EQ(t.bytesOut, 800);
}

TEST(ReportTest, SummaryNamesWhatWentWrong) {
  struct Case {
    const char* name;
    std::vector<Outcome> outcomes;
    std::vector<Problem> problems;
    const char* text;
  } cases[] = {
      {"all done",
       {outcome(Outcome::Done, 2000, 1000)},
       {},
       "trimlet: 1 file optimized, 2.0 KB -> 1.0 KB (50.0%), 0:03\n"},
      {"nothing", {}, {}, "trimlet: 0 files optimized, 0 B -> 0 B (-), 0:03\n"},
      {"failures",
       {outcome(Outcome::Done, 100, 50), outcome(Outcome::Failed, -1, -1, "Cannot Open File : b.html"),
        outcome(Outcome::Refused, 10, 10, "would change the page: x")},
       {{"gone", "no such file or folder"}},
       "trimlet: 1 file optimized, 110 B -> 60 B (54.5%), 0:03, 2 failed, 1 refused by the check\n"
       "  failed: gone: no such file or folder\n"
       "  failed: b.html: Cannot Open File : b.html\n"
       "  refused: c.html: would change the page: x\n"},
      {"stopped",
       {outcome(Outcome::Done, 100, 50), outcome(Outcome::Pending, -1, -1)},
       {},
       "trimlet: 1 file optimized, 100 B -> 50 B (50.0%), 0:03, 1 not processed (stopped)\n"},
  };
  const std::vector<Job> jobs = {job("a.html"), job("b.html"), job("c.html")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The percentage is new size over original size (1000/2000 = 50.0%), and it shows - when there
    // are no bytes. In the failures case, Done and Refused give 110 -> 60, which is 54.5%.
    // Problems are listed first, then failed jobs, then refused jobs, each under the displayPath
    // of the job at the same index.
    EXPECT_EQ(summaryText(jobs, c.outcomes, c.problems, 3), c.text);
  }
}

TEST(ReportTest, JsonReportListsProblemsThenFilesThenTotals) {
  const std::vector<Job> jobs = {job("a.html"), job("b.html")};
  const std::vector<Outcome> outcomes = {outcome(Outcome::Done, 100, 50),
                                         outcome(Outcome::Failed, -1, -1, "Cannot Open File : b.html")};
  const std::vector<Problem> problems = {{"gone", "no such file or folder"}};
  // Problems lead the files array with a null output, since they have no target, and each job's
  // output is its step.target. notProcessed counts Pending outcomes, and seconds show three
  // decimals.
  EXPECT_EQ(jsonReport(jobs, outcomes, problems, 1.5),
            "{\n  \"files\": [\n"
            "    {\"path\": \"gone\", \"output\": null, \"state\": \"failed\", \"originalSize\": -1, \"newSize\": -1, "
            "\"reason\": \"no such file or folder\"},\n"
            "    {\"path\": \"a.html\", \"output\": \"out/a.html\", \"state\": \"done\", \"originalSize\": 100, "
            "\"newSize\": 50, \"reason\": null},\n"
            "    {\"path\": \"b.html\", \"output\": \"out/b.html\", \"state\": \"failed\", \"originalSize\": -1, "
            "\"newSize\": -1, \"reason\": \"Cannot Open File : b.html\"}\n"
            "  ],\n"
            "  \"summary\": {\"files\": 3, \"done\": 1, \"failed\": 2, \"refused\": 0, \"notProcessed\": 0, "
            "\"originalBytes\": 100, \"newBytes\": 50, \"seconds\": 1.500}\n}\n");
  EXPECT_EQ(jsonReport({}, {}, {}, 0),
            "{\n  \"files\": [],\n  \"summary\": {\"files\": 0, \"done\": 0, \"failed\": 0, \"refused\": 0, "
            "\"notProcessed\": 0, \"originalBytes\": 0, \"newBytes\": 0, \"seconds\": 0.000}\n}\n");
}

TEST(ReportTest, NamesReachTheTerminalWithoutControlCharacters) {
  struct Case {
    std::string text;
    const char* printed;
  } cases[] = {
      {"plain/name.html", "plain/name.html"},
      {"two\nlines", "two\\x0alines"},
      {"x.html\n  failed: fake.html: lies", "x.html\\x0a  failed: fake.html: lies"},
      {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
      {"tab\tand del\x7f", "tab\\x09and del\\x7f"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    // Control bytes and DEL become \xNN in lowercase hex, so a name holding a newline cannot start
    // a false "failed:" line. Multi-byte text is kept as it is.
    EXPECT_EQ(printable(c.text), c.printed);
  }
  const std::vector<Job> jobs = {job("evil\n  failed: other.html")};
  const std::string summary = summaryText(jobs, {outcome(Outcome::Failed, -1, -1, "Cannot Open File : evil\n")}, {}, 0);
  EXPECT_EQ(summary.find("\n  failed: other.html"), std::string::npos) << summary;
  // Both the job's path and its reason go through the escaping, so the whole entry stays on one
  // summary line.
  EXPECT_NE(summary.find("  failed: evil\\x0a  failed: other.html: Cannot Open File : evil\\x0a\n"), std::string::npos)
      << summary;
}

}  // namespace
