// The select-folder dialog: where it starts, and what typing does there.
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "adding/select_dir_dialog.h"
#include "support/recording_messages.h"
#include "util/folder_tree.h"

using namespace trimdesk;
using trimdesk_test::RecordingMessages;

class SelectDirDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void startsAtItsFolderWithTheTextSelected() {
    // Many folders above the start folder push it below the first screen once they load.
    QTemporaryDir dir;
    for (int i = 0; i < 80; ++i) QVERIFY(QDir(dir.path()).mkpath(QString("d%1").arg(i, 2, 10, QChar('0'))));
    const QString start = dir.filePath("d79/inner");
    QVERIFY(QDir().mkpath(start));

    TfSelectDir dialog(true, start);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(dialog.StartFound());
    QTreeView* tree = dialog.findChild<FolderTree*>()->Tree();
    QLineEdit* edit = dialog.findChild<FolderTree*>()->Edit();
    QCOMPARE(edit->selectedText(), start);
    const auto startInView = [tree] {
      return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
    };
    QTRY_VERIFY(startInView());
    // The folders above it arrive in the background, as fast as the machine
    // allows: once all 80 are in the model, the tree has scrolled back to it.
    const auto* folders = qobject_cast<const QFileSystemModel*>(tree->model());
    QVERIFY(folders);
    QTRY_COMPARE_WITH_TIMEOUT(folders->rowCount(folders->index(dir.path())), 80, 30000);
    QTRY_VERIFY(startInView());

    // Typing replaces the start folder's text.
    QTest::keyClicks(edit, dir.path());
    QCOMPARE(dialog.Folder(), dir.path());
  }

  void enterMovesTheTreeAndSaysOnceWhatIsMissing() {
    RecordingMessages messages;
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("a/b")));
    TfSelectDir dialog(true, dir.path());
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    FolderTree* folder = dialog.findChild<FolderTree*>();
    QLineEdit* edit = folder->Edit();

    edit->setText(dir.filePath("missing"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(messages.errors.size(), 1);
    QCOMPARE(messages.beeps, 1);
    QVERIFY(dialog.isVisible());

    // An existing folder: the tree goes there and the dialog stays open.
    edit->setText(dir.filePath("a/b"));
    QTest::keyClick(edit, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.size(), 0);
    const auto* folders = qobject_cast<const QFileSystemModel*>(folder->Tree()->model());
    QCOMPARE(folders->filePath(folder->Tree()->currentIndex()), dir.filePath("a/b"));
    QCOMPARE(dialog.Folder(), dir.filePath("a/b"));
  }
};

QTEST_MAIN(SelectDirDialogTest)
#include "select_dir_dialog_test.moc"
