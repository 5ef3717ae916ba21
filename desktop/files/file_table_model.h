// Shows the file table's current view in a grid: one row per shown row, one
// column per shown field.
#pragma once

#include <QAbstractTableModel>

#include "files/file_table.h"

namespace trimdesk {

class FileTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Extra data the grid's delegate needs.
  enum Role { kStateRole = Qt::UserRole, kRootPathRole, kLocalPathRole };

  FileTableModel(FileTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  static FileField FieldOfColumn(int column) { return FileField(column); }
  FileTable::RowId RowIdAt(int row) const { return m_table.ViewRow(row); }

  // Suspends the grid's display for a batch change; nested calls count, and
  // the last EndUpdate shows the table anew in one go.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return m_updateDepth > 0; }

 private:
  FileTable& m_table;
  int m_updateDepth = 0;
};

}  // namespace trimdesk
