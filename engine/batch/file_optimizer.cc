#include "batch/file_optimizer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "batch/file_system.h"
#include "batch/replacement_file.h"
#include "rules/trimcore.h"
#include "scanner/file_string_provider_full_read.h"

namespace HTML {

namespace {

// Bytes copied at a time.
constexpr std::size_t kCopyChunkBytes = 1 << 20;

[[noreturn]] void copyFailed(const std::string& source, int error) {
  throw lib::LibException(5,
                          "Can not copy file : \"" + source + "\" (" + std::strerror(error != 0 ? error : EIO) + ")");
}

}  // namespace

FileOptimizer::FileOptimizer(std::unique_ptr<Trimcore> rules) : m_rules(std::move(rules)) {}

FileOptimizer FileOptimizer::fromSettingsFile(const std::string& path) {
  auto rules = std::make_unique<Trimcore>();
  rules->loadFromFile(path);
  return FileOptimizer(std::move(rules));
}

FileOptimizer FileOptimizer::withDefaultSettings() {
  auto rules = std::make_unique<Trimcore>();
  rules->loadDefaults();
  return FileOptimizer(std::move(rules));
}

FileOptimizer::FileOptimizer(const FileOptimizer& other) : m_rules(std::make_unique<Trimcore>(*other.m_rules)) {}

FileOptimizer& FileOptimizer::operator=(const FileOptimizer& other) {
  if (this != &other) m_rules = std::make_unique<Trimcore>(*other.m_rules);
  return *this;
}

FileOptimizer::FileOptimizer(FileOptimizer&& other) noexcept = default;
FileOptimizer& FileOptimizer::operator=(FileOptimizer&& other) noexcept = default;
FileOptimizer::~FileOptimizer() = default;

std::vector<std::string> FileOptimizer::colorAttributes() const {
  const auto& names = m_rules->getColorAttributes();
  return std::vector<std::string>(names.begin(), names.end());
}

FileOptimizer::Result FileOptimizer::optimizeFile(const Job& job, const Hooks& hooks) {
  // Taken before the file is read: an edit made after this moment, even
  // during the read, shows at the commit.
  const std::optional<lib::FileStamp> stamp = job.inPlace ? lib::FileStamp::of(job.source) : std::nullopt;
  if (!job.inPlace) {
    const std::string folder = std::filesystem::path(job.target).parent_path().string();
    if (!folder.empty()) lib::makeDirTree(folder);
  }

  cpp_ptk::FileStringProviderFullRead source(job.source);
  Result result;
  result.originalSize = static_cast<long long>(source.size());
  const std::string_view original(source.data(), source.size());

  lib::ReplacementFile replacement(job.target, job.permissionsOf);
  std::string optimized;
  m_rules->processInto(source, optimized);
  if (hooks.check) {
    if (std::optional<std::string> refusal = hooks.check(original, optimized)) {
      result.refusal = std::move(*refusal);
      result.newSize = result.originalSize;
      // In place the file stays as it is; elsewhere it is copied unchanged.
      if (job.inPlace) return result;
      optimized.assign(original);
    }
  }
  replacement.write(optimized);
  result.newSize = static_cast<long long>(optimized.size());
  if (hooks.beforeCommit) hooks.beforeCommit(result.newSize);
  if (job.inPlace) {
    replacement.commit(job.source, stamp);
  } else {
    replacement.commit();
  }
  return result;
}

void FileOptimizer::copyUnchanged(const Job& job) {
  // A folder opens as a stream that reads nothing.
  std::error_code ignored;
  if (std::filesystem::is_directory(job.source, ignored)) copyFailed(job.source, EISDIR);
  errno = 0;
  std::ifstream in(job.source, std::ios::binary);
  if (!in) copyFailed(job.source, errno);
  const std::string folder = std::filesystem::path(job.target).parent_path().string();
  if (!folder.empty()) lib::makeDirTree(folder);
  lib::ReplacementFile copy(job.target, job.permissionsOf);
  std::vector<char> chunk(kCopyChunkBytes);
  errno = 0;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    copy.write(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
  }
  if (in.bad()) copyFailed(job.source, errno);
  copy.commit();
}

std::string FileOptimizer::optimizeText(const std::string& text) {
  std::string result;
  m_rules->processInto(text, result);
  return result;
}

}  // namespace HTML
