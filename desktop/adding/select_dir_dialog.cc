#include "adding/select_dir_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "util/message_box.h"

namespace trimdesk {

namespace {

constexpr QSize kChooserSize(289, 374);

// The folder chosen last while the program runs, for both kinds of chooser.
QString& LastChosenFolder() {
  static QString folder;
  return folder;
}

QString MissingFolderText(const QString& folder) {
  return QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
}

FolderChoice Choose(QWidget* parent, const QString& startFolder, bool withFileTypes) {
  const QString start = startFolder.isEmpty() ? LastChosenFolder() : startFolder;
  TfSelectDir dialog(withFileTypes, start, parent);
  if (!withFileTypes && !start.isEmpty() && !dialog.StartFound()) {
    ShowError(parent, QStringLiteral("Can not find directory : \"%1\"").arg(start));
  }
  FolderChoice choice;
  if (dialog.exec() != QDialog::Accepted) return choice;
  choice = {true, dialog.Folder(), dialog.FileTypeIndex()};
  LastChosenFolder() = choice.folder;
  return choice;
}

}  // namespace

TfSelectDir::TfSelectDir(bool withFileTypes, const QString& startFolder, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select Directory"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  m_eDir = new QLineEdit;
  m_folders = new QFileSystemModel(this);
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  m_folders->setRootPath(QDir::rootPath());
  m_dlDir = new QTreeView;
  m_dlDir->setModel(m_folders);
  m_dlDir->setRootIndex(m_folders->index(QDir::rootPath()));
  for (int column = 1; column < m_folders->columnCount(); ++column) m_dlDir->hideColumn(column);
  m_dlDir->setHeaderHidden(true);

  auto* top = new QFormLayout;
  top->addRow(QStringLiteral("Directory"), m_eDir);
  if (withFileTypes) {
    m_cbMaskType = new QComboBox;
    m_cbMaskType->addItems({QStringLiteral("*.html;*.htm;*.shtml"), QStringLiteral("*.*")});
    top->addRow(QStringLiteral("Files types"), m_cbMaskType);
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
  layout->addLayout(top);
  layout->addWidget(m_dlDir, 1);
  layout->addWidget(buttons);
  resize(kChooserSize);

  connect(m_dlDir->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!m_syncing && current.isValid()) m_eDir->setText(m_folders->filePath(current));
  });
  connect(m_eDir, &QLineEdit::returnPressed, this, &TfSelectDir::FolderEntered);
  if (!startFolder.isEmpty()) {
    m_startFound = MoveTo(startFolder);
    m_eDir->setText(startFolder);
  }
}

QString TfSelectDir::Folder() const { return m_eDir->text(); }

int TfSelectDir::FileTypeIndex() const { return m_cbMaskType ? m_cbMaskType->currentIndex() : 0; }

bool TfSelectDir::MoveTo(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  const QModelIndex index = m_folders->index(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  if (!index.isValid()) return false;
  m_syncing = true;
  m_dlDir->setCurrentIndex(index);
  m_dlDir->scrollTo(index);
  m_syncing = false;
  return true;
}

void TfSelectDir::FolderEntered() {
  if (MoveTo(m_eDir->text())) return;
  Beep();
  ShowError(this, MissingFolderText(m_eDir->text()));
}

void TfSelectDir::accept() {
  if (!QFileInfo(m_eDir->text()).isDir()) {
    Beep();
    ShowError(this, MissingFolderText(m_eDir->text()));
    return;
  }
  QDialog::accept();
}

FolderChoice ChooseFolderWithMask(QWidget* parent, const QString& startFolder) {
  return Choose(parent, startFolder, true);
}

FolderChoice ChooseFolder(QWidget* parent, const QString& startFolder) { return Choose(parent, startFolder, false); }

}  // namespace trimdesk
