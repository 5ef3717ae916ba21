/*
 * Presents the program's options as a tabbed dialog over one OptionsValues held in m_values. Check
 * boxes, the combo box and the edit fields write into m_values as the user changes them, while the
 * colour and tag list tabs are table views whose models are reloaded after each add, edit or
 * delete on m_values. ShowValues pushes m_values back into every control, so SetValues and the
 * constructor end with it. ExecuteOptions drives a use: load the file, run modally, then save on
 * Ok or reload the file on Cancel. A 200 ms timer enables each list's Edit and Delete buttons only
 * while that list has rows.
 */
#include "options/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "options/color_text.h"
#include "options/rule_editors.h"
#include "util/message_box.h"

namespace trimdesk {

namespace {

// Only a floor: the constructor widens it to whatever the layout needs.
constexpr QSize kDialogSize(400, 430);
constexpr int kButtonRefreshMs = 200;
constexpr int kSwatchInsetPx = 2;
constexpr int kCheckColumnWidthPx = 24;

// Paints the colour list's Visual cell as a swatch inset from the cell.
class SwatchDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base paint draws selection and text first; cells with no swatch colour stay as it left
  // them.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant color = index.data(RuleListModel::kSwatchRole);
    if (!color.isValid()) return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->setBrush(color.value<QColor>());
    // A 100x20 cell gives the rectangle (2,2) to (96,16); the outline reaches one pixel past it,
    // leaving two pixels free on each side.
    painter->drawRect(option.rect.adjusted(kSwatchInsetPx, kSwatchInsetPx, -kSwatchInsetPx - 1, -kSwatchInsetPx - 1));
    painter->restore();
  }
};

// A tab bar whose captions may take two lines: each tab is as high as its lines.
class LinedTabBar : public QTabBar {
 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    // One extra line spacing per newline, so "Tags Forbidding\nRemoval of Comments" grows by one
    // line.
    size.rheight() += int(tabText(index).count(u'\n')) * fontMetrics().lineSpacing();
    return size;
  }
};

class LinedTabWidget : public QTabWidget {
 public:
  // The tab bar must be swapped in before any tab is added, which is why it happens in the
  // constructor before the options dialog adds its pages.
  LinedTabWidget() { setTabBar(new LinedTabBar); }
};

struct ListTexts {
  const char* tab;  // on two lines when long, so that every tab reads whole side by side
  const char* addCaption;
  const char* editCaption;
};

ListTexts TextsOf(RuleList list) {
  switch (list) {
    case RuleList::kColors:
      return {"Colors", "Add Color", "Edit Color"};
    case RuleList::kColorAttributes:
      return {"Color\nAttributes", "Add Color Attribute", "Edit Color Attribute"};
    case RuleList::kReplaceTags:
      return {"Replace\nTags", "Add Replace Tag", "Add Replace Tag"};
    case RuleList::kNotCompressedTags:
      return {"Not Compressed\nTags", "Add Tag", "Edit Tag"};
    case RuleList::kDeleteTags:
      return {"Tags for\nRemoval", "Add Tag", "Edit Tag"};
    case RuleList::kSuppressedTags:
      return {"Tags Forbidding\nRemoval of Comments", "Add Tag", "Edit Tag"};
  }
  // Reached only for a value outside the listed cases.
  return {"", "", ""};
}

// The tab order of the lists after "General".
constexpr RuleList kTabOrder[] = {RuleList::kColors,      RuleList::kColorAttributes,
                                  RuleList::kReplaceTags, RuleList::kNotCompressedTags,
                                  RuleList::kDeleteTags,  RuleList::kSuppressedTags};

constexpr char kDelimitersHint[] =
    "Pairs separated by \";\", the opening and closing part of each separated by a blank.";

// A sentence under a check box, lined up with the box's caption.
QLabel* SentenceLabel(const QString& text, const QCheckBox* box) {
  auto* label = new QLabel(text);
  // Plain text, so an ampersand or angle bracket in a rule's sentence shows literally.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  const QStyle* style = box->style();
  // Indicator width plus its label spacing is where the box's caption starts, so the sentence
  // lines up under the caption.
  const int indent = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                     style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
  label->setContentsMargins(indent, 0, 0, 0);
  return label;
}

