// The whole optimizing pass with the shipped default rules, from memory to
// an output file, against the baseline loop over the same bytes; and the
// same with the rules beyond white space, comments, quotes and colours all
// off (the pass as it was before them) and all on.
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

enum class Rules { Shipped, NoneOfTheLaterRules, EveryRule };

void BM_Pass(benchmark::State& state, Rules which) {
  HTML::Trimcore rules;
  rules.loadDefaults();
  for (std::string_view name : HTML::Trimcore::ruleNames()) {
    if (which != Rules::Shipped) rules.setRuleByName(name, which == Rules::EveryRule);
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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("pass", "BM_Pass", "BM_Baseline", static_cast<double>(corpusBytes()));
  reporter.printRatio("pass with every rule", "BM_PassEveryRule", "BM_Baseline", static_cast<double>(corpusBytes()));
  benchmark::Shutdown();
  return 0;
}
