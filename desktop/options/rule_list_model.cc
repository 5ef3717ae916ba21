/*
 * Presents one of the option lists held in an OptionsValues as a table model. The model keeps only
 * a reference to the values, so every count and cell is read from the vectors at the moment a view
 * asks. NamedRules maps the four list kinds that share NamedRule entries to their vector, while
 * colours and replace tags are read from their own fields. Colours show three columns (name, hex
 * value, swatch); every other list shows a check box column and a text column. Changes made to the
 * values elsewhere reach views only through Reload; ToggleEnable is the one change made through
 * the model itself.
 */
#include "options/rule_list_model.h"

#include <QColor>

#include "options/color_text.h"

namespace trimdesk {

namespace {
constexpr int kColorColumns = 3;  // Name, Value, Visual
constexpr int kRuleColumns = 2;   // check box, text
}  // namespace

// Callers must handle kColors and kReplaceTags before calling this: those kinds fall through to
// nullptr, which rowCount, data and ToggleEnable avoid by testing for them first.
std::vector<NamedRule>* NamedRules(OptionsValues& values, RuleList list) {
  switch (list) {
    case RuleList::kColorAttributes:
      return &values.colorAttributes;
    case RuleList::kNotCompressedTags:
      return &values.notCompressedTags;
    case RuleList::kDeleteTags:
      return &values.deleteTags;
    case RuleList::kSuppressedTags:
      return &values.suppressedRemoveCommentTags;
    case RuleList::kColors:
    case RuleList::kReplaceTags:
      break;
  }
  return nullptr;
}

RuleListModel::RuleListModel(RuleList list, OptionsValues& values, QObject* parent)
    : QAbstractTableModel(parent), m_list(list), m_values(values) {}

int RuleListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  if (m_list == RuleList::kColors) return int(m_values.colors.size());
  if (m_list == RuleList::kReplaceTags) return int(m_values.replaceTags.size());
  return int(NamedRules(m_values, m_list)->size());
}

int RuleListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : (m_list == RuleList::kColors ? kColorColumns : kRuleColumns);
}

QVariant RuleListModel::data(const QModelIndex& index, int role) const {
  // A row past the end gives an empty variant, which covers a view still holding indexes after the
  // values shrank and before Reload.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const size_t row = size_t(index.row());
  if (m_list == RuleList::kColors) {
    const ColorDefinition& color = m_values.colors[row];
    if (role == Qt::DisplayRole && index.column() == 0) return color.name;
    if (role == Qt::DisplayRole && index.column() == 1) return ColorToHex(color.value);
    if (role == kSwatchRole && index.column() == 2) {
      // After the swap the lowest byte is red, as the comment shows, so the three bytes are
      // unpacked in that order into QColor's red, green and blue.
      const quint32 screen = SwapRedBlue(color.value);  // 0xBBGGRR
      return QColor(screen & 0xFF, (screen >> 8) & 0xFF, (screen >> 16) & 0xFF);
    }
    return {};
  }
  bool enable = true;
  QString text;
  if (m_list == RuleList::kReplaceTags) {
    const ReplaceTagRule& rule = m_values.replaceTags[row];
    enable = rule.enable;
    text = QStringLiteral("<%1> with <%2>").arg(rule.replaceTag, rule.with);
  } else {
    const NamedRule& rule = (*NamedRules(m_values, m_list))[row];
    enable = rule.enable;
    // For a rule named "pre" a not-compressed tag reads "<pre>...</pre>", a delete or suppressed
    // tag reads "<pre>", and a colour attribute shows the bare name.
    if (m_list == RuleList::kNotCompressedTags) {
      text = QStringLiteral("<%1>...</%1>").arg(rule.name);
    } else if (m_list == RuleList::kColorAttributes) {
      text = rule.name;
    } else {
      text = QStringLiteral("<%1>").arg(rule.name);
    }
  }
  // Column 0 carries only the check state and column 1 only the text; any other pairing of column
  // and role is empty.
  if (index.column() == 0 && role == Qt::CheckStateRole) return enable ? Qt::Checked : Qt::Unchecked;
  if (index.column() == 1 && role == Qt::DisplayRole) return text;
  return {};
}

QVariant RuleListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !HasTitles()) return {};
  static const char* const kTitles[kColorColumns] = {"Name", "Value", "Visual"};
  return section >= 0 && section < kColorColumns ? QString::fromLatin1(kTitles[section]) : QVariant();
}

void RuleListModel::ToggleEnable(int row) {
  // Colour rows have no check box, and an out-of-range row number is ignored rather than indexing
  // past the vector.
  if (row < 0 || row >= rowCount() || m_list == RuleList::kColors) return;
  if (m_list == RuleList::kReplaceTags) {
    m_values.replaceTags[size_t(row)].enable = !m_values.replaceTags[size_t(row)].enable;
  } else {
    NamedRule& rule = (*NamedRules(m_values, m_list))[size_t(row)];
    rule.enable = !rule.enable;
  }
  // Only the check box cell is reported, since the text shown does not depend on enable.
  emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
}

void RuleListModel::Reload() {
  // An empty reset is enough: the model keeps no copy, so views reread counts and cells from the
  // changed values.
  beginResetModel();
  endResetModel();
}

}  // namespace trimdesk