template <typename T>
int LastIndexOf(const std::vector<T>& items, const T& item) {
  // Counts down with i-- > 0, so an empty vector never enters the loop; among equal entries the
  // last one is found.
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i] == item) return int(i);
  }
  return -1;
}

}  // namespace

TfOptions::TfOptions(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Options"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // Every page is built before ShowValues, which touches each control and each list model.
  m_tabs = new LinedTabWidget;
  // Every tab shows at once: none hides behind scroll arrows or loses letters.
  m_tabs->setUsesScrollButtons(false);
  m_tabs->setElideMode(Qt::ElideNone);
  m_tabs->addTab(BuildGeneralTab(), QStringLiteral("General"));
  m_tabs->addTab(BuildRulesTab(), QStringLiteral("Rules"));
  for (RuleList list : kTabOrder) m_tabs->addTab(BuildListTab(list), QString::fromLatin1(TextsOf(list).tab));

  auto* buttons = new QDialogButtonBox;
  // Enter triggers Ok; the list tabs' buttons turn auto-default off so they cannot take Enter from
  // it.
  buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  // QDialog::accept is virtual, so this connection reaches the override below and its delimiter
  // check.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs, 1);
  layout->addWidget(buttons);
  // The dialog is at least as wide as its row of tabs.
  const QSize size = kDialogSize.expandedTo(minimumSizeHint());
  setMinimumSize(size);
  resize(size);

  m_timer1 = new QTimer(this);
  connect(m_timer1, &QTimer::timeout, this, &TfOptions::Timer1Timer);
  m_timer1->start(kButtonRefreshMs);
  ShowValues();
}

QWidget* TfOptions::BuildGeneralTab() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);

  // Both white-space switches are stored only; the engine always compresses white space.
  auto* spaces = new QGroupBox(QStringLiteral("Space Symbols"));
  m_cbRemoveDoubleSpaces = new QCheckBox(QStringLiteral("Remove double (or more) spaces"));
  m_cbRemoveCRLF = new QCheckBox(QStringLiteral("Remove CR LF symbols"));
  auto* spacesLayout = new QVBoxLayout(spaces);
  spacesLayout->addWidget(m_cbRemoveDoubleSpaces);
  spacesLayout->addWidget(m_cbRemoveCRLF);
  // The group is hidden, but its boxes stay bound and are set by ShowValues, so their stored
  // values pass unchanged from load to save.
  spaces->hide();

  m_cbRemoveQuotes = new QCheckBox(QStringLiteral("Remove quotes for single-word attributes"));
  m_cbRemoveComments = new QCheckBox(QStringLiteral("Remove comments"));
  m_cbCompressComments = new QCheckBox(QStringLiteral("Compress comments"));
  m_cbChangeColor = new QCheckBox(QStringLiteral("Replace color with shorter"));

  auto* destination = new QGroupBox(QStringLiteral("Destination"));
  m_cbBackup = new QCheckBox(QStringLiteral("Save backup files"));
  auto* folderLabel = new QLabel(QStringLiteral("Default destination directory"));
  m_eDestFolder = new QLineEdit;
  auto* selectFolder = new QPushButton(QStringLiteral(".."));
  auto* destinationLayout = new QVBoxLayout(destination);
  destinationLayout->addWidget(m_cbBackup);
  destinationLayout->addWidget(folderLabel);
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(m_eDestFolder, 1);
  folderRow->addWidget(selectFolder);
  destinationLayout->addLayout(folderRow);
  destination->hide();
  // The folder controls start disabled and follow the backup box from then on.
  for (QWidget* control : std::initializer_list<QWidget*>{folderLabel, m_eDestFolder, selectFolder}) {
    control->setEnabled(false);
    connect(m_cbBackup, &QCheckBox::toggled, control, &QWidget::setEnabled);
  }

  layout->addWidget(spaces);
  for (QCheckBox* box : {m_cbRemoveQuotes, m_cbRemoveComments, m_cbCompressComments, m_cbChangeColor}) {
    layout->addWidget(box);
  }
  layout->addWidget(destination);
  layout->addStretch();

  // A pointer to member lets one lambda serve each box; setChecked in ShowValues fires toggled
  // only on a change and then writes back the same value.
  const auto bind = [this](QCheckBox* box, bool OptionsValues::*field) {
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) { m_values.*field = on; });
  };
  bind(m_cbRemoveDoubleSpaces, &OptionsValues::removeDoubleSpaces);
  bind(m_cbRemoveCRLF, &OptionsValues::removeCRLF);
  bind(m_cbRemoveQuotes, &OptionsValues::removeQuotes);
  bind(m_cbRemoveComments, &OptionsValues::removeComments);
  bind(m_cbCompressComments, &OptionsValues::compressComments);
  bind(m_cbChangeColor, &OptionsValues::changeColor);
  bind(m_cbBackup, &OptionsValues::backup);
  connect(m_eDestFolder, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_values.defaultDestination = text; });
  return page;
}

