/*
 * Implements FileTable, an in-memory list of file rows under ids from a rising counter, together
 * with the field metadata and the compare and display rules of each field. Rows live in a
 * node-based map. The sorted order, the filtered view and the id-to-position map are caches of
 * Entry pointers that EnsureOrder, EnsureView and EnsureViewPositions rebuild lazily when a flag
 * marks them stale. Add, Update, Remove, Recreate and DeleteSelected run ApplyBeforePost,
 * invalidate the caches and call Changed. Each selected row carries a stamp from a rising clock,
 * so the hash keeps the order of selection.
 */
#include "files/file_table.h"

#include <algorithm>
#include <array>

#include "util/include_slash.h"
#include "util/numbers.h"

namespace trimdesk {

namespace {

// The array is indexed by FileField value, so its entries must follow the enum order; FieldByName
// and SortByTitle match against these names.
constexpr std::array<FieldInfo, kFileFieldCount> kFields = {{
    {"FileName", "File", 100, 30, true},
    {"OriginalSize", "Original Size", 0, 13, false},
    {"CompressSize", "Compress Size", 0, 13, false},
    {"CopressRate", "Compress Rate", 0, 13, false},
    {"State", "State", 0, 18, false},
    {"Path", "Path", 500, 50, true},
    {"LocalPath", "", 100, 0, true},
    {"RootPath", "", 300, 0, true},
}};

constexpr qint64 kPercent = 100;

// When two texts are equal without case, a case-sensitive compare breaks the tie, which makes the
// order total for "a" against "A".
int CompareText(const QString& a, const QString& b) {
  const int folded = a.compare(b, Qt::CaseInsensitive);
  return folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
}

// An empty size sorts before any value, and two empty sizes are equal.
int CompareSize(const std::optional<qint64>& a, const std::optional<qint64>& b) {
  if (a.has_value() != b.has_value()) return a.has_value() ? 1 : -1;  // empty first
  if (!a) return 0;
  return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int CompareField(const FileRecord& a, const FileRecord& b, FileField field) {
  switch (field) {
    case FileField::kFileName:
      return CompareText(a.fileName, b.fileName);
    case FileField::kOriginalSize:
      return CompareSize(a.originalSize, b.originalSize);
    case FileField::kCompressSize:
      return CompareSize(a.compressSize, b.compressSize);
    case FileField::kCopressRate:
      return a.copressRate < b.copressRate ? -1 : (a.copressRate > b.copressRate ? 1 : 0);
    case FileField::kState:
      return a.state < b.state ? -1 : (a.state > b.state ? 1 : 0);
    case FileField::kPath:
      return CompareText(a.path, b.path);
    case FileField::kLocalPath:
      return CompareText(a.localPath, b.localPath);
    case FileField::kRootPath:
      return CompareText(a.rootPath, b.rootPath);
  }
  // This is reached only for a value outside the enum.
  return 0;
}

// kAll maps to 0, but InView checks kAll before it uses this value.
int StateOfView(FileView view) {
  switch (view) {
    case FileView::kNotProcessed:
      return kStateNotProcessed;
    case FileView::kProcessed:
      return kStateProcessed;
    case FileView::kError:
      return kStateFailed;
    case FileView::kAll:
      break;
  }
  return 0;
}

}  // namespace

const FieldInfo& InfoOf(FileField field) { return kFields[size_t(field)]; }

// Linear scan that returns the first field whose name matches without case.
std::optional<FileField> FieldByName(const QString& name) {
  for (int i = 0; i < kFileFieldCount; ++i) {
    if (name.compare(QLatin1String(kFields[size_t(i)].name), Qt::CaseInsensitive) == 0) return FileField(i);
  }
  return std::nullopt;
}

QString DisplayText(const FileRecord& record, FileField field) {
  switch (field) {
    case FileField::kFileName:
      return record.fileName;
    case FileField::kOriginalSize:
      return record.originalSize ? FormatThousands(*record.originalSize) : QString();
    case FileField::kCompressSize:
      return record.compressSize ? FormatThousands(*record.compressSize) : QString();
    case FileField::kCopressRate:
      // A failed file has no result to compare.
      if (record.state == kStateFailed) return {};
      // Rates below 1 show empty, such as the 0 of a row without an original size.
      return record.copressRate < 1 ? QString() : QString::number(record.copressRate) + u'%';
    case FileField::kState:
      if (record.state == kStateProcessed) return QStringLiteral("Processed");
      // State 1 and any unknown state show empty text.
      if (record.state == kStateFailed) return QStringLiteral("Wrong processed file");
      return {};
    case FileField::kPath:
      return record.path;
    case FileField::kLocalPath:
      return record.localPath;
    case FileField::kRootPath:
      return record.rootPath;
  }
  return {};
}

// Update uses this to tell a real change from an edit that changed nothing.
bool SameRecord(const FileRecord& a, const FileRecord& b) {
  return a.fileName == b.fileName && a.originalSize == b.originalSize && a.compressSize == b.compressSize &&
         a.copressRate == b.copressRate && a.state == b.state && a.path == b.path && a.localPath == b.localPath &&
         a.rootPath == b.rootPath && a.failReason == b.failReason;
}

QString FailureHint(const FileRecord& record) {
  if (record.state != kStateFailed) return {};
  const QString state = DisplayText(record, FileField::kState);
  return record.failReason.isEmpty() ? state : state + QStringLiteral(": ") + record.failReason;
}

void ApplyBeforePost(FileRecord& record) {
  const qint64 original = record.originalSize.value_or(0);
  // The rate is compress times 100 over original, passed to DivideRoundHalfEven: 50 of 400 gives
  // 5000 / 400 = 12.5 before rounding, and an empty or zero original gives 0.
  record.copressRate =
      original != 0 ? int(DivideRoundHalfEven(record.compressSize.value_or(0) * kPercent, original)) : 0;
  // Path is recomputed on every post, so a value written to it directly does not last.
  record.path = IncludeSlash(record.rootPath) + IncludeSlash(record.localPath);
}

// Two indexes per field, ascending then descending: position 2i sorts field i ascending and 2i+1
// descending, for example IndexDesc3 sits at position 7.
FileTable::FileTable() {
  for (int i = 0; i < kFileFieldCount; ++i) {
    m_indexes.push_back({QStringLiteral("IndexAsc%1").arg(i), FileField(i), false});
    m_indexes.push_back({QStringLiteral("IndexDesc%1").arg(i), FileField(i), true});
  }
  m_index = 0;  // ascending by FileName
}

// The counter starts at 1, so kNoRow (0) is never issued, and Restore can tell which ids were
// issued.
FileTable::RowId FileTable::Insert(FileRecord record) { return Add(m_nextId++, std::move(record)); }

bool FileTable::Restore(RowId id, FileRecord record) {
  // Rejects kNoRow, ids past the last one issued and ids in use, so a restored row never collides
  // with a live one.
  if (id == kNoRow || id >= m_nextId || m_rows.count(id)) return false;
  Add(id, std::move(record));
  return true;
}

FileTable::RowId FileTable::Add(RowId id, FileRecord record) {
  ApplyBeforePost(record);
  // The reference stays valid while the row exists, because unordered_map nodes do not move on
  // rehash.
  Entry& entry = m_rows.emplace(id, Entry{id, std::move(record)}).first->second;
  // While the order is valid the row is queued for a merge; while it is invalid the next full
  // rebuild picks it up from m_rows.
  if (m_orderValid) m_pending.push_back(&entry);
  m_viewValid = false;
  m_viewPositionsValid = false;
  Changed();
  return id;
}

bool FileTable::Update(RowId id, const std::function<void(FileRecord&)>& edit) {
  auto it = m_rows.find(id);
  if (it == m_rows.end()) return false;
  // The copy is taken so the edited row can be compared after ApplyBeforePost.
  const FileRecord before = it->second.record;
  edit(it->second.record);
  ApplyBeforePost(it->second.record);
  // An edit that leaves the row as it was (a Refresh over unchanged files) is no change to save.
  if (SameRecord(before, it->second.record)) return true;
  // The edit may have changed the row's sort key, so the order is rebuilt in full rather than
  // merged.
  SortChanged();
  Changed();
  return true;
}

bool FileTable::Remove(RowId id) {
  auto it = m_rows.find(id);
  if (it == m_rows.end()) return false;
  Entry* entry = &it->second;
  // Only a valid order holds pointers to the entry, because an invalid one is rebuilt from m_rows.
  if (m_orderValid) {
    std::erase(m_order, entry);
    std::erase(m_pending, entry);
  }
  m_rows.erase(it);
  // m_current may still hold this id, and Current then falls back because the row is no longer in
  // the view.
  m_selected.remove(id);
  m_viewValid = false;
  m_viewPositionsValid = false;
  Changed();
  return true;
}

// Empties the rows, caches and selection and raises the generation; the indexes, view and id
// counter are kept, so new ids keep rising.
void FileTable::Recreate() {
  m_rows.clear();
  m_order.clear();
  m_pending.clear();
  m_orderValid = true;
  m_viewValid = false;
  m_viewPositionsValid = false;
  m_selected.clear();
  m_current = kNoRow;
  ++m_generation;
  Changed();
}

const FileRecord* FileTable::Find(RowId id) const {
  auto it = m_rows.find(id);
  return it == m_rows.end() ? nullptr : &it->second.record;
}

std::vector<FileTable::RowId> FileTable::AllRows() const {
  // Any pending merge or rebuild is done before the ids are listed.
  EnsureOrder();
  std::vector<RowId> ids;
  ids.reserve(m_order.size());
  for (const Entry* entry : m_order) ids.push_back(entry->id);
  return ids;
}

// An unknown name leaves the order unchanged and returns false.
bool FileTable::SetIndexName(const QString& name) {
  for (size_t i = 0; i < m_indexes.size(); ++i) {
    if (m_indexes[i].name.compare(name, Qt::CaseInsensitive) == 0) {
      m_index = int(i);
      SortChanged();
      return true;
    }
  }
  return false;
}

void FileTable::SortByTitle(FileField field) {
  // Clicking the same title twice after another field first sorts it descending, then ascending.
  m_sortDescending = m_sortField != field ? true : !m_sortDescending;
  m_sortField = field;
  const QString fieldName = QLatin1String(InfoOf(field).name);
  // The constructor made an index for every field and direction, so this search finds one.
  for (size_t i = 0; i < m_indexes.size(); ++i) {
    const SortIndex& index = m_indexes[i];
    if (index.descending == m_sortDescending &&
        fieldName.compare(QLatin1String(InfoOf(index.field).name), Qt::CaseInsensitive) == 0) {
      m_index = int(i);
      break;
    }
  }
  SortChanged();
}

// The order is kept; only the filtered rows and their positions are rebuilt.
void FileTable::SetView(FileView view) {
  m_view = view;
  m_viewValid = false;
  m_viewPositionsValid = false;
}

int FileTable::ViewCount() const {
  EnsureView();
  return int(m_viewRows.size());
}

FileTable::RowId FileTable::ViewRow(int position) const {
  EnsureView();
  // Positions out of range, including any position in an empty view, give kNoRow.
  return position >= 0 && position < int(m_viewRows.size()) ? m_viewRows[size_t(position)]->id : kNoRow;
}

int FileTable::ViewPosition(RowId id) const {
  EnsureViewPositions();
  return m_viewPositions.value(id, -1);
}

bool FileTable::ViewHasState(int state) const {
  EnsureView();
  return std::any_of(m_viewRows.begin(), m_viewRows.end(),
                     [state](const Entry* entry) { return entry->record.state == state; });
}

FileTable::RowId FileTable::Current() const {
  // A current row that was filtered out or deleted gives way to the view's first row, or to kNoRow
  // when the view is empty.
  if (m_current != kNoRow && ViewPosition(m_current) >= 0) return m_current;
  return ViewRow(0);
}

void FileTable::Select(RowId id) {
  // Selecting a row again keeps its first stamp, so the order of selection does not change.
  if (!m_rows.count(id) || m_selected.contains(id)) return;
  m_selected.insert(id, ++m_selectionClock);
}

void FileTable::Deselect(RowId id) { m_selected.remove(id); }

std::vector<FileTable::RowId> FileTable::Selection() const {
  std::vector<std::pair<quint64, RowId>> byTime;
  byTime.reserve(size_t(m_selected.size()));
  for (auto it = m_selected.cbegin(); it != m_selected.cend(); ++it) byTime.emplace_back(it.value(), it.key());
  // Stamps are unique and rising, so sorting the pairs puts rows in the order they were selected.
  std::sort(byTime.begin(), byTime.end());
  std::vector<RowId> ids;
  ids.reserve(byTime.size());
  for (const auto& [time, id] : byTime) ids.push_back(id);
  return ids;
}

void FileTable::SelectAllInView() {
  // Stamps are handed out in view order, so the selection follows the view.
  ClearSelection();
  EnsureView();
  m_selected.reserve(qsizetype(m_viewRows.size()));
  for (const Entry* entry : m_viewRows) m_selected.insert(entry->id, ++m_selectionClock);
}

int FileTable::DeleteSelected(std::vector<RemovedRow>* removed) {
  // With nothing selected the current row is taken, but only when the view has rows.
  if (m_selected.isEmpty() && ViewCount() > 0) Select(Current());
  const std::vector<RowId> selection = Selection();
  RowId returnTo = kNoRow;
  int lastPosition = -1;
  std::vector<RowId> doomed;
  for (size_t i = 0; i < selection.size(); ++i) {
    const int position = ViewPosition(selection[i]);
    if (position < 0) continue;  // selected earlier, hidden by the view since
    // The last selected row decides where focus returns, not the lowest one: selecting view
    // positions 5 and then 2 returns to the row that stood at position 3.
    if (i + 1 == selection.size()) {
      lastPosition = position;
      returnTo = ViewRow(position + 1);
    }
    doomed.push_back(selection[i]);
  }
  ClearSelection();
  if (doomed.empty()) return 0;

  // One pass over the order instead of one erase per row.
  EnsureOrder();
  std::vector<Entry*> gone;
  // Sorting the entry pointers allows a binary search for each element of the order, so the order
  // is filtered in one pass.
  for (RowId id : doomed) gone.push_back(&m_rows.at(id));
  std::sort(gone.begin(), gone.end());
  std::erase_if(m_order, [&gone](Entry* entry) { return std::binary_search(gone.begin(), gone.end(), entry); });
  for (RowId id : doomed) {
    auto it = m_rows.find(id);
    // The record is moved out before its entry is erased, and removed keeps the order of
    // selection.
    if (removed) removed->push_back({id, std::move(it->second.record)});
    m_rows.erase(it);
  }
  m_viewValid = false;
  m_viewPositionsValid = false;
  Changed();

  // Whatever follows the last deleted row returns; past the end the new last row does.
  if (returnTo == kNoRow || !m_rows.count(returnTo)) {
    const int count = ViewCount();
    returnTo = count == 0 ? kNoRow : ViewRow(std::min(std::max(lastPosition, 0), count - 1));
  }
  m_current = returnTo;
  if (returnTo != kNoRow) Select(returnTo);
  return int(doomed.size());
}

FileTotals FileTable::Totals() const {
  FileTotals totals;
  qint64 originalOfOptimized = 0;
  for (const auto& [id, entry] : m_rows) {
    const FileRecord& record = entry.record;
    ++totals.files;
    totals.originalBytes += record.originalSize.value_or(0);
    // A failed row counts in files and originalBytes but not in the optimized sums, even when it
    // holds a compress size.
    if (record.compressSize && record.state != kStateFailed) {
      ++totals.optimizedFiles;
      totals.optimizedBytes += *record.compressSize;
      originalOfOptimized += record.originalSize.value_or(0);
    }
  }
  // For example 300 optimized bytes over 1,200 original bytes give 30000 / 1200 = 25.
  totals.ratioPercent =
      originalOfOptimized > 0 ? DivideRoundHalfEven(totals.optimizedBytes * kPercent, originalOfOptimized) : 0;
  return totals;
}

bool FileTable::TakeTotalsChanged() {
  // Reading clears the flag, so each batch of changes is reported once.
  const bool changed = m_totalsChanged;
  m_totalsChanged = false;
  return changed;
}

bool FileTable::Less(const Entry* a, const Entry* b) const {
  // The current index is read on every compare, so every change of m_index is followed by
  // SortChanged.
  const SortIndex& index = m_indexes[size_t(m_index)];
  const int order = CompareField(a->record, b->record, index.field);
  if (order != 0) return index.descending ? order > 0 : order < 0;
  return a->id < b->id;  // equal keys keep the order in which rows were added
}

bool FileTable::InView(const Entry* entry) const {
  return m_view == FileView::kAll || entry->record.state == StateOfView(m_view);
}

void FileTable::Changed() {
  // The change count rises on each call; the order and view caches are left to the callers.
  m_modified = true;
  ++m_changeCount;
  m_totalsChanged = true;
}

void FileTable::SortChanged() {
  m_orderValid = false;
  // Pending rows can be dropped because the full rebuild reads every row from m_rows.
  m_pending.clear();
  m_viewValid = false;
  m_viewPositionsValid = false;
}

void FileTable::EnsureOrder() const {
  auto less = [this](const Entry* a, const Entry* b) { return Less(a, b); };
  if (!m_orderValid) {
    m_order.clear();
    m_order.reserve(m_rows.size());
    // const_cast lets this const method store non-const pointers into m_rows in the mutable cache.
    for (auto& [id, entry] : const_cast<FileTable*>(this)->m_rows) m_order.push_back(&entry);
    std::sort(m_order.begin(), m_order.end(), less);
    m_orderValid = true;
  } else if (!m_pending.empty()) {
    // New rows are sorted on their own and merged: adding to a long list stays linear.
    std::sort(m_pending.begin(), m_pending.end(), less);
    const size_t old = m_order.size();
    m_order.insert(m_order.end(), m_pending.begin(), m_pending.end());
    // With 1,000 sorted rows and 3 new ones, only the 3 are sorted, then appended and merged with
    // the old run in linear time.
    std::inplace_merge(m_order.begin(), m_order.begin() + std::ptrdiff_t(old), m_order.end(), less);
  }
  m_pending.clear();
}

void FileTable::EnsureView() const {
  EnsureOrder();
  if (m_viewValid) return;
  m_viewRows.clear();
  if (m_view == FileView::kAll) {
    // The all view is a plain copy of the order.
    m_viewRows = m_order;
  } else {
    for (Entry* entry : m_order) {
      if (InView(entry)) m_viewRows.push_back(entry);
    }
  }
  m_viewValid = true;
  // A rebuilt view makes the old positions stale.
  m_viewPositionsValid = false;
}

void FileTable::EnsureViewPositions() const {
  EnsureView();
  if (m_viewPositionsValid) return;
  m_viewPositions.clear();
  m_viewPositions.reserve(qsizetype(m_viewRows.size()));
  for (size_t i = 0; i < m_viewRows.size(); ++i) m_viewPositions.insert(m_viewRows[i]->id, int(i));
  m_viewPositionsValid = true;
}

}  // namespace trimdesk
