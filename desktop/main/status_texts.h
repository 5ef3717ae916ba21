// The texts of the main window's status bar and caption.
#pragma once

#include <QString>

#include "files/file_table.h"

namespace trimdesk {

// "N files (S selected)"; S never exceeds N.
QString SelectionInfoText(qint64 shownRows, qint64 selectedRows);
QString OriginalTotalsText(const FileTotals& totals);
QString OptimizedTotalsText(const FileTotals& totals);
QString RatioText(const FileTotals& totals);
// "Trimlet", or "Trimlet - " and the list document's path.
QString CaptionText(const QString& documentName);

}  // namespace trimdesk
