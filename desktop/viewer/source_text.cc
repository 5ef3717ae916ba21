/*
 * Builds the source viewer's window-free texts: decoding file bytes, the caret position line and
 * the pane titles, which show sizes and, for the optimized text, its share of the original.
 */
#include "viewer/source_text.h"

#include <QStringDecoder>

#include "util/numbers.h"

namespace trimdesk {

namespace {
constexpr qint64 kPercent = 100;
}  // namespace

QString DecodeSourceText(const QByteArray& bytes) {
  // A stateless decoder reading the whole buffer in one call reports any invalid sequence through
  // hasError, which switches to Latin-1 for every byte.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(bytes);
}

QString CaretText(int line, int column) { return QStringLiteral("Line : %1 Column : %2").arg(line).arg(column); }

QString SourceTitle(bool optimized, qint64 size, qint64 originalSize) {
  if (!optimized) return QStringLiteral("Original: ") + CountText(size, "byte", "bytes");
  const QString bytes = QStringLiteral("Optimized: ") + CountText(size, "byte", "bytes");
  // Without a positive original size no share can be computed, and the division below is skipped.
  if (originalSize <= 0) return bytes;
  return bytes + QStringLiteral(", %1 %").arg(DivideRoundHalfEven(size * kPercent, originalSize));
}

}  // namespace trimdesk
