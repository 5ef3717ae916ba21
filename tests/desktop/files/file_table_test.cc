// The file table's rules: rates, display texts, sort orders, views, the
// current row and the selection, totals and flags.
#include <QtTest>

#include "files/file_table.h"
#include "main/status_texts.h"

using namespace trimdesk;

namespace {

using Size = std::optional<qint64>;

// Every row shares the root "/site" and starts unprocessed unless a state is given; sizes left out
// stay empty.
FileRecord Row(const QString& name, Size original = {}, Size compressed = {}, int state = kStateNotProcessed) {
  FileRecord record;
  record.fileName = name;
  record.rootPath = "/site";
  record.originalSize = original;
  record.compressSize = compressed;
  record.state = state;
  return record;
}

// Collects file names in view order, mapping each view position to its row id and then to the
// record.
QStringList ViewNames(const FileTable& table) {
  QStringList names;
  for (int i = 0; i < table.ViewCount(); ++i) names << table.Find(table.ViewRow(i))->fileName;
  return names;
}

}  // namespace

class FileTableTest : public QObject {
  Q_OBJECT

 private slots:
  // The rate is compressed / original × 100, rounded half to even: 101/200 is 50.5, giving 50, and
  // 103/200 is 51.5, giving 52. An empty or zero original, or an empty compressed size, gives 0.
  // Text appears only from 1% up: 4/1000 is 0.4, giving 0 and no text.
  void rateAndDisplay_data() {
    QTest::addColumn<Size>("original");
    QTest::addColumn<Size>("compressed");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("rateText");
    QTest::newRow("50.5 rounds to even 50") << Size(200) << Size(101) << 50 << "50%";
    QTest::newRow("51.5 rounds to even 52") << Size(200) << Size(103) << 52 << "52%";
    QTest::newRow("below half rounds down") << Size(1000) << Size(734) << 73 << "73%";
    QTest::newRow("empty compressed size is rate 0, no text") << Size(200) << Size() << 0 << "";
    QTest::newRow("original 0 gives 0 whatever") << Size(0) << Size(50) << 0 << "";
    QTest::newRow("empty original gives 0") << Size() << Size(50) << 0 << "";
    QTest::newRow("rate below 1 shows nothing") << Size(1000) << Size(4) << 0 << "";
    QTest::newRow("exactly 1 shows") << Size(1000) << Size(10) << 1 << "1%";
    QTest::newRow("grown file above 100") << Size(100) << Size(150) << 150 << "150%";
  }
  void rateAndDisplay() {
    QFETCH(Size, original);
    QFETCH(Size, compressed);
    QFETCH(int, rate);
    QFETCH(QString, rateText);
    FileTable table;
    const FileTable::RowId id = table.Insert(Row("a.html", original, compressed));
    QCOMPARE(table.Find(id)->copressRate, rate);
    QCOMPARE(DisplayText(*table.Find(id), FileField::kCopressRate), rateText);
  }

  // After ApplyBeforePost the original size is grouped by thousands with spaces. An empty
  // compressed size shows as empty rather than "0", and the unprocessed state shows no text.
  void displayTexts() {
    FileRecord record = Row("a.html", 1234567, {}, kStateFailed);
    ApplyBeforePost(record);
    QCOMPARE(DisplayText(record, FileField::kOriginalSize), QString("1 234 567"));
    QCOMPARE(DisplayText(record, FileField::kCompressSize), QString());  // empty, not 0
    QCOMPARE(DisplayText(record, FileField::kState), QString("Wrong processed file"));
    record.state = kStateProcessed;
    QCOMPARE(DisplayText(record, FileField::kState), QString("Processed"));
    record.state = kStateNotProcessed;
    QCOMPARE(DisplayText(record, FileField::kState), QString());
  }

