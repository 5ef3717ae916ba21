#include "main/status_texts.h"

#include <algorithm>

#include "util/numbers.h"

namespace trimdesk {

QString SelectionInfoText(qint64 shownRows, qint64 selectedRows) {
  return QStringLiteral("%1 files (%2 selected)")
      .arg(FormatThousands(shownRows), FormatThousands(std::min(shownRows, selectedRows)));
}

QString OriginalTotalsText(const FileTotals& totals) {
  return QStringLiteral("Original %1 bytes in %2 files")
      .arg(FormatThousands(totals.originalBytes), FormatThousands(totals.files));
}

QString OptimizedTotalsText(const FileTotals& totals) {
  return QStringLiteral("Optimized %1 bytes in %2 files")
      .arg(FormatThousands(totals.optimizedBytes), FormatThousands(totals.optimizedFiles));
}

QString RatioText(const FileTotals& totals) { return QStringLiteral("Ratio %1%").arg(totals.ratioPercent); }

QString CaptionText(const QString& documentName) {
  return documentName.isEmpty() ? QStringLiteral("Trimlet") : QStringLiteral("Trimlet - ") + documentName;
}

}  // namespace trimdesk
