// The progress window of a run: one row per reported file, the totals, the
// gauges, the times, and one button that cancels the run and then closes.
#pragma once

#include <functional>

#include <QDialog>
#include <QElapsedTimer>

#include "run/progress_figures.h"
#include "run/progress_sink.h"

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace trimdesk {

class OptimizationRun;
class PieGauge;
class ResultRowsModel;
class WrappingDelegate;
class TFilesList;

class TfProgress : public QDialog, public ProgressSink {
  Q_OBJECT

 public:
  // Shows the reports of run and records them in results; frees itself once closed.
  TfProgress(OptimizationRun& run, TFilesList& results, QWidget* parent = nullptr);
  ~TfProgress() override;

  // ProgressSink: the run's reports, on the main thread.
  qint64 GaugePosition() const override { return m_figures.GaugePosition(); }
  void SetGaugePosition(qint64 position) override;
  void CountError() override;
  void AddResultRow(const QString& fileName, int originalSize, int newSize, int state, const QString& message) override;
  int CancelFlag() const override { return m_cancelFlag; }

  void SetGaugeMax(qint64 max);
  // Starts the clock of the elapsed, estimated and speed figures now.
  void SetStartTime();
  void SetCurrentFile(const QString& relativePath);

  const ProgressFigures& Figures() const { return m_figures; }
  QTableView* Grid() const { return m_sgFiles; }
  QPushButton* Button() const { return m_bbCancel; }
  QProgressBar* Gauge() const { return m_gProgress; }
  QLabel* EstimatedTime() const { return m_lEstimatedTime; }
  // The current file while the run goes, its summary once it has ended.
  QLabel* CurrentFile() const { return m_lCurFile; }
  PieGauge* RatioGauge() const { return m_gRatio; }
  QFrame* HiddenLinesArea() const { return m_panel2; }
  bool Ended() const { return m_ended; }
  // The whole text of the cell under a point of the grid's viewport when the cell cuts it off, else empty.
  QString HintAt(const QPoint& viewportPosition) const;

  void timerTimer();
  void bbCancelClick();
  void Panel2DblClick();

 signals:
  // The user closed the window after the run: the results go to the file table.
  void Closed();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();
  // Makes a failed row tall enough for its State text at the column's width.
  // Runs change, which shows more lines below the results; the window grows by
  // what they take, so that the results keep their height.
  void KeepResultsHeight(const std::function<void()>& change);
  void FitRow(int row);
  void FitFailedRows();
  void PlaceLowerPanel();
  void ShowTotals();
  void UpdateTimes();
  qint64 ElapsedMs() const;

  OptimizationRun& m_run;
  TFilesList& m_results;
  ProgressFigures m_figures;
  ResultRowsModel* m_model = nullptr;
  int m_cancelFlag = 0;
  bool m_ended = false;
  bool m_closing = false;
  bool m_drainQueued = false;
  QElapsedTimer m_clock;
  qint64 m_gaugeScale = 1;  // the bar counts in units of this many bytes, so its int range suffices

  QTableView* m_sgFiles = nullptr;
  WrappingDelegate* m_stateDelegate = nullptr;
  QProgressBar* m_gProgress = nullptr;
  QLabel* m_curFileCaption = nullptr;
  QLabel* m_lCurFile = nullptr;
  QLabel* m_lFilesCount = nullptr;
  QLabel* m_lOriginalBytes = nullptr;
  QLabel* m_lCompressedBytes = nullptr;
  QLabel* m_lSpeed = nullptr;
  QLabel* m_lElapsedTime = nullptr;
  QLabel* m_lEstimatedTime = nullptr;
  QLabel* m_ratioCaption = nullptr;
  QLabel* m_lRatio = nullptr;
  QLabel* m_errorsCaption = nullptr;
  QLabel* m_lErrors = nullptr;
  PieGauge* m_gRatio = nullptr;
  QWidget* m_lowerPanel = nullptr;
  QFrame* m_panel2 = nullptr;
  QPushButton* m_bbCancel = nullptr;
  QTimer* m_timer = nullptr;
};

}  // namespace trimdesk
