/*
 * Converts colours between 24-bit numbers and "#RRGGBB" text, judges their brightness and swaps
 * their byte order. It also tidies tag names and checks one colour-list entry. CheckColorEntry
 * runs the name and value checks in turn and stops at the first failure, keeping that failure's
 * message.
 */
#include "options/color_text.h"

#include <algorithm>

namespace trimdesk {

namespace {
constexpr quint32 kRgbMask = 0xFFFFFF;
constexpr int kHexDigits = 6;
constexpr int kHexBase = 16;
}  // namespace

QString ColorToHex(quint32 value) {
  // Masked to 24 bits and zero-padded to six digits: 0x12ABCDEF gives "#ABCDEF", 0xFF gives
  // "#0000FF".
  return u'#' + QStringLiteral("%1").arg(value & kRgbMask, kHexDigits, kHexBase, QChar(u'0')).toUpper();
}

std::optional<quint32> ColorFromHex(const QString& text) {
  // A lone "#" has no digit and is refused, as is any text not starting with "#".
  if (text.size() < 2 || text[0] != u'#') return std::nullopt;
  quint32 value = 0;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    quint32 digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + 10;
    } else {
      return std::nullopt;
    }
    // "#1A" reads as 1 * 16 + 10 = 26.
    value = value * kHexBase + digit;  // unsigned arithmetic wraps at 32 bits
  }
  return value;
}

bool IsDarkColor(quint32 value) {
  // The eye's weights of red, green and blue (ITU-R BT.601), against the middle of the range.
  const int red = int((value >> 16) & 0xFF);
  const int green = int((value >> 8) & 0xFF);
  const int blue = int(value & 0xFF);
  // Pure blue 0x0000FF scores 114 * 255 = 29 070, under 128 000, so it is dark; yellow 0xFFFF00
  // scores 225 930, so it is not.
  return 299 * red + 587 * green + 114 * blue < 128 * 1000;
}

// 0x112233 becomes 0x332211; bits above the low 24 are dropped.
quint32 SwapRedBlue(quint32 value) { return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF); }

QString StripTagBrackets(const QString& text) {
  QString name = text;
  // Only one bracket goes from each end: "<<b>>" becomes "<b>".
  if (name.startsWith(u'<')) name.remove(0, 1);
  if (name.endsWith(u'>')) name.chop(1);
  return name;
}

}  // namespace trimdesk

namespace trimdesk {

bool IsSafeColorName(const QString& name) {
  // Compares UTF-16 code units against ASCII ranges, so accented or other non-ASCII letters fail.
  return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
  });
}

ColorEntry CheckColorEntry(const QString& name, const QString& valueText) {
  ColorEntry entry;
  // The name is kept trimmed, so surrounding blanks never reach the stored entry.
  entry.name = name.trimmed();
  if (entry.name.isEmpty()) {
    entry.error = QStringLiteral("Color name cannot be empty");
    entry.nameWrong = true;
    return entry;
  }
  if (!IsSafeColorName(entry.name)) {
    entry.error = QStringLiteral(
        "Color name can hold only the letters A-Z and a-z and the digits 0-9: pages carry it as an attribute value "
        "without quotes.");
    entry.nameWrong = true;
    return entry;
  }
  // The value text is read as given, untrimmed, so a blank before the "#" fails the format check.
  const std::optional<quint32> value = ColorFromHex(valueText);
  if (!value) {
    entry.error = QStringLiteral("Wrong color value format.");
    return entry;
  }
  entry.value = *value;
  return entry;
}

}  // namespace trimdesk
