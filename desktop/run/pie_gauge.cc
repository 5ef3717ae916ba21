#include "run/pie_gauge.h"

#include <algorithm>

#include <QPainter>

namespace trimdesk {

namespace {
constexpr int kSideHintPx = 72;
constexpr int kMarginPx = 2;
constexpr int kFullPercent = 100;
// QPainter measures angles in sixteenths of a degree, counter-clockwise from three o'clock.
constexpr int kSixteenthsPerTurn = 360 * 16;
constexpr int kTwelveOClock = 90 * 16;
}  // namespace

PieGauge::PieGauge(QWidget* parent) : QWidget(parent), m_color(Qt::darkCyan) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setMinimumSize(kSideHintPx, kSideHintPx);
}

void PieGauge::SetPosition(int percent) {
  percent = std::clamp(percent, 0, kFullPercent);
  if (percent == m_position) return;
  m_position = percent;
  update();
}

void PieGauge::SetColor(const QColor& color) {
  m_color = color;
  update();
}

QSize PieGauge::sizeHint() const { return {kSideHintPx, kSideHintPx}; }

void PieGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int side = std::min(width(), height()) - 2 * kMarginPx;
  const QRect circle((width() - side) / 2, (height() - side) / 2, side, side);
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawEllipse(circle);
  painter.setBrush(m_color);
  // Clockwise from twelve o'clock, as a clock hand moves.
  painter.drawPie(circle, kTwelveOClock, -m_position * kSixteenthsPerTurn / kFullPercent);
  painter.setPen(palette().color(QPalette::WindowText));
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  const QString text = QString::number(m_position) + u'%';
  // The figure sits on a plate of the background colour so it reads over either part of the pie.
  const QRect plate = painter.fontMetrics().boundingRect(text).adjusted(-kMarginPx, 0, kMarginPx, 0);
  QRect centred = plate;
  centred.moveCenter(circle.center());
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(QPalette::Base));
  painter.drawRoundedRect(centred, kMarginPx, kMarginPx);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(centred, Qt::AlignCenter, text);
}

}  // namespace trimdesk
