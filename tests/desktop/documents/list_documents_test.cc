// The list-document controller without a window: a host that holds the
// destination, and the message and file-dialog seams answered by the test.
#include <QTemporaryDir>
#include <QtTest>

#include "documents/list_documents.h"
#include "files/file_rows.h"
#include "support/recording_file_dialogs.h"
#include "support/recording_messages.h"
#include "support/test_files.h"

using namespace trimdesk;
using trimdesk_test::RecordingFileDialogs;
using trimdesk_test::RecordingMessages;
using trimdesk_test::WriteBytes;

namespace {

// The filter string the save dialog reports as chosen; passing it makes the save add the ".fls"
// extension.
const QString kListFilter = QStringLiteral("File list file (*.fls)");

// FakeHost stands in for the window. It keeps the destination mode and folder in public fields the
// test reads and sets. updates is raised by BeginListUpdate and lowered by EndListUpdate, so 0
// afterwards means the calls were paired.
class FakeHost : public ListDocumentHost {
 public:
  explicit FakeHost(FileTable& table) : m_table(table) {}
  QWidget* DialogParent() override { return nullptr; }
  void BeginListUpdate() override { ++updates; }
  void EndListUpdate(FileTable::RowId) override { --updates; }
  void ClearList() override { m_table.Recreate(); }
  bool IsCopyToFolder() const override { return toFolder; }
  QString FolderText() const override { return folder; }
  void SetCopyToFolder(bool to) override { toFolder = to; }
  void SetDestinationFolder(const QString& path) override { folder = path; }

  bool toFolder = true;
  QString folder;
  int updates = 0;

 private:
  FileTable& m_table;
};

struct Fixture {
  // Members are built in declaration order, so dir exists before documents uses its paths. The
  // body writes a four-byte "site/a.html", adds it as the one row and sets the destination to
  // "out" under the temporary folder.
  Fixture() : host(table), documents(ResolveAppPaths(dir.path(), dir.filePath("config")), table, host) {
    WriteBytes(dir.filePath("site/a.html"), "aaaa");
    AddFileRecord(table, "a.html", dir.filePath("site"), "");
    host.folder = dir.filePath("out");
  }
  QTemporaryDir dir;
  FileTable table;
  FakeHost host;
  ListDocuments documents;
  RecordingMessages messages;
  RecordingFileDialogs dialogs;
};

}  // namespace

class ListDocumentsTest : public QObject {
  Q_OBJECT

 private slots:
  // An unnamed document's Save goes through Save As. The dialog's "list" with the list filter
  // becomes "list.fls", which is written, made the document name and the only recent entry, and
  // the modified flag is cleared.
  void saveAsksForANameOnceAndAddsTheExtension() {
    Fixture f;
    f.dialogs.saveChoices = {{f.dir.filePath("list"), kListFilter}};
    QCOMPARE(f.documents.Save(), SaveResult::kSavedAs);
    QCOMPARE(f.documents.Name(), f.dir.filePath("list.fls"));
    QVERIFY(QFileInfo::exists(f.dir.filePath("list.fls")));
    QCOMPARE(f.documents.Recent().Entries(), QStringList{f.dir.filePath("list.fls")});
    QVERIFY(!f.table.Modified());
    // Named now, the next save asks nothing.
    QCOMPARE(f.documents.Save(), SaveResult::kSaved);
    // The recorded captions show the dialog was shown once, by the first save only.
    QCOMPARE(f.dialogs.captions, QStringList{"Save As"});
  }

  // With no save choice queued the dialog counts as cancelled: the result is kCancelled, the
  // modified flag stays and the recent list stays empty.
  void cancelledDialogsChangeNothing() {
    Fixture f;
    f.table.SetModified(true);
    QCOMPARE(f.documents.SaveAs(), SaveResult::kCancelled);
    QVERIFY(f.table.Modified());
    QVERIFY(f.documents.Recent().Entries().isEmpty());
    // Open asks about the changes first; No goes on, and a cancelled dialog keeps the list.
    f.messages.answers = {Answer::kNo};
    f.documents.Open();
    QCOMPARE(f.messages.questions, QStringList{"Do you want to save the changes?"});
    // "Save As" comes from the earlier SaveAs call; "Open" is then cancelled because no open name
    // is queued, so the one row remains.
    QCOMPARE(f.dialogs.captions, (QStringList{"Save As", "Open"}));
    QCOMPARE(f.table.RowCount(), 1);
  }

  // Saves the fixture's list with its "out" folder, clears it with New and blanks the folder on
  // screen, then opens the file and expects the row, the folder and the name back.
  void openReadsTheListAndItsDestination() {
    Fixture f;
    f.dialogs.saveChoices = {{f.dir.filePath("site.fls"), kListFilter}};
    QCOMPARE(f.documents.Save(), SaveResult::kSavedAs);
    f.documents.New();
    QCOMPARE(f.table.RowCount(), 0);
    QCOMPARE(f.documents.Name(), QString());
    f.host.folder.clear();

    f.dialogs.openNames = {f.dir.filePath("site.fls")};
    f.documents.Open();
    QCOMPARE(f.table.RowCount(), 1);
    QCOMPARE(f.host.folder, f.dir.filePath("out"));
    QCOMPARE(f.documents.Name(), f.dir.filePath("site.fls"));
    // Zero means every BeginListUpdate during the open was matched by an EndListUpdate.
    QCOMPARE(f.host.updates, 0);
    // The destination on screen gave way to the document's: that is the list as saved, unchanged.
    QVERIFY(!f.table.Modified());

    // A truncated file must produce exactly one error starting "Cannot open file <path>: " and
    // leave the loaded row in place.
    WriteBytes(f.dir.filePath("broken.fls"), "<FileList><files>");
    f.dialogs.openNames = {f.dir.filePath("broken.fls")};
    // Clearing the flag keeps Open from asking the save question, so no queued answer is needed.
    f.table.SetModified(false);
    f.documents.Open();
    QCOMPARE(f.messages.errors.size(), 1);
    QVERIFY2(f.messages.errors[0].startsWith("Cannot open file " + f.dir.filePath("broken.fls") + ": "),
             qPrintable(f.messages.errors[0]));
    QCOMPARE(f.table.RowCount(), 1);
  }
};

// QTEST_MAIN creates a full application object, which the controller's dialog seams may require.
QTEST_MAIN(ListDocumentsTest)
#include "list_documents_test.moc"
