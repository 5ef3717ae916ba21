// Undo of the list's removals: rows come back where they stood, with their
// results, the selection and the current row, newest removal first.
#include <QtTest>

#include "files/file_table.h"
#include "main/list_undo.h"

using namespace trimdesk;

namespace {

using Ids = std::vector<FileTable::RowId>;

// Six rows, two pairs of them with equal names, so that only the order in
// which rows were added tells them apart; some carry a run's results.
void Fill(FileTable& table) {
  const struct {
    const char* name;
    int state;
  } rows[] = {{"b", kStateNotProcessed}, {"a", kStateProcessed}, {"c", kStateFailed},
              {"a", kStateNotProcessed}, {"d", kStateProcessed}, {"c", kStateNotProcessed}};
  for (const auto& row : rows) {
    FileRecord record;
    record.fileName = row.name;
    record.rootPath = "/site";
    record.localPath = QString("sub%1/").arg(table.RowCount());
    record.originalSize = 1000 + table.RowCount();
    record.state = row.state;
    if (row.state == kStateProcessed) record.compressSize = 700;
    if (row.state == kStateFailed) record.failReason = "Permission denied";
    table.Insert(record);
  }
  table.SetModified(false);
}

FileRecord Named(const QString& name) {
  FileRecord record;
  record.fileName = name;
  record.rootPath = "/site";
  return record;
}

// Everything of the table a user sees: rows in order with their values, the selection and the current row.
struct Seen {
  explicit Seen(const FileTable& table)
      : order(table.AllRows()), selection(table.Selection()), current(table.Current()) {
    for (FileTable::RowId id : order) records.push_back(*table.Find(id));
  }
  void Compare(const FileTable& table) const {
    const Seen now(table);
    QCOMPARE(now.order, order);
    for (size_t i = 0; i < order.size(); ++i) QVERIFY(SameRecord(now.records[i], records[i]));
    QCOMPARE(now.selection, selection);
    QCOMPARE(now.current, current);
  }
  Ids order;
  std::vector<FileRecord> records;
  Ids selection;
  FileTable::RowId current;
};

}  // namespace

class ListUndoTest : public QObject {
  Q_OBJECT

 private slots:
  void undoPutsDeletedRowsBackAsTheyWere_data() {
    QTest::addColumn<int>("sortField");  // -1: the initial order
    QTest::addColumn<int>("view");
    QTest::addColumn<QList<int>>("selected");  // view positions, in the order they were selected
    QTest::addColumn<int>("current");          // view position
    QTest::newRow("current row only") << -1 << int(FileView::kAll) << QList<int>{} << 2;
    QTest::newRow("rows picked out of order") << -1 << int(FileView::kAll) << QList<int>{4, 1, 2} << 4;
    QTest::newRow("one of two equal names") << -1 << int(FileView::kAll) << QList<int>{1} << 1;
    QTest::newRow("every row") << -1 << int(FileView::kAll) << QList<int>{0, 1, 2, 3, 4, 5} << 5;
    QTest::newRow("sorted by state, descending")
        << int(FileField::kState) << int(FileView::kAll) << QList<int>{0, 3} << 3;
    QTest::newRow("not processed view") << -1 << int(FileView::kNotProcessed) << QList<int>{0, 2} << 0;
    QTest::newRow("error view") << -1 << int(FileView::kError) << QList<int>{0} << 0;
  }
  void undoPutsDeletedRowsBackAsTheyWere() {
    QFETCH(int, sortField);
    QFETCH(int, view);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    FileTable table;
    Fill(table);
    if (sortField >= 0) table.SortByTitle(FileField(sortField));
    table.SetView(FileView(view));
    for (int position : selected) table.Select(table.ViewRow(position));
    table.SetCurrent(table.ViewRow(current));
    const Seen before(table);

    ListUndo undo;
    QVERIFY(!undo.CanUndo(table));
    const int deleted = undo.DeleteSelected(table);
    QCOMPARE(deleted, std::max<int>(1, int(selected.size())));
    QCOMPARE(table.RowCount(), 6 - deleted);
    QVERIFY(undo.CanUndo(table));
    QVERIFY(undo.Undo(table));
    before.Compare(table);
    QCOMPARE(table.RowCount(), 6);
    // Nothing happened in between: the list is as it was saved.
    QVERIFY(!table.Modified());
    QVERIFY(!undo.CanUndo(table));
    QVERIFY(!undo.Undo(table));
  }

