// List documents (.fls): the file list and its destination in the engine's
// file-list format, which is also the work order of a run.
#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "files/file_table.h"

namespace trimdesk {

struct FileListEntry {
  QString name;
  QString rootDir;
  QString localDir;
};

struct FileListDocument {
  std::vector<FileListEntry> files;
  bool hasDestination = false;
  bool copyToFolder = true;
  std::optional<QString> destinationDir;
};

struct BuiltFileList {
  QByteArray xml;
  qint64 totalOriginalSize = 0;
  std::vector<FileTable::RowId> rows;  // the rows written, in document order
};

// Every row in the table's sort order, or only those in state 1 (a run).
BuiltFileList BuildFileListDocument(const QString& settingsPath, const FileTable& table, bool onlyUnprocessed,
                                    bool copyToFolder, const QString& destinationFolder);

// Reads a list document; the reason when it is not one.
std::optional<QString> ReadFileListDocument(const QByteArray& xml, FileListDocument& document);

// The name a save dialog's choice is written under: with the list filter
// chosen, ".fls" is added unless the name already has it (any letter case).
QString WithListExtension(const QString& chosen, bool listFilterChosen);

}  // namespace trimdesk
