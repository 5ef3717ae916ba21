#include "batch/file_system.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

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
  if (ok && !fileExists(prefix)) ok = makeOneDir(prefix);
  if (!ok) {
    // A file where a folder should be leaves EEXIST behind.
    const int error = errno == EEXIST ? ENOTDIR : errno;
    throw LibException(7, "Can not create directory : " + path + " (" + std::strerror(error) + ")");
  }
}

void deleteFile(const std::string& path) {
  if (std::remove(path.c_str()) != 0) {
    const int error = errno;
    throw LibException(1, "Can not delete file : " + path + " (" + std::strerror(error) + ")");
  }
}

void renameFile(const std::string& oldPath, const std::string& newPath) {
#if defined(_WIN32)
  const bool ok = MoveFileExA(oldPath.c_str(), newPath.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
  const bool ok = std::rename(oldPath.c_str(), newPath.c_str()) == 0;
#endif
  if (!ok) {
    const int error = errno;
    throw LibException(2, std::string("Can not rename file : ") + kQuote + oldPath + kQuote + " to " + kQuote +
                              newPath + kQuote + " (" + std::strerror(error) + ")");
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

void trimSpaces(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const std::size_t last = text.find_last_not_of(' ');
  text = text.substr(first, last - first + 1);
}

}  // namespace lib
