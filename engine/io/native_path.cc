/*
 * Maps the engine's byte-string paths onto the platform's file services. On Windows each path is
 * converted from UTF-8 to UTF-16 and each file call goes to the wide variant of the system
 * service, so that the two conversions frame every call; system error codes become trimmed UTF-8
 * text. Elsewhere the same functions hand the bytes to std::filesystem, fopen and stat unchanged.
 */
#include "io/native_path.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace lib {

#if defined(_WIN32)

std::wstring widePath(const std::string& path) {
  if (path.empty()) return std::wstring();
  // The first call, with a null output, only measures the UTF-16 units needed; the string is sized
  // to that count and the second call fills it. The byte count is narrowed to int because the
  // system converter takes int lengths.
  const int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
  return wide;
}

std::string utf8Path(const std::wstring& path) {
  if (path.empty()) return std::string();
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), text.data(), length, nullptr, nullptr);
  return text;
}

std::string systemMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its pointer
  // through the argument, hence the address of buffer cast to wchar_t*, and that block must be
  // released with LocalFree.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : std::wstring();
  if (buffer) LocalFree(buffer);
  // The system ends its texts with a full stop and a line break.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) text.pop_back();
  if (!text.empty() && text.back() == L'.') text.pop_back();
  // When the system has no text for the code, or only white space and a full stop remain, the
  // result falls back to the number: code 123 gives "error 123".
  return text.empty() ? "error " + std::to_string(code) : utf8Path(text);
}

std::filesystem::path nativePath(const std::string& path) { return std::filesystem::path(widePath(path)); }

std::string pathText(const std::filesystem::path& path) { return utf8Path(path.wstring()); }

std::FILE* openFile(const std::string& path, const char* mode) {
  // The mode is widened too, since _wfopen takes both of its arguments as wide strings.
  return _wfopen(widePath(path).c_str(), widePath(mode).c_str());
}

bool statPath(const std::string& path, FileStatus& status) {
  // The C library finds no folder by a name that ends in a separator, but
  // for a root ("C:\\", "\\").
  std::wstring wide = widePath(path);
  // The drive-colon test keeps "C:\\" whole while "C:\\dir\\" becomes "C:\\dir"; the size limit
  // keeps a lone "\\".
  while (wide.size() > 1 && (wide.back() == L'\\' || wide.back() == L'/') && wide[wide.size() - 2] != L':') {
    wide.pop_back();
  }
  return _wstat64(wide.c_str(), &status) == 0;
}

#else

// Off Windows no conversion happens: the bytes reach the system as they are, and pathText returns
// the native string as it is.
std::filesystem::path nativePath(const std::string& path) { return std::filesystem::path(path); }

std::string pathText(const std::filesystem::path& path) { return path.string(); }

std::FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

bool statPath(const std::string& path, FileStatus& status) { return ::stat(path.c_str(), &status) == 0; }

#endif

}  // namespace lib
