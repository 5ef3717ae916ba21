// The options dialog and its editors: refusals, brackets, Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "options/options_dialog.h"
#include "options/rule_editors.h"
#include "support/recording_messages.h"

using namespace trimdesk;
using trimdesk_test::RecordingMessages;

namespace {

// Answers the next modal editor: fills its line edits in order and presses Ok.
void AnswerEditor(const QStringList& texts) {
  // The zero-delay timer fires only once the caller's call has entered the editor's modal loop, so
  // AnswerEditor must be called just before the call that opens the editor. The lambda copies the
  // texts because this function returns before the lambda runs.
  QTimer::singleShot(0, [texts] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    const QList<QLineEdit*> edits = modal->findChildren<QLineEdit*>();
    // The edits are filled in the order findChildren returns them, and any surplus texts or edits
    // are skipped.
    for (qsizetype i = 0; i < texts.size() && i < edits.size(); ++i) edits[i]->setText(texts[i]);
    static_cast<QDialog*>(modal)->accept();
  });
}

// An unreadable file gives an empty array, so a following contains() check fails instead of the
// test stopping.
QByteArray FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class OptionsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the typed name and value, the single error expected, and whether focus should
  // land on the name edit (true) or the value edit (false).
  void colorEditorRefusals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("focusOnName");
    QTest::newRow("empty name") << ""
                                << "#FF0000"
                                << "Color name cannot be empty" << true;
    QTest::newRow("blank name") << "   "
                                << "#FF0000"
                                << "Color name cannot be empty" << true;
    const QString unsafe =
        "Color name can hold only the letters A-Z and a-z and the digits 0-9: pages carry it as an attribute value "
        "without quotes.";
    // Each name holds a character outside A-Z, a-z and 0-9. The literal is split after the two
    // UTF-8 escape bytes because a following "d" would otherwise be read as part of the last hex
    // escape.
    for (const char* name : {"dark red", "my\"red", "red>", "r'd", "a=b", "red/",
                             "r\xC3\xB8"
                             "d",
                             "x-1", "#f00"})
      QTest::newRow(name) << QString::fromUtf8(name) << "#FF0000" << unsafe << true;
    // Rows with a valid name and a bad value expect the focus on the value edit instead.
    QTest::newRow("# alone") << "red"
                             << "#"
                             << "Wrong color value format." << false;
    QTest::newRow("digits without #") << "red"
                                      << "FF0000"
                                      << "Wrong color value format." << false;
    QTest::newRow("non-hexadecimal letter") << "red"
                                            << "#FF00G0"
                                            << "Wrong color value format." << false;
  }
  void colorEditorRefusals() {
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, error);
    QFETCH(bool, focusOnName);
    RecordingMessages messages;
    // The editor starts with an empty name and value 0, so only the text typed below decides the
    // outcome.
    TfColorEditor editor("Add Color", "", 0);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.NameEdit()->setText(name);
    editor.ValueEdit()->setText(value);
    // Calling accept() directly runs the same check as pressing Ok. A refusal reports one error,
    // leaves the dialog open with a Rejected result and moves the focus to the field at fault.
    editor.accept();
    QCOMPARE(messages.errors, QStringList{error});
    QVERIFY(editor.isVisible());  // the dialog stays open
    QCOMPARE(editor.result(), int(QDialog::Rejected));
    QCOMPARE(QApplication::focusWidget(), focusOnName ? editor.NameEdit() : editor.ValueEdit());
  }

  void colorEditorAcceptsAndShowsItsSwatch() {
    RecordingMessages messages;
    TfColorEditor editor("Edit Color", "navy", 0x000080);
    // The starting value is shown as "#" followed by six upper-case hexadecimal digits, so
    // 0x000080 appears as "#000080".
    QCOMPARE(editor.ValueEdit()->text(), QString("#000080"));
    editor.ValueEdit()->setText("#zz");
    QCOMPARE(editor.SwatchText(), QString("Wrong color format"));
    // Written on the navy of the last good value, the warning is white.
    const QLabel* warning = editor.findChild<QLabel*>("swatchText");
    QVERIFY(warning);
    QCOMPARE(warning->palette().color(QPalette::WindowText), QColor(Qt::white));
    editor.ValueEdit()->setText("#fff");
    QCOMPARE(editor.SwatchText(), QString());
    // Surrounding spaces are trimmed from the name on accept, so "  pale  " is stored as "pale".
    editor.NameEdit()->setText("  pale  ");
    editor.accept();
    QVERIFY(messages.errors.isEmpty());
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(editor.Name(), QString("pale"));
    QCOMPARE(editor.Value(), quint32(0xFFF));
  }

  void fixedSizeEditorsHaveNoMinimizeOrMaximize() {
    TfColorEditor color("Edit Color", "navy", 0x000080);
    TfTagEditor tag("Edit Tag", "b");
    TfReplaceTagEditor replace("Edit Replace", "b", "strong");
    // All three editors must keep the close button, drop minimize and maximize, and hold a fixed
    // size, which the equal minimum and maximum sizes show.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&color, &tag, &replace}) {
      const Qt::WindowFlags flags = dialog->windowFlags();
      QVERIFY2(flags.testFlag(Qt::CustomizeWindowHint), qPrintable(dialog->windowTitle()));
      QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
      QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
      QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
      QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    }
  }

  void addedEntriesAndBrackets() {
    TfOptions dialog;
    dialog.SetValues(OptionsValues{});
    // Each AnswerEditor call is queued just before the AddEntry call whose editor it answers.
    AnswerEditor({"<b>"});
    dialog.AddEntry(RuleList::kDeleteTags);
    AnswerEditor({"<pre>"});
    dialog.AddEntry(RuleList::kNotCompressedTags);
    AnswerEditor({"<color>"});
    dialog.AddEntry(RuleList::kColorAttributes);
    // Brackets are stripped from both tag names, even the lone closing bracket of "strong>".
    AnswerEditor({"<b>", "strong>"});
    dialog.AddEntry(RuleList::kReplaceTags);
    AnswerEditor({"teal", "#008080"});
    dialog.AddEntry(RuleList::kColors);

    const OptionsValues& values = dialog.Values();
    QVERIFY((values.deleteTags == std::vector<NamedRule>{{true, "b"}}));
    // The attribute list keeps the brackets as typed on adding, while the tag lists above store
    // the bare names.
    QVERIFY((values.colorAttributes == std::vector<NamedRule>{{true, "<color>"}}));  // stored as typed
    QVERIFY((values.replaceTags == std::vector<ReplaceTagRule>{{"b", "strong", true}}));
    QVERIFY((values.colors == std::vector<ColorDefinition>{{"teal", 0x008080}}));
    // Column 0 of each grid holds the check box and column 1 the shown text. The text adds
    // brackets back, and a not-compressed tag is shown as an opening and closing pair.
    const auto shown = [&dialog](RuleList list) {
      QAbstractItemModel* model = dialog.Grid(list)->model();
      return model->data(model->index(0, 1)).toString();
    };
    QCOMPARE(shown(RuleList::kDeleteTags), QString("<b>"));
    QCOMPARE(shown(RuleList::kNotCompressedTags), QString("<pre>...</pre>"));
    QCOMPARE(shown(RuleList::kReplaceTags), QString("<b> with <strong>"));

    // Editing the attribute and pressing Ok stores the bare name.
    AnswerEditor({"<color>"});
    // Editing the same entry and pressing Ok strips the brackets, so the add and edit paths differ
    // for attributes.
    dialog.EditEntry(RuleList::kColorAttributes);
    QVERIFY((dialog.Values().colorAttributes == std::vector<NamedRule>{{true, "color"}}));
  }

  void checkColumnClickToggles() {
    TfOptions dialog;
    OptionsValues values;
    values.deleteTags = {{true, "font"}};
    dialog.SetValues(values);
    dialog.show();
    QTableView* grid = dialog.Grid(RuleList::kDeleteTags);
    // The grid's tab must be current, or the grid has no on-screen cells and the clicks below
    // would miss.
    dialog.Tabs()->setCurrentWidget(grid->parentWidget());
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A click on the check column flips the entry from on to off.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QVERIFY(!dialog.Values().deleteTags[0].enable);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
    QVERIFY(!dialog.Values().deleteTags[0].enable);  // the text column does not toggle
  }

  void deleteAsksFirst() {
    RecordingMessages messages;
    TfOptions dialog;
    OptionsValues values;
    values.deleteTags = {{true, "font"}};
    values.colors = {{"red", 0xFF0000}};
    dialog.SetValues(values);
    // The recorded answers are consumed in order: the first No keeps the tag, and the following
    // Yes deletes it.
    messages.answers = {Answer::kNo, Answer::kYes};
    dialog.DeleteEntry(RuleList::kDeleteTags);
    QCOMPARE(dialog.Values().deleteTags.size(), size_t(1));
    dialog.DeleteEntry(RuleList::kDeleteTags);
    QVERIFY(dialog.Values().deleteTags.empty());
    dialog.DeleteEntry(RuleList::kColors);
    // The question quotes a tag name but shows a color name bare.
    QCOMPARE(messages.questions,
             (QStringList{"Do you want to delete tag \"font\"?", "Do you want to delete tag \"font\"?",
                          "Do you want to delete color red?"}));
  }

  void rulesTabLoadsAndSavesEachSwitch_data() {
    QTest::addColumn<QString>("element");
    for (const trimlet::RuleRow& rule : trimlet::kRules)
      QTest::newRow(rule.element) << QString::fromLatin1(rule.element);
  }
  void rulesTabLoadsAndSavesEachSwitch() {
    QFETCH(QString, element);
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The hand-written file uses single quotes, while the saved files checked below use double
    // quotes and a space before "/>".
    file.write(QStringLiteral("<Trimlet><%1 value='true'/></Trimlet>").arg(element).toUtf8());
    file.close();

    TfOptions dialog;
    const QList<QCheckBox*> boxes = dialog.RulesPage()->widget()->findChildren<QCheckBox*>();
    // The Rules page holds exactly one check box per rule, so the choice box of the block space
    // rule must be a combo box, not a check box.
    QCOMPARE(boxes.size(), qsizetype(trimlet::kRuleCount));
    QCheckBox* box = dialog.RulesPage()->findChild<QCheckBox*>(element);
    QVERIFY(box);
    QCOMPARE(dialog.LoadOptions(path), std::optional<QString>());
    // After loading, only the box named by the element is checked, so each switch is read from its
    // own element alone.
    for (const QCheckBox* other : boxes) QCOMPARE(other->isChecked(), other == box);

    box->click();
    QVERIFY(!box->isChecked());
    QVERIFY(!dialog.SaveOptions(path));
    // A rule switched off is saved as "0" and one switched on as "-1".
    QVERIFY(FileText(path).contains(QStringLiteral("<%1 value=\"0\" />").arg(element).toUtf8()));
    box->click();
    QVERIFY(!dialog.SaveOptions(path));
    QVERIFY(FileText(path).contains(QStringLiteral("<%1 value=\"-1\" />").arg(element).toUtf8()));
    // A document without the element shows the rule off again.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Trimlet/>");
    file.close();
    QCOMPARE(dialog.LoadOptions(path), std::optional<QString>());
    QVERIFY(!box->isChecked());
  }

  // The rule for white space between blocks chooses where it acts: the
  // choice follows its check box and is saved as "always".
  void blockSpaceChoiceLoadsAndSaves() {
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Trimlet><BlockWhiteSpace value='always'/></Trimlet>");
    file.close();
    TfOptions dialog;
    auto* box = dialog.RulesPage()->findChild<QCheckBox*>(QStringLiteral("BlockWhiteSpace"));
    auto* where = dialog.RulesPage()->findChild<QComboBox*>(QStringLiteral("BlockWhiteSpaceWhere"));
    QVERIFY(box && where);
    QCOMPARE(dialog.LoadOptions(path), std::optional<QString>());
    QVERIFY(box->isChecked());
    QVERIFY(where->isEnabled());
    // Index 1 stands for "always". Index 0 saves the plain on value "-1".
    QCOMPARE(where->currentIndex(), 1);
    where->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which fires only on user choice, so the test emits
    // it to reach the dialog's handler.
    emit where->activated(0);
    QVERIFY(!dialog.SaveOptions(path));
    QVERIFY(FileText(path).contains("<BlockWhiteSpace value=\"-1\" />"));
    where->setCurrentIndex(1);
    emit where->activated(1);
    QVERIFY(!dialog.SaveOptions(path));
    QVERIFY(FileText(path).contains("<BlockWhiteSpace value=\"always\" />"));
    box->click();
    // Unchecking the rule disables the choice box, and the rule is saved as "0" whatever the
    // choice.
    QVERIFY(!where->isEnabled());
    QVERIFY(!dialog.SaveOptions(path));
    QVERIFY(FileText(path).contains("<BlockWhiteSpace value=\"0\" />"));
  }

  void templateDelimitersEdited_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // The rows expect the same outcome for each text as the engine's parser: an empty list is
    // accepted and means no fragments.
    QTest::newRow("a list of pairs") << "{{ }};[[ ]]" << true;
    QTest::newRow("empty: no fragments") << "" << true;
    QTest::newRow("opening part alone") << "{{ }};[[" << false;
    QTest::newRow("parts not separated") << "{{}}" << false;
  }
  void templateDelimitersEdited() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    RecordingMessages messages;
    TfOptions dialog;
    QLineEdit* edit = dialog.TemplateDelimitersEdit();
    QCOMPARE(edit->text(), QString(kDefaultTemplateDelimiters));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, typed);
    QCOMPARE(dialog.Values().templateDelimiters, typed);
    // Accepting checks the delimiters. A refusal keeps the dialog open, reports one error naming
    // the delimiters, switches to the Rules tab and puts the focus back in the edit.
    dialog.accept();
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted) {
      QVERIFY(messages.errors.isEmpty());
      return;
    }
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY2(messages.errors[0].contains("delimiters"), qPrintable(messages.errors[0]));
    QCOMPARE(dialog.Tabs()->currentWidget(), dialog.RulesPage());
    QCOMPARE(QApplication::focusWidget(), edit);
  }

  // At the dialog's default size every caption and sentence of the rules wraps
  // within the page: nothing is cut at the right.
  void rulesTabReadsWholeAtTheDefaultSize() {
    TfOptions dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Tabs()->setCurrentWidget(dialog.RulesPage());
    QCOMPARE(dialog.Tabs()->tabText(dialog.Tabs()->currentIndex()), QString("Rules"));
    // Events are processed so the layout settles after the tab switch, before any widths are
    // measured.
    QApplication::processEvents();
    QScrollArea* page = dialog.RulesPage();
    QVERIFY(!page->horizontalScrollBar()->isVisible());
    const int width = page->viewport()->width();
    for (QCheckBox* box : page->widget()->findChildren<QCheckBox*>()) {
      // Each check box must be at least its size hint wide and end inside the viewport, so no
      // caption is cut or hidden to the right.
      QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
      QVERIFY2(box->geometry().right() < width, qPrintable(box->text()));
    }
    for (QLabel* label : page->widget()->findChildren<QLabel*>()) {
      QVERIFY2(label->geometry().right() < width, qPrintable(label->text()));
      // A wrapping label must be at least as tall as its text needs at its current width, or its
      // last lines would be cut off.
      if (label->wordWrap())
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
    }
  }

  // At the dialog's default size every tab shows its whole caption, none behind the scroll arrows.
  void everyTabCaptionReadsWholeAtTheDefaultSize() {
    TfOptions dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QTabBar* bar = dialog.Tabs()->tabBar();
    QCOMPARE(bar->count(), 8);
    for (int tab = 0; tab < bar->count(); ++tab) {
      const QRect rect = bar->tabRect(tab);
      // TextShowMnemonic leaves the "&" markers out of the measured width.
      const QSize text = bar->fontMetrics().size(Qt::TextShowMnemonic, bar->tabText(tab));
      QVERIFY2(rect.left() >= 0 && rect.right() < bar->width() && rect.width() > text.width() &&
                   rect.height() > text.height(),
               qPrintable(bar->tabText(tab)));
    }
  }

  void cancelLeavesTheDocumentAndShowsItAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("cfg.xml");
    OptionsValues stored;
    stored.deleteTags = {{true, "font"}};
    QVERIFY(!WriteOptionsFile(path, stored));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    TfOptions dialog;
    // The queued lambda runs inside ExecuteOptions' modal loop. Its own AnswerEditor call then
    // queues a second answer, which runs once the editor's loop starts.
    QTimer::singleShot(0, [&dialog] {
      AnswerEditor({"center"});
      dialog.AddEntry(RuleList::kDeleteTags);
      dialog.reject();
    });
    dialog.ExecuteOptions(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // After Cancel the file's bytes are unchanged, so the added tag was never written.
    QCOMPARE(file.readAll(), before);
    // The dialog's values are back to the stored ones, so the tag added before Cancel is gone from
    // the dialog as well.
    QVERIFY(dialog.Values().deleteTags == stored.deleteTags);

    QTimer::singleShot(0, [&dialog] {
      AnswerEditor({"center"});
      dialog.AddEntry(RuleList::kDeleteTags);
      dialog.accept();
    });
    dialog.ExecuteOptions(path);
    OptionsValues saved;
    QVERIFY(!ReadOptionsFile(path, saved));
    // Accepting writes the stored tag plus the one just added, giving two entries.
    QCOMPARE(saved.deleteTags.size(), size_t(2));
  }
};

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
