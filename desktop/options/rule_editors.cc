/*
 * Provides three small modal editors: one for a colour entry, one for a tag and one for a pair of
 * replacement tags. Each builds a form of line edits above a shared Ok/Cancel box and fixes its
 * size. The colour editor previews the typed hex value in a swatch on every text change. On Ok it
 * validates the entry through CheckColorEntry and stays open until the entry passes, keeping the
 * checked name and value. The tag editors do not validate; their getters return the field text as
 * typed.
 */
#include "options/rule_editors.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "options/color_text.h"
#include "util/message_box.h"

namespace trimdesk {

namespace {

// Designed sizes act as minimums; a layout that needs more space is kept larger.
constexpr QSize kColorEditorSize(340, 102);
constexpr QSize kTagEditorSize(308, 77);
constexpr QSize kReplaceTagEditorSize(233, 98);
constexpr QSize kSwatchSize(105, 49);

// "Ok" (default, Enter) and "Cancel" (Esc) under the fields.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox;
  // Marking Ok as the default button makes Enter trigger it.
  buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // QDialog::accept is virtual, so this connection reaches TfColorEditor's override and its
  // validation.
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// Fixed at its laid-out size, never smaller than the size it was designed for;
// a title and a close button only, as nothing can be minimized or maximized.
void FixSize(QDialog* dialog, QSize designed) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
  // expandedTo takes the larger of each dimension. A 300x90 hint with a 340x102 design gives
  // 340x102, while a 360x90 hint gives 360x102.
  dialog->setFixedSize(dialog->sizeHint().expandedTo(designed));
}

}  // namespace

TfColorEditor::TfColorEditor(const QString& caption, const QString& name, quint32 value, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  m_eName = new QLineEdit(name);
  m_eValue = new QLineEdit(ColorToHex(value));
  m_pTestColor = new QFrame;
  m_pTestColor->setFrameShape(QFrame::Box);
  m_pTestColor->setFixedSize(kSwatchSize);
  m_pTestColor->setAutoFillBackground(true);
  // The label is a child of the swatch frame and covers its whole rectangle; one placement
  // suffices because the frame's size is fixed.
  m_swatchText = new QLabel(m_pTestColor);
  m_swatchText->setObjectName(QStringLiteral("swatchText"));
  m_swatchText->setAlignment(Qt::AlignCenter);
  m_swatchText->setWordWrap(true);
  m_swatchText->setGeometry(m_pTestColor->rect());

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Color Name"), m_eName);
  fields->addRow(QStringLiteral("Color Value"), m_eValue);
  auto* top = new QHBoxLayout;
  top->addLayout(fields, 1);
  top->addWidget(m_pTestColor);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(OkCancel(this));
  connect(m_eValue, &QLineEdit::textChanged, this, &TfColorEditor::eValueChange);
  // Calling the handler once paints the swatch for the initial value, since textChanged fires only
  // on later edits.
  eValueChange();
  FixSize(this, kColorEditorSize);
}

QString TfColorEditor::SwatchText() const { return m_swatchText->text(); }

void TfColorEditor::eValueChange() {
  if (const std::optional<quint32> value = ColorFromHex(m_eValue->text())) {
    const quint32 screen = SwapRedBlue(*value);  // 0xBBGGRR
    QPalette palette = m_pTestColor->palette();
    // After the swap, the low byte holds the red component. For example, 0xFF8000 becomes
    // 0x0080FF, which gives QColor(255, 128, 0).
    palette.setColor(QPalette::Window, QColor(screen & 0xFF, (screen >> 8) & 0xFF, (screen >> 16) & 0xFF));
    m_pTestColor->setPalette(palette);
    m_swatchText->clear();
    // The warning is written on the last good colour, so it takes the colour that reads on it.
    QPalette text = m_swatchText->palette();
    // The mask keeps the six written digits, since the value may hold more.
    text.setColor(QPalette::WindowText, IsDarkColor(*value & 0xFFFFFF) ? Qt::white : Qt::black);
    m_swatchText->setPalette(text);
  } else {
    // On a bad value, the background and text colour from the last good value are left as they
    // were.
    m_swatchText->setText(QStringLiteral("Wrong color format"));
  }
}

// A failed check shows its message, focuses whichever field it blames and leaves the dialog open.
// On success the stored name and value come from the check's result, not the raw field text.
void TfColorEditor::accept() {
  const ColorEntry entry = CheckColorEntry(m_eName->text(), m_eValue->text());
  if (!entry.error.isEmpty()) {
    ShowError(this, entry.error);
    (entry.nameWrong ? m_eName : m_eValue)->setFocus();
    return;
  }
  m_name = entry.name;
  m_value = entry.value;
  QDialog::accept();
}

// No check happens here; Tag() hands the text as typed to the caller.
TfTagEditor::TfTagEditor(const QString& caption, const QString& tag, QWidget* parent) : QDialog(parent) {
  setWindowTitle(caption);
  m_eTagName = new QLineEdit(tag);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Tag Name"), m_eTagName);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(OkCancel(this));
  FixSize(this, kTagEditorSize);
}

QString TfTagEditor::Tag() const { return m_eTagName->text(); }

TfReplaceTagEditor::TfReplaceTagEditor(const QString& caption, const QString& replaceTag, const QString& with,
                                       QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  m_eReplaceTag = new QLineEdit(replaceTag);
  m_eWithTag = new QLineEdit(with);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Replace"), m_eReplaceTag);
  fields->addRow(QStringLiteral("with"), m_eWithTag);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(OkCancel(this));
  FixSize(this, kReplaceTagEditorSize);
}

QString TfReplaceTagEditor::ReplaceTag() const { return m_eReplaceTag->text(); }
QString TfReplaceTagEditor::With() const { return m_eWithTag->text(); }

}  // namespace trimdesk
