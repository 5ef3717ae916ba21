#include "batch/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "batch/file_system.h"

namespace lib {

namespace {

// Names tried before giving up on finding a free one.
constexpr int kNameAttempts = 100;
// Room left for the prefix and suffix within a file name's 255 bytes.
constexpr std::size_t kLongestNamePart = 200;
constexpr const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

[[noreturn]] void fail(int code, const std::string& what, const std::string& target, int error) {
  throw LibException(code, what + " : " + quoted(target) + " (" + std::strerror(error) + ")");
}

// Not a thread-local generator: the library is loaded at run time by some
// hosts, where thread-local storage is scarce.
std::string randomSuffix() {
  std::random_device device;
  std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) | device();
  std::string suffix(6, ' ');
  for (char& c : suffix) {
    c = kNameLetters[bits % (sizeof kNameLetters - 1)];
    bits /= sizeof kNameLetters - 1;
  }
  return suffix;
}

}  // namespace

std::optional<FileStamp> FileStamp::of(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.device = static_cast<unsigned long long>(status.st_dev);
  stamp.inode = static_cast<unsigned long long>(status.st_ino);
  stamp.size = static_cast<long long>(status.st_size);
  stamp.modifiedSeconds = static_cast<long long>(status.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = static_cast<long long>(status.st_mtim.tv_nsec);
  return stamp;
}

ReplacementFile::ReplacementFile(const std::string& target, const std::string& like) : m_target(target) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(folder.size()).substr(0, kLongestNamePart);

  struct stat model;
  const bool hasModel = ::stat(like.c_str(), &model) == 0;
  // A new file's bits narrowed by the umask until the model's bits are set,
  // so that the temporary is never open to more people than the result.
  const mode_t createMode = hasModel ? (model.st_mode & 0777) : 0666;

  int error = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
    const std::string candidate = folder + "." + name + "." + randomSuffix();
    m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
    if (m_fd >= 0) {
      m_temporary = candidate;
      break;
    }
    error = errno;
  }
  if (m_fd < 0) {
    throw LibException(5, "Can not open file : " + quoted(target) + " for write (" + std::strerror(error) + ")");
  }
  if (!hasModel) return;

  // The owner first: changing it clears set-user-ID bits, which the mode
  // then restores. Only root may give a file away; others keep the group
  // where they belong to it.
  if (::fchown(m_fd, model.st_uid, model.st_gid) != 0) (void)::fchown(m_fd, static_cast<uid_t>(-1), model.st_gid);
  if (::fchmod(m_fd, model.st_mode & 07777) != 0) {
    const int chmodError = errno;
    close();
    std::remove(m_temporary.c_str());
    fail(3, "Can not set the permissions of file", target, chmodError);
  }
}

ReplacementFile::~ReplacementFile() {
  close();
  if (!m_committed && !m_temporary.empty()) std::remove(m_temporary.c_str());
}

void ReplacementFile::close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

void ReplacementFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail(6, "Can not write file", m_target, written < 0 ? errno : ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ReplacementFile::commit() { commit(std::string(), std::nullopt); }

void ReplacementFile::commit(const std::string& original, const std::optional<FileStamp>& stamp) {
  if (::fsync(m_fd) != 0) fail(6, "Can not write file", m_target, errno);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) fail(6, "Can not write file", m_target, errno);
  // An edit made while the run worked on the file is worth more than the
  // result of the original's earlier state.
  if (!original.empty() && FileStamp::of(original) != stamp) {
    throw LibException(8, kChangedMessage + quoted(original));
  }
  if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) fail(2, "Can not replace file", m_target, errno);
  m_committed = true;
}

}  // namespace lib
