// A folder's text above a tree of the file system's folders, kept in step:
// browsing the tree writes the edit, Enter in the edit moves the tree. The
// select-folder dialog and the destination panel both choose folders with it.
#pragma once

#include <QWidget>

class QFileSystemModel;
class QFormLayout;
class QLineEdit;
class QTreeView;

namespace trimdesk {

// The message for a folder text that names no existing folder.
QString MissingFolderText(const QString& folder);

class FolderTree : public QWidget {
  Q_OBJECT

 public:
  // label, when given, stands left of the edit.
  explicit FolderTree(const QString& label = QString(), QWidget* parent = nullptr);

  // Adds a row between the edit and the tree.
  void AddRow(const QString& label, QWidget* field);
  QString Text() const;
  // Shows path in the edit and, when it is a folder, in the tree too; returns whether the tree shows it.
  bool SetText(const QString& path);
  // Makes folder the tree's current folder and scrolls to it; false when it is no folder.
  bool MoveTo(const QString& folder);
  QLineEdit* Edit() const { return m_edit; }
  QTreeView* Tree() const { return m_tree; }

 signals:
  void TextChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FolderEntered();
  void FolderLoaded();

  QLineEdit* m_edit;
  QTreeView* m_tree;
  QFileSystemModel* m_folders;
  QFormLayout* m_rows;
  bool m_syncing = false;
  // The folders load in the background: until the user moves the tree, each
  // folder loaded scrolls the tree back to the current one.
  bool m_scrollPending = false;
};

}  // namespace trimdesk
