// The whole optimizing pass with the shipped default rules, from memory to
// an output file, against the baseline loop over the same bytes; and the
// same with the rules beyond white space, comments, quotes and colours all
// off (the pass as it was before them), all on, and all on but one, which
// shows what each rule saves. Ends with a summary of sizes and speeds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "baseline.h"
#include "corpus.h"
#include "ratio_reporter.h"
#include "rules/trimcore.h"

namespace {

using trimlet_bench::corpus;
using trimlet_bench::corpusBytes;

// The output goes to memory-backed storage where there is some, so that the
// figure is the pass's, not the disk's.
std::string outputPath() {
  const std::filesystem::path shm = "/dev/shm";
  const auto dir = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  return (dir / "trimlet-pass-bench.html").string();
}

enum class Rules { Shipped, NoneOfTheLaterRules, EveryRule, EveryRuleButOne };

void BM_Pass(benchmark::State& state, Rules which, std::string_view allBut = {}) {
  HTML::Trimcore rules;
  rules.loadDefaults();
  for (std::string_view name : HTML::Trimcore::ruleNames()) {
    if (which != Rules::Shipped) rules.setRuleByName(name, which != Rules::NoneOfTheLaterRules && name != allBut);
  }
  const std::string out = outputPath();
  std::remove(out.c_str());
  std::size_t written = 0;
  for (auto _ : state) {
    written = 0;
    for (const auto& page : corpus()) {
      rules.process(page.bytes, out);
      written += std::filesystem::file_size(out);
    }
  }
  std::remove(out.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpusBytes()));
  state.counters["out/in"] = static_cast<double>(written) / static_cast<double>(corpusBytes());
}

}  // namespace

BENCHMARK(trimlet_bench::BM_Baseline)->Name("BM_Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, shipped, Rules::Shipped)->Name("BM_Pass")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, no_later_rules, Rules::NoneOfTheLaterRules)
    ->Name("BM_PassWithoutLaterRules")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Pass, every_rule, Rules::EveryRule)->Name("BM_PassEveryRule")->Unit(benchmark::kMillisecond);

namespace {

std::string allButName(std::string_view rule) { return "BM_PassEveryRuleBut/" + std::string(rule); }

void printSummary(const trimlet_bench::RatioReporter& reporter) {
  const double in = static_cast<double>(corpusBytes());
  const double every = reporter.counter("BM_PassEveryRule", "out/in");
  std::printf("\nout/in over %.0f bytes: shipped %.4f, every rule %.4f, without the later rules %.4f\n", in,
              reporter.counter("BM_Pass", "out/in"), every, reporter.counter("BM_PassWithoutLaterRules", "out/in"));
  std::printf("what turning one rule off costs, every other rule on:\n");
  for (std::string_view rule : HTML::Trimcore::ruleNames()) {
    const double without = reporter.counter(allButName(rule), "out/in");
    if (without < 0 || every < 0) continue;
    std::printf("  %-22.*s %+9.0f bytes  %+.4f out/in\n", static_cast<int>(rule.size()), rule.data(),
                (without - every) * in, without - every);
  }
  const double later = reporter.seconds("BM_PassEveryRule"), before = reporter.seconds("BM_PassWithoutLaterRules");
  if (later > 0 && before > 0) {
    std::printf("speed (processor time): every rule %.1f MB/s, without the later rules %.1f MB/s, ratio %.2f\n",
                in / later / 1e6, in / before / 1e6, before / later);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (std::string_view rule : HTML::Trimcore::ruleNames()) {
    benchmark::RegisterBenchmark(allButName(rule).c_str(), [rule](benchmark::State& state) {
      BM_Pass(state, Rules::EveryRuleButOne, rule);
    })->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter(true);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("pass", "BM_Pass", "BM_Baseline", static_cast<double>(corpusBytes()));
  printSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
