// Undo for the list's removals: Delete and Clear List keep the rows they
// take away, so that one misclick costs nothing. A bounded stack of removed
// rows, with the selection and current row from before each removal.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "files/file_table.h"

namespace trimdesk {

class ListUndo {
 public:
  static constexpr size_t kDefaultDepth = 20;

  explicit ListUndo(size_t depth = kDefaultDepth) : m_depth(depth) {}

  // Deletes the table's selected rows as FileTable::DeleteSelected does and keeps them.
  int DeleteSelected(FileTable& table);
  // Removes every row and keeps them.
  int RemoveAll(FileTable& table);
  // Puts back the rows of the latest removal where they stood, with the
  // selection and current row from before it; false when nothing is kept.
  // The list is unmodified again when nothing else changed it since.
  bool Undo(FileTable& table);
  // Whether Undo has rows to put back: none once another list replaced the one they came from (New, Open).
  bool CanUndo(const FileTable& table) const;
  int Steps() const { return int(m_steps.size()); }

 private:
  struct Step {
    std::vector<FileTable::RemovedRow> rows;
    std::vector<FileTable::RowId> selection;
    FileTable::RowId current = FileTable::kNoRow;
    bool wasModified = false;
    quint64 changeCountBefore = 0;
    quint64 changeCountAfter = 0;
    quint64 generation = 0;  // the table's generation after the removal
  };
  Step Before(const FileTable& table) const;
  void Keep(Step step, const FileTable& table);

  size_t m_depth;
  std::deque<Step> m_steps;
};

}  // namespace trimdesk
