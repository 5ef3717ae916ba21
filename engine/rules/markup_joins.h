// Whether text written next to other text runs together with it into markup
// that neither holds: a tag, a comment or a character reference. The pass
// asks before it leaves out a tag or a comment between two texts.
#pragma once

#include <string_view>

#include "ascii.h"

namespace HTML {

// A byte that may stand in the name or number of a character reference.
inline bool isReferenceByte(char c) { return trimlet::isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '#'; }

inline bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether `before`, text that is written, and `after`, text that follows it
// at once, would run together into markup that neither holds: "<" and a
// letter into a tag ("<" + "b>"), "<!" and "--" into a comment, an
// unfinished character reference ("&am" + "p;") into a reference.
inline bool joinsIntoMarkup(std::string_view before, std::string_view after) {
  if (before.empty() || after.empty()) return false;
  const char c = after[0];
  // A byte of a UTF-8 character and a continuation byte after it may make
  // a new character of what was two invalid ones.
  if (static_cast<unsigned char>(before.back()) >= 0x80 && isContinuationByte(c)) return true;
  if (before.ends_with('<')) return trimlet::isAsciiLetter(c) || c == '!' || c == '?' || c == '/';
  if (before.ends_with("</")) return trimlet::isAsciiLetter(c) || c == '>';
  if (before.ends_with("<!")) return true;
  if (before.ends_with("<!-")) return c == '-';
  const std::size_t ampersand = before.rfind('&');
  if (ampersand == std::string_view::npos) return false;
  for (char b : before.substr(ampersand + 1))
    if (!isReferenceByte(b)) return false;
  return isReferenceByte(c) || c == ';';
}

// Whether text that starts like this could end markup that earlier text
// began; used when that earlier text is not known any more.
inline bool mayContinueMarkup(std::string_view after) {
  return !after.empty() && (isReferenceByte(after[0]) || isContinuationByte(after[0]) ||
                            std::string_view("!?/->;").find(after[0]) != std::string_view::npos);
}

}  // namespace HTML
