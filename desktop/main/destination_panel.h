// Where optimized files go: over the originals or below a folder chosen in a
// folder tree. The main window slides this panel in and out.
#pragma once

#include <QGroupBox>

class QFileSystemModel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class QTreeView;

namespace trimdesk {

class DestinationPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit DestinationPanel(QWidget* parent = nullptr);

  bool IsCopyToFolder() const;
  // The folder text in folder mode, else empty.
  QString GetDestinationFolder() const;
  // The folder text whatever the mode.
  QString FolderText() const;
  void SetCopyToFolder(bool toFolder);
  // Moves the folder tree to path when it can, and shows path in the edit either way.
  void SetDestinationFolder(const QString& path);

  bool Pinned() const { return m_pinned; }
  void SetPinned(bool pinned);
  // Gives the focus to the checked choice.
  void FocusChoice();
  // Appends a line to the hidden log.
  void Log(const QString& text);
  QString LogText() const;

 signals:
  // The choice or the folder text changed: the list differs from its document.
  void DestinationChanged();

 private:
  void ChoiceClicked();
  void FolderEntered();
  void TreeMoved();
  bool MoveTreeTo(const QString& path);

  QRadioButton* m_itself;
  QRadioButton* m_toFolder;
  QLineEdit* m_folder;
  QToolButton* m_lock;
  QToolButton* m_unlock;
  QTreeView* m_tree;
  QFileSystemModel* m_folders;
  QPlainTextEdit* m_log;
  bool m_pinned = false;
  bool m_syncing = false;
};

}  // namespace trimdesk
