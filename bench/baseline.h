// The physical limit of a table-driven scanner: read each byte, one lookup in
// a 256-entry class table, one state transition. Every speed of the lexer
// and the pass is quoted against this loop over the same bytes.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "corpus.h"
#include "scanner/html_scanner.h"

namespace trimlet_bench {

// A compact automaton equal to the lexer's: a class per byte and a small
// transition row per state.
struct CompactAutomaton {
  std::array<std::uint8_t, 256> classOf{};
  std::vector<std::array<std::uint8_t, 32>> next;

  CompactAutomaton() {
    using HTML::HTMLScanner;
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
    next.resize(HTMLScanner::StateCount);
    for (int s = 0; s < HTMLScanner::StateCount; ++s)
      for (std::size_t k = 0; k < representative.size(); ++k) {
        // A missing transition starts the next token from the content start,
        // as the lexer does, so the loop never leaves the table.
        const std::uint8_t t = HTMLScanner::ms_Transits[s][representative[k]];
        next[s][k] = t == HTMLScanner::NoTransition ? HTMLScanner::ms_Transits[1][representative[k]] : t;
      }
  }
};

inline void BM_Baseline(benchmark::State& state) {
  static const CompactAutomaton automaton;
  for (auto _ : state) {
    unsigned s = 1;
    for (const auto& page : corpus())
      for (unsigned char c : page.bytes) s = automaton.next[s][automaton.classOf[c]];
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * corpusBytes()));
}

}  // namespace trimlet_bench