QWidget* TfOptions::BuildRulesTab() {
  auto* rules = new QWidget;
  auto* layout = new QVBoxLayout(rules);
  // The later rules as the list has them: what each does, then what it risks.
  for (const trimlet::RuleRow& rule : trimlet::kRules) {
    // Spacing goes between rule blocks, not before the first one.
    if (!m_ruleBoxes.empty()) layout->addSpacing(layout->spacing());
    auto* box = new QCheckBox(QString::fromUtf8(rule.caption));
    box->setObjectName(QString::fromLatin1(rule.element));
    layout->addWidget(box);
    layout->addWidget(SentenceLabel(QString::fromUtf8(rule.sentence), box));
    // Pairs each box with its rule so that ShowValues can check it from laterRules.
    m_ruleBoxes.emplace_back(box, rule.rule);
    connect(box, &QCheckBox::toggled, this, [this, which = rule.rule](bool on) { m_values.laterRules[which] = on; });
    if (rule.rule == trimlet::Rule::kBlockWhiteSpace) {
      // Its third state: without the proof, for pages whose sheets the
      // engine cannot read.
      m_blockSpaceWhere = new QComboBox;
      m_blockSpaceWhere->setObjectName(QStringLiteral("BlockWhiteSpaceWhere"));
      m_blockSpaceWhere->addItem(QStringLiteral("Where the page's style sheets prove it invisible"));
      m_blockSpaceWhere->addItem(QStringLiteral("Even where the page's style sheets cannot be read"));
      auto* whereRow = new QHBoxLayout;
      // The last layout item is the sentence just added, so taking its left margin indents the
      // combo box to the caption's column.
      whereRow->setContentsMargins(layout->itemAt(layout->count() - 1)->widget()->contentsMargins().left(), 0, 0, 0);
      whereRow->addWidget(m_blockSpaceWhere);
      whereRow->addStretch();
      layout->addLayout(whereRow);
      m_blockSpaceWhere->setEnabled(false);
      connect(box, &QCheckBox::toggled, m_blockSpaceWhere, &QWidget::setEnabled);
      // activated fires only on a user choice; the second item sets blockSpaceAlways, the first
      // clears it.
      connect(m_blockSpaceWhere, &QComboBox::activated, this,
              [this](int index) { m_values.blockSpaceAlways = index == 1; });
    }
  }
  // The fragment delimiters belong to the last rule.
  auto* delimitersRow = new QHBoxLayout;
  auto* delimitersLabel = new QLabel(QStringLiteral("&Delimiters:"));
  m_eTemplateDelimiters = new QLineEdit;
  m_eTemplateDelimiters->setObjectName(QStringLiteral("TemplateDelimiters"));
  delimitersLabel->setBuddy(m_eTemplateDelimiters);
  delimitersRow->addWidget(delimitersLabel);
  delimitersRow->addWidget(m_eTemplateDelimiters, 1);
  // Indented like the last rule's sentence, which needs m_ruleBoxes to hold at least one rule.
  m_delimitersNote = SentenceLabel(QString::fromLatin1(kDelimitersHint), m_ruleBoxes.back().first);
  delimitersRow->setContentsMargins(m_delimitersNote->contentsMargins().left(), 0, 0, 0);
  layout->addLayout(delimitersRow);
  layout->addWidget(m_delimitersNote);
  layout->addStretch();
  connect(m_eTemplateDelimiters, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_values.templateDelimiters = text;
    // Rechecked on every keystroke, so the note shows the current problem while typing.
    ShowDelimitersCheck();
  });

  // The rules and their sentences are taller than the dialog: they scroll, and wrap to its width.
  m_rulesPage = new QScrollArea;
  m_rulesPage->setFrameShape(QFrame::NoFrame);
  m_rulesPage->setWidgetResizable(true);
  // A resizable widget with no horizontal scroll bar is held to the viewport's width, so the
  // sentences wrap rather than scroll sideways.
  m_rulesPage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_rulesPage->setWidget(rules);
  return m_rulesPage;
}

