/*
 * Paints each grid cell itself: the style draws background and selection with the text taken out,
 * then the text goes on top in a colour picked from the row's kStateRole. The Path cell is drawn
 * in two runs from kRootPathRole and kLocalPathRole; other cells elide on the right when too wide.
 * helpEvent shows a tooltip for every cell of a failed row, and for other cells only when their
 * text needs more than the cell's width.
 */
#include "main/file_grid_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "files/file_table.h"
#include "files/file_table_model.h"
#include "util/include_slash.h"

namespace trimdesk {

namespace {

constexpr int kTextMarginPx = 2;
const QColor kProcessedColor = Qt::blue;
const QColor kFailedColor = Qt::red;

bool IsPathColumn(const QModelIndex& index) {
  return FileTableModel::FieldOfColumn(index.column()) == FileField::kPath;
}

}  // namespace

void FileGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  // Clearing the text keeps the style from drawing it a second time under ours.
  opt.text.clear();
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

  const bool selected = opt.state & QStyle::State_Selected;
  const int state = index.data(FileTableModel::kStateRole).toInt();
  QColor color = opt.palette.color(QPalette::Text);
  // The selection colour wins over the state colours, so selected text keeps the highlight's
  // contrast.
  if (selected) {
    color = opt.palette.color(QPalette::HighlightedText);
  } else if (state == kStateProcessed) {
    color = kProcessedColor;
  } else if (state == kStateFailed) {
    color = kFailedColor;
  }

  painter->save();
  painter->setPen(color);
  const QRect cell = opt.rect.adjusted(kTextMarginPx, 0, -kTextMarginPx, 0);
  // Clipped to the whole cell, so text may run into the margins but never into the next cell.
  painter->setClipRect(opt.rect);
  if (IsPathColumn(index)) {
    // The folder the user added, then the sub-folder below it, underlined.
    const QString root = IncludeSlash(index.data(FileTableModel::kRootPathRole).toString());
    const QString local = index.data(FileTableModel::kLocalPathRole).toString();
    painter->setFont(opt.font);
    painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, root);
    // The local part starts where the root's text ends; when that lands past the cell's right edge
    // it is left out.
    const int localLeft = cell.left() + opt.fontMetrics.horizontalAdvance(root);
    if (localLeft < opt.rect.right() && !local.isEmpty()) {
      QFont underlined = opt.font;
      underlined.setUnderline(true);
      painter->setFont(underlined);
      painter->drawText(QRect(localLeft, cell.top(), cell.right() - localLeft, cell.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, local);
    }
  } else {
    painter->setFont(opt.font);
    // Text that does not fit ends in an ellipsis and reads from its start; the tooltip has it whole.
    const bool cut = opt.fontMetrics.horizontalAdvance(text) > cell.width();
    // A cut text is forced to the left so its start shows, even in a right-aligned number column.
    const int alignment = cut ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(opt.displayAlignment);
    painter->drawText(cell, alignment, cut ? opt.fontMetrics.elidedText(text, Qt::ElideRight, cell.width()) : text);
  }
  painter->restore();
}

QSize FileGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Room for the margins that paint leaves on each side.
  size.rwidth() += 2 * kTextMarginPx;
  return size;
}

bool FileGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  // Every cell of a failed row says why it failed; other cells show their text when it is cut off.
  const bool failed = index.data(FileTableModel::kStateRole).toInt() == kStateFailed;
  const QString text = index.data(failed ? Qt::ToolTipRole : Qt::DisplayRole).toString();
  // The same width test paint uses, with both margins, against the cell's visual rectangle.
  const int needed = option.fontMetrics.horizontalAdvance(text) + 2 * kTextMarginPx;
  if (!text.isEmpty() && (failed || needed > view->visualRect(index).width())) {
    QToolTip::showText(event->globalPos(), text, view->viewport(), view->visualRect(index));
  } else {
    QToolTip::hideText();
  }
  // True for every tooltip event, so the base class never shows a tooltip of its own for these
  // cells.
  return true;
}

}  // namespace trimdesk
