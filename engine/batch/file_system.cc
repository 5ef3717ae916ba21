#include "batch/file_system.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <cstdio>

#if defined(_WIN32)
#include <direct.h>
#include <windows.h>
#endif

namespace lib {

namespace {

const char kQuote = '"';

// Creates one folder; a folder that another thread or program created in the
// meantime counts as success.
bool makeOneDir(const std::string& path) {
#if defined(_WIN32)
  if (_mkdir(path.c_str()) == 0) return true;
  struct _stat64 status;
  return errno == EEXIST && _stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
#else
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  struct stat status;
  return errno == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

}  // namespace

LibException::~LibException() = default;

bool isPathSeparator(char c) {
#if defined(_WIN32)
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

std::string withSlash(const std::string& folder) {
  if (folder.empty()) return std::string(1, kPathSeparator);
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder;
  return folder + kPathSeparator;
}

void makeDirTree(const std::string& path) {
  if (fileExists(path)) return;
  std::string prefix;
  bool ok = true;
  for (char c : path) {
    if (isPathSeparator(c) && !prefix.empty() && !fileExists(prefix)) {
      if (!makeOneDir(prefix)) {
        ok = false;
        break;
      }
    }
    prefix += c;
  }
  if (!fileExists(prefix)) ok = makeOneDir(prefix);
  if (!ok) throw LibException(7, "Can not create directory : " + path);
}

void deleteFile(const std::string& path) {
  if (std::remove(path.c_str()) != 0) throw LibException(1, "Can not delete file : " + path);
}

void renameFile(const std::string& oldPath, const std::string& newPath) {
#if defined(_WIN32)
  const bool ok = MoveFileExA(oldPath.c_str(), newPath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  const bool ok = std::rename(oldPath.c_str(), newPath.c_str()) == 0;
#endif
  if (!ok) {
    throw LibException(2, std::string("Can not rename file : ") + kQuote + oldPath + kQuote + " to " + kQuote +
                              newPath + kQuote);
  }
}

int fileSize(const std::string& path) {
#if defined(_WIN32)
  struct _stat64 status;
  if (_stat64(path.c_str(), &status) != 0) return -1;
#else
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return -1;
#endif
  if (status.st_size > INT_MAX) return -1;
  return static_cast<int>(status.st_size);
}

bool fileExists(const std::string& path) {
#if defined(_WIN32)
  struct _stat64 status;
  return _stat64(path.c_str(), &status) == 0;
#else
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
#endif
}

void toLower(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

void trimSpaces(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
}

OutputFile::~OutputFile() {
  try {
    close();
  } catch (const LibException&) {
    // A destructor cannot report; the pass that failed has already thrown.
  }
}

void OutputFile::open() {
  close();
  m_handle = std::fopen(m_name.c_str(), "wb");
  if (!m_handle) {
    throw LibException(5, std::string("Can not open file : ") + kQuote + m_name + kQuote + " for write");
  }
  m_failed = false;
  m_used = 0;
}

void OutputFile::close() {
  std::FILE* handle = m_handle;
  m_handle = nullptr;
  if (!handle) return;
  if (m_used > 0) {
    if (std::fwrite(m_buffer.get(), 1, m_used, handle) != m_used) m_failed = true;
    m_used = 0;
  }
  const bool failed = m_failed || std::ferror(handle) != 0;
  const bool closeFailed = std::fclose(handle) != 0;
  if (failed || closeFailed) throw LibException(6, std::string("Can not close file : ") + kQuote + m_name + kQuote);
}

void OutputFile::flush() {
  if (m_used == 0) return;
  writeThrough(m_buffer.get(), m_used);
  m_used = 0;
}

void OutputFile::writeThrough(const char* data, std::size_t length) {
  if (m_capture) {
    m_capture->append(data, length);
  } else if (m_handle && std::fwrite(data, 1, length, m_handle) != length) {
    m_failed = true;
  }
}

void OutputFile::writeSlow(const char* data, std::size_t length) {
  // Without an open file the bytes go nowhere, as a write to a closed stream.
  if (!m_handle && !m_capture) return;
  flush();
  if (length >= kBufferBytes) {
    writeThrough(data, length);
    return;
  }
  std::memcpy(m_buffer.get(), data, length);
  m_used = length;
}

}  // namespace lib
