// What the scanner's tokens stand for once written: the one character a
// white-space run becomes, the text of the punctuation that comes without
// it, and the names inside the texts of tags. Inline: the optimizing pass
// calls them for most tokens.
#pragma once

#include <cstddef>
#include <string_view>

#include "io/output.h"
#include "scanner/html_scanner.h"
#include "scanner/token.h"
#include "trimlet_export.h"

namespace HTML {

// Whether a token id is a white-space run.
inline bool isWhiteSpace(unsigned id) { return id == HTMLScanner::Blanks || id == HTMLScanner::LineBreaks; }

// The one character a white-space run of this id becomes.
inline char whiteSpaceChar(unsigned id) { return id == HTMLScanner::Blanks ? ' ' : '\n'; }

// The name of a closing-tag text: without "</" and a final ">".
inline std::string_view closeTagName(std::string_view text) {
  if (text.size() < 2) return {};
  text.remove_prefix(2);
  if (!text.empty() && text.back() == '>') text.remove_suffix(1);
  return text;
}

// Whether a token is a tag name not yet ended: white space after it ends
// the name, and without it a "<" that follows would become part of the name
// ("<div\n<p>" is a div with an attribute, "<div<p>" no div at all).
inline bool endsInOpenTagName(const cpp_ptk::Token* token) {
  switch (token->getId()) {
    case HTMLScanner::TagOpen:
      return true;
    case HTMLScanner::TagClose:
      return !token->getView().ends_with('>');
    default:
      return false;
  }
}

// White space between a tag name (or a lone "<" or "</" in a tag) and "="
// keeps them apart: without it the "=" and what follows would read as part
// of the name.
inline bool keepsEqualsApart(const cpp_ptk::Token* prev, const cpp_ptk::Token* next) {
  if (next->getId() != HTMLScanner::Equals) return false;
  const unsigned id = prev->getId();
  return id == HTMLScanner::TagOpen || id == HTMLScanner::TagClose ||
         (id == HTMLScanner::Word && (prev->getView() == "<" || prev->getView() == "</"));
}

// The text of ">", "/>" and "=", which may come without it; empty for
// every other id.
inline std::string_view punctuationText(unsigned id) {
  switch (id) {
    case HTMLScanner::TagEnd:
      return ">";
    case HTMLScanner::EmptyTagEnd:
      return "/>";
    case HTMLScanner::Equals:
      return "=";
    default:
      return {};
  }
}

// ">", "/>" and "=" come without text; their id says what to write.
// Returns false for every other id.
inline bool writePunctuation(lib::Output& output, unsigned id) {
  const std::string_view text = punctuationText(id);
  if (text.empty()) return false;
  output.write(text);
  return true;
}

// A token as it came: punctuation by its id, everything else by its text.
TRIMLET_ALWAYS_INLINE void writeAsItCame(lib::Output& output, const cpp_ptk::Token* token) {
  if (!writePunctuation(output, token->getId())) output.write(token->getView());
}

// The characters of a token as written: punctuation and white space that
// come without text by what stands for them.
inline std::string_view writtenText(const cpp_ptk::Token* token) {
  const unsigned id = token->getId();
  const std::string_view punctuation = punctuationText(id);
  if (!punctuation.empty()) return punctuation;
  if (token->getView().empty() && isWhiteSpace(id)) return std::string_view(id == HTMLScanner::Blanks ? " " : "\n");
  return token->getView();
}

// The name of a closing-tag text closed by ">" at once, or empty.
inline std::string_view closedTagName(std::string_view text) {
  if (text.size() < 4 || text.back() != '>') return {};
  return text.substr(2, text.size() - 3);
}

// Where a token's bytes start in `input`, or npos for one whose text is not
// a view of the input (white space and punctuation as a rule).
inline std::size_t offsetIn(std::string_view input, const cpp_ptk::Token* token) {
  const std::string_view view = token->getView();
  if (view.empty() || view.data() < input.data() || view.data() >= input.data() + input.size())
    return std::string_view::npos;
  return static_cast<std::size_t>(view.data() - input.data());
}

// The first token after the current white-space run.
template <class TTokens>
cpp_ptk::Token* skipWhiteSpace(TTokens& tokens) {
  cpp_ptk::Token* next;
  do next = tokens.nextToken();
  while (isWhiteSpace(next->getId()));
  return next;
}

}  // namespace HTML
