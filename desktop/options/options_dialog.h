// The options dialog: the engine's rule switches and lists, and three values of
// the desktop program, read from and written to the settings document. It is
// created once and lives as long as the program.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <QDialog>

#include "options/options_document.h"
#include "options/rule_list_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QTimer;

namespace trimdesk {

class TfOptions : public QDialog {
  Q_OBJECT

 public:
  explicit TfOptions(QWidget* parent = nullptr);

  // Reads the document; when it cannot be read the values stay as they were
  // and the reason is returned.
  std::optional<QString> LoadOptions(const QString& path);
  // Writes the dialog's values; returns the reason when the file cannot be written.
  std::optional<QString> SaveOptions(const QString& path);
  // Shows the dialog; "Ok" writes the document, anything else reads it again.
  void ExecuteOptions(const QString& path);

  void SetValues(const OptionsValues& values);
  const OptionsValues& Values() const { return m_values; }

  QString DefaultDestination() const { return m_values.defaultDestination; }
  QString LastOpenDirectory() const { return m_values.lastOpenDirectory; }
  void SetLastOpenDirectory(const QString& folder) { m_values.lastOpenDirectory = folder; }
  int DestWidth() const { return m_values.destWidth; }
  void SetDestWidth(int width) { m_values.destWidth = width; }

  // The list buttons, also reached by tests.
  void AddEntry(RuleList list);
  void EditEntry(RuleList list);
  void DeleteEntry(RuleList list);
  QTableView* Grid(RuleList list) const { return Page(list).grid; }
  QTabWidget* Tabs() const { return m_tabs; }
  // The later rules' check boxes are named after their elements ("OptionalTags" …).
  QScrollArea* RulesPage() const { return m_rulesPage; }
  QLineEdit* TemplateDelimitersEdit() const { return m_eTemplateDelimiters; }

  // Ok: refused, with the reason, while the fragment delimiters cannot be used.
  void accept() override;

 private:
  struct ListPage {
    RuleListModel* model = nullptr;
    QTableView* grid = nullptr;
    QPushButton* edit = nullptr;
    QPushButton* remove = nullptr;
  };
  static constexpr int kListCount = 6;

  QWidget* BuildGeneralTab();
  QWidget* BuildRulesTab();
  void ShowDelimitersCheck();
  QWidget* BuildListTab(RuleList list);
  const ListPage& Page(RuleList list) const { return m_pages[size_t(list)]; }
  int CurrentRow(RuleList list) const;
  void SelectRow(RuleList list, int row);
  void ShowValues();
  void Timer1Timer();
  void ListChanged(RuleList list, int rowToSelect);

  OptionsValues m_values;
  QTabWidget* m_tabs;
  std::array<ListPage, kListCount> m_pages;
  QCheckBox* m_cbRemoveDoubleSpaces;
  QCheckBox* m_cbRemoveCRLF;
  QCheckBox* m_cbRemoveQuotes;
  QCheckBox* m_cbRemoveComments;
  QCheckBox* m_cbCompressComments;
  QCheckBox* m_cbChangeColor;
  QCheckBox* m_cbBackup;
  QLineEdit* m_eDestFolder;
  QTimer* m_timer1;
  QScrollArea* m_rulesPage;
  std::vector<std::pair<QCheckBox*, trimlet::Rule>> m_ruleBoxes;
  // Where the rule for white space between blocks acts: where the page's
  // style sheets prove it invisible, or on every page.
  QComboBox* m_blockSpaceWhere;
  QLineEdit* m_eTemplateDelimiters;
  QLabel* m_delimitersNote;
};

}  // namespace trimdesk
