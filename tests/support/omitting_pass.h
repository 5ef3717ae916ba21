// A small pass that copies an input token by token and leaves out what the
// optional-tag and white-space decisions allow, and nothing else: the
// decisions tested without the optimizing pass around them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "rules/open_elements.h"
#include "scanner/exception.h"
#include "scanner/html_scanner.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"

namespace trimlet_test {

struct OmittingOptions {
  bool tags = true;
  bool whiteSpace = true;
};

// Bytes left out by each rule.
struct OmittedBytes {
  long long tags = 0;
  long long whiteSpace = 0;
};

namespace omitting_detail {

using S = HTML::HTMLScanner;
using HTML::NextToken;

struct Tok {
  unsigned id;
  std::string text;
};

inline bool isWhiteSpace(unsigned id) { return id == S::Blanks || id == S::LineBreaks; }

inline bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

inline std::string lower(std::string_view text) { return trimlet::asciiLower(text); }

// The name of "</name>", or empty when the ">" does not follow at once.
inline std::string_view closedName(std::string_view text) {
  if (text.size() < 4 || text.back() != '>') return {};
  return text.substr(2, text.size() - 3);
}

// The token at i, as a decision sees it, reading past white space.
inline NextToken describe(const std::vector<Tok>& tokens, std::size_t i) {
  bool afterWhiteSpace = false;
  while (i < tokens.size() && isWhiteSpace(tokens[i].id)) {
    afterWhiteSpace = true;
    ++i;
  }
  if (i >= tokens.size()) return NextToken::endOfInput(afterWhiteSpace);
  const Tok& token = tokens[i];
  switch (token.id) {
    case S::TagOpen: {
      const std::string_view name = std::string_view(token.text).substr(1);
      if (name.empty() || !isLetter(name[0])) return NextToken::other(afterWhiteSpace);
      return NextToken::startTag(name, afterWhiteSpace);
    }
    case S::TagClose: {
      const std::string_view name = closedName(token.text);
      if (name.empty() || !isLetter(name[0])) return NextToken::other(afterWhiteSpace);
      return NextToken::endTag(name, afterWhiteSpace);
    }
    case S::Comment:
      return NextToken::comment(afterWhiteSpace);
    default:
      return NextToken::text(token.text, afterWhiteSpace);
  }
}

// Whether a tag the scanner read from "<!--" is one whole comment to a
// parser too, ending at its only "-->".
inline bool isWholeComment(std::string_view tag) {
  return tag.size() >= 7 && tag.starts_with("<!--") && tag.find("-->") == tag.size() - 3 && tag[4] != '>' &&
         !tag.substr(4).starts_with("->") && tag.find("--!>") == std::string_view::npos;
}

inline bool scan(const std::string& input, std::vector<Tok>& tokens) {
  const bool saved = S::f_spaceCRLFStore;
  S::f_spaceCRLFStore = true;
  bool ok = true;
  try {
    cpp_ptk::SimpleStringProvider source(input);
    HTML::HTMLScannerTempl<cpp_ptk::SimpleStringProvider> scanner;
    scanner.init(source);
    for (;;) {
      cpp_ptk::Token* token = scanner.nextToken();
      if (token->getId() == S::EndOfInput) break;
      tokens.push_back({token->getId(), token->getText()});
      scanner.releaseToken(token);
    }
  } catch (const cpp_ptk::ScannerException&) {
    ok = false;
  }
  S::f_spaceCRLFStore = saved;
  return ok;
}

}  // namespace omitting_detail

// The input with the tags and white space left out that the decisions
// allow. An input that does not scan comes back unchanged.
inline std::string omitTags(const std::string& input, OmittingOptions options = {}, OmittedBytes* omitted = nullptr) {
  using namespace omitting_detail;
  // A byte order mark is no content: the parser never sees it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (input.starts_with(kByteOrderMark)) {
    return std::string(kByteOrderMark) + omitTags(input.substr(kByteOrderMark.size()), options, omitted);
  }
  std::vector<Tok> tokens;
  if (!scan(input, tokens)) return input;
  HTML::OpenElements open;
  open.setDropsWhiteSpace(options.whiteSpace);
  OmittedBytes counts;
  std::string out;
  std::size_t i = 0;
  while (i < tokens.size()) {
    const Tok& token = tokens[i];
    if (open.inRawText()) {
      open.text(token.text);
      out += token.text;
      ++i;
      continue;
    }
    if (isWhiteSpace(token.id)) {
      std::size_t end = i;
      std::size_t length = 0;
      while (end < tokens.size() && isWhiteSpace(tokens[end].id)) length += tokens[end++].text.size();
      if (options.whiteSpace && open.canDropWhiteSpace(describe(tokens, end))) {
        counts.whiteSpace += static_cast<long long>(length);
      } else {
        for (std::size_t k = i; k < end; ++k) out += tokens[k].text;
      }
      open.whiteSpace();
      i = end;
      continue;
    }
    switch (token.id) {
      case S::TagOpen: {
        // The whole tag, up to its ">" or "/>".
        std::size_t end = i + 1;
        bool attributes = false;
        while (end < tokens.size() && tokens[end].id != S::TagEnd && tokens[end].id != S::EmptyTagEnd &&
               tokens[end].id != S::TagOpen && tokens[end].id != S::TagClose) {
          if (!isWhiteSpace(tokens[end].id)) attributes = true;
          ++end;
        }
        const bool closed = end < tokens.size() && (tokens[end].id == S::TagEnd || tokens[end].id == S::EmptyTagEnd);
        const std::string_view name = std::string_view(token.text).substr(1);
        std::string tag;
        for (std::size_t k = i; k < end + (closed ? 1 : 0) && k < tokens.size(); ++k) tag += tokens[k].text;
        if (!closed || name.empty()) {
          open.unknown();
          out += tag;
          i = end;
          continue;
        }
        // "<?...>" is a comment to a parser, up to its first ">".
        const bool processingInstruction = name.starts_with("?") && tag.find('>') == tag.size() - 1;
        if ((name.starts_with("!--") && isWholeComment(tag)) || processingInstruction) {
          open.comment(tag);
          out += tag;
        } else if (lower(name) == "!doctype") {
          const bool html5 = end == i + 3 && isWhiteSpace(tokens[i + 1].id) && lower(tokens[i + 2].text) == "html";
          open.doctype(html5);
          out += tag;
        } else if (!isLetter(name[0])) {
          open.unknown();
          out += tag;
        } else {
          const bool omit = options.tags && tokens[end].id == S::TagEnd &&
                            open.canOmitStartTag(name, attributes, describe(tokens, end + 1));
          if (omit) {
            counts.tags += static_cast<long long>(tag.size());
          } else {
            out += tag;
          }
          open.startTag(name, tokens[end].id == S::EmptyTagEnd);
        }
        i = end + 1;
        continue;
      }
      case S::TagClose: {
        const std::string_view name = closedName(token.text);
        if (name.empty() || !isLetter(name[0])) {
          open.unknown();
          out += token.text;
          break;
        }
        const bool omit = options.tags && open.canOmitEndTag(name, describe(tokens, i + 1));
        if (omit) {
          counts.tags += static_cast<long long>(token.text.size());
        } else {
          out += token.text;
        }
        open.endTag(name, omit);
        break;
      }
      case S::Comment:
        open.comment(token.text);
        out += token.text;
        break;
      default:
        open.text(token.text);
        out += token.text;
    }
    ++i;
  }
  if (omitted) {
    omitted->tags += counts.tags;
    omitted->whiteSpace += counts.whiteSpace;
  }
  return out;
}

}  // namespace trimlet_test
