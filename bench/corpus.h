// The benchmark corpus: every page of the shared corpus, read into memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace trimlet_bench {

struct Page {
  std::string name;
  std::string bytes;
};

// Pages sorted by name; the folder comes from TRIMLET_CORPUS or the build.
const std::vector<Page>& corpus();
std::size_t corpusBytes();
std::string corpusDir();

}  // namespace trimlet_bench
