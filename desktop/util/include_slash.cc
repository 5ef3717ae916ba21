/*
 * Appends a trailing separator to folder texts; either slash already there counts, and an empty
 * text stays empty instead of becoming "/".
 */
#include "util/include_slash.h"

namespace trimdesk {

bool EndsWithSeparator(const QString& text) { return text.endsWith(u'/') || text.endsWith(u'\\'); }

QString IncludeSlash(const QString& folder) {
  if (folder.isEmpty() || EndsWithSeparator(folder)) return folder;
  return folder + kPathSeparator;
}

}  // namespace trimdesk