  // The root gains a "/" when it lacks one, and a non-empty local folder gains one too; an empty
  // local folder leaves the path as the root alone.
  void pathJoinsRootAndLocal_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("path");
    QTest::newRow("file directly in the root") << "/site"
                                               << ""
                                               << "/site/";
    QTest::newRow("sub-folder") << "/site"
                                << "img/"
                                << "/site/img/";
    QTest::newRow("root with separator") << "/site/"
                                         << "img"
                                         << "/site/img/";
  }
  void pathJoinsRootAndLocal() {
    QFETCH(QString, root);
    QFETCH(QString, local);
    QFETCH(QString, path);
    FileTable table;
    FileRecord record = Row("a.html");
    record.rootPath = root;
    record.localPath = local;
    const FileTable::RowId id = table.Insert(record);
    QCOMPARE(table.Find(id)->path, path);
    // Update finds the row and recomputes the path from the changed local folder: "css" becomes
    // "<root>/css/".
    QVERIFY(table.Update(id, [](FileRecord& r) { r.localPath = "css"; }));
    QCOMPARE(table.Find(id)->path, QString(root.endsWith('/') ? root : root + "/") + "css/");
  }

  void longTextsAreKeptWhole() {
    // Cutting a path to a field width would point the row at another file.
    FileTable table;
    FileRecord record = Row(QString(150, 'n') + ".html");
    record.localPath = QString(120, 'd') + "/";
    const FileTable::RowId id = table.Insert(record);
    QCOMPARE(table.Find(id)->fileName.size(), 155);
    QCOMPARE(table.Find(id)->localPath.size(), 121);
  }

  // There are two named orders per field, ascending and descending, in field order. Position 2 ×
  // field + 1 is the descending one, so 11 is IndexDesc5 on kPath. A new table sorts by IndexAsc0.
  void namedSortOrders() {
    FileTable table;
    QCOMPARE(table.IndexName(), QString("IndexAsc0"));
    QCOMPARE(int(table.Indexes().size()), 2 * kFileFieldCount);
    QCOMPARE(table.Indexes()[11].name, QString("IndexDesc5"));
    QCOMPARE(table.Indexes()[11].field, FileField::kPath);
    QVERIFY(table.Indexes()[11].descending);
  }

  // Clicking the title of the current field flips its direction, and the table starts on field 0
  // ascending, so the first click gives descending. Another field's title starts descending. Names
  // sort ignoring case (a, B, c), and ascending sizes put the empty size first: a, then c at 10,
  // then B at 30.
  void titleClicks_data() {
    QTest::addColumn<QList<int>>("clicks");  // fields clicked in turn
    QTest::addColumn<QString>("index");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("initial order ascending by name") << QList<int>{} << "IndexAsc0" << QStringList{"a", "B", "c"};
    QTest::newRow("first click sorts descending")
        << QList<int>{int(FileField::kFileName)} << "IndexDesc0" << QStringList{"c", "B", "a"};
    QTest::newRow("second click ascending") << QList<int>{0, 0} << "IndexAsc0" << QStringList{"a", "B", "c"};
    QTest::newRow("third click descending again") << QList<int>{0, 0, 0} << "IndexDesc0" << QStringList{"c", "B", "a"};
    QTest::newRow("another title starts descending")
        << QList<int>{0, int(FileField::kOriginalSize)} << "IndexDesc1" << QStringList{"B", "c", "a"};
    QTest::newRow("sizes ascending, empty first") << QList<int>{1, 1} << "IndexAsc1" << QStringList{"a", "c", "B"};
  }
  void titleClicks() {
    QFETCH(QList<int>, clicks);
    QFETCH(QString, index);
    QFETCH(QStringList, order);
    FileTable table;
    table.Insert(Row("c", 10));
    table.Insert(Row("a"));
    table.Insert(Row("B", 30));
    for (int field : clicks) table.SortByTitle(FileField(field));
    QCOMPARE(table.IndexName(), index);
    QCOMPARE(ViewNames(table), order);
  }

  // Inserted rows take their place in the current sort order instead of going to the end.
  void rowsAddedToASortedListMergeIntoPlace() {
    FileTable table;
    table.Insert(Row("b"));
    table.Insert(Row("d"));
    QCOMPARE(ViewNames(table), (QStringList{"b", "d"}));
    table.Insert(Row("c"));
    table.Insert(Row("a"));
    QCOMPARE(ViewNames(table), (QStringList{"a", "b", "c", "d"}));
  }

  // A view shows only rows in one state, while RowCount counts all five. "new3", inserted while
  // the processed view is shown, stays hidden, so no unprocessed row is in view.
  void viewsAndCounts() {
    FileTable table;
    table.Insert(Row("new1"));
    table.Insert(Row("done", 100, 50, kStateProcessed));
    table.Insert(Row("bad", 100, {}, kStateFailed));
    table.Insert(Row("new2"));
    QCOMPARE(table.ViewCount(), 4);
    table.SetView(FileView::kNotProcessed);
    QCOMPARE(ViewNames(table), (QStringList{"new1", "new2"}));
    QVERIFY(table.ViewHasState(kStateNotProcessed));
    table.SetView(FileView::kProcessed);
    QCOMPARE(ViewNames(table), QStringList{"done"});
    // Files added while "processed" is shown stay hidden, and no unprocessed row is in view.
    table.Insert(Row("new3"));
    QCOMPARE(table.ViewCount(), 1);
    QVERIFY(!table.ViewHasState(kStateNotProcessed));
    table.SetView(FileView::kError);
    QCOMPARE(ViewNames(table), QStringList{"bad"});
    QCOMPARE(table.RowCount(), 5);
  }

  // The selection survives a view change: three rows stay selected while one is shown. The status
  // text caps the selected count at the view count. SelectAllInView replaces the selection with
  // the shown rows only.
  void selectionBeyondTheViewIsCappedInTheStatusText() {
    FileTable table;
    table.Insert(Row("a"));
    table.Insert(Row("b"));
    table.Insert(Row("c", 1, 1, kStateProcessed));
    table.SelectAllInView();
    QCOMPARE(table.SelectionCount(), 3);
    table.SetView(FileView::kProcessed);
    QCOMPARE(SelectionInfoText(table.ViewCount(), table.SelectionCount()), QString("1 file (1 selected)"));
    table.SelectAllInView();  // selects only the shown rows
    QCOMPARE(table.SelectionCount(), 1);
  }

  // With nothing selected, DeleteSelected removes the current row "b". The row after it, "c",
  // becomes current and the only selected row.
  void deleteWithoutSelectionDeletesTheCurrentRow() {
    FileTable table;
    for (const char* name : {"a", "b", "c", "d"}) table.Insert(Row(name));
    table.SetCurrent(table.ViewRow(1));
    QCOMPARE(table.DeleteSelected(), 1);
    QCOMPARE(ViewNames(table), (QStringList{"a", "c", "d"}));
    QCOMPARE(table.Find(table.Current())->fileName, QString("c"));
    QCOMPARE(table.Selection(), std::vector<FileTable::RowId>{table.Current()});
  }

  // After deleting, the row after the last selected one becomes current. With 3 then 0 chosen, "a"
  // was last and "b" follows it. With 1 and 2, "c" was last and "d" follows. With 1 and 4, "e" was
  // the last row, so the new last row "d" is taken. Deleting everything leaves no current row and
  // an empty selection.
  void deleteSelectedReturnsToTheRowAfterTheLastDeleted_data() {
    QTest::addColumn<QList<int>>("selected");  // view positions, in the order they were selected
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("current");
    QTest::newRow("last selected decides") << QList<int>{3, 0} << QStringList{"b", "c", "e"} << "b";
    QTest::newRow("contiguous block") << QList<int>{1, 2} << QStringList{"a", "d", "e"} << "d";
    QTest::newRow("last row deleted: new last row") << QList<int>{1, 4} << QStringList{"a", "c", "d"} << "d";
    QTest::newRow("everything") << QList<int>{0, 1, 2, 3, 4} << QStringList{} << "";
  }
  void deleteSelectedReturnsToTheRowAfterTheLastDeleted() {
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, left);
    QFETCH(QString, current);
    FileTable table;
    for (const char* name : {"a", "b", "c", "d", "e"}) table.Insert(Row(name));
    std::vector<FileTable::RowId> ids;
    for (int position : selected) ids.push_back(table.ViewRow(position));
    for (FileTable::RowId id : ids) table.Select(id);
    QCOMPARE(table.DeleteSelected(), int(selected.size()));
    QCOMPARE(ViewNames(table), left);
    const FileRecord* record = table.Find(table.Current());
    QCOMPARE(record ? record->fileName : QString(), current);
    QCOMPARE(table.SelectionCount(), current.isEmpty() ? 0 : 1);
  }

  // Both rows are selected, but only the one in the processed view is deleted; the hidden "new"
  // row survives its selection.
  void deleteSelectedKeepsRowsHiddenByTheView() {
    FileTable table;
    table.Insert(Row("new"));
    table.Insert(Row("done", 1, 1, kStateProcessed));
    table.SelectAllInView();
    table.SetView(FileView::kProcessed);
    QCOMPARE(table.DeleteSelected(), 1);
    table.SetView(FileView::kAll);
    QCOMPARE(ViewNames(table), QStringList{"new"});
  }

  // Original totals sum and count every row. Optimized totals count only rows with a compressed
  // size, and the ratio uses only those rows: 500 of 1000 gives 50%, while 1000 + 2000 = 3000
  // bytes shows as 2.9 KiB. 5000 × 987654 bytes is about 4.6 GiB, and 876543 / 987654 is 88.75%,
  // giving 89%. Below 1024 sizes stay in bytes, grouped with spaces, with "file" singular for one.
  void totals_data() {
    QTest::addColumn<QList<Size>>("originals");
    QTest::addColumn<QList<Size>>("compressed");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("empty table") << QList<Size>{} << QList<Size>{}
                                 << QStringList{"Original 0 bytes in 0 files", "Optimized 0 bytes in 0 files",
                                                "Ratio 0%"};
    QTest::newRow("only rows with a result count for the ratio")
        << QList<Size>{1000, 2000, Size()} << QList<Size>{500, Size(), Size()}
        << QStringList{"Original 2.9 KiB in 3 files", "Optimized 500 bytes in 1 file", "Ratio 50%"};
    QTest::newRow("ratio halves to even")
        << QList<Size>{200} << QList<Size>{103}
        << QStringList{"Original 200 bytes in 1 file", "Optimized 103 bytes in 1 file", "Ratio 52%"};
    QTest::newRow("results without original size")
        << QList<Size>{Size()} << QList<Size>{10}
        << QStringList{"Original 0 bytes in 1 file", "Optimized 10 bytes in 1 file", "Ratio 0%"};
    QTest::newRow("one byte, and a kibibyte less one")
        << QList<Size>{1, 1022} << QList<Size>{1, Size()}
        << QStringList{"Original 1 023 bytes in 2 files", "Optimized 1 byte in 1 file", "Ratio 100%"};
    // Sizes in binary units, so that a text's length follows its file count alone.
    QTest::newRow("kibibytes") << QList<Size>{1024, 512} << QList<Size>{1024, Size()}
                               << QStringList{"Original 1.5 KiB in 2 files", "Optimized 1 KiB in 1 file", "Ratio 100%"};
    QTest::newRow("gibibytes and thousands of files")
        << QList<Size>(5000, 987654) << QList<Size>(5000, 876543)
        << QStringList{"Original 4.6 GiB in 5 000 files", "Optimized 4.1 GiB in 5 000 files", "Ratio 89%"};
  }
  void totals() {
    QFETCH(QList<Size>, originals);
    QFETCH(QList<Size>, compressed);
    QFETCH(QStringList, texts);
    FileTable table;
    for (qsizetype i = 0; i < originals.size(); ++i) table.Insert(Row("f", originals[i], compressed[i]));
    table.SetView(FileView::kError);  // totals count every row, whatever the view
    const FileTotals totals = table.Totals();
    QCOMPARE((QStringList{OriginalTotalsText(totals), OptimizedTotalsText(totals), RatioText(totals)}), texts);
  }

  // TakeTotalsChanged reports the flag and clears it, and a new table starts with it set. Insert,
  // a real Update and Recreate set both flags.
  void flags() {
    FileTable table;
    QVERIFY(table.TakeTotalsChanged());
    QVERIFY(!table.TakeTotalsChanged());
    const FileTable::RowId id = table.Insert(Row("a"));
    QVERIFY(table.Modified());
    QVERIFY(table.TakeTotalsChanged());
    table.SetModified(false);
    table.Update(id, [](FileRecord& r) { r.state = kStateProcessed; });
    QVERIFY(table.Modified());
    QVERIFY(table.TakeTotalsChanged());
    // An edit that leaves the row as it was changes nothing to save.
    table.SetModified(false);
    // Clears the totals flag first, so the checks below see only the effect of the unchanged
    // update.
    table.TakeTotalsChanged();
    table.Update(id, [](FileRecord& r) { r.state = kStateProcessed; });
    QVERIFY(!table.Modified());
    QVERIFY(!table.TakeTotalsChanged());
    table.SetModified(false);
    table.Recreate();
    QVERIFY(table.Modified());
    QVERIFY(table.TakeTotalsChanged());
    QCOMPARE(table.RowCount(), 0);
  }

  // The program name stands alone for an unnamed document; otherwise " - " and the document path
  // follow it.
  void caption() {
    QCOMPARE(CaptionText(""), QString("Trimlet"));
    QCOMPARE(CaptionText("/home/u/site.fls"), QString("Trimlet - /home/u/site.fls"));
  }
};

QTEST_GUILESS_MAIN(FileTableTest)
#include "file_table_test.moc"
