/*
 * Adapts the FileTable to Qt's table model: rows follow the table's view order through ViewRow,
 * columns map straight to fields, and extra roles hand the grid's delegate each record's state and
 * path parts. BeginUpdate and EndUpdate nest by a counter, so only the outermost pair resets the
 * model and all changes between them reach the view in one go.
 */
#include "files/file_table_model.h"

#include <QColor>

namespace trimdesk {

FileTableModel::FileTableModel(FileTable& table, QObject* parent) : QAbstractTableModel(parent), m_table(table) {}

// A flat table: only the invisible root has children, so any valid parent reports none.
int FileTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_table.ViewCount(); }

int FileTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kShownFieldCount; }

QVariant FileTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // View position to row id to record; a row id with no record gives an empty value for every
  // role.
  const FileRecord* record = m_table.Find(m_table.ViewRow(index.row()));
  if (!record) return {};
  const FileField field = FieldOfColumn(index.column());
  switch (role) {
    case Qt::DisplayRole:
      // A failed row's State says why, in every view.
      if (field == FileField::kState && record->state == kStateFailed) return FailureHint(*record);
      return DisplayText(*record, field);
    case Qt::ToolTipRole:
      // Every cell of a failed row tells why it failed.
      if (record->state == kStateFailed) return FailureHint(*record);
      return DisplayText(*record, field);
    case Qt::TextAlignmentRole:
      // Text fields read from the left, numbers line up on the right.
      return int(Qt::AlignVCenter | (InfoOf(field).isText ? Qt::AlignLeft : Qt::AlignRight));
    case kStateRole:
      return record->state;
    case kRootPathRole:
      return record->rootPath;
    case kLocalPathRole:
      return record->localPath;
    default:
      return {};
  }
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kShownFieldCount) return {};
  const FieldInfo& info = InfoOf(FieldOfColumn(section));
  if (role == Qt::DisplayRole) return QString::fromLatin1(info.title);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignVCenter | (info.isText ? Qt::AlignLeft : Qt::AlignRight));
  return {};
}

void FileTableModel::BeginUpdate() {
  // Post-increment: only the call that finds the depth at zero starts the reset.
  if (m_updateDepth++ == 0) beginResetModel();
}

void FileTableModel::EndUpdate() {
  // An EndUpdate with no matching BeginUpdate leaves the depth at zero and sends no endResetModel.
  if (m_updateDepth > 0 && --m_updateDepth == 0) endResetModel();
}

}  // namespace trimdesk
