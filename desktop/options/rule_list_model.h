// One of the options dialog's six rule lists, shown in a grid.
#pragma once

#include <QAbstractTableModel>

#include "options/options_document.h"

namespace trimdesk {

enum class RuleList { kColors, kColorAttributes, kReplaceTags, kNotCompressedTags, kDeleteTags, kSuppressedTags };

class RuleListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The colour a swatch cell is painted in (colour list only).
  enum Role { kSwatchRole = Qt::UserRole };

  RuleListModel(RuleList list, OptionsValues& values, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  RuleList List() const { return m_list; }
  // Whether the grid shows column titles (only the colour list does).
  bool HasTitles() const { return m_list == RuleList::kColors; }
  // Inverts the Enable of a row of a list with a check box column.
  void ToggleEnable(int row);
  // Shows the values anew after they changed underneath.
  void Reload();

 private:
  RuleList m_list;
  OptionsValues& m_values;
};

// The tag list or colour attribute list a list kind stands for (nullptr for colours and replace tags).
std::vector<NamedRule>* NamedRules(OptionsValues& values, RuleList list);

}  // namespace trimdesk
