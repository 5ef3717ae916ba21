// Colour numbers and tag names as the options dialog shows and stores them.
#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

namespace trimdesk {

// "#" and the low 24 bits as six upper-case hexadecimal digits.
QString ColorToHex(quint32 value);
// "#" followed by one or more hexadecimal digits in either case; the value
// wraps at 32 bits. Nothing for any other text ("Bad format").
std::optional<quint32> ColorFromHex(const QString& text);
// Whether pages can carry the name as an unquoted attribute value: ASCII
// letters and digits, at least one.
bool IsSafeColorName(const QString& name);
// Exchanges the lowest and the third byte of the low 24 bits; 0xRRGGBB <-> 0xBBGGRR.
quint32 SwapRedBlue(quint32 value);
// Whether text on the colour 0xRRGGBB reads better in white than in black.
bool IsDarkColor(quint32 value);
// Drops one leading "<" and one trailing ">" where present.
QString StripTagBrackets(const QString& text);

}  // namespace trimdesk

namespace trimdesk {

// The colour editor's check on "Ok": a trimmed name that is not empty and
// IsSafeColorName takes, and a value ColorFromHex reads.
struct ColorEntry {
  QString name;
  quint32 value = 0;
  QString error;           // empty when the entry is accepted
  bool nameWrong = false;  // the error is about the name (else about the value)
};
ColorEntry CheckColorEntry(const QString& name, const QString& valueText);

}  // namespace trimdesk
