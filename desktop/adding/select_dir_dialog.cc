/*
 * Builds and runs the folder chooser, and remembers the last accepted folder for the rest of the
 * program's run. Choose starts from the given folder or, when that is empty, from the remembered
 * one. The dialog fills its tree from that text, and accept keeps the dialog open while the text
 * names no existing folder. Only an accepted choice updates the remembered folder.
 */
#include "adding/select_dir_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "batch/default_masks.h"
#include "util/folder_tree.h"
#include "util/message_box.h"

namespace trimdesk {

namespace {

constexpr QSize kChooserSize(289, 374);

// The folder chosen last while the program runs, for both kinds of chooser.
QString& LastChosenFolder() {
  // Empty until the first accepted choice, so the first chooser opens without a start folder
  // unless one is given.
  static QString folder;
  return folder;
}

FolderChoice Choose(QWidget* parent, const QString& startFolder, bool withFileTypes) {
  const QString start = startFolder.isEmpty() ? LastChosenFolder() : startFolder;
  TfSelectDir dialog(withFileTypes, start, parent);
  // Only the plain chooser reports a start folder its tree could not show; the one with file types
  // opens without a word.
  if (!withFileTypes && !start.isEmpty() && !dialog.StartFound()) {
    ShowError(parent, MissingFolderText(start));
  }
  FolderChoice choice;
  // A cancelled dialog returns the default choice: not accepted, an empty folder and index 0.
  if (dialog.exec() != QDialog::Accepted) return choice;
  choice = {true, dialog.Folder(), dialog.FileTypeIndex()};
  LastChosenFolder() = choice.folder;
  return choice;
}

}  // namespace

TfSelectDir::TfSelectDir(bool withFileTypes, const QString& startFolder, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Directory"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  m_folder = new FolderTree(QStringLiteral("Directory"));
  if (withFileTypes) {
    m_cbMaskType = new QComboBox;
    // The item order matches PatternsForChoice: index 0 the default masks, index 1 every file.
    m_cbMaskType->addItems({QString::fromLatin1(lib::kDefaultMasks), QStringLiteral("*.*")});
    m_folder->AddRow(QStringLiteral("Files types"), m_cbMaskType);
  }
  auto* buttons = new QDialogButtonBox;
  // No default button: Enter in the edit moves the tree rather than closing.
  for (QPushButton* button : {buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole),
                              buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)}) {
    button->setAutoDefault(false);
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_folder, 1);
  layout->addWidget(buttons);
  resize(kChooserSize);

  // With no start folder the tree is left as built and StartFound stays false.
  if (!startFolder.isEmpty()) m_startFound = m_folder->SetText(startFolder);
  // The start folder's text is selected, so that typing replaces it.
  m_folder->Edit()->selectAll();
  m_folder->Edit()->setFocus();
}

QString TfSelectDir::Folder() const { return m_folder->Text(); }

// Without the file-type row the index is 0, the default masks.
int TfSelectDir::FileTypeIndex() const { return m_cbMaskType ? m_cbMaskType->currentIndex() : 0; }

void TfSelectDir::accept() {
  // The dialog beeps, reports the folder and stays open for another try.
  if (!QFileInfo(Folder()).isDir()) {
    Beep();
    ShowError(this, MissingFolderText(Folder()));
    return;
  }
  QDialog::accept();
}

FolderChoice ChooseFolderWithMask(QWidget* parent, const QString& startFolder) {
  return Choose(parent, startFolder, true);
}

FolderChoice ChooseFolder(QWidget* parent, const QString& startFolder) { return Choose(parent, startFolder, false); }

}  // namespace trimdesk
