/*
 * Helpers for file rows that reach the disk. They add a row with its measured size, build the
 * paths of a row's original and optimized files, measure every row again and choose which view and
 * open actions a row allows.
 */
#include "files/file_rows.h"

#include <QFileInfo>

#include "util/file_size.h"
#include "util/include_slash.h"

namespace trimdesk {

FileTable::RowId AddFileRecord(FileTable& table, const QString& name, const QString& rootFolder,
                               const QString& localFolder) {
  FileRecord record;
  record.fileName = name;
  record.rootPath = rootFolder;
  record.localPath = localFolder;
  // The full path joins the root folder, the local folder and the name; a size of -1 leaves
  // originalSize empty.
  const qint64 size = GetFileSize(IncludeSlash(rootFolder) + IncludeSlash(localFolder) + name);
  if (size != -1) record.originalSize = size;
  record.state = kStateNotProcessed;
  return table.Insert(std::move(record));
}

// record.path is rebuilt by ApplyBeforePost from rootPath and localPath, so it is current for any
// stored row.
QString OriginalFilePath(const FileRecord& record) { return IncludeSlash(record.path) + record.fileName; }

QString OptimizedFilePath(const FileRecord& record, bool copyToFolder, const QString& destinationFolder) {
  if (!copyToFolder) return OriginalFilePath(record);
  // The local folder is repeated below the destination: destination D, local folder sub and name
  // a.png give D, then sub, then a.png, each joined by IncludeSlash.
  return IncludeSlash(IncludeSlash(destinationFolder) + record.localPath) + record.fileName;
}

void RefreshSizes(FileTable& table, bool copyToFolder, const QString& destinationFolder) {
  for (FileTable::RowId id : table.AllRows()) {
    // Update compares the row before and after, so a file that has not changed does not mark the
    // table modified.
    table.Update(id, [&](FileRecord& record) {
      const bool processed = record.state == kStateProcessed;
      const QString file =
          processed ? OptimizedFilePath(record, copyToFolder, destinationFolder) : OriginalFilePath(record);
      if (QFileInfo::exists(file)) {
        if (processed) {
          record.compressSize = GetFileSize(file);
        } else {
          record.state = kStateNotProcessed;
          record.originalSize = GetFileSize(file);
          record.failReason.clear();
        }
      } else {
        record.state = kStateFailed;
        record.originalSize = 0;
        record.compressSize = 0;
        record.failReason = QStringLiteral("The file is not there any more");
      }
    });
  }
}

FileActions ActionsForRow(const FileRecord* record, bool copyToFolder) {
  if (!record) return {};
  // The fields are in order view original, view optimized, open original, open optimized. A failed
  // row or any other state offers none.
  if (record->state == kStateNotProcessed) return {true, false, true, false};
  if (record->state == kStateProcessed) {
    return copyToFolder ? FileActions{true, true, true, true} : FileActions{false, true, false, true};
  }
  return {};
}

}  // namespace trimdesk
