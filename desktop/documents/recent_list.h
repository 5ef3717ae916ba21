// The last list documents used, most recent first, kept in Files.xml.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace trimdesk {

inline constexpr int kRecentCapacity = 8;

class RecentList {
 public:
  // Moves path to the top; two paths are one entry when equal without regard to case.
  void Add(const QString& path);
  void Remove(const QString& path);
  const QStringList& Entries() const { return m_entries; }
  // The entries a menu offers: all but the open document.
  QStringList MenuEntries(const QString& documentName) const;

  // Reads the file; any error leaves the list as it is.
  void Load(const QString& path);
  // Writes the file; the reason when it cannot.
  std::optional<QString> Save(const QString& path) const;

 private:
  QStringList m_entries;
};

}  // namespace trimdesk
