// Walks a folder tree for the files to add: in each folder its files first
// (pattern by pattern, a file matched twice taken once), then its sub-folders,
// depth first. The walk runs in steps so a window stays responsive.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace trimdesk {

// The patterns of the folder chooser's file-type choice: 0 the HTML kinds, 1 every file.
QStringList PatternsForChoice(int choice);
// Patterns of a folder dropped on the window.
QStringList DropPatterns();
// Wildcards "*" and "?" without regard to case; "*.*" matches every name, dotted or not.
bool MatchesPattern(const QString& name, const QString& pattern);

struct FolderEntries {
  QStringList files;    // regular files, by name
  QStringList folders;  // sub-folders, by name, links to folders left out
};
// Lists one folder; nothing when it cannot be read.
using FolderLister = std::function<std::optional<FolderEntries>(const QString& folder)>;
std::optional<FolderEntries> ListFolder(const QString& folder);

class FolderScan {
 public:
  // Receives each file found: its name, the root as given, and its sub-folder below the root.
  using AddFile = std::function<void(const QString& name, const QString& root, const QString& local)>;

  FolderScan(const QString& root, const QStringList& patterns, FolderLister lister = ListFolder);

  // Scans folders until at least fileBudget files were found or the tree is done;
  // returns whether the whole tree is done.
  bool Step(int fileBudget, const AddFile& add);
  bool Done() const { return m_pending.empty(); }
  int FilesFound() const { return m_found; }

 private:
  QString m_root;
  std::vector<std::optional<QRegularExpression>> m_patterns;
  FolderLister m_lister;
  std::vector<QString> m_pending;  // local folders still to scan, the next one last
  int m_found = 0;
};

}  // namespace trimdesk
