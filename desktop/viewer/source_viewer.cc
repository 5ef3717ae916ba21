/*
 * Builds the modal source viewer: two read-only text panes in a splitter, each with a title and a
 * note, and a status bar with the caret position, a side-by-side switch, a progress bar and a
 * Cancel button. Files up to kReadAtOnceBytes are read at once; larger ones go to that pane's
 * SourceLoader, whose signals update m_done and m_total, where a zero total means the pane is not
 * loading. ShowLoading combines both panes into one bar. A timer redraws the caret position every
 * kCaretRefreshMs from m_caretOf, which follows focus and caret moves. ShowSource creates the
 * viewer, chooses LoadFile or LoadPair, focuses the text asked for and runs it modally.
 */
#include "viewer/source_viewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "util/message_box.h"
#include "util/numbers.h"
#include "viewer/source_loader.h"
#include "viewer/source_text.h"

namespace trimdesk {

namespace {

constexpr QSize kInitialSize(696, 480);
constexpr QSize kSideBySideSize(1040, 600);
constexpr int kCaretPanelWidthPx = 200;
constexpr int kCaretRefreshMs = 100;
const QString kCaptionPrefix = QStringLiteral("View HTML source ");

// The boxes do not wrap and use the fixed-width system font, so the column shown in the caret
// panel matches the characters on screen.
QPlainTextEdit* SourceBox(const char* objectName) {
  auto* box = new QPlainTextEdit;
  box->setObjectName(QLatin1String(objectName));
  box->setReadOnly(true);
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  return box;
}

// A note stays hidden until a load reports a partial text, a failure or a cancel.
QLabel* NoteLabel(const char* objectName) {
  auto* note = new QLabel;
  note->setObjectName(QLatin1String(objectName));
  note->setContentsMargins(4, 2, 4, 2);
  note->setWordWrap(true);
  note->hide();
  return note;
}

// The whole file is read; size becomes the number of bytes actually read rather than the size the
// file reports. Only an open failure returns a reason.
std::optional<QString> ReadText(const QString& path, QString& text, qint64& size) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  const QByteArray bytes = file.readAll();
  size = bytes.size();
  text = DecodeSourceText(bytes);
  return std::nullopt;
}

}  // namespace

