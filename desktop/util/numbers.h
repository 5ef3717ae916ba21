// Number helpers shared by the file table and the status bar.
#pragma once

#include <QString>
#include <QtGlobal>

namespace trimdesk {

// numerator / denominator rounded to the nearest integer, halves to the even
// neighbour (banker's rounding), computed exactly in integers; denominator != 0.
qint64 DivideRoundHalfEven(qint64 numerator, qint64 denominator);

// Digits grouped by three from the right with a blank between groups:
// 1234567 -> "1 234 567", 123 -> "123", -1234 -> "-1 234".
QString FormatThousands(qint64 n);

// A count with its noun, grouped, the noun following the count: "1 file", "0 files", "1 234 files".
QString CountText(qint64 n, const char* one, const char* many);

// A size for people in binary units: "512 bytes", "1 byte", "8 MiB" for whole mebibytes,
// else "2.1 GiB"; below 1024 TiB never longer than "1023.9 GiB" and its like.
QString ReadableSize(qint64 bytes);

}  // namespace trimdesk
