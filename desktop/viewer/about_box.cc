/*
 * Builds the about dialog: a large heading, a drawn picture of a page beside a smaller copy, and a
 * fixed-width column holding the version, a link to the user guide, the build number and an Ok
 * button. The version and build come from ReadFileVersion once, while the dialog is built. The
 * window starts fully transparent, and a QTimer calls Timer1Timer every kFadeStepMs. Each call
 * moves m_opacity on through NextFadeOpacity until it reaches kOpaque and then stops the timer, so
 * Fading reports whether the fade is still running.
 */
#include "viewer/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "util/shell_open.h"
#include "viewer/fade_in.h"
#include "viewer/file_version.h"

namespace trimdesk {

namespace {

constexpr QSize kClientSize(675, 400);
// One grey level is used for red, green and blue of both the window and the version box, so the
// box blends into the window.
constexpr int kGrey = 158;
constexpr int kHeadingHeightPx = 41;
constexpr int kColumnWidthPx = 182;
constexpr int kTopBandPx = 33;
constexpr int kVersionBoxHeightPx = 64;
constexpr int kLineHeightPx = 24;
constexpr int kMarginPx = 12;
const QString kHelpFile = QStringLiteral("Trimcore.html");

// The picture: a page of long text lines beside the same page shrunk.
class AboutPicture final : public QWidget {
 public:
  // The picture expands in both directions, so it takes whatever width the fixed-width column
  // leaves, with stretch 1 in the body layout.
  AboutPicture() { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); }

 protected:
  // Drawing stays inside the widget less kMarginPx on each side. The large page sits on the left
  // at 42% of that width and the full height; the small page sits flush right at 70% of the large
  // page's width and height, and its 15% top offset centres it vertically.
  void paintEvent(QPaintEvent*) override {
    constexpr int kLines = 9;
    constexpr qreal kLineGap = 1.8;
    constexpr qreal kCorner = 6;
    const QColor teal(0, 128, 128);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(kMarginPx, kMarginPx, -kMarginPx, -kMarginPx);
    const qreal pageWidth = area.width() * 0.42;
    const QRectF before(area.left(), area.top(), pageWidth, area.height());
    const QRectF after(area.right() - pageWidth * 0.7, area.top() + area.height() * 0.15, pageWidth * 0.7,
                       area.height() * 0.7);
    const auto page = [&](const QRectF& sheet, qreal fill) {
      painter.setPen(QPen(QColor(90, 90, 90), 1.5));
      painter.setBrush(QColor(245, 245, 245));
      painter.drawRoundedRect(sheet, kCorner, kCorner);
      // Each bar is step high and bars start kLineGap steps apart, so nine bars and their gaps
      // fill the sheet height less both margins; for a sheet 186 px high, step = (186 - 24) / 16.2
      // = 10, giving bars 10 px high and 18 px apart.
      const qreal step = (sheet.height() - 2 * kMarginPx) / (kLines * kLineGap);
      painter.setPen(Qt::NoPen);
      painter.setBrush(teal);
      for (int line = 0; line < kLines; ++line) {
        const qreal length = (sheet.width() - 2 * kMarginPx) * (line % 3 == 2 ? 0.55 : fill);
        painter.drawRoundedRect(
            QRectF(sheet.left() + kMarginPx, sheet.top() + kMarginPx + line * step * kLineGap, length, step), step / 2,
            step / 2);
      }
    };
    page(before, 1.0);
    page(after, 0.9);
    // An arrow from the large page to the small one.
    const qreal y = area.center().y();
    const qreal from = before.right() + kMarginPx;
    const qreal to = after.left() - kMarginPx;
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(from, y), QPointF(to, y));
    QPainterPath head;
    // The tip lies 4 px past the line's end so it covers the round cap; the base is 10 px back and
    // 18 px tall.
    head.moveTo(to + 4, y);
    head.lineTo(to - 10, y - 9);
    head.lineTo(to - 10, y + 9);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(head);
  }
};

// The label is fixed to kLineHeightPx so that the column's rows keep the same height whatever
// their text.
QLabel* Line(const QString& text, const char* objectName) {
  auto* label = new QLabel(text);
  label->setObjectName(QLatin1String(objectName));
  label->setFixedHeight(kLineHeightPx);
  return label;
}

}  // namespace

