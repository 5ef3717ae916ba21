/*
 * Copies the whole corpus into a fresh temporary folder, enough times to reach a minimum file
 * count, and counts files and bytes as it writes them; the destructor deletes the folder.
 */
#include "replicated_tree.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "corpus.h"

namespace trimlet_bench {

ReplicatedTree::ReplicatedTree(std::size_t minFiles) {
  std::string pattern = (std::filesystem::temp_directory_path() / "trimlet-bench-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so afterwards the pattern string holds the created path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_root = pattern;
  const auto& pages = corpus();
  // Rounds up: 400 files over 130 pages gives 4 copies; corpus() exits on an empty corpus, so the
  // divisor is never zero.
  m_copies = (minFiles + pages.size() - 1) / pages.size();
  for (std::size_t copy = 0; copy < m_copies; ++copy) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "copy%03zu", copy);
    std::filesystem::create_directories(m_root / "site" / folder);
    for (const Page& page : pages) {
      std::ofstream out(m_root / "site" / folder / page.name, std::ios::binary);
      out.write(page.bytes.data(), static_cast<std::streamsize>(page.bytes.size()));
      ++m_files;
      m_bytes += page.bytes.size();
    }
  }
}

ReplicatedTree::~ReplicatedTree() {
  std::error_code ignored;
  // The error-code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(m_root, ignored);
}

}  // namespace trimlet_bench
