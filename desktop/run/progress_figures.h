// What the progress window shows, without the window: the result rows, the
// running totals, the gauge, ratio, speed and times.
#pragma once

#include <array>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace trimdesk {

enum ResultColumn { kResultFile, kResultOriginal, kResultCompressed, kResultRatio, kResultState };
inline constexpr int kResultColumnCount = 5;

struct ResultRow {
  std::array<QString, kResultColumnCount> cells;
  // Red rows: a State text that is neither empty nor "Ok".
  bool Failed() const;
};

class ProgressFigures {
 public:
  ProgressFigures();

  // The grid starts with one empty row, which the first result fills.
  int RowCount() const { return int(m_rows.size()); }
  const ResultRow& Row(int index) const { return m_rows[size_t(index)]; }
  bool FirstRowPending() const { return m_firstRowPending; }
  // Fills the next row; returns its index. Sizes of -1 leave their cells empty and stay out of the totals.
  int AddResultRow(const QString& fileName, int originalSize, int newSize, int state, const QString& message);

  qint64 Files() const { return m_files; }
  qint64 OriginalBytes() const { return m_originalBytes; }
  qint64 CompressedBytes() const { return m_compressedBytes; }
  int Errors() const { return m_errors; }
  void CountError() { ++m_errors; }

  qint64 GaugeMax() const { return m_gaugeMax; }
  void SetGaugeMax(qint64 max) { m_gaugeMax = max; }
  qint64 GaugePosition() const { return m_gaugePosition; }
  void SetGaugePosition(qint64 position) { m_gaugePosition = position; }

  // Compressed over original bytes in percent, rounded half to even; 0 before any byte.
  qint64 RatioPercent() const;
  // Original bytes per millisecond since the start, rounded half to even; 0 at 0 ms.
  qint64 SpeedBytesPerMs(qint64 elapsedMs) const;
  // The projected duration of the whole run (not the time left); 0 before any progress.
  qint64 EstimatedMs(qint64 elapsedMs) const;

 private:
  std::vector<ResultRow> m_rows;
  bool m_firstRowPending = true;
  qint64 m_files = 0;
  qint64 m_originalBytes = 0;
  qint64 m_compressedBytes = 0;
  int m_errors = 0;
  qint64 m_gaugeMax = 0;
  qint64 m_gaugePosition = 0;
};

// What the window says once a run has ended: how many files were optimized
// and failed, and for failures how to try them again (Refresh, F5, in the list).
QString RunSummaryText(qint64 optimized, int failed, bool canceled);

// A duration as hours, minutes and seconds: "0:00:07", "26:03:00".
QString DurationText(qint64 ms);
// "<n>  kb/sec" with the digits grouped (bytes per millisecond are kilobytes per second).
QString SpeedText(qint64 bytesPerMs);

}  // namespace trimdesk
