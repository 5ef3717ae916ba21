// File-system helpers of the engine: folders, files, sizes and the output
// file of the optimizing pass. Every failing step raises LibException.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "trimlet_export.h"

namespace lib {

// Codes: 1 delete, 2 rename, 5 open for write, 6 close (or a failed write),
// 7 create a folder.
class TRIMLET_API LibException {
 public:
  LibException(int code, const std::string& message) : m_message(message), m_code(code) {}
  virtual ~LibException();

  const std::string& getMessage() const { return m_message; }
  int getCode() const { return m_code; }

 private:
  std::string m_message;
  int m_code;
};

// The separator this platform appends to folder texts.
#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Whether c ends a folder text: "/" everywhere, and "\" as well on Windows.
TRIMLET_API bool isPathSeparator(char c);

// A folder text ready to have a name appended: "" gives the root separator;
// a text ending in "/" or "\" stays as it is; any other text gets the
// platform's separator.
TRIMLET_API std::string withSlash(const std::string& folder);

// Makes sure a folder exists, creating every missing folder on the way.
TRIMLET_API void makeDirTree(const std::string& path);
TRIMLET_API void deleteFile(const std::string& path);
// Moves a file; an existing file at newPath is replaced in the same step.
TRIMLET_API void renameFile(const std::string& oldPath, const std::string& newPath);

// Size in bytes, or -1 when the status cannot be read or the size does not
// fit a signed 32-bit number.
TRIMLET_API int fileSize(const std::string& path);
TRIMLET_API bool fileExists(const std::string& path);

// Lower-cases the ASCII letters A to Z in place.
TRIMLET_API void toLower(std::string& text);
// Removes leading and trailing blanks (byte 32 only).
TRIMLET_API void trimSpaces(std::string& text);

// The output file of the optimizing pass. Writes collect in a buffer and go
// to the file in large pieces; a write that fails is remembered and makes
// close() fail, so a short output is never taken for a finished one.
class TRIMLET_API OutputFile {
 public:
  OutputFile() : m_buffer(new char[kBufferBytes]) {}
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& getName() const { return m_name; }
  void setName(const std::string& name) { m_name = name; }
  bool isOpen() const { return m_handle != nullptr; }

  // Closes a handle that is still open, then creates or truncates the file.
  void open();
  // Flushes and closes; raises code 6 when a write or the close failed.
  void close();

  // While a capture is set, the output goes to it instead of the file, so
  // that a caller can look at a piece of output before it commits to it.
  // The buffer serves both, so writing costs the same. Returns the capture
  // set before.
  std::string* setCapture(std::string* capture) {
    flush();
    std::swap(m_capture, capture);
    return capture;
  }

  void write(const char* data, std::size_t length) {
    if (length <= kBufferBytes - m_used) {
      std::memcpy(m_buffer.get() + m_used, data, length);
      m_used += length;
    } else {
      writeSlow(data, length);
    }
  }

 private:
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  void writeSlow(const char* data, std::size_t length);
  // Empties the buffer into the capture or the file.
  void flush();
  void writeThrough(const char* data, std::size_t length);

  std::string m_name;
  std::FILE* m_handle = nullptr;
  bool m_failed = false;
  std::size_t m_used = 0;
  std::unique_ptr<char[]> m_buffer;
  std::string* m_capture = nullptr;
};

}  // namespace lib
