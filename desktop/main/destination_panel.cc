/*
 * Builds the destination group box from two radio choices, a folder tree with its edit, pin and
 * unpin buttons and a hidden log, and animates the panel's width inside its splitter. A timer
 * calls SlideTick every kSlideTickMs; each tick asks DestinationSlide for the next Frame from the
 * current visibility and width, then applies its minimum width, visibility and splitter sizes. The
 * width it opens to comes from SetStoredWidth or StoreWidth. Focus that leaves the panel for
 * another widget of the same window starts a slide out unless the panel is pinned.
 */
#include "main/destination_panel.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "util/folder_tree.h"
#include "util/icons.h"

namespace trimdesk {

namespace {
constexpr int kPinButtonWidthPx = 18;
constexpr int kPinButtonHeightPx = 20;
constexpr int kLogHeightPx = 89;
constexpr int kCaptionSlackPx = 8;  // the group box's own frame, which its margins leave out in some styles
}  // namespace

DestinationPanel::DestinationPanel(QWidget* parent) : QGroupBox(QStringLiteral("Destination"), parent) {
  // The minimum drops to zero while sliding and becomes kPanelShownMinWidth once a slide in ends.
  setMinimumWidth(kPanelMinWidth);
  // Only the explicit minimum limits the panel, so a slide can narrow it to nothing.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_itself = new QRadioButton(QStringLiteral("Process files to itself"));
  m_toFolder = new QRadioButton(QStringLiteral("Process files to folder"));
  m_folder = new FolderTree;
  m_folder->Edit()->setPlaceholderText(QStringLiteral("Destination folder"));
  m_folder->Edit()->setToolTip(QStringLiteral("Type a folder and press Enter, or choose one below"));

  m_lock = new QToolButton;
  m_lock->setIcon(AppIcon(QStringLiteral("pin")));
  m_lock->setToolTip(QStringLiteral("Keep the panel open"));
  m_unlock = new QToolButton;
  m_unlock->setIcon(AppIcon(QStringLiteral("unpin")));
  m_unlock->setToolTip(QStringLiteral("Let the panel hide"));
  for (QToolButton* button : {m_lock, m_unlock}) {
    button->setAutoRaise(true);
    button->setFixedSize(kPinButtonWidthPx, kPinButtonHeightPx);
    // The icon is square and four pixels narrower than the button, 14 by 14 in an 18 by 20 button.
    button->setIconSize(QSize(kPinButtonWidthPx - 4, kPinButtonWidthPx - 4));
  }
  // One of the pair shows at a time; SetPinned swaps them, and an unpinned panel starts with the
  // lock button.
  m_unlock->hide();

  m_log = new QPlainTextEdit;
  m_log->setReadOnly(true);
  m_log->setFixedHeight(kLogHeightPx);
  m_log->hide();

  auto* choiceRow = new QHBoxLayout;
  choiceRow->addWidget(m_itself);
  choiceRow->addStretch();
  choiceRow->addWidget(m_lock, 0, Qt::AlignTop);
  choiceRow->addWidget(m_unlock, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choiceRow);
  layout->addWidget(m_toFolder);
  layout->addWidget(m_folder, 1);
  layout->addWidget(m_log);

  connect(m_itself, &QRadioButton::clicked, this, &DestinationPanel::ChoiceClicked);
  connect(m_toFolder, &QRadioButton::clicked, this, &DestinationPanel::ChoiceClicked);
  connect(m_folder, &FolderTree::TextChanged, this, &DestinationPanel::DestinationChanged);
  connect(m_lock, &QToolButton::clicked, this, [this] { SetPinned(true); });
  connect(m_unlock, &QToolButton::clicked, this, [this] {
    SetPinned(false);
    // Unpinning hands the focus to the panel, away from the unpin button that is now hidden.
    setFocus();
  });
  // setChecked emits no clicked, so no DestinationChanged goes out during construction.
  m_toFolder->setChecked(true);

  m_slideTimer = new QTimer(this);
  m_slideTimer->setInterval(kSlideTickMs);
  connect(m_slideTimer, &QTimer::timeout, this, &DestinationPanel::SlideTick);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // Focus that leaves the panel for elsewhere in its window lets it slide out; a
    // message box over the window leaves it open for the user to correct it.
    if (now && now->window() != window()) return;
    // Only a move from inside the panel to outside counts; focus lost to no widget at all also
    // slides it out.
    if (old && isAncestorOf(old) && !(now && isAncestorOf(now))) SlideOut(false);
  });
}

// Anything but the itself choice counts as folder mode.
bool DestinationPanel::IsCopyToFolder() const { return !m_itself->isChecked(); }

QString DestinationPanel::GetDestinationFolder() const { return IsCopyToFolder() ? m_folder->Text() : QString(); }

QString DestinationPanel::FolderText() const { return m_folder->Text(); }

