// A temporary tree holding the corpus pages many times over, for
// benchmarks of whole batches.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace trimlet_bench {

class ReplicatedTree {
 public:
  // At least minFiles pages, in folders copy000/, copy001/, ... below a new
  // temporary folder; removed again by the destructor.
  explicit ReplicatedTree(std::size_t minFiles);
  ~ReplicatedTree();
  ReplicatedTree(const ReplicatedTree&) = delete;
  ReplicatedTree& operator=(const ReplicatedTree&) = delete;

  const std::filesystem::path& root() const { return m_root; }
  std::size_t files() const { return m_files; }
  std::size_t bytes() const { return m_bytes; }
  std::size_t copies() const { return m_copies; }

 private:
  std::filesystem::path m_root;
  std::size_t m_files = 0;
  std::size_t m_bytes = 0;
  std::size_t m_copies = 0;
};

}  // namespace trimlet_bench
