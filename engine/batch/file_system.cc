/*
 * Gives the engine's folder and file operations one form on Windows and POSIX: paths are held as
 * text and widened for Windows calls, and each failure raises a LibException with a code and the
 * system's reason. makeDirTree creates a path's missing folders one by one, skipping any drive or
 * share prefix.
 */
#include "batch/file_system.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "io/native_path.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace lib {

namespace {

const char kQuote = '"';

// Creates one folder; a folder that another thread or program created in the
// meantime counts as success.
bool makeOneDir(const std::string& path) {
#if defined(_WIN32)
  if (_wmkdir(widePath(path).c_str()) == 0) return true;
  FileStatus status;
  if (errno == ENOENT) {
    // A file where the folder's parent should be: say so, as POSIX does.
    const std::size_t separator = path.find_last_of("/\\");
    if (separator != std::string::npos && statPath(path.substr(0, separator), status) &&
        (status.st_mode & _S_IFDIR) == 0) {
      errno = ENOTDIR;
    }
    return false;
  }
  // EEXIST is success only when what exists is a folder; a file of that name fails.
  return errno == EEXIST && statPath(path, status) && (status.st_mode & _S_IFDIR) != 0;
#else
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  struct stat status;
  // Mode 0777 is narrowed by the process umask.
  return errno == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

// How much of a path names where the folders start rather than a folder to
// create: a drive ("C:") or a network share ("\\server\share") on Windows.
std::size_t rootLength(const std::string& path) {
#if defined(_WIN32)
  if (path.size() >= 2 && path[1] == ':') return 2;
  // Example: "\\server\share\dir" stops at the separator after "share", index 14, so neither the
  // server nor the share is created.
  if (path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1])) {
    std::size_t separators = 0, i = 2;
    for (; i < path.size(); ++i) {
      if (isPathSeparator(path[i]) && ++separators == 2) break;
    }
    // With fewer than two separators after the leading pair, the whole path counts as root.
    return i;
  }
#else
  (void)path;
#endif
  return 0;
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
  // An empty folder becomes the root separator; either slash counts as an ending on every
  // platform.
  if (folder.empty()) return std::string(1, kPathSeparator);
  const char last = folder.back();
  if (last == '/' || last == '\\') return folder;
  return folder + kPathSeparator;
}

void makeDirTree(const std::string& path) {
  if (fileExists(path)) return;
  const std::size_t root = rootLength(path);
  std::string prefix;
  bool ok = true;
  for (char c : path) {
    // Each separator marks a folder to create from the text before it; on POSIX, root 0 still
    // skips the empty prefix before the first "/" of "/a".
    if (isPathSeparator(c) && prefix.size() > root && !fileExists(prefix)) {
      if (!makeOneDir(prefix)) {
        ok = false;
        break;
      }
    }
    prefix += c;
  }
  // The part after the last separator, which the loop never reaches as a prefix, is created here.
  if (ok && !fileExists(prefix)) ok = makeOneDir(prefix);
  if (!ok) {
    // A file where a folder should be leaves EEXIST behind.
    const int error = errno == EEXIST ? ENOTDIR : errno;
    throw LibException(7, "Can not create directory : " + path + " (" + std::strerror(error) + ")");
  }
}

void deleteFile(const std::string& path) {
#if defined(_WIN32)
  const bool failed = _wremove(widePath(path).c_str()) != 0;
#else
  const bool failed = std::remove(path.c_str()) != 0;
#endif
  if (failed) {
    // errno is saved before the message is built, since building it may change errno.
    const int error = errno;
    throw LibException(1, "Can not delete file : " + path + " (" + std::strerror(error) + ")");
  }
}

void renameFile(const std::string& oldPath, const std::string& newPath) {
#if defined(_WIN32)
  const bool ok = MoveFileExW(widePath(oldPath).c_str(), widePath(newPath).c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  // MOVEFILE_REPLACE_EXISTING lets the move replace an existing target, as rename does on POSIX.
  const std::string reason = ok ? std::string() : systemMessage(GetLastError());
#else
  const bool ok = std::rename(oldPath.c_str(), newPath.c_str()) == 0;
  const std::string reason = ok ? std::string() : std::strerror(errno);
#endif
  if (!ok) {
    throw LibException(2, std::string("Can not rename file : ") + kQuote + oldPath + kQuote + " to " + kQuote +
                              newPath + kQuote + " (" + reason + ")");
  }
}

int fileSize(const std::string& path) {
  FileStatus status;
  if (!statPath(path, status)) return -1;
  // A size above INT_MAX returns -1, the same as a missing file.
  if (status.st_size > INT_MAX) return -1;
  return static_cast<int>(status.st_size);
}

bool fileExists(const std::string& path) {
  FileStatus status;
  return statPath(path, status);
}

void trimSpaces(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const std::size_t last = text.find_last_not_of(' ');
  // Example: "  ab " becomes "ab"; a text of spaces only becomes empty.
  text = text.substr(first, last - first + 1);
}

}  // namespace lib
