// The source viewer: a listed file's text, read-only, with the caret's line
// and column in the status bar; the original and the optimized text side by
// side when both exist.
#pragma once

#include <optional>

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace trimdesk {

class TfViewHTMLSource : public QDialog {
  Q_OBJECT

 public:
  explicit TfViewHTMLSource(QWidget* parent = nullptr);

  // Loads the file into the text box; on failure returns the reason.
  std::optional<QString> LoadFile(const QString& path);
  // Loads both texts, original on the left, and shows them side by side; the
  // check box in the status bar switches to the one asked for alone.
  std::optional<QString> LoadPair(const QString& originalPath, const QString& optimizedPath, bool askedOptimized);

  QPlainTextEdit* Text() const { return m_mHTML; }
  QPlainTextEdit* OtherText() const { return m_other; }
  QCheckBox* SideBySide() const { return m_sideBySide; }
  QLabel* CaretPanel() const { return m_caretPanel; }
  // Shows the caret of the text box that had the focus or a caret move last.
  void timerTimer();

 private:
  QPlainTextEdit* m_mHTML = nullptr;
  QPlainTextEdit* m_other = nullptr;  // the optimized text beside the original
  QLabel* m_mainTitle = nullptr;
  QLabel* m_otherTitle = nullptr;
  QWidget* m_mainPane = nullptr;
  QWidget* m_otherPane = nullptr;
  bool m_askedOptimized = false;
  QCheckBox* m_sideBySide = nullptr;
  QLabel* m_caretPanel = nullptr;
  QPlainTextEdit* m_caretOf = nullptr;
  QTimer* m_timer = nullptr;
};

// Opens the viewer modally on path; with a counterpart (the other of original
// and optimized file), both texts side by side. A missing file shows
// File "<path>" not found.
void ShowSource(QWidget* parent, const QString& path, const QString& counterpart = {}, bool pathIsOptimized = false);

}  // namespace trimdesk
