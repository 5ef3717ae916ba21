#include "viewer/source_viewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "util/message_box.h"
#include "viewer/source_text.h"

namespace trimdesk {

namespace {

constexpr QSize kInitialSize(696, 480);
constexpr QSize kSideBySideSize(1040, 600);
constexpr int kCaretPanelWidthPx = 200;
constexpr int kCaretRefreshMs = 100;
const QString kCaptionPrefix = QStringLiteral("View HTML source ");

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
  m_mainPane = new QWidget;
  auto* mainLayout = new QVBoxLayout(m_mainPane);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->addWidget(m_mainTitle);
  mainLayout->addWidget(m_mHTML, 1);
  m_otherPane = new QWidget;
  auto* otherLayout = new QVBoxLayout(m_otherPane);
  otherLayout->setContentsMargins(0, 0, 0, 0);
  otherLayout->addWidget(m_otherTitle);
  otherLayout->addWidget(m_other, 1);
  auto* splitter = new QSplitter(Qt::Horizontal);
  splitter->addWidget(m_mainPane);
  splitter->addWidget(m_otherPane);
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
  timerTimer();
}

std::optional<QString> TfViewHTMLSource::LoadFile(const QString& path) {
  QString text;
  qint64 size = 0;
  if (std::optional<QString> error = ReadText(path, text, size)) return error;
  m_mHTML->setPlainText(text);
  setWindowTitle(kCaptionPrefix + path);
  return std::nullopt;
}

std::optional<QString> TfViewHTMLSource::LoadPair(const QString& originalPath, const QString& optimizedPath,
                                                  bool askedOptimized) {
  QString original;
  QString optimized;
  qint64 originalSize = 0;
  qint64 optimizedSize = 0;
  if (std::optional<QString> error = ReadText(originalPath, original, originalSize)) return error;
  if (std::optional<QString> error = ReadText(optimizedPath, optimized, optimizedSize)) return error;
  m_mHTML->setPlainText(original);
  m_other->setPlainText(optimized);
  m_mainTitle->setText(SourceTitle(false, originalSize, originalSize));
  m_otherTitle->setText(SourceTitle(true, optimizedSize, originalSize));
  m_askedOptimized = askedOptimized;
  m_caretOf = askedOptimized ? m_other : m_mHTML;
  m_sideBySide->show();
  m_sideBySide->setChecked(true);
  setWindowTitle(kCaptionPrefix + (askedOptimized ? optimizedPath : originalPath));
  resize(kSideBySideSize);
  return std::nullopt;
}

void TfViewHTMLSource::timerTimer() {
  const QTextCursor caret = m_caretOf->textCursor();
  m_caretPanel->setText(CaretText(caret.blockNumber() + 1, caret.positionInBlock() + 1));
}

void ShowSource(QWidget* parent, const QString& path, const QString& counterpart, bool pathIsOptimized) {
  if (!QFileInfo::exists(path)) {
    ShowError(parent, QStringLiteral("File \"%1\" not found").arg(path));
    return;
  }
  TfViewHTMLSource viewer(parent);
  const bool pair = !counterpart.isEmpty() && QFileInfo::exists(counterpart);
  std::optional<QString> error;
  if (pair) {
    error = pathIsOptimized ? viewer.LoadPair(counterpart, path, true) : viewer.LoadPair(path, counterpart, false);
  } else {
    error = viewer.LoadFile(path);
  }
  if (error) {
    ShowError(parent, QStringLiteral("Can not read file \"%1\": %2").arg(path, *error));
    return;
  }
  // The asked-for text has the caret first.
  (pair && pathIsOptimized ? viewer.OtherText() : viewer.Text())->setFocus();
  viewer.exec();
}

}  // namespace trimdesk
