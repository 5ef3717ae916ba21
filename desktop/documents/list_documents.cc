/*
 * Carries out New, Open, Save, Save As and reopening of a list document on top of a FileTable and
 * a RecentList. Any action that would drop the list first goes through QuerySaveChanges, which may
 * itself call Save. Save builds the XML from the table and the host's folder mode and writes it
 * atomically. Load parses the whole file before it refills the table inside one host update batch.
 * A successful save or load makes the path the name, moves it to the top of the recent list and
 * clears the modified flag.
 */
#include "documents/list_documents.h"

#include <QFile>

#include "documents/file_list_document.h"
#include "files/file_rows.h"
#include "util/file_dialogs.h"
#include "util/message_box.h"
#include "util/xml_util.h"

namespace trimdesk {

namespace {
const QString kListFilter = QStringLiteral("File list file (*.fls)");
const QString kListFilters = kListFilter + QStringLiteral(";;All files (*)");
}  // namespace

ListDocuments::ListDocuments(const AppPaths& paths, FileTable& table, ListDocumentHost& host)
    : m_paths(paths), m_table(table), m_host(host) {
  // The recent list is read once here; a fresh list stays empty when the file cannot be read.
  m_recent.Load(m_paths.recentPath);
}

bool ListDocuments::QuerySaveChanges() {
  return trimdesk::QuerySaveChanges(
      m_table.Modified(),
      [this] { return AskYesNoCancel(m_host.DialogParent(), QStringLiteral("Do you want to save the changes?")); },
      [this] { return Save(); });
}

SaveResult ListDocuments::Save() {
  SaveResult result = SaveResult::kSaved;
  QString path = m_name;
  // Without a name the user picks one; kSavedAs tells the caller that a new name was chosen.
  if (path.isEmpty()) {
    const std::optional<SaveChoice> choice =
        AskSaveFileName(m_host.DialogParent(), QStringLiteral("Save As"), kListFilters, QStringLiteral("fls"));
    if (!choice) return SaveResult::kCancelled;
    path = WithListExtension(choice->path, choice->nameFilter == kListFilter);
    result = SaveResult::kSavedAs;
  }
  // The destination folder is written only in copy-to-folder mode.
  const QString folder = m_host.IsCopyToFolder() ? m_host.FolderText() : QString();
  const BuiltFileList built =
      BuildFileListDocument(m_paths.settingsPath, m_table, false, m_host.IsCopyToFolder(), folder);
  // On a write failure the name, the recent list and the modified flag stay as they were, and
  // kCancelled stops the action waiting in QuerySaveChanges.
  if (const std::optional<QString> error = WriteFileAtomically(path, built.xml)) {
    ShowError(m_host.DialogParent(), QStringLiteral("Cannot save file %1: %2").arg(path, *error));
    return SaveResult::kCancelled;
  }
  m_name = path;
  m_recent.Add(path);
  m_table.SetModified(false);
  return result;
}

SaveResult ListDocuments::SaveAs() {
  // Clearing the name makes Save ask for one.
  m_name.clear();
  return Save();
}

void ListDocuments::New() {
  if (!QuerySaveChanges()) return;
  m_name.clear();
  m_host.ClearList();
  m_table.SetModified(false);
}

void ListDocuments::Open() {
  if (!QuerySaveChanges()) return;
  const QString path = AskOpenFileName(m_host.DialogParent(), QStringLiteral("Open"), kListFilters);
  if (path.isEmpty()) return;
  if (const std::optional<QString> error = Load(path)) {
    ShowError(m_host.DialogParent(), QStringLiteral("Cannot open file %1: %2").arg(path, *error));
  }
}

std::optional<QString> ListDocuments::Load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  FileListDocument document;
  // The whole document is read before the list changes, so a failure loses nothing.
  if (std::optional<QString> error = ReadFileListDocument(file.readAll(), document)) return error;

  // Each AddFileRecord measures its file on disk while the host holds its update batch.
  m_host.BeginListUpdate();
  m_table.Recreate();
  for (const FileListEntry& entry : document.files) AddFileRecord(m_table, entry.name, entry.rootDir, entry.localDir);
  m_name = path;
  m_host.SetCopyToFolder(document.copyToFolder);
  if (document.copyToFolder && document.destinationDir) m_host.SetDestinationFolder(*document.destinationDir);
  // The list and its destination are as they were saved, whatever the screen showed before.
  m_table.SetModified(false);
  m_recent.Add(path);
  // The first row of the new order and view becomes current, and kNoRow is passed as the
  // remembered row.
  m_table.SetCurrent(m_table.ViewRow(0));
  m_host.EndListUpdate(FileTable::kNoRow);
  return std::nullopt;
}

void ListDocuments::OpenRecent(const QString& path) {
  if (!QuerySaveChanges()) return;
  if (Load(path)) {
    ShowError(m_host.DialogParent(), QStringLiteral("Cannot open file ") + path);
    // A path that fails to load is dropped from the recent list, so the menu stops offering it.
    m_recent.Remove(path);
  }
}

void ListDocuments::WriteRecent() {
  if (const std::optional<QString> error = m_recent.Save(m_paths.recentPath)) {
    ShowError(m_host.DialogParent(),
              QStringLiteral("The recent list could not be saved to \"%1\": %2").arg(m_paths.recentPath, *error));
  }
}

}  // namespace trimdesk
