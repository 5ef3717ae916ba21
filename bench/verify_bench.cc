// Compares every corpus page with itself, as --verify does with each result,
// against parsing both texts with Gumbo as it comes (malloc and free for every
// node), the least a check over Gumbo's defaults would cost.
#include <benchmark/benchmark.h>
#include <gumbo.h>

#include "corpus.h"
#include "ratio_reporter.h"
#include "verify/html_equivalence.h"

namespace {

using trimlet_bench::corpus;
using trimlet_bench::corpusBytes;

void BM_ParseBothWithGumbo(benchmark::State& state) {
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;
  for (auto _ : state) {
    for (const auto& page : corpus()) {
      for (int side = 0; side < 2; ++side) {
        GumboOutput* output = gumbo_parse_with_options(&options, page.bytes.data(), page.bytes.size());
        benchmark::DoNotOptimize(output->root);
        gumbo_destroy_output(&options, output);
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpusBytes()));
}
BENCHMARK(BM_ParseBothWithGumbo)->Unit(benchmark::kMillisecond);

void BM_CompareHtml(benchmark::State& state) {
  for (auto _ : state) {
    for (const auto& page : corpus()) {
      const auto result = trimlet::verify::compareHtml(page.bytes, page.bytes);
      if (!result.equal()) state.SkipWithError("a page differs from itself");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpusBytes()));
}
BENCHMARK(BM_CompareHtml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("compare", "BM_CompareHtml", "BM_ParseBothWithGumbo",
                      static_cast<double>(trimlet_bench::corpusBytes()));
  benchmark::Shutdown();
  return 0;
}