TfViewHTMLSource::TfViewHTMLSource(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("View HTML source"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  resize(kInitialSize);

  m_mHTML = SourceBox("mHTML");
  m_other = SourceBox("mOptimized");
  m_mainTitle = new QLabel;
  m_otherTitle = new QLabel;
  m_mainNote = NoteLabel("mainNote");
  m_otherNote = NoteLabel("otherNote");
  m_mainPane = new QWidget;
  auto* mainLayout = new QVBoxLayout(m_mainPane);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->addWidget(m_mainTitle);
  mainLayout->addWidget(m_mainNote);
  mainLayout->addWidget(m_mHTML, 1);
  m_otherPane = new QWidget;
  auto* otherLayout = new QVBoxLayout(m_otherPane);
  otherLayout->setContentsMargins(0, 0, 0, 0);
  otherLayout->addWidget(m_otherTitle);
  otherLayout->addWidget(m_otherNote);
  otherLayout->addWidget(m_other, 1);
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(m_mainPane);
  splitter->addWidget(m_otherPane);
  // A single file shows only the main pane without a title; LoadPair turns on the second pane and
  // the titles.
  m_mainTitle->hide();
  m_otherPane->hide();

  auto* status = new QStatusBar;
  m_caretPanel = new QLabel;
  m_caretPanel->setObjectName(QStringLiteral("caretPanel"));
  m_caretPanel->setFixedWidth(kCaretPanelWidthPx);
  status->addWidget(m_caretPanel);
  m_sideBySide = new QCheckBox(QStringLiteral("Original and optimized side by side"));
  m_sideBySide->hide();
  status->addPermanentWidget(m_sideBySide);
  m_progress = new QProgressBar;
  m_progress->setObjectName(QStringLiteral("loadProgress"));
  m_progress->setFormat(QStringLiteral("Loading %p %"));
  m_progress->hide();
  status->addPermanentWidget(m_progress);
  m_cancelLoad = new QPushButton(QStringLiteral("Cancel"));
  m_cancelLoad->setObjectName(QStringLiteral("cancelLoad"));
  m_cancelLoad->setAutoDefault(false);
  m_cancelLoad->hide();
  status->addPermanentWidget(m_cancelLoad);
  // Cancel reaches both loaders; each running loader answers with cancelled, which zeroes its
  // pane's total and hides the bar once both are done.
  connect(m_cancelLoad, &QPushButton::clicked, this, [this] {
    for (SourceLoader* loader : m_loaders) loader->Cancel();
  });
  QPlainTextEdit* const boxes[2] = {m_mHTML, m_other};
  QLabel* const notes[2] = {m_mainNote, m_otherNote};
  for (int pane = 0; pane < 2; ++pane) {
    auto* loader = new SourceLoader(this);
    m_loaders[pane] = loader;
    QPlainTextEdit* box = boxes[pane];
    QLabel* note = notes[pane];
    connect(loader, &SourceLoader::progress, this, [this, pane](qint64 done, qint64 total) {
      m_done[pane] = done;
      m_total[pane] = total;
      ShowLoading();
    });
    // A zero m_total marks the pane finished; the note appears only when the loaded text is a
    // prefix of its file.
    connect(loader, &SourceLoader::loaded, this, [this, pane, box, note](const LoadedSource& source) {
      m_total[pane] = 0;
      box->setPlaceholderText(QString());
      box->setPlainText(source.text);
      note->setText(PartialNote(source.shownBytes, source.fileSize));
      note->setVisible(source.Partial());
      ShowLoading();
    });
    connect(loader, &SourceLoader::failed, this, [this, pane, box, note](const QString& reason) {
      m_total[pane] = 0;
      box->setPlaceholderText(QString());
      note->setText(QStringLiteral("Cannot read the file: %1").arg(reason));
      note->show();
      ShowLoading();
    });
    connect(loader, &SourceLoader::cancelled, this, [this, pane, box, note] {
      m_total[pane] = 0;
      box->setPlaceholderText(QString());
      note->setText(QStringLiteral("Loading cancelled: the file is not shown"));
      note->show();
      ShowLoading();
    });
  }
  // Checked shows both panes with titles; unchecked shows only the pane asked for, the optimized
  // one when m_askedOptimized is set.
  connect(m_sideBySide, &QCheckBox::toggled, this, [this](bool on) {
    m_mainTitle->setVisible(on);
    m_otherTitle->setVisible(on);
    m_mainPane->setVisible(on || !m_askedOptimized);
    m_otherPane->setVisible(on || m_askedOptimized);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(splitter, 1);
  layout->addWidget(status);

  m_caretOf = m_mHTML;
  // Only focus landing on one of the two boxes changes m_caretOf, so clicking the check box or
  // Cancel keeps the last text's caret.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now == m_mHTML || now == m_other) m_caretOf = static_cast<QPlainTextEdit*>(now);
  });
  // A caret moved by keys or by the program counts as well as the focus.
  for (QPlainTextEdit* box : {m_mHTML, m_other}) {
    connect(box, &QPlainTextEdit::cursorPositionChanged, this, [this, box] { m_caretOf = box; });
  }
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &TfViewHTMLSource::timerTimer);
  m_timer->start(kCaretRefreshMs);
  // One call right away gives the panel its text before the first tick.
  timerTimer();
}

bool TfViewHTMLSource::IsLoading() const { return m_loaders[0]->IsRunning() || m_loaders[1]->IsRunning(); }

// A pane with a zero total adds nothing to done either. For example, pane 0 with 4 MiB of 8 MiB
// read and pane 1 with 2 MiB of 2 MiB read gives 6 of 10 MiB, set as 600 of 1000 and shown as 60
// %.
void TfViewHTMLSource::ShowLoading() {
  const qint64 total = m_total[0] + m_total[1];
  const bool loading = total > 0;
  m_progress->setVisible(loading);
  m_cancelLoad->setVisible(loading);
  if (!loading) return;
  const qint64 done = (m_total[0] > 0 ? m_done[0] : 0) + (m_total[1] > 0 ? m_done[1] : 0);
  m_progress->setRange(0, 1000);
  m_progress->setValue(static_cast<int>(done * 1000 / total));
}

