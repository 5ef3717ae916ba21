// A Trimify batch over a replicated tree: the file-list document that names
// every file of its site, and the benchmark loop that runs it with the
// engine's log kept off the report.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "replicated_tree.h"
#include "trimlet.h"

namespace trimlet_bench {

// Every file below the tree's site, its results below `out`, with the
// settings document at `settings`.
inline std::string fileListDocument(const ReplicatedTree& tree, const std::string& settings,
                                    const std::filesystem::path& out) {
  const auto site = tree.root() / "site";
  std::string xml = "<FileList><CFGFileName name=\"" + settings + "\"/><files>";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(site)) {
    if (!entry.is_regular_file()) continue;
    const auto local = entry.path().parent_path().lexically_relative(site);
    xml += "<file name=\"" + entry.path().filename().string() + "\" RootDir=\"" + site.string() + "\" LocalDir=\"" +
           local.string() + "/\"/>";
  }
  return xml + "</files><destination DestinationType=\"copyto\" DestinationDir=\"" + out.string() + "\"/></FileList>";
}

// One batch per iteration; the bytes and files of the tree per iteration.
inline void runTrimifyBatch(benchmark::State& state, const ReplicatedTree& tree, const std::string& document,
                            TrimletProgressCallback progress) {
  char error[TRIMIFY_ERROR_BUFFER_SIZE];
  for (auto _ : state) {
    // The engine logs the whole work order; keep it off the report.
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, 1);
    const int result = Trimify(document.c_str(), error, progress, nullptr);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    ::close(devNull);
    if (result != 0) state.SkipWithError(error);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * tree.bytes()));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * tree.files()));
}

}  // namespace trimlet_bench
