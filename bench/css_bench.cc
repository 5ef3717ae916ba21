// The CSS minifier over every <style> element and style attribute of the
// corpus, found roughly by their markup, and the meaning check's CSS token
// comparison over the same style sheets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "corpus.h"
#include "rules/css_minifier.h"
#include "verify/css_tokens.h"

namespace {

// The raw text of every style element and every style attribute value in the corpus, with the byte
// totals used for the rates.
struct StyleTexts {
  std::vector<std::string> sheets;
  std::vector<std::string> attributes;
  std::size_t sheetBytes = 0;
  std::size_t attributeBytes = 0;
};

// Returns false for a position past the end, where substr would throw; at the end itself it
// compares an empty text.
bool startsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view lowerPrefix) {
  return at <= text.size() && trimlet::startsWithIgnoringCase(text.substr(at), lowerPrefix);
}

const StyleTexts& styleTexts() {
  static const StyleTexts texts = [] {
    StyleTexts found;
    for (const auto& page : trimlet_bench::corpus()) {
      const std::string& html = page.bytes;
      // Stopping 8 bytes short keeps the reads at at + 6 and at + 7 inside the page: with 20
      // bytes, at runs only up to 11.
      for (std::size_t at = 0; at + 8 < html.size(); ++at) {
        // The tag name must be followed by '>', a space or a newline, so a longer name that begins
        // with style is not taken.
        if (html[at] == '<' && startsWithIgnoringCase(html, at, "<style") &&
            (html[at + 6] == '>' || html[at + 6] == ' ' || html[at + 6] == '\n')) {
          const std::size_t open = html.find('>', at);
          // An opening tag never closed by '>' ends the scan of this page.
          if (open == std::string::npos) break;
          std::size_t close = open + 1;
          while (close < html.size() && !startsWithIgnoringCase(html, close, "</style")) ++close;
          found.sheets.push_back(html.substr(open + 1, close - open - 1));
          found.sheetBytes += found.sheets.back().size();
          // Resumes after the sheet; the loop's increment then steps past the '<' of the closing
          // tag.
          at = close;
        } else if ((html[at] == ' ' || html[at] == '\n' || html[at] == '\t') &&
                   startsWithIgnoringCase(html, at + 1, "style=") && (html[at + 7] == '"' || html[at + 7] == '\'')) {
          // The value ends at the next matching quote; an unclosed value ends the scan of this
          // page.
          const std::size_t end = html.find(html[at + 7], at + 8);
          if (end == std::string::npos) break;
          found.attributes.push_back(html.substr(at + 8, end - at - 8));
          found.attributeBytes += found.attributes.back().size();
          at = end;
        }
      }
    }
    return found;
  }();
  return texts;
}

void BM_MinifyStyleSheets(benchmark::State& state) {
  const StyleTexts& texts = styleTexts();
  std::string out;
  for (auto _ : state) {
    out.clear();
    // The output of every sheet collects in one string, so its size after an iteration is the
    // output for the whole corpus.
    for (const std::string& sheet : texts.sheets) HTML::minifyStyleSheet(sheet, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.sheetBytes));
  // Uses the last iteration's output: 100,000 bytes in and 72,000 out give 0.72.
  state.counters["out/in"] = static_cast<double>(out.size()) / static_cast<double>(texts.sheetBytes);
}
BENCHMARK(BM_MinifyStyleSheets)->Unit(benchmark::kMillisecond);

void BM_MinifyStyleAttributes(benchmark::State& state) {
  const StyleTexts& texts = styleTexts();
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (const std::string& value : texts.attributes) HTML::minifyDeclarationList(value, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.attributeBytes));
  state.counters["out/in"] = static_cast<double>(out.size()) / static_cast<double>(texts.attributeBytes);
}
BENCHMARK(BM_MinifyStyleAttributes)->Unit(benchmark::kMillisecond);

void BM_CompareStyleSheetTokens(benchmark::State& state) {
  const StyleTexts& texts = styleTexts();
  for (auto _ : state) {
    for (const std::string& sheet : texts.sheets) {
      // Each sheet is compared with itself, so the timing covers the tokens of two equal sheets.
      benchmark::DoNotOptimize(trimlet::verify::sameCss(sheet, sheet, trimlet::verify::CssText::StyleSheet));
    }
  }
  // Bytes are counted twice, because both texts of each comparison are read.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts.sheetBytes * 2));
}
BENCHMARK(BM_CompareStyleSheetTokens)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Finds the style texts and prints the sizes once, before and outside any timing.
  const StyleTexts& texts = styleTexts();
  std::string sheetsOut, attributesOut;
  for (const std::string& sheet : texts.sheets) HTML::minifyStyleSheet(sheet, sheetsOut);
  for (const std::string& value : texts.attributes) HTML::minifyDeclarationList(value, attributesOut);
  std::printf("%zu style sheets: %zu -> %zu bytes; %zu style attributes: %zu -> %zu bytes\n", texts.sheets.size(),
              texts.sheetBytes, sheetsOut.size(), texts.attributes.size(), texts.attributeBytes, attributesOut.size());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
