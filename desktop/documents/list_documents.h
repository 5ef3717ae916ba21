// The list document behind the file list: New, Open, Save, Save As and the
// recent list. Not a window: it asks through the message and file-dialog
// seams and changes the list through its host.
#pragma once

#include <optional>

#include <QString>

#include "documents/recent_list.h"
#include "documents/save_changes.h"
#include "files/file_table.h"
#include "util/app_paths.h"

class QWidget;

namespace trimdesk {

// What the controller needs of the window that shows the list.
class ListDocumentHost {
 public:
  virtual ~ListDocumentHost() = default;
  // The parent of the dialogs and messages.
  virtual QWidget* DialogParent() = 0;
  // Batch changes of the table, as the window shows them.
  virtual void BeginListUpdate() = 0;
  virtual void EndListUpdate(FileTable::RowId rememberedRow) = 0;
  virtual void ClearList() = 0;
  virtual bool IsCopyToFolder() const = 0;
  // The folder text whatever the mode.
  virtual QString FolderText() const = 0;
  virtual void SetCopyToFolder(bool toFolder) = 0;
  virtual void SetDestinationFolder(const QString& path) = 0;
};

class ListDocuments {
 public:
  ListDocuments(const AppPaths& paths, FileTable& table, ListDocumentHost& host);

  // The document's path; empty for a list never saved.
  QString Name() const { return m_name; }
  void SetName(const QString& name) { m_name = name; }
  RecentList& Recent() { return m_recent; }

  // Whether to go on: an unmodified list goes on; otherwise the user is asked and may save.
  bool QuerySaveChanges();
  // Saves under the document's name, asking for one when there is none.
  SaveResult Save();
  SaveResult SaveAs();
  void New();
  void Open();
  // Reads a list document into the table; on failure the list stays as it was and the reason is returned.
  std::optional<QString> Load(const QString& path);
  void OpenRecent(const QString& path);
  // Writes the recent list; a failure is reported.
  void WriteRecent();

 private:
  AppPaths m_paths;
  FileTable& m_table;
  ListDocumentHost& m_host;
  QString m_name;
  RecentList m_recent;
};

}  // namespace trimdesk
