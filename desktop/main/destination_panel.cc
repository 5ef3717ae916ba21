#include "main/destination_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "util/icons.h"
#include "util/message_box.h"

namespace trimdesk {

namespace {
constexpr int kPinButtonWidthPx = 18;
constexpr int kPinButtonHeightPx = 20;
constexpr int kLogHeightPx = 89;
}  // namespace

DestinationPanel::DestinationPanel(QWidget* parent) : QGroupBox(QStringLiteral("Destination"), parent) {
  m_itself = new QRadioButton(QStringLiteral("Process files to itself"));
  m_toFolder = new QRadioButton(QStringLiteral("Process files to folder"));
  m_folder = new QLineEdit;
  m_folder->setPlaceholderText(QStringLiteral("Destination folder"));
  m_folder->setToolTip(QStringLiteral("Type a folder and press Enter, or choose one below"));

  m_lock = new QToolButton;
  m_lock->setIcon(AppIcon(QStringLiteral("pin")));
  m_lock->setToolTip(QStringLiteral("Keep the panel open"));
  m_unlock = new QToolButton;
  m_unlock->setIcon(AppIcon(QStringLiteral("unpin")));
  m_unlock->setToolTip(QStringLiteral("Let the panel hide"));
  for (QToolButton* button : {m_lock, m_unlock}) {
    button->setAutoRaise(true);
    button->setFixedSize(kPinButtonWidthPx, kPinButtonHeightPx);
    button->setIconSize(QSize(kPinButtonWidthPx - 4, kPinButtonWidthPx - 4));
  }
  m_unlock->hide();

  m_folders = new QFileSystemModel(this);
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  m_folders->setRootPath(QDir::rootPath());
  m_tree = new QTreeView;
  m_tree->setModel(m_folders);
  m_tree->setRootIndex(m_folders->index(QDir::rootPath()));
  for (int column = 1; column < m_folders->columnCount(); ++column) m_tree->hideColumn(column);
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);

  m_log = new QPlainTextEdit;
  m_log->setReadOnly(true);
  m_log->setFixedHeight(kLogHeightPx);
  m_log->hide();

  auto* choiceRow = new QHBoxLayout;
  choiceRow->addWidget(m_itself);
  choiceRow->addStretch();
  choiceRow->addWidget(m_lock, 0, Qt::AlignTop);
  choiceRow->addWidget(m_unlock, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choiceRow);
  layout->addWidget(m_toFolder);
  layout->addWidget(m_folder);
  layout->addWidget(m_tree, 1);
  layout->addWidget(m_log);

  connect(m_itself, &QRadioButton::clicked, this, &DestinationPanel::ChoiceClicked);
  connect(m_toFolder, &QRadioButton::clicked, this, &DestinationPanel::ChoiceClicked);
  connect(m_folder, &QLineEdit::textChanged, this, &DestinationPanel::DestinationChanged);
  connect(m_folder, &QLineEdit::returnPressed, this, &DestinationPanel::FolderEntered);
  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &DestinationPanel::TreeMoved);
  connect(m_lock, &QToolButton::clicked, this, [this] { SetPinned(true); });
  connect(m_unlock, &QToolButton::clicked, this, [this] {
    SetPinned(false);
    setFocus();
  });
  m_toFolder->setChecked(true);
}

bool DestinationPanel::IsCopyToFolder() const { return !m_itself->isChecked(); }

QString DestinationPanel::GetDestinationFolder() const { return IsCopyToFolder() ? m_folder->text() : QString(); }

QString DestinationPanel::FolderText() const { return m_folder->text(); }

void DestinationPanel::SetCopyToFolder(bool toFolder) {
  (toFolder ? m_toFolder : m_itself)->setChecked(true);
  ChoiceClicked();
}

void DestinationPanel::SetDestinationFolder(const QString& path) {
  MoveTreeTo(path);
  m_folder->setText(path);
}

void DestinationPanel::SetPinned(bool pinned) {
  m_pinned = pinned;
  m_unlock->setVisible(pinned);
  m_lock->setVisible(!pinned);
}

void DestinationPanel::FocusChoice() { (m_itself->isChecked() ? m_itself : m_toFolder)->setFocus(); }

void DestinationPanel::Log(const QString& text) { m_log->appendPlainText(text); }

QString DestinationPanel::LogText() const { return m_log->toPlainText(); }

void DestinationPanel::ChoiceClicked() {
  // The folder text stays when the files go to themselves, ready for the way back.
  const bool toFolder = IsCopyToFolder();
  for (QWidget* control : std::initializer_list<QWidget*>{m_folder, m_tree}) control->setEnabled(toFolder);
  emit DestinationChanged();
}

void DestinationPanel::FolderEntered() {
  const QString typed = m_folder->text();
  if (QFileInfo(typed).isDir()) {
    MoveTreeTo(typed);
    return;
  }
  Beep();
  ShowError(this, QStringLiteral("The folder \"%1\" does not exist.").arg(typed));
}

bool DestinationPanel::MoveTreeTo(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isDir()) return false;
  const QModelIndex index = m_folders->index(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (!index.isValid()) return false;
  m_syncing = true;
  m_tree->setCurrentIndex(index);
  m_tree->scrollTo(index);
  m_syncing = false;
  return true;
}

void DestinationPanel::TreeMoved() {
  // Browsing the tree keeps the edit equal to the browsed folder.
  if (m_syncing) return;
  const QModelIndex current = m_tree->currentIndex();
  if (current.isValid()) m_folder->setText(m_folders->filePath(current));
}

}  // namespace trimdesk
