/*
 * Keeps at most kRecentCapacity paths, newest first, and treats paths that differ only in case as
 * one entry. Stores them as file elements with a name attribute under an OpenedFiles root. Load
 * replays the stored entries through Add, so the same rules hold for loaded entries.
 */
#include "documents/recent_list.h"

#include <pugixml.hpp>

#include "util/xml_util.h"

namespace trimdesk {

void RecentList::Add(const QString& path) {
  // Removing first turns Add into a move: re-adding the third entry puts it first and keeps the
  // size, while a new path on a full list of 8 pushes out the oldest.
  Remove(path);
  m_entries.prepend(path);
  while (m_entries.size() > kRecentCapacity) m_entries.removeLast();
}

void RecentList::Remove(const QString& path) {
  m_entries.removeIf([&path](const QString& entry) { return entry.compare(path, Qt::CaseInsensitive) == 0; });
}

QStringList RecentList::MenuEntries(const QString& documentName) const {
  QStringList entries;
  for (const QString& entry : m_entries) {
    // Lower-cased text is compared, so the open document is hidden whatever its case.
    if (entry.toLower() != documentName.toLower()) entries << entry;
  }
  return entries;
}

void RecentList::Load(const QString& path) {
  pugi::xml_document document;
  if (LoadXmlFile(document, path)) return;
  const pugi::xml_node list = FindNode(document.document_element(), "OpenedFiles");
  if (!list) return;
  // From the last entry up, so the file's order is kept.
  for (pugi::xml_node file = list.last_child(); file; file = file.previous_sibling()) {
    // Only element children named file that have a name attribute count; any other node is
    // skipped.
    if (file.type() == pugi::node_element && std::string_view(file.name()) == "file" && HasAttribute(file, "name")) {
      Add(AttributeText(file, "name"));
    }
  }
}

std::optional<QString> RecentList::Save(const QString& path) const {
  pugi::xml_document document;
  // The document starts from an empty root, so nothing from the older file remains.
  document.load_string("<OpenedFiles></OpenedFiles>");
  for (const QString& entry : m_entries) SetAttribute(document.document_element().append_child("file"), "name", entry);
  return SaveXmlFile(document, path);
}

}  // namespace trimdesk
