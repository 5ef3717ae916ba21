#include "scanner/file_string_provider_full_read.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "io/native_path.h"
#include "scanner/exception.h"

namespace cpp_ptk {

namespace {

// Bytes read at a time past the size a file's status gives.
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The largest input: sizes are signed 32-bit.
constexpr long long kLargestInput = std::numeric_limits<std::int32_t>::max() - 1;

// The failure to read fileName, with the reason after its name, as
// "Cannot Open File : NAME (REASON)".
[[noreturn]] void refuse(const std::string& fileName, const std::string& reason) {
  throw Exception(0, fileName + " (" + reason + ")");
}

[[noreturn]] void refuseWithError(const std::string& fileName, int error) {
  refuse(fileName, std::strerror(error != 0 ? error : EIO));
}

// The size of an open regular file; a file that is no regular file, or whose
// status cannot be read, is refused with the reason.
long long regularFileSize(std::FILE* file, const std::string& fileName) {
#if defined(_WIN32)
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0) refuseWithError(fileName, errno);
  if ((status.st_mode & _S_IFDIR) != 0) refuseWithError(fileName, EISDIR);
  if ((status.st_mode & _S_IFREG) == 0) refuse(fileName, "not a regular file");
#else
  struct stat status;
  if (fstat(fileno(file), &status) != 0) refuseWithError(fileName, errno);
  if (S_ISDIR(status.st_mode)) refuseWithError(fileName, EISDIR);
  if (!S_ISREG(status.st_mode)) refuse(fileName, "not a regular file");
#endif
  return static_cast<long long>(status.st_size);
}

// sizeText tells how large the file is, as far as it is known.
[[noreturn]] void refuseTooLarge(const std::string& fileName, const std::string& sizeText) {
  refuse(fileName, "file too large: " + sizeText + " bytes, the engine reads at most " + std::to_string(kLargestInput) +
                       " bytes");
}

}  // namespace

FileStringProviderFullRead::FileStringProviderFullRead(const std::string& fileName) : m_fileName(fileName) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(lib::openFile(fileName, "rb"));
#if defined(_WIN32)
  // Windows refuses to open a folder as a file with "Permission denied".
  if (!file) {
    const int error = errno;
    lib::FileStatus status;
    refuseWithError(fileName, error == EACCES && lib::statPath(fileName, status) && (status.st_mode & _S_IFDIR) != 0
                                  ? EISDIR
                                  : error);
  }
#else
  if (!file) refuseWithError(fileName, errno);
#endif

  // A file that does not fit, or one that is no regular file, is refused
  // rather than misread.
  const long long size = regularFileSize(file.get(), fileName);
  if (size > kLargestInput) refuseTooLarge(fileName, std::to_string(size));

  std::unique_ptr<char[]> data(new char[static_cast<std::size_t>(size) + 1]);
  std::size_t done = 0;
  errno = 0;
  while (done < static_cast<std::size_t>(size)) {
    const std::size_t got = std::fread(data.get() + done, 1, static_cast<std::size_t>(size) - done, file.get());
    if (got == 0) break;
    done += got;
  }
  // Never deliver bytes that were not read.
  if (std::ferror(file.get())) refuseWithError(fileName, errno);
  if (done != static_cast<std::size_t>(size)) refuse(fileName, "the file became shorter while it was read");

  // Some files hold more than their status says (those of /proc say 0): the
  // input ends where the file ends.
  std::string more;
  char chunk[kChunkBytes];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    more.append(chunk, got);
    if (done + more.size() > static_cast<std::size_t>(kLargestInput)) {
      refuseTooLarge(fileName, "more than " + std::to_string(kLargestInput));
    }
  }
  if (std::ferror(file.get())) refuseWithError(fileName, errno);
  if (!more.empty()) {
    std::unique_ptr<char[]> whole(new char[done + more.size() + 1]);
    std::memcpy(whole.get(), data.get(), done);
    std::memcpy(whole.get() + done, more.data(), more.size());
    done += more.size();
    data = std::move(whole);
  }
  data[done] = 0;
  m_size = static_cast<std::int32_t>(done);
  m_data = data.release();
}

FileStringProviderFullRead::~FileStringProviderFullRead() { delete[] m_data; }

}  // namespace cpp_ptk
