/*
 * Matches file names against wildcard patterns and walks a folder tree in bounded steps, handing
 * each matching file to a callback. Patterns are compiled once per scan into optional expressions,
 * where an absent expression matches every name. A lister function supplies each folder's files
 * and sub-folders, so the walk can run on a listing other than the disk. A stack of local folder
 * paths keeps the walk's place between calls to Step.
 */
#include "adding/folder_scan.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include "batch/default_masks.h"
#include "util/include_slash.h"

namespace trimdesk {

QStringList PatternsForChoice(int choice) {
  // Any choice other than 1 falls back to the default masks, split on ';'.
  if (choice == 1) return {QStringLiteral("*.*")};
  return QString::fromLatin1(lib::kDefaultMasks).split(u';');
}

QStringList DropPatterns() { return {QStringLiteral("*.html")}; }

namespace {

// "*.*" and "*" match every name; other patterns become an anchored expression.
std::optional<QRegularExpression> CompilePattern(const QString& pattern) {
  if (pattern == QStringLiteral("*.*") || pattern == QStringLiteral("*")) return std::nullopt;
  return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                            QRegularExpression::CaseInsensitiveOption);
}

bool Matches(const std::optional<QRegularExpression>& expression, const QString& name) {
  // An absent expression stands for "*.*" or "*" and accepts any name, dotted or not.
  return !expression || expression->match(name).hasMatch();
}

}  // namespace

bool MatchesPattern(const QString& name, const QString& pattern) { return Matches(CompilePattern(pattern), name); }

std::optional<FolderEntries> ListFolder(const QString& folder) {
  const QDir dir(folder);
  if (!dir.exists() || !dir.isReadable()) return std::nullopt;
  FolderEntries entries;
  // Hidden and system entries are listed as well; both lists come sorted by name.
  const QDir::Filters hidden = QDir::Hidden | QDir::System;
  entries.files = dir.entryList(QDir::Files | hidden, QDir::Name);
  // Links to folders are not followed: a link to a parent would never end.
  entries.folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | hidden, QDir::Name);
  return entries;
}

FolderScan::FolderScan(const QString& root, const QStringList& patterns, FolderLister lister)
    : m_root(root), m_lister(std::move(lister)) {
  for (const QString& pattern : patterns) m_patterns.push_back(CompilePattern(pattern));
  // The empty local path stands for the root itself, so the first step lists the root.
  m_pending.push_back(QString());
}

bool FolderScan::Step(int fileBudget, const AddFile& add) {
  // The budget is checked only between folders, so a step can overshoot it: with a budget of 10
  // and a first folder holding 25 matches, all 25 are added before the step ends. A budget of zero
  // or less scans nothing and only reports whether the tree is done.
  const int stopAt = m_found + fileBudget;
  while (!m_pending.empty() && m_found < stopAt) {
    const QString local = IncludeSlash(m_pending.back());
    m_pending.pop_back();
    // The lister gets the root with a trailing slash joined to the slash-ended local path.
    const std::optional<FolderEntries> entries = m_lister(IncludeSlash(m_root) + local);
    if (!entries) continue;  // an unreadable folder adds nothing and stops nothing
    QSet<QString> taken;
    for (const std::optional<QRegularExpression>& pattern : m_patterns) {
      for (const QString& name : entries->files) {
        if (!Matches(pattern, name)) continue;
        // Keys are case-folded and kept per folder, so a file matched by two patterns, or two
        // names differing only in letter case, is added once; files come in pattern order, then
        // name order.
        const QString key = name.toCaseFolded();
        if (taken.contains(key)) continue;
        taken.insert(key);
        add(name, m_root, local);
        ++m_found;
      }
    }
    // Pushed in reverse, so the first sub-folder is scanned next.
    for (qsizetype i = entries->folders.size(); i-- > 0;) m_pending.push_back(local + entries->folders[i]);
  }
  // True once the last pending folder has been listed.
  return m_pending.empty();
}

}  // namespace trimdesk
