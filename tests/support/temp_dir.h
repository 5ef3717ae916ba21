// A temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <random>
#endif

namespace trimlet_test {

// Owns one newly created folder for the object's whole life; copying is deleted so that only one
// object ever removes that folder in its destructor.
class TempDir {
 public:
  TempDir() {
#if defined(_WIN32)
    // No mkdtemp: a random name, taken only when nobody has it yet.
    std::random_device random;
    // At most 100 tries, and the loop ends as soon as m_path is set; create_directory returns
    // false for a name that already exists, so an existing folder is never taken over.
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("trimlet-test-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate)) m_path = candidate;
    }
    if (m_path.empty()) throw std::runtime_error("cannot create a temporary folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "trimlet-test-XXXXXX").string();
    // mkdtemp writes a unique suffix over the six X's inside the string's own buffer and creates
    // the folder, so pattern then holds the real name.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
#endif
  }
  ~TempDir() {
    std::error_code ignored;
    // Gives the owner full rights on the top folder before removal so remove_all can still enter
    // it; errors land in `ignored` because the destructor must not throw.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // Gives the path of a name inside the folder as a string, e.g. dir / "out.html", for the
  // string-taking helpers below.
  std::string operator/(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  // Missing parent folders are made first, and an existing file is truncated; a failed open or
  // write shows in the stream state checked next.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  // Binary mode keeps every byte, with no newline translation.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace trimlet_test
