// Size of a file on disk as the file table records it.
#pragma once

#include <QString>
#include <QtGlobal>

namespace trimdesk {

// The size in bytes of the entry at path, or -1 when there is none.
qint64 GetFileSize(const QString& path);

}  // namespace trimdesk
