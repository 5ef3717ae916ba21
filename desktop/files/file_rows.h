// Operations on file rows that reach the disk: adding a file with its size,
// the places of a row's original and optimized file, and refreshing sizes.
#pragma once

#include <QString>

#include "files/file_table.h"

namespace trimdesk {

// Inserts a row in state 1 whose size is measured now (empty when it cannot be).
FileTable::RowId AddFileRecord(FileTable& table, const QString& name, const QString& rootFolder,
                               const QString& localFolder);

QString OriginalFilePath(const FileRecord& record);
// Below the destination in folder mode; in place the original was replaced.
QString OptimizedFilePath(const FileRecord& record, bool copyToFolder, const QString& destinationFolder);

// Measures every row again: a processed row its optimized file, any other row
// its original (and starts over in state 1); a vanished file marks its row failed with sizes 0.
void RefreshSizes(FileTable& table, bool copyToFolder, const QString& destinationFolder);

// Which of the grid's four view/open actions a row offers.
struct FileActions {
  bool viewOriginal = false;
  bool viewOptimized = false;
  bool openOriginal = false;
  bool openOptimized = false;
};
FileActions ActionsForRow(const FileRecord* record, bool copyToFolder);

}  // namespace trimdesk
