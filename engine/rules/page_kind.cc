#include "rules/page_kind.h"

#include <cstddef>

#include "ascii.h"
#include "rules/element_traits.h"
#include "rules/markup_ends.h"

namespace HTML {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Where a tag name ends for a parser.
constexpr bool endsTagName(char c) { return trimlet::isHtmlSpace(c) || c == '/' || c == '>'; }

// The end of the tag whose name ends at `from`: the ">" outside quotes, or
// npos. A quote counts wherever it stands, so a tag may seem to end later
// than it does for a parser, never earlier.
std::size_t tagEnd(std::string_view input, std::size_t from) {
  for (std::size_t i = from; i < input.size(); ++i) {
    const char c = input[i];
    if (c == '>') return i;
    if (c == '"' || c == '\'') {
      i = input.find(c, i + 1);
      if (i == npos) return npos;
    }
  }
  return npos;
}

}  // namespace

bool isFragment(std::string_view input) {
  std::size_t i = input.find('<');
  while (i != npos && i + 1 < input.size()) {
    const char first = input[i + 1];
    if (first == '!') {
      if (input.substr(i + 2, 2) == "--") {
        // "<!-->" and "<!--->" end where they start.
        const std::size_t end = input.find("-->", i + 2);
        if (end == npos) return true;
        i = input.find('<', end + 3);
        continue;
      }
      if (trimlet::startsWithIgnoringCase(input.substr(i + 2), "doctype")) return false;
    }
    if (first == '!' || first == '?' ||
        (first == '/' && i + 2 < input.size() && !trimlet::isAsciiLetter(input[i + 2]))) {
      // A bogus comment, up to the first ">".
      const std::size_t end = input.find('>', i + 2);
      if (end == npos) return true;
      i = input.find('<', end + 1);
      continue;
    }
    const bool endTag = first == '/';
    const std::size_t nameStart = i + (endTag ? 2 : 1);
    if (nameStart >= input.size() || !trimlet::isAsciiLetter(input[nameStart])) {
      // A "<" that starts no tag is text.
      i = input.find('<', i + 1);
      continue;
    }
    std::size_t nameEnd = nameStart;
    while (nameEnd < input.size() && !endsTagName(input[nameEnd])) ++nameEnd;
    const ElementId id = elementId(input.substr(nameStart, nameEnd - nameStart));
    if (id == ElementId::Html || id == ElementId::Head || id == ElementId::Body) return false;
    if (!endTag && id == ElementId::Plaintext) return true;
    const std::size_t end = tagEnd(input, nameEnd);
    if (end == npos) return true;
    i = end + 1;
    if (!endTag && hasTrait(id, Trait::RawText | Trait::EscapableRawText)) {
      const std::size_t close = rawTextEnd(input, i, elementName(id));
      if (close == input.size()) return true;
      // A script that holds "<!--" may run on past its first end tag.
      if (id == ElementId::Script && input.substr(i, close - i).find("<!--") != npos) return true;
      i = close;
    }
    i = input.find('<', i);
  }
  return true;
}

}  // namespace HTML
