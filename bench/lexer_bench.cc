// Scans every corpus page from memory and compares the lexer with a baseline
// loop that does only the work one automaton step per byte needs.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "corpus.h"
#include "ratio_reporter.h"
#include "scanner/html_scanner.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"

namespace {

using HTML::HTMLScanner;
using trimlet_bench::corpus;
using trimlet_bench::corpusBytes;

// A compact automaton equal to the lexer's: a 256-entry class table and a
// small transition table per class.
struct CompactAutomaton {
  std::array<std::uint8_t, 256> classOf{};
  std::vector<std::array<std::uint8_t, 32>> next;

  CompactAutomaton() {
    std::vector<int> representative;  // first byte of each class
    for (int b = 0; b < 256; ++b) {
      int found = -1;
      for (std::size_t k = 0; k < representative.size() && found < 0; ++k) {
        bool same = true;
        for (int s = 0; s < HTMLScanner::StateCount && same; ++s)
          same = HTMLScanner::ms_Transits[s][b] == HTMLScanner::ms_Transits[s][representative[k]];
        if (same) found = static_cast<int>(k);
      }
      if (found < 0) {
        found = static_cast<int>(representative.size());
        representative.push_back(b);
      }
      classOf[b] = static_cast<std::uint8_t>(found);
    }
    next.resize(HTMLScanner::StateCount + 1);
    for (int s = 0; s < HTMLScanner::StateCount; ++s)
      for (std::size_t k = 0; k < representative.size(); ++k) {
        // A missing transition starts a new token from the content start,
        // as the lexer does, so the loop never leaves the table.
        const std::uint8_t t = HTMLScanner::ms_Transits[s][representative[k]];
        next[s][k] = t == HTMLScanner::NoTransition ? HTMLScanner::ms_Transits[1][representative[k]] : t;
      }
  }
};

void BM_Baseline(benchmark::State& state) {
  static const CompactAutomaton automaton;
  for (auto _ : state) {
    unsigned s = 1;
    for (const auto& page : corpus()) {
      for (unsigned char c : page.bytes) s = automaton.next[s][automaton.classOf[c]];
    }
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpusBytes()));
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond);

void BM_Lexer(benchmark::State& state) {
  std::size_t tokens = 0;
  for (auto _ : state) {
    for (const auto& page : corpus()) {
      cpp_ptk::SimpleStringProvider source(page.bytes);
      HTML::HTMLScannerTempl<cpp_ptk::SimpleStringProvider> scanner;
      scanner.init(source);
      while (scanner.hasMoreTokens()) {
        cpp_ptk::Token* token = scanner.nextToken();
        benchmark::DoNotOptimize(token->getText().data());
        scanner.releaseToken(token);
        ++tokens;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpusBytes()));
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Lexer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatio("lexer", "BM_Lexer", "BM_Baseline", static_cast<double>(trimlet_bench::corpusBytes()));
  benchmark::Shutdown();
  return 0;
}
