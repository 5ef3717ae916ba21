/*
 * Reads every .html file of the corpus folder into memory once, on the first call, and keeps the
 * pages sorted by name for all later callers; corpusBytes adds up their sizes again on each call.
 */
#include "corpus.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace trimlet_bench {

std::string corpusDir() {
  // The environment variable, when set, takes precedence over the folder fixed at build time.
  if (const char* dir = std::getenv("TRIMLET_CORPUS")) return dir;
  return TRIMLET_CORPUS_DIR;
}

const std::vector<Page>& corpus() {
  static const std::vector<Page> pages = [] {
    std::vector<Page> out;
    std::error_code error;
    // The error-code form ends the loop on a missing or unreadable folder instead of throwing,
    // which leaves the list empty for the check below.
    for (std::filesystem::directory_iterator it(corpusDir(), error), end; !error && it != end; it.increment(error)) {
      if (it->path().extension() != ".html") continue;
      std::ifstream in(it->path(), std::ios::binary);
      out.push_back({it->path().filename().string(),
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    // A clone without the corpus: one clear line rather than an uncaught exception.
    if (out.empty()) {
      std::fprintf(stderr,
                   "no web pages in %s: the benchmarks read the corpus; name its folder with TRIMLET_CORPUS=DIR\n",
                   corpusDir().c_str());
      std::exit(2);
    }
    // Sorting makes the page order the same on every run, whatever order the folder lists the
    // files in.
    std::sort(out.begin(), out.end(), [](const Page& a, const Page& b) { return a.name < b.name; });
    return out;
  }();
  return pages;
}

std::size_t corpusBytes() {
  std::size_t total = 0;
  for (const Page& page : corpus()) total += page.bytes.size();
  return total;
}

}  // namespace trimlet_bench
