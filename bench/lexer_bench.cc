// Scans every corpus page from memory and compares the lexer with a baseline
// loop that does only the work one automaton step per byte needs.
#include <benchmark/benchmark.h>

#include "baseline.h"
#include "corpus.h"
#include "ratio_reporter.h"
#include "scanner/html_scanner.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"

namespace {

using HTML::HTMLScanner;
using trimlet_bench::corpus;
using trimlet_bench::corpusBytes;

// Renamed so that the reporter finds it under the name printRatio is given below.
BENCHMARK(trimlet_bench::BM_Baseline)->Name("BM_Baseline")->Unit(benchmark::kMillisecond);

void BM_Lexer(benchmark::State& state) {
  std::size_t tokens = 0;
  for (auto _ : state) {
    for (const auto& page : corpus()) {
      // Each page gets a new source and a new scanner.
      cpp_ptk::SimpleStringProvider source(page.bytes);
      HTML::HTMLScannerTempl<cpp_ptk::SimpleStringProvider> scanner;
      scanner.init(source);
      while (scanner.hasMoreTokens()) {
        cpp_ptk::Token* token = scanner.nextToken();
        benchmark::DoNotOptimize(token->getText().data());
        // Each token is handed back to the scanner once its text has been read.
        scanner.releaseToken(token);
        ++tokens;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpusBytes()));
  // Tokens are counted over all iterations; kAvgIterations divides by the number of iterations,
  // giving tokens per pass over the corpus.
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Lexer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The ratio is baseline time over lexer time: 0.1 s against 0.4 s gives 0.25.
  reporter.printRatio("lexer", "BM_Lexer", "BM_Baseline", static_cast<double>(trimlet_bench::corpusBytes()));
  benchmark::Shutdown();
  return 0;
}
