/*
 * Checks a run's destination before files are sent. DestinationWriteProblem climbs from the folder
 * to the nearest existing ancestor and tries to create a temporary file there.
 * CheckDestinationClash computes the target path each row would get under the folder: a second row
 * with an already seen target yields a refusal, and a row whose folder, root folder or own path
 * coincides with the destination yields a warning. Paths are compared through PathKey, which also
 * folds case on Windows and macOS.
 */
#include "run/destination_check.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include "files/file_rows.h"
#include "util/include_slash.h"

namespace trimdesk {

namespace {

// Paths compared as the file system compares them.
QString PathKey(const QString& path) {
  // On Windows "C:\Out\" and "c:/out" both become the key "c:/out": separators are unified, the
  // trailing slash and dot segments dropped, and case folded.
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
  return clean.toLower();
#else
  return clean;
#endif
}

}  // namespace

std::optional<QString> DestinationWriteProblem(const QString& folder) {
  QString existing = QDir::cleanPath(QDir(folder).absolutePath());
  // For /data/out/new where only /data exists, the loop stops at /data; at a root, parent equals
  // the path and the loop ends even if nothing exists.
  while (!QFileInfo::exists(existing)) {
    const QString parent = QFileInfo(existing).path();
    if (parent == existing) break;
    existing = parent;
  }
  const QFileInfo info(existing);
  if (!info.exists() || !info.isDir()) {
    return QStringLiteral("The destination folder \"%1\" cannot be created: \"%2\" is not a folder.")
        .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(existing));
  }
  // A real file tells more than permission bits: it sees read-only mounts and a superuser alike.
  QTemporaryFile probe(IncludeSlash(existing) + QStringLiteral(".trimdesk-XXXXXX"));
  // QTemporaryFile removes its file when probe goes out of scope, so the probe leaves no file
  // behind.
  if (!probe.open()) {
    return QStringLiteral("No file can be written in the destination folder \"%1\": %2.")
        .arg(QDir::toNativeSeparators(existing), probe.errorString());
  }
  return std::nullopt;
}

DestinationClash CheckDestinationClash(const FileTable& table, const std::vector<FileTable::RowId>& rows,
                                       const QString& folder) {
  DestinationClash clash;
  const QString destination = PathKey(folder);
  QHash<QString, QString> originalOfTarget;
  QString sourceFolder;
  for (FileTable::RowId id : rows) {
    const FileRecord* record = table.Find(id);
    // Rows the table cannot find are skipped.
    if (!record) continue;
    const QString original = OriginalFilePath(*record);
    const QString target = PathKey(OptimizedFilePath(*record, true, folder));
    if (const auto other = originalOfTarget.constFind(target); other != originalOfTarget.constEnd()) {
      // Only the first clash is reported, but the walk continues so the source-folder warning can
      // still be found.
      if (!clash.refusal) {
        clash.refusal = QStringLiteral(
                            "Two files of the list would be written to the same file \"%1\":\n%2\n%3\n"
                            "Remove one of them from the list, or process files to themselves.")
                            .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(*other),
                                 QDir::toNativeSeparators(original));
      }
    } else {
      originalOfTarget.insert(target, original);
    }
    // Only the first matching row is needed, since the warning names the destination folder rather
    // than a file.
    if (sourceFolder.isEmpty() && (PathKey(record->path) == destination || PathKey(record->rootPath) == destination ||
                                   PathKey(original) == target)) {
      sourceFolder = QDir::toNativeSeparators(folder);
    }
  }
  if (!sourceFolder.isEmpty()) {
    clash.warning = QStringLiteral(
                        "The destination folder \"%1\" is a folder the files come from: results may replace "
                        "their originals there.\nOptimize anyway?")
                        .arg(sourceFolder);
  }
  return clash;
}

}  // namespace trimdesk
