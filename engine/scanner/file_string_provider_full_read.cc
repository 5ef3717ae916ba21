#include "scanner/file_string_provider_full_read.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "scanner/exception.h"

namespace cpp_ptk {

namespace {

// Bytes read at a time past the size a file's status gives.
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The size of an open regular file, or -1 when it is not one or its status
// cannot be read.
long long regularFileSize(std::FILE* file) {
#if defined(_WIN32)
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFREG) == 0) return -1;
#else
  struct stat status;
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
#endif
  return static_cast<long long>(status.st_size);
}

}  // namespace

FileStringProviderFullRead::FileStringProviderFullRead(const std::string& fileName) : m_fileName(fileName) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
  if (!file) throw Exception(0, fileName);

  // Sizes are signed 32-bit; a file that does not fit, or one that is no
  // regular file, is refused rather than misread.
  const long long size = regularFileSize(file.get());
  if (size < 0 || size >= std::numeric_limits<std::int32_t>::max()) throw Exception(0, fileName);

  std::unique_ptr<char[]> data(new char[static_cast<std::size_t>(size) + 1]);
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(size)) {
    const std::size_t got = std::fread(data.get() + done, 1, static_cast<std::size_t>(size) - done, file.get());
    if (got == 0) break;
    done += got;
  }
  // Never deliver bytes that were not read.
  if (done != static_cast<std::size_t>(size) || std::ferror(file.get())) throw Exception(0, fileName);

  // Some files hold more than their status says (those of /proc say 0): the
  // input ends where the file ends.
  std::string more;
  char chunk[kChunkBytes];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    more.append(chunk, got);
    if (done + more.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw Exception(0, fileName);
    }
  }
  if (std::ferror(file.get())) throw Exception(0, fileName);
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
