// ASCII letter case and white space, the way HTML names them: only A to Z
// change case, every other byte stays as it is. Header only, so that any
// part of the tree can use it without linking the engine.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace trimlet {

// HTML's ASCII white space: blank, tab, LF, FF, CR.
constexpr bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

inline void asciiLowerInPlace(std::string& text) {
  for (char& c : text) c = asciiLower(c);
}

inline std::string asciiLower(std::string_view text) {
  std::string lower(text);
  asciiLowerInPlace(lower);
  return lower;
}

// `text` lower-cased into `scratch`; the view is valid while scratch is.
inline std::string_view asciiLowerInto(std::string_view text, std::string& scratch) {
  scratch.assign(text);
  asciiLowerInPlace(scratch);
  return scratch;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

inline bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Whether `text` in any letter case is `lowerName`, which is lower case.
inline bool equalsLowerName(std::string_view text, std::string_view lowerName) {
  return std::ranges::equal(text, lowerName, [](char x, char y) { return asciiLower(x) == y; });
}

// Whether the white-space separated list (a class or rel value) holds
// `lowerToken`, which is lower case, in any letter case.
inline bool holdsTokenIgnoringCase(std::string_view list, std::string_view lowerToken) {
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && isHtmlSpace(list[i])) ++i;
    std::size_t end = i;
    while (end < list.size() && !isHtmlSpace(list[end])) ++end;
    if (end > i && equalsLowerName(list.substr(i, end - i), lowerToken)) return true;
    i = end;
  }
  return false;
}

}  // namespace trimlet
