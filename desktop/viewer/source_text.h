// Texts of the source viewer that need no window.
#pragma once

#include <QByteArray>
#include <QString>

namespace trimdesk {

// A file's bytes as text: UTF-8 when they are valid UTF-8, else one character
// per byte (Latin-1), so that no byte is lost or replaced.
QString DecodeSourceText(const QByteArray& bytes);

// "Line : <line> Column : <column>", both counted from 1.
QString CaretText(int line, int column);

// A pane's title in the side-by-side view: "Original: 12 345 bytes", and for
// the optimized text its share of the original ("Optimized: 9 000 bytes, 73 %").
QString SourceTitle(bool optimized, qint64 size, qint64 originalSize);

}  // namespace trimdesk
