// The source viewer: a listed file's text, read-only, with the caret's line
// and column in the status bar; the original and the optimized text side by
// side when both exist.
#pragma once

#include <optional>

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

namespace trimdesk {

class SourceLoader;

class TfViewHTMLSource : public QDialog {
  Q_OBJECT

 public:
  explicit TfViewHTMLSource(QWidget* parent = nullptr);

  // Loads the file into the text box; on failure to open it returns the
  // reason. A file larger than kReadAtOnceBytes is read in the background,
  // with a progress bar and a Cancel in the status bar, and only its first
  // SourceLoader::kShownBytes are shown.
  std::optional<QString> LoadFile(const QString& path);
  // Loads both texts, original on the left, and shows them side by side; the
  // check box in the status bar switches to the one asked for alone.
  std::optional<QString> LoadPair(const QString& originalPath, const QString& optimizedPath, bool askedOptimized);

  QPlainTextEdit* Text() const { return m_mHTML; }
  QPlainTextEdit* OtherText() const { return m_other; }
  QCheckBox* SideBySide() const { return m_sideBySide; }
  QLabel* CaretPanel() const { return m_caretPanel; }
  // Says that a text is only the start of its file, or why it is missing.
  QLabel* Note() const { return m_mainNote; }
  QLabel* OtherNote() const { return m_otherNote; }
  QProgressBar* LoadProgress() const { return m_progress; }
  QPushButton* CancelLoad() const { return m_cancelLoad; }
  bool IsLoading() const;

  // Files up to this size are read at once: that takes no noticeable time.
  static constexpr qint64 kReadAtOnceBytes = 1024 * 1024;
  // Shows the caret of the text box that had the focus or a caret move last.
  void timerTimer();

 private:
  // Reads `path` into `box`, in the background when it is large; its size
  // goes to `size`.
  std::optional<QString> LoadInto(int pane, const QString& path, qint64& size);
  void ShowLoading();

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
  QLabel* m_mainNote = nullptr;
  QLabel* m_otherNote = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_cancelLoad = nullptr;
  // One loader, and its bytes read and to read, for each pane.
  SourceLoader* m_loaders[2] = {nullptr, nullptr};
  qint64 m_done[2] = {0, 0};
  qint64 m_total[2] = {0, 0};
};

// Opens the viewer modally on path; with a counterpart (the other of original
// and optimized file), both texts side by side. A missing file shows
// File "<path>" not found.
void ShowSource(QWidget* parent, const QString& path, const QString& counterpart = {}, bool pathIsOptimized = false);

}  // namespace trimdesk
