// The list of files to shrink: rows with their results, named sort orders,
// state views, the current row and the selection. Windows show it through
// FileTableModel; tests drive it directly.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QString>
#include <QtGlobal>

namespace trimdesk {

enum class FileField { kFileName, kOriginalSize, kCompressSize, kCopressRate, kState, kPath, kLocalPath, kRootPath };
inline constexpr int kFileFieldCount = 8;
// The first six fields are columns of the grid, in field order.
inline constexpr int kShownFieldCount = 6;

struct FieldInfo {
  const char* name;
  const char* title;  // empty for fields the grid does not show
  int widthChars;     // the field's size; 0 for integers
  int displayChars;   // the column's initial width in characters
  bool isText;        // text cells are left-aligned, integer cells right-aligned
};
const FieldInfo& InfoOf(FileField field);
// The field with that name, compared without regard to case.
std::optional<FileField> FieldByName(const QString& name);

inline constexpr int kStateNotProcessed = 1;
inline constexpr int kStateProcessed = 2;
inline constexpr int kStateFailed = 3;

struct FileRecord {
  QString fileName;
  std::optional<qint64> originalSize;
  std::optional<qint64> compressSize;
  int copressRate = 0;
  int state = kStateNotProcessed;
  QString path;
  QString localPath;
  QString rootPath;
  QString failReason;  // why the last run failed the file, in the engine's words; not saved
};

// The display text of a field: grouped sizes, "N%" rates from 1 up, the state's words.
QString DisplayText(const FileRecord& record, FileField field);
// Whether two rows hold the same values in every field.
bool SameRecord(const FileRecord& a, const FileRecord& b);
// What a failed row says of itself: "Wrong processed file: <reason>"; empty for other rows.
QString FailureHint(const FileRecord& record);
// The rule every stored row obeys: the rounded rate and Path from RootPath and LocalPath.
void ApplyBeforePost(FileRecord& record);

enum class FileView { kAll, kNotProcessed, kProcessed, kError };

// A named order over one field ("IndexAsc0" ... "IndexDesc7").
struct SortIndex {
  QString name;
  FileField field;
  bool descending;
};

struct FileTotals {
  qint64 originalBytes = 0;   // non-empty OriginalSize over every row
  qint64 files = 0;           // every row
  qint64 optimizedBytes = 0;  // non-empty CompressSize
  qint64 optimizedFiles = 0;  // rows with a CompressSize
  qint64 ratioPercent = 0;    // optimized bytes over those rows' original bytes
};

class FileTable {
 public:
  using RowId = quint64;
  static constexpr RowId kNoRow = 0;

  FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Rows. Every insert, edit, removal and re-creation sets the modified and totals flags.
  RowId Insert(FileRecord record);
  // Puts a removed row back under its old id, so it sorts where it stood;
  // false when the id is taken or was never given out.
  bool Restore(RowId id, FileRecord record);
  bool Update(RowId id, const std::function<void(FileRecord&)>& edit);
  bool Remove(RowId id);
  void Recreate();
  const FileRecord* Find(RowId id) const;
  int RowCount() const { return int(m_rows.size()); }
  // Every row in the current sort order, whatever the view.
  std::vector<RowId> AllRows() const;

  // Sort orders: two per field, defined in field order.
  const std::vector<SortIndex>& Indexes() const { return m_indexes; }
  QString IndexName() const { return m_indexes[m_index].name; }
  bool SetIndexName(const QString& name);
  // A click on a column title: a new field sorts descending first, the same field flips.
  void SortByTitle(FileField field);
  std::optional<FileField> SortField() const { return m_sortField; }
  bool SortDescending() const { return m_sortDescending; }

  // The view: which rows the grid shows.
  void SetView(FileView view);
  FileView View() const { return m_view; }
  int ViewCount() const;
  RowId ViewRow(int position) const;
  int ViewPosition(RowId id) const;  // -1 when the row is not in the view
  bool ViewHasState(int state) const;

  // The current row: the one set last while it is in the view, else the view's first row.
  RowId Current() const;
  void SetCurrent(RowId id) { m_current = id; }

  // The selection, kept in the order the rows were selected.
  void Select(RowId id);
  void Deselect(RowId id);
  void ClearSelection() { m_selected.clear(); }
  bool IsSelected(RowId id) const { return m_selected.contains(id); }
  int SelectionCount() const { return int(m_selected.size()); }
  std::vector<RowId> Selection() const;
  void SelectAllInView();
  // A row as it was when it left the table.
  struct RemovedRow {
    RowId id;
    FileRecord record;
  };
  // Deletes the selected rows of the view (the current row when none is
  // selected); the row after the last deleted one becomes current and selected.
  // The deleted rows go to removed, when given, in the order they were selected.
  int DeleteSelected(std::vector<RemovedRow>* removed = nullptr);

  FileTotals Totals() const;
  bool Modified() const { return m_modified; }
  void SetModified(bool modified) {
    m_modified = modified;
    ++m_changeCount;
  }
  // Counts every change of the rows and of the modified flag: equal counts mean nothing happened in between.
  quint64 ChangeCount() const { return m_changeCount; }
  // Counts the times Recreate emptied the table: another count means another list.
  quint64 Generation() const { return m_generation; }
  // Whether the totals changed since the last TakeTotalsChanged.
  bool TakeTotalsChanged();

 private:
  struct Entry {
    RowId id;
    FileRecord record;
  };
  RowId Add(RowId id, FileRecord record);
  bool Less(const Entry* a, const Entry* b) const;
  bool InView(const Entry* entry) const;
  void Changed();
  void SortChanged();
  void EnsureOrder() const;
  void EnsureView() const;
  void EnsureViewPositions() const;

  std::unordered_map<RowId, Entry> m_rows;  // node-based: entry addresses stay valid
  RowId m_nextId = 1;

  std::vector<SortIndex> m_indexes;
  int m_index = 0;
  std::optional<FileField> m_sortField;
  bool m_sortDescending = false;
  FileView m_view = FileView::kAll;

  // Derived orders, rebuilt when first needed after a change.
  mutable std::vector<Entry*> m_order;    // sorted rows
  mutable std::vector<Entry*> m_pending;  // inserted since the order was built
  mutable bool m_orderValid = true;
  mutable std::vector<Entry*> m_viewRows;
  mutable bool m_viewValid = true;
  mutable QHash<RowId, int> m_viewPositions;
  mutable bool m_viewPositionsValid = true;

  RowId m_current = kNoRow;
  QHash<RowId, quint64> m_selected;  // row -> when it was selected
  quint64 m_selectionClock = 0;

  bool m_modified = false;
  quint64 m_changeCount = 0;
  quint64 m_generation = 0;
  bool m_totalsChanged = true;
};

}  // namespace trimdesk
