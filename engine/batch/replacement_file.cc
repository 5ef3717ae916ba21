#include "batch/replacement_file.h"

#include <sys/stat.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "batch/file_system.h"
#include "io/native_path.h"

namespace lib {

namespace {

// Names tried before giving up on finding a free one.
constexpr int kNameAttempts = 100;
// Room left for the prefix and suffix within a file name's 255 bytes.
constexpr std::size_t kLongestNamePart = 200;
constexpr const char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

#if !defined(_WIN32)
[[noreturn]] void fail(int code, const std::string& what, const std::string& target, int error) {
  throw LibException(code, what + " : " + quoted(target) + " (" + std::strerror(error) + ")");
}
#endif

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

#if defined(_WIN32)

namespace {

[[noreturn]] void failWithSystemError(int code, const std::string& what, const std::string& target,
                                      unsigned long error) {
  throw LibException(code, what + " : " + quoted(target) + " (" + systemMessage(error) + ")");
}

// The attributes a replacement takes over from the file it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

}  // namespace

std::optional<FileStamp> FileStamp::of(const std::string& path) {
  // Opened for its attributes only, leaving every other program its access.
  HANDLE file =
      CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool ok = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!ok) return std::nullopt;
  FileStamp stamp;
  stamp.device = info.dwVolumeSerialNumber;
  stamp.inode = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  stamp.size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
  // Ticks of 100 ns.
  const unsigned long long ticks =
      (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  stamp.modifiedSeconds = static_cast<long long>(ticks / 10000000);
  stamp.modifiedNanoseconds = static_cast<long long>(ticks % 10000000) * 100;
  return stamp;
}

ReplacementFile::ReplacementFile(const std::string& target, const std::string& like) : m_target(target) {
  const std::size_t slash = target.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(folder.size()).substr(0, kLongestNamePart);

  const DWORD likeAttributes = GetFileAttributesW(widePath(like).c_str());
  const DWORD attributes = likeAttributes == INVALID_FILE_ATTRIBUTES
                               ? FILE_ATTRIBUTE_NORMAL
                               : ((likeAttributes & kKeptAttributes) | FILE_ATTRIBUTE_NORMAL);
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < kNameAttempts && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
       ++attempt) {
    const std::string candidate = folder + "." + name + "." + randomSuffix();
    // A new name only (CREATE_NEW), never a link followed, and no other
    // program may open it until it is complete.
    HANDLE file = CreateFileW(widePath(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      m_handle = file;
      m_temporary = candidate;
      return;
    }
    error = GetLastError();
  }
  throw LibException(5, "Can not open file : " + quoted(target) + " for write (" + systemMessage(error) + ")");
}

ReplacementFile::~ReplacementFile() {
  close();
  if (!m_committed && !m_temporary.empty()) DeleteFileW(widePath(m_temporary).c_str());
}

void ReplacementFile::close() {
  if (m_handle) CloseHandle(static_cast<HANDLE>(m_handle));
  m_handle = nullptr;
}

void ReplacementFile::write(std::string_view bytes) {
  // WriteFile takes at most 4 GiB at a time.
  constexpr std::size_t kLargestWrite = 1u << 30;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
    if (!WriteFile(static_cast<HANDLE>(m_handle), bytes.data(), size, &written, nullptr)) {
      failWithSystemError(6, "Can not write file", m_target, GetLastError());
    }
    if (written == 0) failWithSystemError(6, "Can not write file", m_target, ERROR_DISK_FULL);
    bytes.remove_prefix(written);
  }
}

void ReplacementFile::commit() { commit(std::string(), std::nullopt); }

void ReplacementFile::commit(const std::string& original, const std::optional<FileStamp>& stamp) {
  HANDLE file = static_cast<HANDLE>(m_handle);
  m_handle = nullptr;
  if (!FlushFileBuffers(file)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    failWithSystemError(6, "Can not write file", m_target, error);
  }
  if (!CloseHandle(file)) failWithSystemError(6, "Can not write file", m_target, GetLastError());
  // An edit made while the run worked on the file is worth more than the
  // result of the original's earlier state.
  if (!original.empty() && FileStamp::of(original) != stamp) {
    throw LibException(8, kChangedMessage + quoted(original));
  }
  // One step that replaces the target or leaves it as it was: a file open in
  // another program without leave to delete it makes the move fail.
  if (!MoveFileExW(widePath(m_temporary).c_str(), widePath(m_target).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    failWithSystemError(2, "Can not replace file", m_target, GetLastError());
  }
  m_committed = true;
}

#else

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

#endif

}  // namespace lib
