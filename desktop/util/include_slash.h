// Folder texts are joined to names only after a separator has been added.
#pragma once

#include <QString>

namespace trimdesk {

// The platform's separator, appended by IncludeSlash.
#ifdef Q_OS_WIN
inline constexpr QChar kPathSeparator = u'\\';
#else
inline constexpr QChar kPathSeparator = u'/';
#endif

// Empty stays empty; otherwise the separator is appended unless the text already
// ends with "/" or "\" (either counts, so documents written on Windows still read).
QString IncludeSlash(const QString& folder);

// Whether the text ends with "/" or "\".
bool EndsWithSeparator(const QString& text);

}  // namespace trimdesk
