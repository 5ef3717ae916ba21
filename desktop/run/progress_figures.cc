/*
 * Produces the figures and texts of the progress window. ProgressFigures keeps the result rows and
 * running byte and file totals that AddResultRow feeds; only rows of files that were written add
 * to the totals. Ratio, speed and estimate are derived from those totals and the gauge, and free
 * functions format the run summary, a duration and a speed.
 */
#include "run/progress_figures.h"

#include "files/file_table.h"
#include "util/numbers.h"

namespace trimdesk {

namespace {
constexpr qint64 kPercent = 100;
constexpr qint64 kMsPerSecond = 1000;
constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kSecondsPerHour = 3600;
const QString kOkText = QStringLiteral("Ok");
}  // namespace

QString RunSummaryText(qint64 files, int failed, bool canceled) {
  QString text = canceled ? QStringLiteral("Canceled: %1 optimized.") : QStringLiteral("%1 optimized.");
  text = text.arg(CountText(files, "file", "files"));
  if (failed > 0) {
    text += QStringLiteral(
                " %1 failed: see why in the list above. To try %2 again, press Refresh (F5, in the Actions "
                "menu) in the main window, then Optimize.")
                .arg(failed)
                .arg(failed == 1 ? QStringLiteral("it") : QStringLiteral("them"));
  }
  return text;
}

bool ResultRow::Failed() const {
  // Any state other than Ok, in any case and ignoring surrounding spaces, marks the row failed; an
  // empty cell does not.
  const QString state = cells[kResultState].trimmed().toUpper();
  return !state.isEmpty() && state != kOkText.toUpper();
}

ProgressFigures::ProgressFigures() : m_rows(1) {}

int ProgressFigures::AddResultRow(const QString& fileName, int originalSize, int newSize, int state,
                                  const QString& message) {
  // While the first row is pending, the empty row made by the constructor is filled instead of a
  // new one being added.
  if (!m_firstRowPending) m_rows.emplace_back();
  m_firstRowPending = false;
  ResultRow& row = m_rows.back();
  row.cells[kResultFile] = fileName;
  if (originalSize >= 0) row.cells[kResultOriginal] = FormatThousands(originalSize);
  const bool failed = state == kStateFailed;
  // A failed file wrote nothing: it has no compressed size, no ratio and stays out of the totals.
  if (newSize >= 0 && !failed) row.cells[kResultCompressed] = FormatThousands(newSize);
  row.cells[kResultState] = failed ? message : kOkText;
  if (originalSize >= 0 && newSize >= 0 && !failed) {
    // For 1,000 bytes compressed to 250 the ratio is 25 %; an original size of 0 gives 0 rather
    // than dividing by zero.
    const qint64 ratio = originalSize <= 0 ? 0 : DivideRoundHalfEven(qint64(newSize) * kPercent, originalSize);
    row.cells[kResultRatio] = QString::number(ratio) + QStringLiteral(" %");
    m_originalBytes += originalSize;
    m_compressedBytes += newSize;
    ++m_files;
  }
  return RowCount() - 1;
}

qint64 ProgressFigures::RatioPercent() const {
  return m_originalBytes == 0 ? 0 : DivideRoundHalfEven(m_compressedBytes * kPercent, m_originalBytes);
}

qint64 ProgressFigures::SpeedBytesPerMs(qint64 elapsedMs) const {
  // Zero or negative elapsed time gives 0.
  return elapsedMs <= 0 ? 0 : DivideRoundHalfEven(m_originalBytes, elapsedMs);
}

qint64 ProgressFigures::EstimatedMs(qint64 elapsedMs) const {
  if (m_gaugePosition <= 0) return 0;
  // Estimates the whole run's duration, not the time left: 10 s to reach a quarter of the gauge
  // gives 40 s.
  return qint64(double(m_gaugeMax) / double(m_gaugePosition) * double(elapsedMs));
}

QString DurationText(qint64 ms) {
  // Negative durations show as 0:00:00; 3,723,500 ms gives 1:02:03, with hours unpadded and
  // minutes and seconds padded to two digits.
  const qint64 seconds = std::max<qint64>(ms, 0) / kMsPerSecond;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / kSecondsPerHour)
      .arg(seconds % kSecondsPerHour / kSecondsPerMinute, 2, 10, QChar(u'0'))
      .arg(seconds % kSecondsPerMinute, 2, 10, QChar(u'0'));
}

QString SpeedText(qint64 bytesPerMs) { return FormatThousands(bytesPerMs) + QStringLiteral("  kb/sec"); }

}  // namespace trimdesk
