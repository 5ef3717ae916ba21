#include "util/folder_tree.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "util/message_box.h"

namespace trimdesk {

QString MissingFolderText(const QString& folder) {
  return QStringLiteral("The folder \"%1\" does not exist.").arg(folder);
}

FolderTree::FolderTree(const QString& label, QWidget* parent) : QWidget(parent) {
  m_edit = new QLineEdit;
  m_folders = new QFileSystemModel(this);
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  m_folders->setRootPath(QDir::rootPath());
  m_tree = new QTreeView;
  m_tree->setModel(m_folders);
  m_tree->setRootIndex(m_folders->index(QDir::rootPath()));
  for (int column = 1; column < m_folders->columnCount(); ++column) m_tree->hideColumn(column);
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);

  m_rows = new QFormLayout;
  if (label.isEmpty()) {
    m_rows->addRow(m_edit);
  } else {
    m_rows->addRow(label, m_edit);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(m_rows);
  layout->addWidget(m_tree, 1);

  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    // Browsing the tree keeps the edit equal to the browsed folder.
    if (!m_syncing && current.isValid()) m_edit->setText(m_folders->filePath(current));
  });
  connect(m_edit, &QLineEdit::textChanged, this, &FolderTree::TextChanged);
  // Enter in the edit moves the tree, and goes no further: a dialog around
  // the tree must not take it for its default button as well.
  m_edit->installEventFilter(this);
  // Folders arrive, and are sorted, in batches after their folder has loaded.
  connect(m_folders, &QFileSystemModel::directoryLoaded, this, &FolderTree::FolderLoaded);
  connect(m_folders, &QFileSystemModel::rowsInserted, this, &FolderTree::FolderLoaded);
  connect(m_folders, &QFileSystemModel::layoutChanged, this, &FolderTree::FolderLoaded);
  connect(m_tree, &QTreeView::pressed, this, [this] { m_scrollPending = false; });
  connect(m_tree->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_scrollPending = false; });
}

void FolderTree::AddRow(const QString& label, QWidget* field) { m_rows->addRow(label, field); }

QString FolderTree::Text() const { return m_edit->text(); }

bool FolderTree::SetText(const QString& path) {
  const bool shown = MoveTo(path);
  m_edit->setText(path);
  return shown;
}

bool FolderTree::MoveTo(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
  const QModelIndex index = m_folders->index(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
  if (!index.isValid()) return false;
  m_syncing = true;
  m_tree->setCurrentIndex(index);
  m_tree->scrollTo(index);
  m_syncing = false;
  m_scrollPending = true;
  return true;
}

void FolderTree::FolderLoaded() {
  // Rows that arrive above the current folder push it away: scroll back to it
  // until the user moves the tree.
  if (!m_scrollPending) return;
  // After the tree has laid out the new rows.
  QTimer::singleShot(0, this, [this] {
    if (m_scrollPending && m_tree->currentIndex().isValid()) m_tree->scrollTo(m_tree->currentIndex());
  });
}

bool FolderTree::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_edit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FolderEntered();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FolderTree::FolderEntered() {
  if (MoveTo(m_edit->text())) return;
  Beep();
  ShowError(this, MissingFolderText(m_edit->text()));
}

}  // namespace trimdesk