void DestinationPanel::SetCopyToFolder(bool toFolder) {
  (toFolder ? m_toFolder : m_itself)->setChecked(true);
  // Called directly because setChecked does not emit clicked; this keeps the tree's enabled state
  // and the signal in step.
  ChoiceClicked();
}

void DestinationPanel::SetDestinationFolder(const QString& path) { m_folder->SetText(path); }

void DestinationPanel::SetPinned(bool pinned) {
  m_pinned = pinned;
  m_unlock->setVisible(pinned);
  m_lock->setVisible(!pinned);
}

void DestinationPanel::FocusChoice() { (m_itself->isChecked() ? m_itself : m_toFolder)->setFocus(); }

void DestinationPanel::Log(const QString& text) { m_log->appendPlainText(text); }

QString DestinationPanel::LogText() const { return m_log->toPlainText(); }

void DestinationPanel::ChoiceClicked() {
  // The folder text stays when the files go to themselves, ready for the way back.
  m_folder->setEnabled(IsCopyToFolder());
  emit DestinationChanged();
}

// ---- the slide ----

QSplitter* DestinationPanel::Splitter() const { return qobject_cast<QSplitter*>(parentWidget()); }

int DestinationPanel::PanelWidth() const {
  const QSplitter* splitter = Splitter();
  const QList<int> sizes = splitter ? splitter->sizes() : QList<int>();
  const qsizetype at = splitter ? splitter->indexOf(const_cast<DestinationPanel*>(this)) : -1;
  // The splitter's size is used only while the panel is visible and found in it; otherwise the
  // widget's own width, which SetPanelWidth keeps by resize while hidden.
  return isVisible() && at >= 0 && at < sizes.size() ? sizes[at] : width();
}

void DestinationPanel::SetPanelWidth(int width) {
  // The panel is the splitter's last widget: the ones before it take what it leaves.
  if (QSplitter* splitter = Splitter(); splitter && splitter->count() == 2) {
    const QList<int> sizes = splitter->sizes();
    // The total is at least the splitter's width, so sizes that add up short still fill it: sizes
    // 500 and 200 in a 720-pixel splitter, asked for 150, give 570 and 150.
    const int total = std::max(sizes.value(0) + sizes.value(1), splitter->width());
    splitter->setSizes({std::max(total - width, 0), width});
  }
  // A hidden widget gets no splitter size, so the width is kept on the widget itself for the next
  // show.
  if (!isVisible()) resize(width, height());
}

int DestinationPanel::CaptionWidth() const {
  // The choice captions read whole: the first shares its row with the pin button.
  const QMargins margins = layout()->contentsMargins();
  const QMargins box = contentsMargins();
  // Example: a first caption of 130, spacing 6 and the 18-pixel pin button give 154, wider than a
  // 140-pixel second caption.
  const int choices =
      std::max(m_itself->sizeHint().width() + layout()->spacing() + kPinButtonWidthPx, m_toFolder->sizeHint().width());
  return choices + margins.left() + margins.right() + box.left() + box.right() + kCaptionSlackPx;
}

void DestinationPanel::SetStoredWidth(int width) {
  width = std::max(width, CaptionWidth());
  m_slide.SetStoredWidth(width);
  SetPanelWidth(width);
}

void DestinationPanel::StoreWidth() {
  const int width = PanelWidth();
  m_slide.SetStoredWidth(width);
  emit WidthStored(width);
}

void DestinationPanel::SlideOut(bool atOnce) {
  if (m_pinned) return;
  if (atOnce) {
    hide();
    m_slide.SetState(DestinationSlide::State::kIdle);
    m_slideTimer->stop();
  } else if (isVisible() || m_slide.GetState() == DestinationSlide::State::kShowing) {
    m_slide.SetState(DestinationSlide::State::kHiding);
    m_slideTimer->start();
  }
}

void DestinationPanel::SlideIn() {
  m_slide.SetState(DestinationSlide::State::kShowing);
  m_slideTimer->start();
}

void DestinationPanel::SlideTick() {
  const bool visible = isVisible();
  // A hidden panel reports width zero, so a slide in grows it from nothing.
  const DestinationSlide::Frame frame = m_slide.Tick(visible, visible ? PanelWidth() : 0, minimumWidth());
  setMinimumWidth(frame.minWidth);
  // Showing first lets SetPanelWidth set the splitter sizes rather than only resizing a hidden
  // widget.
  if (frame.visible && !visible) show();
  if (frame.visible) {
    SetPanelWidth(frame.width);
  } else {
    hide();
  }
  if (frame.focusChoice) FocusChoice();
  // The timer runs only while a slide moves; the end of a slide out and of a slide in both set
  // Idle.
  if (m_slide.GetState() == DestinationSlide::State::kIdle) m_slideTimer->stop();
}

}  // namespace trimdesk
