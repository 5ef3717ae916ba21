// The in-memory entry point over the corpus, call by call, against a
// Trimify batch over the same pages as files, and its cost per call on a
// small page.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "corpus.h"
#include "ratio_reporter.h"
#include "replicated_tree.h"
#include "trimify_batch.h"
#include "trimlet.h"

namespace {

// With 130 corpus pages, the tree holds 4 copies and 520 files.
constexpr std::size_t kMinFiles = 400;

trimlet_bench::ReplicatedTree& tree() {
  static trimlet_bench::ReplicatedTree instance(kMinFiles);
  return instance;
}

// Built once, so its c_str() stays valid for the whole program, as each call below needs.
const std::string& settingsPath() {
  static const std::string path = std::string(TRIMLET_BIN_DIR) + "/cfg.xml";
  return path;
}

// The batch's progress callback, which ignores every report and returns 0.
int ignoreProgress(int, const char*, int, int, int, const char*) { return 0; }

void minifyOnce(benchmark::State& state, const std::string& page, const char* settings, int kind) {
  char* output = nullptr;
  size_t size = 0;
  char* message = nullptr;
  // A failing call marks the benchmark as skipped, with the library's message when one was
  // returned.
  if (trimlet_minify(page.data(), page.size(), settings, kind, &output, &size, &message) != TRIMLET_OK) {
    state.SkipWithError(message ? message : "trimlet_minify failed");
  }
  benchmark::DoNotOptimize(output);
  // Output and message are both freed after every call, whether or not the call succeeded.
  trimlet_free(output);
  trimlet_free(message);
}

// Every page of the replicated tree, from memory to memory.
void BM_MinifyInMemory(benchmark::State& state, const char* settings, int kind) {
  for (auto _ : state) {
    // copies() passes over the in-memory corpus give the same page count and bytes as the tree on
    // disk, so the rates compare with the batch's.
    for (std::size_t copy = 0; copy < tree().copies(); ++copy)
      for (const auto& page : trimlet_bench::corpus()) minifyOnce(state, page.bytes, settings, kind);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree().bytes()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tree().files()));
}

// Defaults pass no settings text; the other variant passes the path of the shipped settings file.
void BM_MinifyInMemoryDefaults(benchmark::State& state) { BM_MinifyInMemory(state, nullptr, TRIMLET_SETTINGS_DEFAULT); }

void BM_MinifyInMemorySettingsPath(benchmark::State& state) {
  BM_MinifyInMemory(state, settingsPath().c_str(), TRIMLET_SETTINGS_PATH);
}

// The same pages as files, through one Trimify batch.
void BM_BatchThroughTrimify(benchmark::State& state) {
  const auto out = tree().root() / "out";
  // The batch reads the same copies from disk with the same settings file and writes under
  // root/out.
  const std::string document = trimlet_bench::fileListDocument(tree(), settingsPath(), out);
  trimlet_bench::runTrimifyBatch(state, tree(), document, &ignoreProgress);
}

// One small page per call: what a call costs beyond the pass (the rule set
// built from the settings, the copies in and out).
const std::string kSmallPage =
    "<!DOCTYPE html>\n<html>\n  <head>\n    <title>A small page</title>\n  </head>\n  <body>\n"
    "    <!-- navigation -->\n    <p class=\"lead\">  Some   text,  <b>bold</b>  and <a href=\"/x\">a link</a>.</p>\n"
    "    <font color=\"#ff0000\">red</font>\n  </body>\n</html>\n";

void BM_SmallPageDefaults(benchmark::State& state) {
  for (auto _ : state) minifyOnce(state, kSmallPage, nullptr, TRIMLET_SETTINGS_DEFAULT);
  // Items are calls, so the reported rate is calls per second on the small page.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_SmallPageSettingsPath(benchmark::State& state) {
  for (auto _ : state) minifyOnce(state, kSmallPage, settingsPath().c_str(), TRIMLET_SETTINGS_PATH);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

}  // namespace

// Three timed iterations over the whole tree, in real time, just as the batch is measured.
BENCHMARK(BM_MinifyInMemoryDefaults)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MinifyInMemorySettingsPath)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_BatchThroughTrimify)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
// The small-page runs use the library's default iteration count and report microseconds.
BENCHMARK(BM_SmallPageDefaults)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SmallPageSettingsPath)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  trimlet_bench::RatioReporter reporter;
  // Builds the tree before running, so writing it stays out of every timing.
  tree();
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double files = static_cast<double>(tree().files());
  const double bytes = static_cast<double>(tree().bytes());
  std::fprintf(stderr, "%zu pages, %.1f MB\n", tree().files(), bytes / 1e6);
  const struct {
    const char* what;
    const char* name;
  } rows[] = {{"trimlet_minify, defaults", "BM_MinifyInMemoryDefaults"},
              {"trimlet_minify, settings path", "BM_MinifyInMemorySettingsPath"},
              {"Trimify batch, files", "BM_BatchThroughTrimify"}};
  for (const auto& row : rows) {
    const double seconds = reporter.seconds(row.name);
    // A row is printed only for a benchmark that ran; one filtered out reads as 0.
    if (seconds > 0) {
      // With 520 files in 0.5 s, the row shows 1,040 calls/s.
      std::fprintf(stderr, "%-30s %8.0f calls/s %8.1f MB/s\n", row.what, files / seconds, bytes / seconds / 1e6);
    }
  }
  const double small = reporter.seconds("BM_SmallPageDefaults");
  // Seconds per call, inverted: 20 us per call prints 50,000 calls/s.
  if (small > 0) std::fprintf(stderr, "small page (%zu bytes), defaults: %.0f calls/s\n", kSmallPage.size(), 1 / small);
  const double smallPath = reporter.seconds("BM_SmallPageSettingsPath");
  if (smallPath > 0) std::fprintf(stderr, "small page, settings path: %.0f calls/s\n", 1 / smallPath);
  benchmark::Shutdown();
  return 0;
}