// The file is opened here so that an open failure is reported at once even for a background load.
// In that case size stays file.size(), and the loader reports the actual amount later.
std::optional<QString> TfViewHTMLSource::LoadInto(int pane, const QString& path, qint64& size) {
  QPlainTextEdit* box = pane == 0 ? m_mHTML : m_other;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  size = file.size();
  // For small files ReadText reopens the file and overwrites size with the bytes read.
  if (size <= kReadAtOnceBytes) {
    QString text;
    if (std::optional<QString> error = ReadText(path, text, size)) return error;
    box->setPlainText(text);
    return std::nullopt;
  }
  box->clear();
  const QString what =
      size > SourceLoader::kShownBytes
          ? QStringLiteral("the first %1 of %2").arg(ReadableSize(SourceLoader::kShownBytes), ReadableSize(size))
          : ReadableSize(size);
  box->setPlaceholderText(QStringLiteral("Loading %1…").arg(what));
  m_done[pane] = 0;
  // m_total is set before Start so ShowLoading shows the bar before the first progress signal; it
  // matches the total the loader reports, min(size, kShownBytes).
  m_total[pane] = qMin(size, SourceLoader::kShownBytes);
  m_loaders[pane]->Start(path);
  ShowLoading();
  return std::nullopt;
}

// The title changes only after the load has started without error.
std::optional<QString> TfViewHTMLSource::LoadFile(const QString& path) {
  qint64 size = 0;
  if (std::optional<QString> error = LoadInto(0, path, size)) return error;
  setWindowTitle(kCaptionPrefix + path);
  return std::nullopt;
}

std::optional<QString> TfViewHTMLSource::LoadPair(const QString& originalPath, const QString& optimizedPath,
                                                  bool askedOptimized) {
  qint64 originalSize = 0;
  qint64 optimizedSize = 0;
  if (std::optional<QString> error = LoadInto(0, originalPath, originalSize)) return error;
  if (std::optional<QString> error = LoadInto(1, optimizedPath, optimizedSize)) return error;
  // The original's title ignores its third argument; the optimized title's percentage is taken
  // against the original's size.
  m_mainTitle->setText(SourceTitle(false, originalSize, originalSize));
  m_otherTitle->setText(SourceTitle(true, optimizedSize, originalSize));
  m_askedOptimized = askedOptimized;
  m_caretOf = askedOptimized ? m_other : m_mHTML;
  m_sideBySide->show();
  // The box starts unchecked, so checking it emits toggled, which shows both panes and their
  // titles.
  m_sideBySide->setChecked(true);
  setWindowTitle(kCaptionPrefix + (askedOptimized ? optimizedPath : originalPath));
  resize(kSideBySideSize);
  return std::nullopt;
}

// Block number and position in block count from 0; adding 1 gives CaretText's counts from 1, so a
// caret at the very start reads "Line : 1 Column : 1".
void TfViewHTMLSource::timerTimer() {
  const QTextCursor caret = m_caretOf->textCursor();
  m_caretPanel->setText(CaretText(caret.blockNumber() + 1, caret.positionInBlock() + 1));
}

// A missing path shows an error and opens no dialog. A counterpart is used only when it is given
// and exists; otherwise the path is shown alone.
void ShowSource(QWidget* parent, const QString& path, const QString& counterpart, bool pathIsOptimized) {
  if (!QFileInfo::exists(path)) {
    ShowError(parent, QStringLiteral("File \"%1\" not found").arg(path));
    return;
  }
  // The viewer lives on the stack; its loaders are its children, and their destructors cancel and
  // wait for any thread still reading when exec returns.
  TfViewHTMLSource viewer(parent);
  const bool pair = !counterpart.isEmpty() && QFileInfo::exists(counterpart);
  std::optional<QString> error;
  if (pair) {
    // LoadPair always takes the original first, so an optimized path swaps places with its
    // counterpart.
    error = pathIsOptimized ? viewer.LoadPair(counterpart, path, true) : viewer.LoadPair(path, counterpart, false);
  } else {
    error = viewer.LoadFile(path);
  }
  // Only open failures arrive here; read failures in the background appear in the pane's note.
  if (error) {
    ShowError(parent, QStringLiteral("Cannot read file \"%1\": %2").arg(path, *error));
    return;
  }
  // The asked-for text has the caret first.
  (pair && pathIsOptimized ? viewer.OtherText() : viewer.Text())->setFocus();
  viewer.exec();
}

}  // namespace trimdesk
