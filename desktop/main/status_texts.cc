#include "main/status_texts.h"

#include <algorithm>

#include "util/numbers.h"

namespace trimdesk {

QString SelectionInfoText(qint64 shownRows, qint64 selectedRows) {
  return QStringLiteral("%1 (%2 selected)")
      .arg(CountText(shownRows, "file", "files"), FormatThousands(std::min(shownRows, selectedRows)));
}

QString OriginalTotalsText(const FileTotals& totals) {
  return QStringLiteral("Original %1 in %2")
      .arg(CountText(totals.originalBytes, "byte", "bytes"), CountText(totals.files, "file", "files"));
}

QString OptimizedTotalsText(const FileTotals& totals) {
  return QStringLiteral("Optimized %1 in %2")
      .arg(CountText(totals.optimizedBytes, "byte", "bytes"), CountText(totals.optimizedFiles, "file", "files"));
}

QString RatioText(const FileTotals& totals) { return QStringLiteral("Ratio %1%").arg(totals.ratioPercent); }

QString CaptionText(const QString& documentName) {
  return documentName.isEmpty() ? QStringLiteral("Trimlet") : QStringLiteral("Trimlet - ") + documentName;
}

}  // namespace trimdesk
