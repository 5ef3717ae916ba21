/*
 * Builds the texts of the main window's status bar and caption from file counts and totals,
 * relying on CountText, FormatThousands and ReadableSize for the numbers. WidestCounterTexts
 * builds every counter text at its widest possible value, so the window can size each panel once
 * before any file is listed.
 */
#include "main/status_texts.h"

#include <algorithm>

#include "util/numbers.h"

namespace trimdesk {

QString SelectionInfoText(qint64 shownRows, qint64 selectedRows) {
  // The selected count is capped at the shown count, so 12 selected of 10 shown prints 10 as the
  // selected figure.
  return QStringLiteral("%1 (%2 selected)")
      .arg(CountText(shownRows, "file", "files"), FormatThousands(std::min(shownRows, selectedRows)));
}

QString OriginalTotalsText(const FileTotals& totals) {
  return QStringLiteral("Original %1 in %2")
      .arg(ReadableSize(totals.originalBytes), CountText(totals.files, "file", "files"));
}

QString OptimizedTotalsText(const FileTotals& totals) {
  return QStringLiteral("Optimized %1 in %2")
      .arg(ReadableSize(totals.optimizedBytes), CountText(totals.optimizedFiles, "file", "files"));
}

QString RatioText(const FileTotals& totals) { return QStringLiteral("Ratio %1%").arg(totals.ratioPercent); }

QList<QStringList> WidestCounterTexts() {
  constexpr qint64 kMostFiles = 999999;  // digits are equally wide: the most is the widest
  // A size takes at most four digits, a decimal and a unit; the font decides which unit is widest.
  constexpr qint64 kKibibyte = 1024;
  QStringList original;
  QStringList optimized;
  // Five passes, for unit 1, 1024, 1024², 1024³ and 1024⁴; the next step, 1024⁵, ends the loop and
  // still fits in qint64.
  for (qint64 unit = 1; unit <= kKibibyte * kKibibyte * kKibibyte * kKibibyte; unit *= kKibibyte) {
    FileTotals totals;
    totals.files = totals.optimizedFiles = kMostFiles;
    // 1 023 bytes, 1023.9 KiB, 1023.9 MiB...
    totals.originalBytes = totals.optimizedBytes = unit == 1 ? kKibibyte - 1 : unit * kKibibyte - unit / 10;
    original << OriginalTotalsText(totals);
    optimized << OptimizedTotalsText(totals);
  }
  FileTotals full;
  full.ratioPercent = 100;
  // One list per status panel, in panel order: the hint panel, selection, original totals,
  // optimized totals and ratio.
  return {{}, {SelectionInfoText(kMostFiles, kMostFiles)}, original, optimized, {RatioText(full)}};
}

QString CaptionText(const QString& documentName) {
  // An empty document name gives the bare program name with no dash.
  return documentName.isEmpty() ? QStringLiteral("Trimlet") : QStringLiteral("Trimlet - ") + documentName;
}

}  // namespace trimdesk