void TfOptions::ShowDelimitersCheck() {
  const std::optional<QString> reason = CheckTemplateDelimiters(m_values.templateDelimiters);
  // A reason "X" shows as "X. " followed by the hint; with no reason only the hint shows.
  m_delimitersNote->setText(reason ? QStringLiteral("%1. %2").arg(*reason, QString::fromLatin1(kDelimitersHint))
                                   : QString::fromLatin1(kDelimitersHint));
  // Bold rather than a colour, so that it reads on any palette.
  QFont font = m_delimitersNote->font();
  font.setBold(reason.has_value());
  m_delimitersNote->setFont(font);
}

void TfOptions::accept() {
  // On bad delimiters the dialog stays open on the Rules tab with the field scrolled into view and
  // focused.
  if (const std::optional<QString> reason = CheckTemplateDelimiters(m_values.templateDelimiters)) {
    ShowError(this, QStringLiteral("The template fragment delimiters cannot be used: %1.").arg(*reason));
    m_tabs->setCurrentWidget(m_rulesPage);
    m_rulesPage->ensureWidgetVisible(m_eTemplateDelimiters);
    m_eTemplateDelimiters->setFocus();
    return;
  }
  QDialog::accept();
}

QWidget* TfOptions::BuildListTab(RuleList list) {
  // m_pages is indexed by the RuleList value, so each list's page sits at the slot its enum value
  // names.
  ListPage& page = m_pages[size_t(list)];
  page.model = new RuleListModel(list, m_values, this);
  page.grid = new QTableView;
  page.grid->setModel(page.model);
  page.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  page.grid->setSelectionMode(QAbstractItemView::SingleSelection);
  page.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  page.grid->verticalHeader()->hide();
  page.grid->setWordWrap(false);
  QHeaderView* header = page.grid->horizontalHeader();
  header->setHighlightSections(false);
  // Titled lists get a swatch painter for column 2 and a stretching first column; the others get a
  // fixed 24-pixel check column and no header or grid.
  if (page.model->HasTitles()) {
    page.grid->setItemDelegateForColumn(2, new SwatchDelegate(page.grid));
    header->setSectionResizeMode(0, QHeaderView::Stretch);
  } else {
    header->hide();
    page.grid->setShowGrid(false);
    header->setMinimumSectionSize(kCheckColumnWidthPx);
    header->resizeSection(0, kCheckColumnWidthPx);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setStretchLastSection(true);
    // A click on the check box column switches the row's rule on or off.
    connect(page.grid, &QTableView::clicked, this, [this, list](const QModelIndex& index) {
      if (index.column() == 0) m_pages[size_t(list)].model->ToggleEnable(index.row());
    });
  }
  connect(page.grid, &QTableView::doubleClicked, this, [this, list](const QModelIndex& index) {
    // A double click on the check column of an untitled list only toggles through the click above;
    // in the colour list any column edits.
    if (index.column() != 0 || list == RuleList::kColors) EditEntry(list);
  });

  auto* add = new QPushButton(QStringLiteral("Add"));
  page.edit = new QPushButton(QStringLiteral("Edit"));
  page.remove = new QPushButton(QStringLiteral("Delete"));
  connect(add, &QPushButton::clicked, this, [this, list] { AddEntry(list); });
  connect(page.edit, &QPushButton::clicked, this, [this, list] { EditEntry(list); });
  connect(page.remove, &QPushButton::clicked, this, [this, list] { DeleteEntry(list); });
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {add, page.edit, page.remove}) {
    // Keeps Enter for the dialog's Ok button.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  buttons->addStretch();

  auto* tab = new QWidget;
  auto* layout = new QHBoxLayout(tab);
  layout->addWidget(page.grid, 1);
  layout->addLayout(buttons);
  return tab;
}

std::optional<QString> TfOptions::LoadOptions(const QString& path) {
  OptionsValues read;
  // Reads into a separate value, so a failed read leaves m_values and the controls as they were.
  if (std::optional<QString> error = ReadOptionsFile(path, read)) return error;
  SetValues(read);
  return std::nullopt;
}

