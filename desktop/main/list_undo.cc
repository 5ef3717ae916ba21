#include "main/list_undo.h"

#include <utility>

namespace trimdesk {

ListUndo::Step ListUndo::Before(const FileTable& table) const {
  Step step;
  step.selection = table.Selection();
  step.current = table.Current();
  step.wasModified = table.Modified();
  step.changeCountBefore = table.ChangeCount();
  return step;
}

void ListUndo::Keep(Step step, const FileTable& table) {
  if (step.rows.empty() || m_depth == 0) return;
  step.changeCountAfter = table.ChangeCount();
  step.generation = table.Generation();
  m_steps.push_back(std::move(step));
  while (m_steps.size() > m_depth) m_steps.pop_front();
}

int ListUndo::DeleteSelected(FileTable& table) {
  Step step = Before(table);
  const int deleted = table.DeleteSelected(&step.rows);
  Keep(std::move(step), table);
  return deleted;
}

int ListUndo::RemoveAll(FileTable& table) {
  Step step = Before(table);
  const std::vector<FileTable::RowId> ids = table.AllRows();
  step.rows.reserve(ids.size());
  for (FileTable::RowId id : ids) step.rows.push_back({id, *table.Find(id)});
  table.Recreate();
  // The emptied table still holds the same list: earlier removals stay undoable.
  for (Step& earlier : m_steps) earlier.generation = table.Generation();
  Keep(std::move(step), table);
  return int(ids.size());
}

bool ListUndo::CanUndo(const FileTable& table) const {
  return !m_steps.empty() && m_steps.back().generation == table.Generation();
}

bool ListUndo::Undo(FileTable& table) {
  if (!CanUndo(table)) {
    m_steps.clear();  // rows of a list that is gone
    return false;
  }
  Step step = std::move(m_steps.back());
  m_steps.pop_back();
  const bool untouchedSince = table.ChangeCount() == step.changeCountAfter;
  for (FileTable::RemovedRow& row : step.rows) table.Restore(row.id, std::move(row.record));
  table.ClearSelection();
  for (FileTable::RowId id : step.selection) table.Select(id);
  table.SetCurrent(step.current);
  // Delete and Undo with nothing in between leave the list as it was saved.
  if (untouchedSince) {
    table.SetModified(step.wasModified);
    // The removal before this one is again the last change of the list.
    if (!m_steps.empty() && m_steps.back().changeCountAfter == step.changeCountBefore) {
      m_steps.back().changeCountAfter = table.ChangeCount();
    }
  }
  return true;
}

}  // namespace trimdesk
