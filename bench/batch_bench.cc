// A whole batch through Trimify over the corpus replicated to 2,000 files,
// against the pass alone from memory over the same pages, and the batch with
// the later rules all on against the same without them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus.h"
#include "ratio_reporter.h"
#include "replicated_tree.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "trimify_batch.h"
#include "trimlet.h"

namespace {

// The tree holds whole copies of the corpus, as many as it takes to reach this count: with 300
// pages, that is 7 copies and 2,100 files.
constexpr std::size_t kMinFiles = 2000;

// Built on the first call and shared by every benchmark here, so all of them read the same files.
trimlet_bench::ReplicatedTree& tree() {
  static trimlet_bench::ReplicatedTree instance(kMinFiles);
  return instance;
}

enum class Rules { Shipped, NoneOfTheLaterRules, EveryRule };

// The shipped settings document, or one written beside the tree with the
// later rules all off or all on.
std::string settingsPath(Rules which) {
  // The shipped document is used as it stands; only the other two choices write a file.
  if (which == Rules::Shipped) return std::string(TRIMLET_BIN_DIR) + "/cfg.xml";
  HTML::Trimcore rules;
  rules.loadDefaults();
  // Every named rule is forced to the same value over the loaded defaults: on for EveryRule, off
  // otherwise.
  for (std::string_view name : HTML::Trimcore::ruleNames()) rules.setRuleByName(name, which == Rules::EveryRule);
  DXml::Document document;
  rules.toXML(&document);
  // Written inside the tree root, so removing the tree deletes this file too.
  const auto path = tree().root() / (which == Rules::EveryRule ? "every-rule.xml" : "no-later-rules.xml");
  document.saveToFile(path.string());
  return path.string();
}

int countFailures(int, const char*, int, int, int state, const char*) {
  static int failures = 0;
  // The counter is static, so the number printed keeps counting across every batch benchmark in
  // the program.
  if (state == 3) std::fprintf(stderr, "failed: %d\n", ++failures);
  return 0;
}

void BM_BatchThroughTrimify(benchmark::State& state, Rules which) {
  const auto out = tree().root() / "out";
  const std::string document = trimlet_bench::fileListDocument(tree(), settingsPath(which), out);
  trimlet_bench::runTrimifyBatch(state, tree(), document, &countFailures);
}

void BM_PassFromMemory(benchmark::State& state) {
  HTML::Trimcore rules;
  rules.loadDefaults();
  // Memory-backed output where there is some: this is the pass alone.
  const std::filesystem::path shm = "/dev/shm";
  const std::string out =
      ((std::filesystem::is_directory(shm) ? shm : tree().root()) / "trimlet-pass-output.html").string();
  for (auto _ : state) {
    // Each page is processed copies() times, so the work equals the tree's file count and bytes,
    // which the rates printed by main assume.
    for (std::size_t copy = 0; copy < tree().copies(); ++copy)
      for (const auto& page : trimlet_bench::corpus()) rules.process(page.bytes, out);
  }
  std::remove(out.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree().bytes()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tree().files()));
}

}  // namespace

BENCHMARK(BM_PassFromMemory)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK_CAPTURE(BM_BatchThroughTrimify, shipped, Rules::Shipped)
    ->Name("BM_BatchThroughTrimify")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BatchThroughTrimify, no_later_rules, Rules::NoneOfTheLaterRules)
    ->Name("BM_BatchWithoutLaterRules")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BatchThroughTrimify, every_rule, Rules::EveryRule)
    ->Name("BM_BatchEveryRule")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  // Builds the tree before any benchmark starts, so copying the files is not timed inside the
  // first one.
  tree();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double files = static_cast<double>(tree().files());
  // Looked up by name prefix, so registered names with added suffixes still match; a benchmark
  // left out by a filter reads as 0, and its lines are skipped.
  const double batch = reporter.seconds("BM_BatchThroughTrimify"), pass = reporter.seconds("BM_PassFromMemory");
  if (batch > 0 && pass > 0) {
    std::fprintf(stderr, "%zu files, %.1f MB\n", tree().files(), static_cast<double>(tree().bytes()) / 1e6);
    std::fprintf(stderr, "batch: %.0f files/s, %.1f MB/s; pass alone: %.0f files/s, %.1f MB/s\n", files / batch,
                 static_cast<double>(tree().bytes()) / batch / 1e6, files / pass,
                 static_cast<double>(tree().bytes()) / pass / 1e6);
    // With 2,000 files, a 4 s batch and a 2 s pass give 1,000 us of overhead against 1,000 us of
    // pass per file.
    std::fprintf(stderr, "per-file overhead of the batch: %.0f us against %.0f us of pass per file\n",
                 (batch - pass) / files * 1e6, pass / files * 1e6);
  }
  const double every = reporter.seconds("BM_BatchEveryRule"), before = reporter.seconds("BM_BatchWithoutLaterRules");
  // The ratio is the time without the later rules over the time with all of them: 2 s against 2.5
  // s gives 0.80.
  if (every > 0 && before > 0) {
    std::fprintf(stderr, "batch with every rule: %.0f files/s; without the later rules: %.0f files/s; ratio %.2f\n",
                 files / every, files / before, before / every);
  }
  benchmark::Shutdown();
  return 0;
}
