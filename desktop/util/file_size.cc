/*
 * Gives the size of the entry at path, using -1 so a missing entry differs from an empty file.
 */
#include "util/file_size.h"

#include <QFileInfo>

namespace trimdesk {

qint64 GetFileSize(const QString& path) {
  const QFileInfo info(path);
  return info.exists() ? info.size() : -1;
}

}  // namespace trimdesk
