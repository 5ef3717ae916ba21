/*
 * Keeps the engine's reports in arrival order, with lookup by name regardless of case, and writes
 * them into the file table after a run. ApplyResults maps each report to a table row through its
 * file index, and lets a later report of the same file replace an earlier one.
 */
#include "run/results_list.h"

#include "util/include_slash.h"

namespace trimdesk {

void TFilesList::Add(const TFileInfo& info) {
  m_records.push_back({info.fileName.toLower(), std::make_unique<TFileInfo>(info)});
}

const TFileInfo* TFilesList::Find(const QString& name) const {
  const QString key = name.toLower();
  for (const Entry& entry : m_records) {
    if (entry.key.compare(key, Qt::CaseInsensitive) == 0) return entry.info.get();
  }
  return nullptr;
}

QString FailureText(const QString& message, const QString& reason) {
  if (reason.isEmpty()) return message;
  if (message.isEmpty()) return reason;
  return message + QStringLiteral(": ") + reason;
}

QString ResultKey(const FileRecord& record) { return IncludeSlash(record.localPath) + record.fileName; }

void ApplyResults(FileTable& table, const std::vector<FileTable::RowId>& sentRows, const TFilesList& results) {
  // The last report of each file wins: a replacement that fails after a good report is reported again.
  std::vector<const TFileInfo*> last(sentRows.size(), nullptr);
  for (int i = 0; i < results.Count(); ++i) {
    const TFileInfo& info = results.At(i);
    // Reports with an index outside the work order are skipped.
    if (info.fileIndex >= 0 && size_t(info.fileIndex) < last.size()) last[size_t(info.fileIndex)] = &info;
  }
  for (size_t i = 0; i < sentRows.size(); ++i) {
    const TFileInfo* info = last[i];
    const FileRecord* record = table.Find(sentRows[i]);
    if (!info || !record || record->state != kStateNotProcessed) continue;
    // A row whose path no longer matches the report's name keeps its state.
    if (ResultKey(*record).compare(info->fileName, Qt::CaseInsensitive) != 0) continue;
    table.Update(sentRows[i], [info](FileRecord& row) {
      const bool failed = info->state == kStateFailed;
      row.compressSize = info->newSize < 0 || failed ? std::nullopt : std::optional<qint64>(info->newSize);
      row.state = info->state;
      // If a failure has no reason, its message is kept instead.
      row.failReason = failed ? (info->reason.isEmpty() ? info->message : info->reason) : QString();
    });
  }
}

}  // namespace trimdesk
