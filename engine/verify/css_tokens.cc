#include "verify/css_tokens.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "ascii.h"

namespace trimlet::verify {

namespace {

using css::Token;
using css::TokenType;

constexpr std::string_view kBlank = " ";

// What an item (a rule's prelude, an at-rule's prelude, a declaration) is.
enum class ItemKind : unsigned char { Unknown, Prelude, AtRule, Declaration };

bool isOpening(TokenType type) {
  return type == TokenType::LeftParen || type == TokenType::Function || type == TokenType::LeftSquare ||
         type == TokenType::LeftCurly;
}

bool isClosing(TokenType type) {
  return type == TokenType::RightParen || type == TokenType::RightSquare || type == TokenType::RightCurly;
}

bool matches(TokenType opening, TokenType closing) {
  switch (closing) {
    case TokenType::RightParen:
      return opening == TokenType::LeftParen || opening == TokenType::Function;
    case TokenType::RightSquare:
      return opening == TokenType::LeftSquare;
    case TokenType::RightCurly:
      return opening == TokenType::LeftCurly;
    default:
      return false;
  }
}

bool isDelimIn(const Token& token, std::string_view set) {
  return token.type == TokenType::Delim && set.find(token.text[0]) != std::string_view::npos;
}

struct Span {
  std::size_t begin;
  std::size_t end;
};

// The template fragments of a text, in order.
std::vector<Span> fragmentSpans(std::string_view text, const std::vector<TemplateDelimiters>& kinds) {
  std::vector<Span> spans;
  if (kinds.empty()) return spans;
  std::vector<const TemplateDelimiters*> longestFirst;
  for (const TemplateDelimiters& kind : kinds) {
    if (!kind.open.empty() && !kind.close.empty()) longestFirst.push_back(&kind);
  }
  std::stable_sort(longestFirst.begin(), longestFirst.end(),
                   [](const auto* a, const auto* b) { return a->open.size() > b->open.size(); });
  // Where each kind's closing delimiter was last found (npos: nowhere
  // further), so that openings without a closing one cost one search.
  std::vector<std::size_t> closes(longestFirst.size(), 0);
  std::vector<bool> searched(longestFirst.size(), false);
  for (std::size_t i = 0; i < text.size();) {
    bool found = false;
    for (std::size_t k = 0; k < longestFirst.size() && !found; ++k) {
      const TemplateDelimiters& kind = *longestFirst[k];
      if (text.compare(i, kind.open.size(), kind.open) != 0) continue;
      const std::size_t from = i + kind.open.size();
      if (!searched[k] || (closes[k] != std::string_view::npos && closes[k] < from)) {
        closes[k] = text.find(kind.close, from);
        searched[k] = true;
      }
      if (closes[k] == std::string_view::npos) continue;
      spans.push_back(Span{i, closes[k] + kind.close.size()});
      i = spans.back().end;
      found = true;
    }
    if (!found) ++i;
  }
  return spans;
}

// A token, and whether it holds a template fragment.
struct Significant {
  Token token;
  bool fragment = false;
};

// Comments go; white space around them becomes one blank, and a comment
// between two tokens leaves nothing (CSS reads "a/**/b" as "a" "b").
// Template fragments are read as runs of name characters; the tokens that
// hold them keep their own bytes.
std::vector<Significant> significantTokens(std::string_view css, const std::vector<TemplateDelimiters>& kinds) {
  const std::vector<Span> spans = fragmentSpans(css, kinds);
  std::string masked;
  std::string_view text = css;
  if (!spans.empty()) {
    masked.assign(css);
    for (const Span& span : spans)
      std::fill(masked.begin() + static_cast<std::ptrdiff_t>(span.begin),
                masked.begin() + static_cast<std::ptrdiff_t>(span.end), '_');
    text = masked;
  }
  std::vector<Significant> tokens;
  std::size_t nextSpan = 0;
  css::Tokenizer tokenizer(text);
  for (Token token = tokenizer.next(); token.type != TokenType::End; token = tokenizer.next()) {
    const auto begin = static_cast<std::size_t>(token.text.data() - text.data());
    const std::size_t end = begin + token.text.size();
    while (nextSpan < spans.size() && spans[nextSpan].end <= begin) ++nextSpan;
    if (nextSpan < spans.size() && spans[nextSpan].begin < end) {
      tokens.push_back(Significant{Token{token.type, css.substr(begin, end - begin)}, true});
      continue;
    }
    token.text = css.substr(begin, end - begin);
    if (token.type == TokenType::Comment) continue;
    if (token.type == TokenType::Whitespace) {
      if (!tokens.empty() && tokens.back().token.type == TokenType::Whitespace) continue;
      token.text = kBlank;
    }
    tokens.push_back(Significant{token});
  }
  return tokens;
}

class Normaliser {
 public:
  Normaliser(std::vector<Significant> tokens, CssText kind) : m_kind(kind) {
    m_tokens.reserve(tokens.size());
    m_fragment.reserve(tokens.size());
    for (const Significant& t : tokens) {
      m_tokens.push_back(t.token);
      m_fragment.push_back(t.fragment);
    }
  }

