// trimlet never loses a file: a run killed at any moment, a run that meets a
// full disk and a run whose destination folder cannot be made leave every
// file as its exact original or as its complete optimized result.
//
// The tree holds 2,000 files cut from the corpus pages (1 to 12 KiB each,
// from one ">" to another), so that a round stays far below the size of the
// corpus while there are as many files, folders and renames as in a large
// site.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "corpus.h"
#include "temp_dir.h"
#include "trimlet_program.h"

namespace {

namespace fs = std::filesystem;
using trimlet_test::readFile;
using trimlet_test::TempDir;
using trimlet_test::writeFile;

const std::string kTrimlet = trimlet_test::kTrimletProgram;
constexpr int kFiles = 2000;
constexpr int kFolders = 20;
constexpr std::size_t kMinFileBytes = 1024;
constexpr std::size_t kMaxFileBytes = 12 * 1024;
constexpr int kKillRounds = 8;
// The file-size limit of the full-disk run: about half the results fit.
constexpr rlim_t kFullDiskBytes = 4 * 1024;
// A result being written beside its file: ".NAME." and six letters or digits.
constexpr std::size_t kTemporaryNameTail = 7;

// The tree, what each file holds and what a clean run makes of it.
struct Site {
  TempDir dir;
  std::vector<std::string> files;  // relative paths
  std::map<std::string, std::string> original;
  std::map<std::string, std::string> optimized;

