// The folder chooser: a folder tree, the folder's text, and for Add Folder
// the kind of files to take.
#pragma once

#include <QDialog>

class QComboBox;

namespace trimdesk {

class FolderTree;

struct FolderChoice {
  bool accepted = false;
  QString folder;
  int fileTypeIndex = 0;
};

class TfSelectDir : public QDialog {
  Q_OBJECT

 public:
  TfSelectDir(bool withFileTypes, const QString& startFolder, QWidget* parent = nullptr);
  QString Folder() const;
  int FileTypeIndex() const;
  // Ok is refused while the text names no existing folder; Cancel always closes.
  void accept() override;
  // Whether the start folder could be shown in the tree.
  bool StartFound() const { return m_startFound; }

 private:
  FolderTree* m_folder;
  QComboBox* m_cbMaskType = nullptr;
  bool m_startFound = false;
};

// The chooser with its file-type row (Add Folder).
FolderChoice ChooseFolderWithMask(QWidget* parent, const QString& startFolder);
// The chooser alone; a start folder that cannot be found is reported.
FolderChoice ChooseFolder(QWidget* parent, const QString& startFolder);

}  // namespace trimdesk
