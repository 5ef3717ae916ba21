// The whole optimizing pass with the shipped default rules, from memory to
// an output file, against the baseline loop over the same bytes; and the
// same with the optional-tag and invisible white-space rules on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

void BM_Pass(benchmark::State& state) {
  HTML::Trimcore rules;
  rules.loadDefaults();
  if (state.range(0) != 0) {
    rules.setOptionalTags(true);
    rules.setInvisibleWhiteSpace(true);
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
// 0: the defaults as they are; 1: with the tag and white-space rules on.
BENCHMARK(BM_Pass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("pass", "BM_Pass/0", "BM_Baseline", static_cast<double>(corpusBytes()));
  reporter.printRatio("pass with tag and white-space rules", "BM_Pass/1", "BM_Baseline",
                      static_cast<double>(corpusBytes()));
  benchmark::Shutdown();
  return 0;
}
