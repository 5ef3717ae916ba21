// Where optimized files go: over the originals or below a folder chosen in a
// folder tree. The panel slides itself in and out beside the file grid.
#pragma once

#include <QGroupBox>

#include "main/destination_slide.h"

class QPlainTextEdit;
class QRadioButton;
class QSplitter;
class QTimer;
class QToolButton;

namespace trimdesk {

class FolderTree;

class DestinationPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit DestinationPanel(QWidget* parent = nullptr);

  bool IsCopyToFolder() const;
  // The folder text in folder mode, else empty.
  QString GetDestinationFolder() const;
  // The folder text whatever the mode.
  QString FolderText() const;
  void SetCopyToFolder(bool toFolder);
  // Moves the folder tree to path when it can, and shows path in the edit either way.
  void SetDestinationFolder(const QString& path);

  bool Pinned() const { return m_pinned; }
  void SetPinned(bool pinned);
  // Gives the focus to the checked choice.
  void FocusChoice();
  // Appends a line to the hidden log.
  void Log(const QString& text);
  QString LogText() const;

  // The slide works on the panel's width in the splitter that holds it.
  DestinationSlide& Slide() { return m_slide; }
  void SlideIn();
  // Slides out, or hides at once; a pinned panel stays.
  void SlideOut(bool atOnce);
  // Opens the panel to width from now on, and gives it that width now; never
  // narrower than CaptionWidth, the width its captions need to read whole.
  void SetStoredWidth(int width);
  int CaptionWidth() const;
  // Takes the width the user gave the panel as the one it opens to.
  void StoreWidth();

 signals:
  // The choice or the folder text changed: the list differs from its document.
  void DestinationChanged();
  // The user gave the panel a new width.
  void WidthStored(int width);

 private:
  void ChoiceClicked();
  QSplitter* Splitter() const;
  int PanelWidth() const;
  void SetPanelWidth(int width);
  void SlideTick();

  QRadioButton* m_itself;
  QRadioButton* m_toFolder;
  FolderTree* m_folder;
  QToolButton* m_lock;
  QToolButton* m_unlock;
  QPlainTextEdit* m_log;
  bool m_pinned = false;
  DestinationSlide m_slide;
  QTimer* m_slideTimer;
};

}  // namespace trimdesk