  std::string pristine() const { return dir / "pristine"; }
};

std::vector<std::string> corpusPages() {
  std::vector<std::string> pages;
  for (const auto& entry : fs::directory_iterator(TRIMLET_CORPUS_DIR))
    if (entry.path().extension() == ".html") pages.push_back(readFile(entry.path().string()));
  return pages;
}

const Site& site() {
  // Built once per test program and removed with its folder at exit.
  static const std::unique_ptr<Site> site = [] {
    auto s = std::make_unique<Site>();
    const std::vector<std::string> pages = corpusPages();
    std::mt19937 random(2000);
    std::uniform_int_distribution<std::size_t> length(kMinFileBytes, kMaxFileBytes);
    for (int i = 0; i < kFiles; ++i) {
      const std::string& page = pages[static_cast<std::size_t>(i) % pages.size()];
      const std::size_t want = length(random);
      const std::size_t from = page.find('>', random() % (page.size() - kMaxFileBytes)) + 1;
      const std::size_t to = page.find('>', from + want);
      char name[64];
      std::snprintf(name, sizeof name, "folder%02d/page%04d.html", i % kFolders, i);
      s->files.push_back(name);
      s->original[name] = page.substr(from, to == std::string::npos ? std::string::npos : to + 1 - from);
      writeFile(s->pristine() + "/" + name, s->original[name]);
    }
    // A clean run gives each file's complete result; a file it cannot
    // optimize stays as it is.
    const auto clean = trimlet_test::trimlet({"--quiet", s->pristine(), "-o", s->dir / "clean"});
    if (clean.status > 1) throw std::runtime_error("the clean run failed: " + clean.err);
    for (const std::string& file : s->files) {
      const std::string result = s->dir / ("clean/" + file);
      s->optimized[file] = fs::exists(result) ? readFile(result) : s->original[file];
    }
    return s;
  }();
  return *site;
}

std::string freshCopy(const TempDir& dir) {
  const std::string work = dir / "work";
  fs::copy(site().pristine(), work, fs::copy_options::recursive);
  return work;
}

struct Census {
  int untouched = 0;  // as it was, which for a few files is also their result
  int optimized = 0;
  int temporaries = 0;
};

// Whether a path below the tree names a temporary result of one of its files.
bool isTemporaryResult(const std::string& relative) {
  const fs::path path(relative);
  const std::string name = path.filename().string();
  if (!name.starts_with(".") || name.size() < 1 + kTemporaryNameTail) return false;
  const fs::path file = path.parent_path() / name.substr(1, name.size() - 1 - kTemporaryNameTail);
  return name[name.size() - kTemporaryNameTail] == '.' && site().original.count(file.string()) > 0;
}

// Every file of the tree is its original or its result; besides them there
// may be nothing but temporary results, each beside its own file.
Census takeCensus(const std::string& tree) {
  Census census;
  for (const std::string& file : site().files) {
    SCOPED_TRACE(file);
    const std::string path = tree + "/" + file;
    if (!fs::is_regular_file(path)) {
      ADD_FAILURE() << "lost";
      continue;
    }
    const std::string now = readFile(path);
    if (now == site().original.at(file)) {
      ++census.untouched;
    } else if (now == site().optimized.at(file)) {
      ++census.optimized;
    } else {
      ADD_FAILURE() << "neither the original nor the result (" << now.size() << " bytes)";
    }
  }
  for (const auto& entry : fs::recursive_directory_iterator(tree)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().lexically_relative(tree).string();
    if (site().original.count(relative)) continue;
    if (isTemporaryResult(relative)) {
      ++census.temporaries;
    } else {
      ADD_FAILURE() << "a stray file: " << relative;
    }
  }
  return census;
}

TEST(CrashSafetyTest, KilledAtAnyMomentEveryFileIsWholeOrDone) {
  TRIMLET_NEEDS_CORPUS();
  // A complete run first: it must finish every file, and it tells how long
  // a run lasts, so that the kills fall inside one.
  TempDir first;
  const std::string tree = freshCopy(first);
  const auto start = std::chrono::steady_clock::now();
  const int status = trimlet_test::waitForProcess(trimlet_test::startProcess({kTrimlet, "--in-place", tree}));
  std::chrono::steady_clock::duration runTime = std::chrono::steady_clock::now() - start;
  ASSERT_LE(status, 1);
  const Census complete = takeCensus(tree);
  EXPECT_EQ(complete.temporaries, 0);
  EXPECT_EQ(complete.optimized + complete.untouched, kFiles);

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int interrupted = 0;
  for (int round = 0; round < kKillRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir dir;
    const std::string work = freshCopy(dir);
    // Spread over the run: round k kills somewhere in its k-th stretch.
    std::uniform_real_distribution<double> within(round, round + 1.0);
    const auto killAt = std::chrono::duration_cast<std::chrono::microseconds>(runTime * within(random) / kKillRounds);
    const pid_t pid = trimlet_test::startProcess({kTrimlet, "--in-place", work});
    std::this_thread::sleep_for(killAt);
    ::kill(pid, SIGKILL);
    trimlet_test::waitForProcess(pid);
    const Census census = takeCensus(work);
    std::printf("killed after %lld us: %d files done, %d untouched, %d temporary results left\n",
                static_cast<long long>(killAt.count()), census.optimized, census.untouched, census.temporaries);
    if (census.optimized > 0 && census.optimized < complete.optimized) ++interrupted;
    // A run that finished first was quicker than the measured one (the
    // machine is shared): later kills come sooner.
    if (census.optimized == complete.optimized) runTime = killAt;
  }
  // The kills must have cut runs short, or the rounds prove nothing.
  EXPECT_GE(interrupted, kKillRounds / 2);
}

TEST(CrashSafetyTest, AFullDiskFailsTheFilesThatDoNotFitAndKeepsThem) {
  TRIMLET_NEEDS_CORPUS();
  TempDir dir;
  const std::string work = freshCopy(dir);
  const auto run = trimlet_test::trimlet({"--in-place", work}, "", {kFullDiskBytes});
  EXPECT_EQ(run.status, 1) << run.err;
  const Census census = takeCensus(work);
  EXPECT_EQ(census.temporaries, 0);
  int fit = 0;
  for (const std::string& file : site().files) {
    const std::string& result = site().optimized.at(file);
    const std::string now = readFile(work + "/" + file);
    if (result.size() <= kFullDiskBytes) {
      EXPECT_EQ(now, result) << file;
      ++fit;
    } else {
      EXPECT_EQ(now, site().original.at(file)) << file;
    }
  }
  EXPECT_GT(fit, 0);
  EXPECT_LT(fit, kFiles);
  EXPECT_NE(run.err.find("failed"), std::string::npos) << run.err;
}

TEST(CrashSafetyTest, DestinationFoldersThatCannotBeMadeFailTheirFilesOnly) {
  TRIMLET_NEEDS_CORPUS();
  // Files stand where folders have to go: no permission trick, which the
  // root user of CI would not feel.
  TempDir dir;
  writeFile(dir / "out/folder03", "in the way");
  writeFile(dir / "blocked", "in the way");
  const auto partly = trimlet_test::trimlet({site().pristine(), "-o", dir / "out"});
  EXPECT_EQ(partly.status, 1) << partly.err;
  const auto wholly = trimlet_test::trimlet({site().pristine(), "-o", dir / "blocked/out"});
  EXPECT_EQ(wholly.status, 1) << wholly.err;
  EXPECT_NE(wholly.err.find("Can not create directory"), std::string::npos) << wholly.err;
  EXPECT_NE(wholly.err.find("0 files optimized"), std::string::npos) << wholly.err;

  for (const std::string& file : site().files) {
    SCOPED_TRACE(file);
    const std::string folder03Failure = site().pristine() + "/" + file + ": Can not open file";
    if (file.starts_with("folder03/")) {
      EXPECT_NE(partly.err.find(folder03Failure), std::string::npos);
    } else {
      EXPECT_EQ(readFile(dir / ("out/" + file)), site().optimized.at(file));
    }
    EXPECT_EQ(readFile(site().pristine() + "/" + file), site().original.at(file));
  }
  EXPECT_EQ(readFile(dir / "out/folder03"), "in the way");
  EXPECT_EQ(readFile(dir / "blocked"), "in the way");
}

}  // namespace
