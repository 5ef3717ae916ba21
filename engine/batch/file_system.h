// File-system helpers of the engine: folders, files and sizes. Every
// failing step raises LibException.
#pragma once

#include <string>

#include "io/lib_exception.h"
#include "trimlet_export.h"

namespace lib {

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

// Removes leading and trailing blanks (byte 32 only).
TRIMLET_API void trimSpaces(std::string& text);

}  // namespace lib
