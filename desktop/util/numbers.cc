/*
 * Integer rounding and formatting helpers; each works on the magnitude as an unsigned 64-bit value
 * and puts the sign back afterwards, so even the most negative qint64 is handled without overflow.
 */
#include "util/numbers.h"

#include <cstdlib>

namespace trimdesk {

qint64 DivideRoundHalfEven(qint64 numerator, qint64 denominator) {
  const bool negative = (numerator < 0) != (denominator < 0);
  // Subtracting from zero in unsigned arithmetic gives the magnitude: -7 becomes 7, and the most
  // negative qint64 becomes 2^63.
  const quint64 num = numerator < 0 ? 0 - quint64(numerator) : quint64(numerator);
  const quint64 den = denominator < 0 ? 0 - quint64(denominator) : quint64(denominator);
  quint64 quotient = num / den;
  const quint64 twiceRemainder = 2 * (num % den);
  // Rounds up past one half, and at exactly one half only when the quotient is odd: 7/2 is 3 rest
  // 1, twice the rest equals 2 and 3 is odd, so 4; 5/2 stays 2.
  if (twiceRemainder > den || (twiceRemainder == den && quotient % 2 == 1)) ++quotient;
  return negative ? -qint64(quotient) : qint64(quotient);
}

QString FormatThousands(qint64 n) {
  constexpr int kGroupDigits = 3;
  const QString digits = QString::number(n < 0 ? 0 - quint64(n) : quint64(n));
  QString grouped;
  grouped.reserve(digits.size() + digits.size() / kGroupDigits + 1);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // A blank goes before digit i when the count of digits from i onward is a multiple of three:
    // for "1234567" that is before indices 1 and 4, giving "1 234 567".
    if (i > 0 && (digits.size() - i) % kGroupDigits == 0) grouped += u' ';
    grouped += digits[i];
  }
  return n < 0 ? u'-' + grouped : grouped;
}

QString CountText(qint64 n, const char* one, const char* many) {
  return FormatThousands(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

QString ReadableSize(qint64 bytes) {
  // Binary units throughout, so that two sizes side by side compare at a glance.
  constexpr qint64 kKibibyte = 1024;
  if (bytes < kKibibyte) return CountText(bytes, "byte", "bytes");
  const char* const units[] = {"KiB", "MiB", "GiB", "TiB"};
  int unit = 0;
  qint64 whole = kKibibyte;
  // whole grows by 1024 while bytes reach the next unit, stopping at TiB: 1536 bytes keeps whole
  // at 1024 and, not being a whole multiple, prints "1.5 KiB".
  while (unit < 3 && bytes >= whole * kKibibyte) {
    whole *= kKibibyte;
    ++unit;
  }
  if (bytes % whole == 0) return QStringLiteral("%1 %2").arg(bytes / whole).arg(QLatin1String(units[unit]));
  return QStringLiteral("%1 %2").arg(static_cast<double>(bytes) / whole, 0, 'f', 1).arg(QLatin1String(units[unit]));
}

}  // namespace trimdesk