  void undoPutsAClearedListBack() {
    FileTable table;
    Fill(table);
    table.SortByTitle(FileField::kFileName);
    table.Select(table.ViewRow(3));
    table.SetCurrent(table.ViewRow(3));
    const Seen before(table);
    ListUndo undo;
    QCOMPARE(undo.RemoveAll(table), 6);
    QCOMPARE(table.RowCount(), 0);
    QVERIFY(undo.Undo(table));
    before.Compare(table);
    QVERIFY(!table.Modified());
  }

  void undoesNewestFirstUpToItsDepth() {
    FileTable table;
    Fill(table);
    const Seen full(table);
    ListUndo undo(2);
    for (int i = 0; i < 3; ++i) {
      table.SetCurrent(table.ViewRow(0));
      QCOMPARE(undo.DeleteSelected(table), 1);
    }
    QCOMPARE(undo.Steps(), 2);
    const Ids afterFirst = [&] {
      Ids ids = full.order;
      ids.erase(ids.begin());
      return ids;
    }();
    QVERIFY(undo.Undo(table));
    QCOMPARE(table.RowCount(), 4);
    QVERIFY(undo.Undo(table));
    // The oldest removal fell off the bottom of the stack and stays gone.
    QCOMPARE(table.AllRows(), afterFirst);
    QVERIFY(!undo.Undo(table));
    // Two undone steps in a row leave no change of their own, but the first deletion stands.
    QVERIFY(table.Modified());
  }

  void stepsUndoneInTurnLeaveTheListUnmodified() {
    FileTable table;
    Fill(table);
    const Seen full(table);
    ListUndo undo;
    table.SetCurrent(table.ViewRow(1));
    undo.DeleteSelected(table);
    table.SetCurrent(table.ViewRow(1));
    undo.DeleteSelected(table);
    undo.RemoveAll(table);
    for (int i = 0; i < 3; ++i) QVERIFY(undo.Undo(table));
    QCOMPARE(table.AllRows(), full.order);
    QVERIFY(!table.Modified());
  }

  void anEditInBetweenKeepsTheListModified() {
    FileTable table;
    Fill(table);
    ListUndo undo;
    undo.DeleteSelected(table);
    table.Insert(Named("new.html"));
    QVERIFY(undo.Undo(table));
    QCOMPARE(table.RowCount(), 7);
    QVERIFY(table.Modified());
  }

  void anotherListDropsTheKeptRows() {
    // New and Open empty the table for another list: its rows must not come back into it.
    FileTable table;
    Fill(table);
    ListUndo undo;
    undo.DeleteSelected(table);
    table.Recreate();
    table.Insert(Named("other.html"));
    QVERIFY(!undo.CanUndo(table));
    QVERIFY(!undo.Undo(table));
    QCOMPARE(table.RowCount(), 1);
    QCOMPARE(undo.Steps(), 0);
  }

  void restoreTakesOnlyIdsGivenOutAndFree() {
    FileTable table;
    const FileTable::RowId id = table.Insert(Named("a"));
    QVERIFY(!table.Restore(id, Named("taken")));
    QVERIFY(!table.Restore(id + 1, Named("never given out")));
    QVERIFY(!table.Restore(FileTable::kNoRow, Named("no row")));
    QVERIFY(table.Remove(id));
    QVERIFY(table.Restore(id, Named("a")));
    QCOMPARE(table.Find(id)->fileName, QString("a"));
  }
};

QTEST_GUILESS_MAIN(ListUndoTest)
#include "list_undo_test.moc"
