#include "corpus.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace trimlet_bench {

std::string corpusDir() {
  if (const char* dir = std::getenv("TRIMLET_CORPUS")) return dir;
  return TRIMLET_CORPUS_DIR;
}

const std::vector<Page>& corpus() {
  static const std::vector<Page> pages = [] {
    std::vector<Page> out;
    for (const auto& entry : std::filesystem::directory_iterator(corpusDir())) {
      if (entry.path().extension() != ".html") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      out.push_back({entry.path().filename().string(),
                     std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    if (out.empty()) throw std::runtime_error("no pages in " + corpusDir());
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
