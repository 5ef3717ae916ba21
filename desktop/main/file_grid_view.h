// The file list's grid: shows the file table's current view, keeps the
// table's selection and current row and the grid's in step, and sorts by a
// clicked column with the marker in the header.
#pragma once

#include <QTableView>

#include "files/file_table.h"

namespace trimdesk {

class FileTableModel;

class FileGridView : public QTableView {
  Q_OBJECT

 public:
  explicit FileGridView(FileTable& table, QWidget* parent = nullptr);

  // Batch changes of the table: the display waits until the last EndUpdate,
  // which makes rememberedRow current again when it still exists.
  void BeginUpdate();
  void EndUpdate(FileTable::RowId rememberedRow = FileTable::kNoRow);
  FileTable::RowId RowIdAt(int row) const;
  void SortByColumn(int column);

 private:
  void PushSelectionToGrid();
  void GridSelectionChanged();
  void ShowSortMarker();

  FileTable& m_table;
  FileTableModel* m_model;
  bool m_pushingSelection = false;
};

}  // namespace trimdesk
