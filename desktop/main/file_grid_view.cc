#include "main/file_grid_view.h"

#include <QHeaderView>
#include <QSet>
#include <QTimer>

#include "files/file_table_model.h"
#include "main/file_grid_delegate.h"

namespace trimdesk {

namespace {
constexpr int kMinColumnWidthPx = 20;
constexpr int kHeaderPaddingPx = 24;  // room for the sort marker
constexpr int kCellPaddingPx = 12;
}  // namespace

FileGridView::FileGridView(FileTable& table, QWidget* parent)
    : QTableView(parent), m_table(table), m_model(new FileTableModel(table, this)) {
  setModel(m_model);
  setItemDelegate(new FileGridDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setShowGrid(true);
  setAlternatingRowColors(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  QHeaderView* header = horizontalHeader();
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setHighlightSections(false);
  header->setMinimumSectionSize(kMinColumnWidthPx);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The columns fill the grid's width: the File column takes what the others
  // leave, at any window size, while the others keep the widths the user gives them.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setSectionResizeMode(int(FileField::kFileName), QHeaderView::Stretch);
  // Columns start wide enough for their titles and their longest usual text.
  const QFontMetrics metrics = fontMetrics();
  const QString widest[] = {
      QString(), "999 999 999",          "999 999 999",
      "100%",    "Wrong processed file", QString(InfoOf(FileField::kPath).displayChars / 2, u'n')};
  for (int column = 1; column < kShownFieldCount; ++column) {
    const int title = metrics.horizontalAdvance(QLatin1String(InfoOf(FileField(column)).title)) + kHeaderPaddingPx;
    header->resizeSection(column, std::max(title, metrics.horizontalAdvance(widest[column]) + kCellPaddingPx));
  }
  connect(header, &QHeaderView::sectionClicked, this, &FileGridView::SortByColumn);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileGridView::GridSelectionChanged);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!m_pushingSelection && current.isValid()) m_table.SetCurrent(m_model->RowIdAt(current.row()));
  });
  ShowSortMarker();
}

void FileGridView::BeginUpdate() { m_model->BeginUpdate(); }

void FileGridView::EndUpdate(FileTable::RowId rememberedRow) {
  if (rememberedRow != FileTable::kNoRow && m_table.Find(rememberedRow)) m_table.SetCurrent(rememberedRow);
  m_model->EndUpdate();
  if (!m_model->Updating()) PushSelectionToGrid();
}

FileTable::RowId FileGridView::RowIdAt(int row) const { return m_model->RowIdAt(row); }

void FileGridView::PushSelectionToGrid() {
  m_pushingSelection = true;
  QItemSelectionModel* selection = selectionModel();
  QItemSelection rows;
  const int count = m_table.ViewCount();
  const int lastColumn = kShownFieldCount - 1;
  for (int row = 0; row < count;) {
    if (!m_table.IsSelected(m_table.ViewRow(row))) {
      ++row;
      continue;
    }
    int end = row;
    while (end + 1 < count && m_table.IsSelected(m_table.ViewRow(end + 1))) ++end;
    rows.select(m_model->index(row, 0), m_model->index(end, lastColumn));
    row = end + 1;
  }
  selection->select(rows, QItemSelectionModel::ClearAndSelect);
  const int current = m_table.ViewPosition(m_table.Current());
  if (current >= 0) {
    selection->setCurrentIndex(m_model->index(current, 0), QItemSelectionModel::NoUpdate);
    scrollTo(m_model->index(current, 0));
  }
  m_pushingSelection = false;
}

void FileGridView::GridSelectionChanged() {
  if (m_pushingSelection) return;
  // The grid's selection is the user's; the table keeps it in the order rows were picked.
  QSet<FileTable::RowId> now;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) now.insert(m_model->RowIdAt(row));
  }
  for (int row = 0, count = m_table.ViewCount(); row < count; ++row) {
    const FileTable::RowId id = m_table.ViewRow(row);
    if (now.contains(id)) {
      m_table.Select(id);
    } else {
      m_table.Deselect(id);
    }
  }
}

void FileGridView::SortByColumn(int column) {
  const FileTable::RowId current = m_table.Current();
  BeginUpdate();
  m_table.SortByTitle(FileTableModel::FieldOfColumn(column));
  EndUpdate(current);
  ShowSortMarker();
  // The header flips its own marker after the click; ours is the one that counts.
  QTimer::singleShot(0, this, &FileGridView::ShowSortMarker);
}

void FileGridView::ShowSortMarker() {
  QHeaderView* header = horizontalHeader();
  const QSignalBlocker blocker(header);
  const std::optional<FileField> field = m_table.SortField();
  if (!field || int(*field) >= kShownFieldCount) {
    header->setSortIndicator(-1, Qt::AscendingOrder);
    return;
  }
  // Qt's header draws the marker of Qt::AscendingOrder pointing down; ours points
  // up for ascending rows and down for descending ones.
  header->setSortIndicator(int(*field), m_table.SortDescending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace trimdesk
