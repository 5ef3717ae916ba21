// A round gauge: a teal sector for the share of a whole, with the percentage
// written in its middle.
#pragma once

#include <QColor>
#include <QWidget>

namespace trimdesk {

class PieGauge : public QWidget {
  Q_OBJECT

 public:
  explicit PieGauge(QWidget* parent = nullptr);

  int Position() const { return m_position; }
  // Percent of the whole, shown as a sector of that share (clamped to 0..100).
  void SetPosition(int percent);
  void SetColor(const QColor& color);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_position = 0;
  QColor m_color;
};

}  // namespace trimdesk