// CustomizeWindowHint with only the title and close hints leaves a title bar with a close button
// and no minimize or maximize buttons.
TfAbout::TfAbout(const QString& helpFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_helpFolder(helpFolder) {
  setWindowTitle(QStringLiteral("About Trimlet"));
  setFixedSize(kClientSize);
  QPalette grey = palette();
  grey.setColor(QPalette::Window, QColor(kGrey, kGrey, kGrey));
  setPalette(grey);
  setAutoFillBackground(true);

  auto* heading = new QLabel(QStringLiteral("Trimlet"));
  heading->setObjectName(QStringLiteral("lHeading"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setFixedHeight(kHeadingHeightPx);
  QFont big = heading->font();
  big.setPointSizeF(big.pointSizeF() * 2);
  big.setBold(true);
  heading->setFont(big);

  m_version = new QPlainTextEdit;
  m_version->setObjectName(QStringLiteral("mVersion"));
  m_version->setReadOnly(true);
  m_version->setFrameShape(QFrame::NoFrame);
  // Fixed height, no scroll bars and no focus: the box only shows the version line and can be
  // neither scrolled nor entered.
  m_version->setFixedHeight(kVersionBoxHeightPx);
  m_version->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_version->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_version->setFocusPolicy(Qt::NoFocus);
  QPalette box = m_version->palette();
  box.setColor(QPalette::Base, QColor(kGrey, kGrey, kGrey));
  m_version->setPalette(box);

  // The link opens the user guide that ships next to the program.
  m_lLink = Line(QStringLiteral("<a href=\"%1\">Trimlet user guide</a>").arg(kHelpFile), "lLink");
  m_lLink->setCursor(Qt::PointingHandCursor);
  m_lLink->setToolTip(QStringLiteral("Click to open page"));
  m_lLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The href itself is not used; any activation calls lLinkClick, which opens kHelpFile from
  // m_helpFolder.
  connect(m_lLink, &QLabel::linkActivated, this, [this] { lLinkClick(); });
  m_lBuild = Line(QString(), "lBuild");

  auto* ok = new QPushButton(QStringLiteral("Ok"));
  ok->setObjectName(QStringLiteral("bOk"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  // An empty band goes at the top, then the rows; the stretch pushes Ok to the bottom of the
  // column.
  column->addSpacing(kTopBandPx);
  column->addWidget(m_version);
  column->addWidget(m_lLink);
  column->addWidget(m_lBuild);
  column->addStretch();
  column->addWidget(ok, 0, Qt::AlignHCenter);
  auto* columnWidget = new QWidget;
  columnWidget->setFixedWidth(kColumnWidthPx);
  columnWidget->setLayout(column);

  auto* body = new QHBoxLayout;
  body->addWidget(new AboutPicture, 1);
  body->addWidget(columnWidget);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(body, 1);
  // Ok holds the focus from the start, so Enter closes the box rather than following the link.
  ok->setFocus();

  const FileVersion version = ReadFileVersion();
  // Only major and minor are shown here; build goes to its own label and release is not displayed.
  m_version->setPlainText(QStringLiteral("Version %1.%2").arg(version.major).arg(version.minor));
  m_lBuild->setText(QStringLiteral("Build %1").arg(version.build));

  // Fades in from fully transparent.
  setWindowOpacity(0);
  // Each tick raises the opacity by kFadeStep: 0, 32, ..., 224 after seven ticks, then 255 on the
  // eighth, about 240 ms in all, after which Timer1Timer stops the timer.
  m_timer1 = new QTimer(this);
  connect(m_timer1, &QTimer::timeout, this, &TfAbout::Timer1Timer);
  m_timer1->start(kFadeStepMs);
}

bool TfAbout::Fading() const { return m_timer1->isActive(); }

void TfAbout::Timer1Timer() {
  m_opacity = NextFadeOpacity(m_opacity);
  // Window opacity is a fraction, so m_opacity is scaled by kOpaque into 0..1; for example, 128
  // gives about 0.50.
  setWindowOpacity(qreal(m_opacity) / kOpaque);
  if (m_opacity == kOpaque) m_timer1->stop();
}

void TfAbout::lLinkClick() {
  // There is nothing to open when the link label has no text.
  if (m_lLink->text().isEmpty()) return;
  ShellOpenFile(this, kHelpFile, m_helpFolder);
}

}  // namespace trimdesk