  std::vector<CssToken> run() {
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
      const Token& token = m_tokens[i];
      if (token.type == TokenType::Whitespace) {
        if (blankCounts(i)) m_result.push_back(CssToken{token.type, token.text});
        continue;
      }
      if (m_itemKind == ItemKind::Unknown) startItem(i);
      take(i);
    }
    if (m_kind == CssText::DeclarationList && m_blocks.empty()) dropLastSemicolons();
    return std::move(m_result);
  }

 private:
  const Token* neighbour(std::size_t i, int direction) const {
    const std::size_t j = i + static_cast<std::size_t>(direction);
    return j < m_tokens.size() ? &m_tokens[j] : nullptr;
  }

  void dropLastSemicolons() {
    while (!m_result.empty() &&
           (m_result.back().type == TokenType::Semicolon || m_result.back().type == TokenType::Whitespace)) {
      m_result.pop_back();
    }
  }

  void take(std::size_t i) {
    const Token& token = m_tokens[i];
    if (!m_open.empty()) {
      if (matches(m_open.back(), token.type)) {
        m_open.pop_back();
      } else if (isOpening(token.type)) {
        m_open.push_back(token.type);
      }
      m_result.push_back(CssToken{token.type, token.text});
      return;
    }
    switch (token.type) {
      case TokenType::LeftCurly:
        if (m_itemKind == ItemKind::Declaration) {
          m_open.push_back(token.type);
        } else {
          m_blocks.push_back(blockHoldsRules());
          m_itemKind = ItemKind::Unknown;
        }
        break;
      case TokenType::RightCurly:
        if (!m_blocks.empty()) {
          dropLastSemicolons();
          m_blocks.pop_back();
        }
        m_itemKind = ItemKind::Unknown;
        break;
      case TokenType::Semicolon:
        m_itemKind = ItemKind::Unknown;
        break;
      case TokenType::Colon:
        if (m_itemKind == ItemKind::Declaration && m_colon == SIZE_MAX) m_colon = i;
        break;
      default:
        if (isOpening(token.type)) m_open.push_back(token.type);
        break;
    }
    m_result.push_back(CssToken{token.type, token.text});
  }

  // Whether the block the item in hand opens holds rules: @keyframes does,
  // conditional group rules hold what their parent holds.
  bool blockHoldsRules() const {
    const bool parentHoldsRules = m_blocks.empty() ? m_kind == CssText::StyleSheet : m_blocks.back();
    if (m_itemKind != ItemKind::AtRule) return false;
    std::string name = asciiLower(m_atKeyword.substr(1));
    if (name.starts_with("-") && name.find('-', 1) != std::string::npos) name.erase(0, name.find('-', 1) + 1);
    if (name == "keyframes") return true;
    for (const char* group : {"media", "supports", "container", "layer", "document", "scope", "starting-style"}) {
      if (name == group) return parentHoldsRules;
    }
    return false;
  }

