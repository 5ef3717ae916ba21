/*
 * Turns a dotted version text into four numbers. Parts are split at each dot, and each part that
 * toInt reads as a decimal number fills the first still-empty slot; other parts leave no slot
 * filled. For example, "1.x..2" gives major 1, minor 2, release 0, build 0, and a fifth number
 * finds no empty slot and is dropped.
 */
#include "viewer/file_version.h"

#include <array>
#include <optional>

namespace trimdesk {

FileVersion ParseFileVersion(const QString& text) {
  std::array<std::optional<int>, 4> numbers;
  QString part;
  const auto take = [&numbers, &part] {
    bool isNumber = false;
    const int value = part.toInt(&isNumber, 10);
    part.clear();
    if (!isNumber) return;
    for (std::optional<int>& number : numbers) {
      if (!number) {
        number = value;
        return;
      }
    }
  };
  for (const QChar c : text) {
    if (c == u'.') {
      take();
    } else {
      part += c;
    }
  }
  take();
  return {numbers[0].value_or(0), numbers[1].value_or(0), numbers[2].value_or(0), numbers[3].value_or(0)};
}

QString EmbeddedVersionText() { return QStringLiteral(TRIMLET_VERSION); }

FileVersion ReadFileVersion() { return ParseFileVersion(EmbeddedVersionText()); }

}  // namespace trimdesk
