// What is checked of a run's destination folder before any file is sent:
// that results can be written there at all, that they do not land on the
// files they come from, and that no two files of the list share a result.
#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "files/file_table.h"

namespace trimdesk {

// Why results cannot be written below `folder`, or none when they can: the
// folder, or the nearest folder above it that exists (the run creates the
// rest), must be a folder that takes a new file.
std::optional<QString> DestinationWriteProblem(const QString& folder);

struct DestinationClash {
  // Two rows whose results would be the same file: the run is refused.
  std::optional<QString> refusal;
  // Results that would land in a folder the files come from: the user is asked.
  std::optional<QString> warning;
};

// Checks the rows a run into `folder` would send.
DestinationClash CheckDestinationClash(const FileTable& table, const std::vector<FileTable::RowId>& rows,
                                       const QString& folder);

}  // namespace trimdesk