std::optional<QString> TfOptions::SaveOptions(const QString& path) { return WriteOptionsFile(path, m_values); }

void TfOptions::ExecuteOptions(const QString& path) {
  // Edits left from an earlier cancelled use are gone.
  if (const std::optional<QString> error = LoadOptions(path)) {
    // The dialog still opens after a read error, showing the values it already held.
    ShowError(parentWidget(), QStringLiteral("The settings file \"%1\" could not be read: %2").arg(path, *error));
  }
  // Each use starts on the General tab.
  m_tabs->setCurrentIndex(0);
  if (exec() == QDialog::Accepted) {
    if (const std::optional<QString> error = SaveOptions(path)) {
      ShowError(parentWidget(), QStringLiteral("The settings could not be saved to \"%1\": %2").arg(path, *error));
    }
  } else {
    // After Cancel, reloading the file discards the edits; a read error here is not shown.
    LoadOptions(path);
  }
}

void TfOptions::SetValues(const OptionsValues& values) {
  m_values = values;
  // Sorted before display, so the models show the lists in sorted order.
  SortRuleLists(m_values);
  ShowValues();
}

void TfOptions::ShowValues() {
  m_cbRemoveDoubleSpaces->setChecked(m_values.removeDoubleSpaces);
  m_cbRemoveCRLF->setChecked(m_values.removeCRLF);
  m_cbRemoveQuotes->setChecked(m_values.removeQuotes);
  m_cbRemoveComments->setChecked(m_values.removeComments);
  m_cbCompressComments->setChecked(m_values.compressComments);
  m_cbChangeColor->setChecked(m_values.changeColor);
  m_cbBackup->setChecked(m_values.backup);
  m_eDestFolder->setText(m_values.defaultDestination);
  for (const auto& [box, rule] : m_ruleBoxes) box->setChecked(m_values.laterRules[rule]);
  m_blockSpaceWhere->setCurrentIndex(m_values.blockSpaceAlways ? 1 : 0);
  m_eTemplateDelimiters->setText(m_values.templateDelimiters);
  ShowDelimitersCheck();
  for (const ListPage& page : m_pages) page.model->Reload();
  // The first row of each list becomes current; SelectRow does nothing for an empty list.
  for (RuleList list : kTabOrder) SelectRow(list, 0);
}

int TfOptions::CurrentRow(RuleList list) const {
  const QModelIndex current = Page(list).grid->currentIndex();
  // -1 when the list has no current cell.
  return current.isValid() ? current.row() : -1;
}

void TfOptions::SelectRow(RuleList list, int row) {
  const ListPage& page = Page(list);
  if (row < 0 || row >= page.model->rowCount()) return;
  // The current cell is put on the last column, then the whole row is selected.
  page.grid->setCurrentIndex(page.model->index(row, page.model->columnCount() - 1));
  page.grid->selectRow(row);
}

void TfOptions::ListChanged(RuleList list, int rowToSelect) {
  Page(list).model->Reload();
  SelectRow(list, rowToSelect);
}

void TfOptions::AddEntry(RuleList list) {
  const ListTexts texts = TextsOf(list);
  const QString caption = QString::fromLatin1(texts.addCaption);
  if (list == RuleList::kColors) {
    TfColorEditor editor(caption, QString(), 0, this);
    // Nothing changes unless the editor is accepted.
    if (editor.exec() != QDialog::Accepted) return;
    const ColorDefinition added{editor.Name(), editor.Value()};
    m_values.colors.push_back(added);
    SortRuleLists(m_values);
    // Sorting moves entries, so the new one is found again by value to select it.
    ListChanged(list, LastIndexOf(m_values.colors, added));
  } else if (list == RuleList::kReplaceTags) {
    TfReplaceTagEditor editor(caption, QString(), QString(), this);
    if (editor.exec() != QDialog::Accepted) return;
    // A new replace rule starts enabled, with brackets stripped from both tags.
    const ReplaceTagRule added{StripTagBrackets(editor.ReplaceTag()), StripTagBrackets(editor.With()), true};
    m_values.replaceTags.push_back(added);
    SortRuleLists(m_values);
    ListChanged(list, LastIndexOf(m_values.replaceTags, added));
  } else {
    TfTagEditor editor(caption, QString(), this);
    if (editor.exec() != QDialog::Accepted) return;
    // A new colour attribute is stored as typed; tags lose their brackets.
    const NamedRule added{true, list == RuleList::kColorAttributes ? editor.Tag() : StripTagBrackets(editor.Tag())};
    // NamedRules gives the vector behind a plain named list.
    std::vector<NamedRule>& rules = *NamedRules(m_values, list);
    rules.push_back(added);
    SortRuleLists(m_values);
    ListChanged(list, LastIndexOf(rules, added));
  }
}

