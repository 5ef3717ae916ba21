// The results of a run, kept on the main thread until the progress window
// closes, and how they reach the file table.
#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "files/file_table.h"

namespace trimdesk {

// One file's outcome as the engine reported it.
struct TFileInfo {
  int state = 0;
  int originalSize = -1;
  int newSize = -1;
  QString fileName;  // the path relative to the file's root folder
  QString message;
  int fileIndex = -1;  // the file's place in the run's work order, counted from 0
  QString reason;      // why a failed file failed, in the engine's words; may be empty
};

// What a failed file's row says: the report's message, then its reason when there is one.
QString FailureText(const QString& message, const QString& reason);

// Results in the order they arrived, keyed by their lower-cased file name; duplicates are kept.
class TFilesList {
 public:
  void Add(const TFileInfo& info);
  // The first record whose key equals the name without regard to case, or none.
  const TFileInfo* Find(const QString& name) const;
  int Count() const { return int(m_records.size()); }
  const TFileInfo& At(int index) const { return *m_records[size_t(index)].info; }
  void Clear() { m_records.clear(); }

 private:
  struct Entry {
    QString key;
    std::unique_ptr<TFileInfo> info;
  };
  std::vector<Entry> m_records;
};

// The name under which a row's result arrives: IncludeSlash(LocalPath) + FileName.
QString ResultKey(const FileRecord& record);

// Writes every result into the row it belongs to: sentRows lists the rows of
// the run's work order, so a record's file index names its row, and rows of
// equal relative paths below different roots each get their own result. A
// later report of the same file overrides an earlier one. Rows that are gone,
// no longer in state 1, or whose name does not match the report are left
// alone; a row without a report (a cancelled run) stays in state 1. A failed
// row keeps no compressed size (nothing was written) and keeps its reason.
void ApplyResults(FileTable& table, const std::vector<FileTable::RowId>& sentRows, const TFilesList& results);

}  // namespace trimdesk