  // Classifies the item whose first token is i, looking ahead to its end.
  void startItem(std::size_t i) {
    m_colon = SIZE_MAX;
    const Token& first = m_tokens[i];
    if (first.type == TokenType::AtKeyword) {
      m_itemKind = ItemKind::AtRule;
      m_atKeyword = first.text;
      return;
    }
    std::size_t next = i + 1;
    if (next < m_tokens.size() && m_tokens[next].type == TokenType::Whitespace) ++next;
    const bool nameAndColon =
        first.type == TokenType::Ident && next < m_tokens.size() && m_tokens[next].type == TokenType::Colon;
    const bool inDeclarations = m_blocks.empty() ? m_kind == CssText::DeclarationList : !m_blocks.back();
    if (nameAndColon && inDeclarations && first.text.starts_with("--")) {
      m_itemKind = ItemKind::Declaration;
      m_custom = true;
      return;
    }
    m_custom = false;
    bool curly = false;
    std::vector<TokenType> open;
    for (std::size_t j = i; j < m_tokens.size(); ++j) {
      const TokenType type = m_tokens[j].type;
      if (open.empty()) {
        if (type == TokenType::LeftCurly) {
          curly = true;
          break;
        }
        if (type == TokenType::Semicolon || type == TokenType::RightCurly) break;
      } else if (matches(open.back(), type)) {
        open.pop_back();
        continue;
      }
      if (isOpening(type)) open.push_back(type);
    }
    m_itemKind = nameAndColon && inDeclarations && !curly ? ItemKind::Declaration : ItemKind::Prelude;
  }

  // Whether the blank at i is read by CSS. The item state is that of the
  // token before it.
  bool blankCounts(std::size_t i) const {
    const Token* before = neighbour(i, -1);
    const Token* after = neighbour(i, 1);
    if (!before || !after) return false;
    // What a template fills in may join what stands next to it.
    if (m_fragment[i - 1] || m_fragment[i + 1]) return true;
    const auto separator = [](const Token& t) {
      return t.type == TokenType::LeftCurly || t.type == TokenType::RightCurly || t.type == TokenType::Semicolon ||
             t.type == TokenType::Comma;
    };
    if (separator(*before) || separator(*after)) return false;
    if (isOpening(before->type) && before->type != TokenType::LeftCurly) return false;
    if (isClosing(after->type) && after->type != TokenType::RightCurly) return false;
    switch (m_itemKind) {
      case ItemKind::Declaration:
        // Around the colon after the property's name.
        if (m_colon == SIZE_MAX) return after->type != TokenType::Colon;
        if (m_colon == i - 1) return false;
        if (m_custom) return true;
        if (isDelimIn(*after, "!/") || isDelimIn(*before, "/")) return false;
        if (isDelimIn(*before, "!") && after->type == TokenType::Ident && equalsIgnoringCase(after->text, "important"))
          return false;
        return true;
      case ItemKind::Prelude:
        if (!m_open.empty() && m_open.back() == TokenType::LeftSquare) return true;
        if (isDelimIn(*before, ">~") || isDelimIn(*after, ">~")) return false;
        if (m_open.empty() && (isDelimIn(*before, "+") || isDelimIn(*after, "+"))) return false;
        return true;
      case ItemKind::AtRule:
        return m_open.empty() || m_open.back() != TokenType::LeftParen ||
               (before->type != TokenType::Colon && after->type != TokenType::Colon);
      default:
        return true;
    }
  }

  std::vector<Token> m_tokens;
  std::vector<bool> m_fragment;
  CssText m_kind;
  std::vector<CssToken> m_result;
  // Brackets open within the item in hand, innermost last.
  std::vector<TokenType> m_open;
  // For each open block, whether it holds rules rather than declarations.
  std::vector<bool> m_blocks;
  std::string_view m_atKeyword;
  ItemKind m_itemKind = ItemKind::Unknown;
  std::size_t m_colon = SIZE_MAX;
  bool m_custom = false;
};

}  // namespace

std::vector<CssToken> cssTokens(std::string_view css, CssText kind, const std::vector<TemplateDelimiters>& fragments) {
  return Normaliser(significantTokens(css, fragments), kind).run();
}

bool sameCss(std::string_view a, std::string_view b, CssText kind, const std::vector<TemplateDelimiters>& fragments) {
  return cssTokens(a, kind, fragments) == cssTokens(b, kind, fragments);
}

}  // namespace trimlet::verify
