// The texts of the main window's status bar and caption.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "files/file_table.h"

namespace trimdesk {

// "N files (S selected)"; S never exceeds N.
QString SelectionInfoText(qint64 shownRows, qint64 selectedRows);
// "Original 4.6 GiB in 5 000 files": sizes in binary units, so that the text's
// length depends on the number of files alone.
QString OriginalTotalsText(const FileTotals& totals);
QString OptimizedTotalsText(const FileTotals& totals);
QString RatioText(const FileTotals& totals);
// "Trimlet", or "Trimlet - " and the list document's path.
// For each status panel, the texts among which is the widest its counter shows
// for lists of up to 999 999 files (none for the hint panel): the panels are
// that wide from the start, so that a scan's growing counts never move them.
QList<QStringList> WidestCounterTexts();
QString CaptionText(const QString& documentName);

}  // namespace trimdesk
