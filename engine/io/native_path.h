// File names as the operating system takes them. The engine carries every
// path as a byte string: on Linux the bytes go to the system unchanged; on
// Windows they are UTF-8 and each call goes to the system's wide (UTF-16)
// services, so that a name in any script is found, read, written and
// reported as it is.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "trimlet_export.h"

namespace lib {

#if defined(_WIN32)
using FileStatus = struct _stat64;

// UTF-8 to UTF-16 and back; a byte sequence that is no UTF-8 becomes U+FFFD.
TRIMLET_API std::wstring widePath(const std::string& path);
TRIMLET_API std::string utf8Path(const std::wstring& path);

// The system's own words for an error code of GetLastError, in UTF-8.
TRIMLET_API std::string systemMessage(unsigned long code);
#else
using FileStatus = struct stat;
#endif

// A path for std::filesystem and the file streams, and its text back.
TRIMLET_API std::filesystem::path nativePath(const std::string& path);
TRIMLET_API std::string pathText(const std::filesystem::path& path);

// std::fopen and stat (links followed) of a path given as text; errno tells
// why they failed.
TRIMLET_API std::FILE* openFile(const std::string& path, const char* mode);
TRIMLET_API bool statPath(const std::string& path, FileStatus& status);

}  // namespace lib