void TfOptions::EditEntry(RuleList list) {
  const int row = CurrentRow(list);
  // Returns with no current row or one past the model's rows.
  if (row < 0 || row >= Page(list).model->rowCount()) return;
  const QString caption = QString::fromLatin1(TextsOf(list).editCaption);
  if (list == RuleList::kColors) {
    ColorDefinition& color = m_values.colors[size_t(row)];
    TfColorEditor editor(caption, color.name, color.value, this);
    if (editor.exec() != QDialog::Accepted) return;
    color = {editor.Name(), editor.Value()};
    // Copied before sorting, since sorting may move another entry into the slot the reference
    // names.
    const ColorDefinition edited = color;
    SortRuleLists(m_values);
    ListChanged(list, LastIndexOf(m_values.colors, edited));
  } else if (list == RuleList::kReplaceTags) {
    ReplaceTagRule& rule = m_values.replaceTags[size_t(row)];
    TfReplaceTagEditor editor(caption, rule.replaceTag, rule.with, this);
    if (editor.exec() != QDialog::Accepted) return;
    rule.replaceTag = StripTagBrackets(editor.ReplaceTag());
    rule.with = StripTagBrackets(editor.With());
    const ReplaceTagRule edited = rule;
    SortRuleLists(m_values);
    ListChanged(list, LastIndexOf(m_values.replaceTags, edited));
  } else {
    std::vector<NamedRule>& rules = *NamedRules(m_values, list);
    TfTagEditor editor(caption, rules[size_t(row)].name, this);
    if (editor.exec() != QDialog::Accepted) return;
    rules[size_t(row)].name = StripTagBrackets(editor.Tag());
    // Copied for the same reason before the sort reorders the list.
    const NamedRule edited = rules[size_t(row)];
    SortRuleLists(m_values);
    ListChanged(list, LastIndexOf(rules, edited));
  }
}

void TfOptions::DeleteEntry(RuleList list) {
  const int row = CurrentRow(list);
  if (row < 0 || row >= Page(list).model->rowCount()) return;
  QString question;
  if (list == RuleList::kColors) {
    question = QStringLiteral("Do you want to delete color %1?").arg(m_values.colors[size_t(row)].name);
  } else if (list == RuleList::kReplaceTags) {
    question = QStringLiteral("Do you want to delete replace tag?");
  } else if (list == RuleList::kColorAttributes) {
    question =
        QStringLiteral("Do you want to delete color attribute \"%1\"?").arg(m_values.colorAttributes[size_t(row)].name);
  } else {
    question = QStringLiteral("Do you want to delete tag \"%1\"?").arg((*NamedRules(m_values, list))[size_t(row)].name);
  }
  // Yes is the default answer; any other answer leaves the list untouched.
  if (AskYesNo(this, question, Answer::kYes) != Answer::kYes) return;
  if (list == RuleList::kColors) {
    m_values.colors.erase(m_values.colors.begin() + row);
  } else if (list == RuleList::kReplaceTags) {
    m_values.replaceTags.erase(m_values.replaceTags.begin() + row);
  } else {
    std::vector<NamedRule>& rules = *NamedRules(m_values, list);
    rules.erase(rules.begin() + row);
  }
  ListChanged(list, std::min(row, Page(list).model->rowCount() - 1));
}

void TfOptions::Timer1Timer() {
  for (const ListPage& page : m_pages) {
    // Polled every 200 ms rather than tracked on each change; Add stays enabled regardless.
    const bool hasRows = page.model->rowCount() > 0;
    page.edit->setEnabled(hasRows);
    page.remove->setEnabled(hasRows);
  }
}

}  // namespace trimdesk
