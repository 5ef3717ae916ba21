/*
 * Runs the command-line Runner directly on temporary files, with no process in between. Each test
 * builds Job values with jobFor and hands them to a Runner made from the default rule set and an
 * optional comparison setting. It then checks the Outcome's state, reason and sizes, and the bytes
 * left on disk. The before-commit hook lets a test edit the source between optimizing and writing.
 * run() takes a worker count, a Progress and a stop flag, and returns one Outcome per job.
 */
#include "runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/replacement_file.h"
#include "temp_dir.h"

namespace {

using trimlet_cli::Job;
using trimlet_cli::Outcome;
using trimlet_cli::Runner;
using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::writeFile;
namespace fs = std::filesystem;

// Three spaces between a and b, so the default rules change the page. Twelve bytes go in and ten
// bytes come out.
const std::string kPage = "<p>a   b</p>";
const std::string kResult = "<p>a b</p>";

// The displayed path is always the input. Permission bits come from the target when working in
// place (the same file as the source) and from the source when writing elsewhere.
Job jobFor(const std::string& input, const std::string& target, bool inPlace) {
  Job job;
  job.step.source = input;
  job.displayPath = input;
  job.step.target = target;
  job.step.permissionsOf = inPlace ? target : input;
  job.step.inPlace = inPlace;
  return job;
}

TEST(RunnerTest, FilesInPlaceAndIntoAFolder) {
  struct Case {
    const char* name;
    bool inPlace;
    bool check;
    Outcome::State state;
    const char* written;  // what the target holds afterwards
  } cases[] = {
      {"in place", true, false, Outcome::Done, "<p>a b</p>"},
      {"into a folder", false, false, Outcome::Done, "<p>a b</p>"},
      {"in place, checked", true, true, Outcome::Done, "<p>a b</p>"},
      {"into a folder, checked", false, true, Outcome::Done, "<p>a b</p>"},
  };
  // One default rule set is shared by every case. Each Runner gets it by reference, and each run
  // gets its own optimizer copy built from it.
  const HTML::FileOptimizer rules = HTML::FileOptimizer::withDefaultSettings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir / "site/x.html", kPage);
    // The folder case aims two levels down into folders that do not exist yet, so a Done outcome
    // with the right bytes shows the runner creates them.
    const std::string target = c.inPlace ? dir / "site/x.html" : dir / "out/deep/x.html";
    std::optional<trimlet::verify::CompareOptions> check;
    // An engaged optional with default CompareOptions turns the comparison on; an empty one skips
    // it.
    if (c.check) check.emplace();
    const Runner runner(rules, check);
    HTML::FileOptimizer mine(rules);
    const Outcome outcome = runner.optimize(mine, jobFor(dir / "site/x.html", target, c.inPlace));
    EXPECT_EQ(outcome.state, c.state) << outcome.reason;
    // Sizes in bytes: 12 for the original and 10 for the result, whether checked or not.
    EXPECT_EQ(outcome.originalSize, static_cast<long long>(kPage.size()));
    EXPECT_EQ(outcome.newSize, static_cast<long long>(std::string(c.written).size()));
    EXPECT_EQ(readFile(target), c.written);
  }
}

TEST(RunnerTest, AFileEditedBeforeItsResultLandsKeepsTheEditAndFails) {
  TempDir dir;
  const std::string page = dir / "x.html";
  writeFile(page, kPage);
  const HTML::FileOptimizer rules = HTML::FileOptimizer::withDefaultSettings();
  Runner runner(rules, std::nullopt);
  // The hook fires after the result exists but before it replaces the file, so this write stands
  // in for an edit made meanwhile.
  runner.setBeforeCommit([&](const Job&) { writeFile(page, "<p>the user's edit</p>"); });
  HTML::FileOptimizer mine(rules);
  const Outcome outcome = runner.optimize(mine, jobFor(page, page, true));
  EXPECT_EQ(outcome.state, Outcome::Failed);
  // The reason is the changed-file message followed by the quoted path.
  EXPECT_EQ(outcome.reason, std::string(lib::ReplacementFile::kChangedMessage) + "\"" + page + "\"");
  EXPECT_EQ(readFile(page), "<p>the user's edit</p>");
  // Only x.html remains in the folder, so no temporary or side file is left behind by the refused
  // commit.
  for (const auto& entry : fs::directory_iterator(dir.path())) EXPECT_EQ(entry.path().filename(), "x.html");
}

TEST(RunnerTest, ARunGivesEveryJobItsOutcomeInOrder) {
  TempDir dir;
  std::vector<Job> jobs;
  for (int i = 0; i < 6; ++i) {
    const std::string page = dir / ("p" + std::to_string(i) + ".html");
    // The fourth page is never written, so its job must fail on a missing input while the others
    // still finish.
    if (i != 3) writeFile(page, kPage);
    jobs.push_back(jobFor(page, page, true));
  }
  const HTML::FileOptimizer rules = HTML::FileOptimizer::withDefaultSettings();
  const Runner runner(rules, std::nullopt);
  trimlet_cli::Progress progress;
  std::atomic<bool> stop{false};
  // Three workers for six jobs; outcomes must still come back indexed like the jobs.
  const std::vector<Outcome> outcomes = runner.run(jobs, 3, progress, stop);
  ASSERT_EQ(outcomes.size(), jobs.size());
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outcomes[i].state, i == 3 ? Outcome::Failed : Outcome::Done);
  }
  // The failed job counts too: filesDone reaches all six.
  EXPECT_EQ(progress.filesDone.load(), 6);
}

}  // namespace
