/*
 * Builds and drives the progress dialog of a run: a results grid, a bar gauge, a statistics box
 * with a pie gauge, and one button. A 200 ms timer asks the OptimizationRun to drain its waiting
 * reports in 40 ms slices. During a drain the run calls back through the ProgressSink methods,
 * which update ProgressFigures and notify the grid model. Each slice ends by refreshing the labels
 * from those figures. ResultRowsModel reads rows straight from m_figures, so every change to the
 * rows must be wrapped in the model's append or change notice. Once a drain reports the end, the
 * timer stops, the current-file line turns into a summary and the button becomes Close.
 */
#include "run/progress_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "run/optimization_run.h"
#include "run/pie_gauge.h"
#include "util/numbers.h"

namespace trimdesk {

namespace {

// Wide enough for the engine's failure message on one line of the State column.
constexpr QSize kInitialSize(680, 400);
constexpr int kMinWidthPx = 550;
// Period of timerTimer; between ticks the reports wait in the run, and a slice that leaves some
// behind schedules an extra pass at once.
constexpr int kTimerMs = 200;
// A burst of reports is worked off in slices this long, with the window repainted between them.
constexpr std::chrono::milliseconds kDrainSlice(40);
// Also the minimum section size, so FitRow can only make a row taller than this.
constexpr int kRowHeightPx = 18;
// Narrower than the file names need, so that every column fits the window;
// the State column takes what is left, and cut-off texts show in full as hints.
constexpr int kColumnWidthsPx[kResultColumnCount] = {230, 80, 80, 48, 80};
constexpr const char* kHeaders[kResultColumnCount] = {"File", "Original size", "Compressed size", "Ratio", "State"};
constexpr int kCellPaddingPx = 2;
// The File column gives up width to wider number headers, but never drops below this.
constexpr int kMinFileColumnPx = 160;
constexpr int kGaugeHeightPx = 24;
constexpr int kPanel2SidePx = 25;
constexpr int kLowerPanelHeightPx = 36;
const QColor kTeal(0, 128, 128);

// Value labels start at "0" and take mouse selection, so a figure can be selected from the window.
QLabel* ValueLabel(const char* objectName) {
  auto* label = new QLabel(QStringLiteral("0"));
  label->setObjectName(QLatin1String(objectName));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

// Draws the State column's messages wrapped within the column, at word
// boundaries or, for a path longer than a line, anywhere, so that a
// failure's message and reason read whole in a row grown to hold them.
class WrappingDelegate final : public QStyledItemDelegate {
 public:
  explicit WrappingDelegate(QTableView* view) : QStyledItemDelegate(view), m_view(view) {}

  // The style paints the background and selection of a cell whose text has been removed. The text
  // is then laid out to the inner width and drawn, clipped to the cell, so a row shorter than its
  // text does not spill into its neighbours.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();  // the style draws the background and the selection, the text is ours
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const int margin = TextMargin();
    const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
    QTextLayout layout(text, cell.font);
    const qreal height = LayOut(layout, room.width());
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(
        cell.palette.color(cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // The max with 0 makes a text taller than the cell start at the top instead of above it.
    layout.draw(painter, QPointF(room.left(), room.top() + std::max<qreal>(0, (room.height() - height) / 2)));
    painter->restore();
  }

  // The height the cell's text needs at the column's width.
  int NeededHeight(const QModelIndex& index) const {
    // Uses the view's font, the same margins and the same LayOut as paint, so the height matches
    // what paint draws. For example, three 15 px lines give 45 + 2 = 47 px.
    QTextLayout layout(index.data().toString(), m_view->font());
    const int width = m_view->columnWidth(index.column()) - 2 * TextMargin();
    return int(std::ceil(LayOut(layout, width))) + kTextPaddingPx;
  }

 private:
  static constexpr int kTextPaddingPx = 2;

  // The inset on each side of the text, shared by paint and NeededHeight.
  int TextMargin() const { return m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1; }

  // Breaks the text into lines of width; returns their height.
  static qreal LayOut(QTextLayout& layout, int width) {
    QTextOption wrapping;
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(wrapping);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // At least 1 px, so a column narrower than both margins still produces lines instead of a
      // zero or negative width.
      line.setLineWidth(std::max(1, width));
      line.setPosition(QPointF(0, height));
      height += line.height();
    }
    layout.endLayout();
    return height;
  }

  QTableView* m_view;
};

// The grid of results over ProgressFigures: failed rows red, sizes right-aligned.
class ResultRowsModel final : public QAbstractTableModel {
 public:
  ResultRowsModel(const ProgressFigures& figures, QObject* parent) : QAbstractTableModel(parent), m_figures(figures) {}

  // A flat table: a valid parent has no child rows.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_figures.RowCount(); }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kResultColumnCount; }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    // Read from the figures on every call; the model keeps no copy of the rows.
    const ResultRow& row = m_figures.Row(index.row());
    switch (role) {
      case Qt::DisplayRole:
        return row.cells[size_t(index.column())];
      case Qt::ForegroundRole:
        return QColor(row.Failed() ? Qt::red : Qt::black);
      case Qt::BackgroundRole:
        return QColor(Qt::white);
      case Qt::TextAlignmentRole: {
        // The Original, Compressed and Ratio columns sit between File and State in the enum; only
        // those three are right-aligned.
        const bool number = index.column() >= kResultOriginal && index.column() <= kResultRatio;
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
      }
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kResultColumnCount) {
      return QString::fromLatin1(kHeaders[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  // Announces one row at the current end. It must run before ProgressFigures grows, so that
  // rowCount still gives the old count: with 4 rows, the row is inserted at 4.
  void BeginAppend() { beginInsertRows({}, rowCount({}), rowCount({})); }
  void EndAppend() { endInsertRows(); }
  // Covers the whole row; used when the pending first row is filled in place rather than appended.
  void RowChanged(int row) { emit dataChanged(index(row, 0), index(row, kResultColumnCount - 1)); }

 private:
  const ProgressFigures& m_figures;
};

// The window hints ask for a title bar only, without system buttons; closeEvent refuses any close
// that the button did not start.
TfProgress::TfProgress(OptimizationRun& run, TFilesList& results, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_run(run), m_results(results) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Optimize Progress"));
  // The main window takes no input while its run window is open.
  setWindowModality(Qt::WindowModal);
  // Runs first, because the connections and ShowTotals below use the widgets it creates.
  BuildLayout();
  resize(kInitialSize);
  // Wider still, when a user likes: long reasons then take fewer lines.
  setMinimumSize(kMinWidthPx, kInitialSize.height());

  connect(&m_run, &OptimizationRun::CurrentFileChanged, this, &TfProgress::SetCurrentFile);
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &TfProgress::timerTimer);
  m_timer->start(kTimerMs);
  // The clock starts here, so the times mean something even if SetStartTime is never called.
  m_clock.start();
  ShowTotals();
}

TfProgress::~TfProgress() = default;

void TfProgress::BuildLayout() {
  m_model = new ResultRowsModel(m_figures, this);
  m_sgFiles = new QTableView;
  m_sgFiles->setObjectName(QStringLiteral("sgFiles"));
  m_sgFiles->setModel(m_model);
  m_sgFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_sgFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_sgFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_sgFiles->setWordWrap(false);
  m_sgFiles->setTextElideMode(Qt::ElideNone);
  m_sgFiles->setShowGrid(true);
  m_sgFiles->verticalHeader()->hide();
  m_sgFiles->verticalHeader()->setDefaultSectionSize(kRowHeightPx);
  m_sgFiles->verticalHeader()->setMinimumSectionSize(kRowHeightPx);
  QHeaderView* header = m_sgFiles->horizontalHeader();
  header->setHighlightSections(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header->setStretchLastSection(true);
  // Every title reads whole in the font of the day; the file names give up what that takes.
  const QFontMetrics metrics = header->fontMetrics();
  // The header's margin on both sides plus the cell padding on both sides.
  const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 2 * kCellPaddingPx;
  int widened = 0;  // what the number columns took beyond their usual widths
  // For example, if "Compressed size" needs 95 px, that column gets max(80, 95) = 95 and widened
  // becomes 15. State is not counted because it stretches to fill the remaining width.
  for (int column = 1; column < kResultColumnCount; ++column) {
    const int width =
        std::max(kColumnWidthsPx[column], metrics.horizontalAdvance(QString::fromLatin1(kHeaders[column])) + margin);
    header->resizeSection(column, width);
    if (column != kResultState) widened += width - kColumnWidthsPx[column];
  }
  // Continuing the example: the File column gets max(160, 230 − 15) = 215 px.
  header->resizeSection(kResultFile, std::max(kMinFileColumnPx, kColumnWidthsPx[kResultFile] - widened));
  // A failure's message and reason wrap within the State column, whose row grows to hold them.
  m_stateDelegate = new WrappingDelegate(m_sgFiles);
  m_sgFiles->setItemDelegateForColumn(kResultState, m_stateDelegate);
  // Wrapped heights depend on the width of the State column, so every failed row is fitted again
  // when that width changes.
  connect(header, &QHeaderView::sectionResized, this, [this](int column) {
    if (column == kResultState) FitFailedRows();
  });
  // Catches tooltip events on the grid, so that only cut-off texts show hints.
  m_sgFiles->viewport()->installEventFilter(this);
  // Makes the pending empty row current, so that AddResultRow's follow test holds from the first
  // report.
  m_sgFiles->setCurrentIndex(m_model->index(0, 0));

  m_gProgress = new QProgressBar;
  m_gProgress->setObjectName(QStringLiteral("gProgress"));
  m_gProgress->setFixedHeight(kGaugeHeightPx);
  // A range of 0..1 instead of 0..0, which would show a busy indicator, until SetGaugeMax sets the
  // real range.
  m_gProgress->setRange(0, 1);
  m_gProgress->setValue(0);
  m_gProgress->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid gray; text-align: center; }"
                                            "QProgressBar::chunk { background-color: %1; }")
                                 .arg(kTeal.name()));

  auto* statistics = new QGroupBox(QStringLiteral("Statistics"));
  auto* grid = new QGridLayout(statistics);
  m_lCurFile = ValueLabel("lCurFile");
  m_lCurFile->setText(QString());
  m_lCurFile->setMinimumWidth(1);  // a long path must not widen the window
  m_lFilesCount = ValueLabel("lFilesCount");
  m_lOriginalBytes = ValueLabel("lOriginalBytes");
  m_lCompressedBytes = ValueLabel("lCompressedBytes");
  m_lSpeed = ValueLabel("lSpeed");
  m_lElapsedTime = ValueLabel("lElapsedTime");
  m_lEstimatedTime = ValueLabel("lEstimatedTime");
  m_lRatio = ValueLabel("lRatio");
  m_lErrors = ValueLabel("lErrors");
  m_ratioCaption = new QLabel(QStringLiteral("Ratio"));
  m_errorsCaption = new QLabel(QStringLiteral("Errors"));
  m_curFileCaption = new QLabel(QStringLiteral("Current file"));
  grid->addWidget(m_curFileCaption, 0, 0, Qt::AlignTop);
  grid->addWidget(m_lCurFile, 0, 1, 1, 3);
  const struct {
    const char* caption;
    QLabel* value;
    int row, column;
  } kFigures[] = {{"Files", m_lFilesCount, 1, 0},
                  {"Original bytes", m_lOriginalBytes, 2, 0},
                  {"Compressed bytes", m_lCompressedBytes, 3, 0},
                  {"Speed", m_lSpeed, 1, 2},
                  {"Elapsed time", m_lElapsedTime, 2, 2},
                  {"Estimated time", m_lEstimatedTime, 3, 2}};
  for (const auto& figure : kFigures) {
    grid->addWidget(new QLabel(QString::fromLatin1(figure.caption)), figure.row, figure.column);
    grid->addWidget(figure.value, figure.row, figure.column + 1);
  }
  grid->addWidget(m_ratioCaption, 4, 0);
  grid->addWidget(m_lRatio, 4, 1);
  grid->addWidget(m_errorsCaption, 4, 2);
  grid->addWidget(m_lErrors, 4, 3);
  // These four widgets stay hidden until Panel2 is double-clicked.
  for (QWidget* hidden : {static_cast<QWidget*>(m_ratioCaption), static_cast<QWidget*>(m_lRatio),
                          static_cast<QWidget*>(m_errorsCaption), static_cast<QWidget*>(m_lErrors)}) {
    hidden->setVisible(false);
  }
  m_gRatio = new PieGauge;
  m_gRatio->setObjectName(QStringLiteral("gRatio"));
  m_gRatio->SetColor(kTeal);
  m_gRatio->setToolTip(QStringLiteral("Ratio"));
  grid->addWidget(m_gRatio, 1, 4, 4, 1, Qt::AlignRight | Qt::AlignVCenter);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);

  m_lowerPanel = new QWidget;
  m_lowerPanel->setFixedHeight(kLowerPanelHeightPx);
  m_panel2 = new QFrame(m_lowerPanel);
  m_panel2->setObjectName(QStringLiteral("Panel2"));
  m_panel2->setFixedSize(kPanel2SidePx, kPanel2SidePx);
  // Panel2 is a small invisible target; its double-click is handled in eventFilter.
  m_panel2->installEventFilter(this);
  m_bbCancel = new QPushButton(QStringLiteral("Cancel"), m_lowerPanel);
  m_bbCancel->setObjectName(QStringLiteral("bbCancel"));
  m_bbCancel->setAutoDefault(false);
  m_bbCancel->adjustSize();
  connect(m_bbCancel, &QPushButton::clicked, this, &TfProgress::bbCancelClick);
  // The lower panel has no layout, so its resize events place the button and Panel2 by hand.
  m_lowerPanel->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_sgFiles, 1);
  layout->addWidget(m_gProgress);
  layout->addWidget(statistics);
  layout->addWidget(m_lowerPanel);
}

void TfProgress::PlaceLowerPanel() {
  // The button stays centred under the statistics, the small area at the bottom left.
  m_bbCancel->move((m_lowerPanel->width() - m_bbCancel->width()) / 2,
                   (m_lowerPanel->height() - m_bbCancel->height()) / 2);
  m_panel2->move(0, m_lowerPanel->height() - kPanel2SidePx);
}

void TfProgress::SetGaugeMax(qint64 max) {
  m_figures.SetGaugeMax(max);
  // The bar's range is an int. For example, max = 5,000,000,000 gives 5e9 / 2,147,483,647 = 2,
  // plus 1, so the scale is 3 and the range is 1,666,666,666. Any max below INT_MAX keeps the
  // scale at 1.
  m_gaugeScale = std::max<qint64>(1, max / std::numeric_limits<int>::max() + 1);
  m_gProgress->setRange(0, int(std::max<qint64>(1, max / m_gaugeScale)));
}

void TfProgress::SetGaugePosition(qint64 position) {
  m_figures.SetGaugePosition(position);
  // Clamped, so a position past the expected total leaves the bar full instead of out of range.
  m_gProgress->setValue(int(std::min<qint64>(position / m_gaugeScale, m_gProgress->maximum())));
}

void TfProgress::SetStartTime() {
  m_clock.start();
  UpdateTimes();
}

void TfProgress::SetCurrentFile(const QString& relativePath) { m_lCurFile->setText(relativePath); }

void TfProgress::CountError() {
  m_figures.CountError();
  m_lErrors->setText(FormatThousands(m_figures.Errors()));
}

void TfProgress::AddResultRow(const QString& fileName, int originalSize, int newSize, int state,
                              const QString& message) {
  // Read before the row is added: the grid follows new rows only while the current row is the last
  // one, so a user who selected an earlier row keeps it.
  const bool follow = m_sgFiles->currentIndex().row() == m_figures.RowCount() - 1;
  // The first report fills the empty row the grid starts with; later reports insert rows.
  const bool appends = !m_figures.FirstRowPending();
  if (appends) m_model->BeginAppend();
  const int row = m_figures.AddResultRow(fileName, originalSize, newSize, state, message);
  if (appends) {
    m_model->EndAppend();
  } else {
    m_model->RowChanged(row);
  }
  // Only failed rows grow; the text of other rows stays on one line.
  if (m_figures.Row(row).Failed()) FitRow(row);
  if (follow) {
    m_sgFiles->setCurrentIndex(m_model->index(row, 0));
    m_sgFiles->scrollTo(m_model->index(row, 0));
  }
}

qint64 TfProgress::ElapsedMs() const { return m_clock.elapsed(); }

void TfProgress::ShowTotals() {
  m_lFilesCount->setText(FormatThousands(m_figures.Files()));
  m_lOriginalBytes->setText(FormatThousands(m_figures.OriginalBytes()));
  m_lCompressedBytes->setText(FormatThousands(m_figures.CompressedBytes()));
  m_lErrors->setText(FormatThousands(m_figures.Errors()));
  const qint64 ratio = m_figures.RatioPercent();
  m_lRatio->setText(QString::number(ratio));
  m_gRatio->SetPosition(int(ratio));
  m_lSpeed->setText(SpeedText(m_figures.SpeedBytesPerMs(ElapsedMs())));
  UpdateTimes();
}

void TfProgress::UpdateTimes() {
  const qint64 elapsed = ElapsedMs();
  m_lElapsedTime->setText(DurationText(elapsed));
  m_lEstimatedTime->setText(DurationText(m_figures.EstimatedMs(elapsed)));
}

void TfProgress::timerTimer() {
  // Cleared first, so that this pass may queue another one.
  m_drainQueued = false;
  // Extra queued calls that arrive after the end do nothing.
  if (m_ended) return;
  const OptimizationRun::DrainState state = m_run.Drain(m_results, *this, kDrainSlice);
  // The labels change once per slice rather than once per report.
  ShowTotals();
  if (state == OptimizationRun::DrainState::kMore && !m_drainQueued) {
    // More reports wait: take them on as soon as the window has repainted.
    m_drainQueued = true;
    // A zero-delay shot runs after the events already waiting, which include the repaint, so the
    // window stays live during a long burst.
    QTimer::singleShot(0, this, &TfProgress::timerTimer);
  }
  if (state != OptimizationRun::DrainState::kEnded) return;
  m_ended = true;
  m_timer->stop();
  // The row of the current file now sums the run up, and says how failed files are tried again.
  KeepResultsHeight([this] {
    m_curFileCaption->setText(QStringLiteral("Summary"));
    m_lCurFile->setWordWrap(true);
    m_lCurFile->setText(RunSummaryText(m_figures.Files(), m_figures.Errors(), m_cancelFlag != 0));
  });
  // A run that went through every file is complete, whatever sizes changed
  // or failed on the way; nothing is left to estimate.
  if (m_cancelFlag == 0) m_gProgress->setValue(m_gProgress->maximum());
  m_lEstimatedTime->clear();
  m_bbCancel->setText(QStringLiteral("Close"));
  // A cancel disabled the button; it comes back as Close. An uncancelled run never disabled it.
  if (m_cancelFlag < 0) m_bbCancel->setEnabled(true);
}

void TfProgress::bbCancelClick() {
  // The first press during a run only cancels it and disables the button until the drain reports
  // the end. A press after the end also closes the window.
  m_cancelFlag = -1;
  m_run.Cancel();
  m_bbCancel->setEnabled(false);
  if (!m_ended) return;
  // Lets closeEvent accept the close that done() starts.
  m_closing = true;
  done(QDialog::Accepted);  // closes, and frees the window
  emit Closed();
}

void TfProgress::Panel2DblClick() {
  const bool visible = !m_ratioCaption->isVisible();
  KeepResultsHeight([this, visible] {
    m_ratioCaption->setVisible(visible);
    m_lRatio->setVisible(visible);
    m_errorsCaption->setVisible(visible);
    m_lErrors->setVisible(visible);
  });
}

void TfProgress::KeepResultsHeight(const std::function<void()>& change) {
  const int before = m_sgFiles->height();
  change();
  // A hidden, maximized or full-screen window cannot grow, so the grid simply gives up the height.
  if (!isVisible() || isMaximized() || isFullScreen()) return;
  // Lines that the statistics gain come below the results, not out of them.
  layout()->activate();
  const int lost = before - m_sgFiles->height();
  if (lost > 0) resize(width(), height() + lost);
}

void TfProgress::FitRow(int row) {
  const int needed = m_stateDelegate->NeededHeight(m_model->index(row, kResultState));
  // A short message never shrinks a row below the default height.
  m_sgFiles->setRowHeight(row, std::max(kRowHeightPx, needed));
}

void TfProgress::FitFailedRows() {
  for (int row = 0; row < m_figures.RowCount(); ++row) {
    if (m_figures.Row(row).Failed()) FitRow(row);
  }
}

QString TfProgress::HintAt(const QPoint& viewportPosition) const {
  const QModelIndex index = m_sgFiles->indexAt(viewportPosition);
  if (!index.isValid()) return {};
  const QString text = index.data().toString();
  if (index.column() == kResultState) {
    // In the State column, a hint appears when the wrapped text needs more height than the row
    // has. Rows that are not failed keep the default height, so a long status text there also gets
    // a hint.
    return m_stateDelegate->NeededHeight(index) > m_sgFiles->rowHeight(index.row()) ? text : QString();
  }
  // In other columns, a hint appears when the text on one line plus its padding is wider than the
  // column.
  const int needed = m_sgFiles->fontMetrics().horizontalAdvance(text) + 2 * kCellPaddingPx;
  return needed > m_sgFiles->columnWidth(index.column()) ? text : QString();
}

void TfProgress::reject() {
  // Esc presses the one button, whatever it reads.
  if (m_bbCancel->isEnabled()) m_bbCancel->click();
}

void TfProgress::closeEvent(QCloseEvent* event) {
  // Only the button closes the window.
  if (m_closing) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TfProgress::eventFilter(QObject* watched, QEvent* event) {
  // Consumed, so the double-click does nothing else.
  if (watched == m_panel2 && event->type() == QEvent::MouseButtonDblClick) {
    Panel2DblClick();
    return true;
  }
  if (watched == m_lowerPanel && event->type() == QEvent::Resize) PlaceLowerPanel();
  if (watched == m_sgFiles->viewport() && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString hint = HintAt(help->pos());
    if (hint.isEmpty()) {
      QToolTip::hideText();
    } else {
      const QModelIndex index = m_sgFiles->indexAt(help->pos());
      const QRect cell = m_sgFiles->visualRect(index);
      // Passing the cell's rectangle hides the tip once the pointer leaves that cell.
      QToolTip::showText(m_sgFiles->viewport()->mapToGlobal(cell.topLeft()), hint, m_sgFiles->viewport(), cell);
    }
    // Returning true for every tooltip event stops the view's own tooltips, so only cut-off texts
    // show hints.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace trimdesk
