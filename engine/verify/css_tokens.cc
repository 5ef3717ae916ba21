#include "verify/css_tokens.h"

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

// Comments go; white space around them becomes one blank, and a comment
// between two tokens leaves nothing (CSS reads "a/**/b" as "a" "b").
std::vector<Token> significantTokens(std::string_view css) {
  std::vector<Token> tokens;
  css::Tokenizer tokenizer(css);
  for (Token token = tokenizer.next(); token.type != TokenType::End; token = tokenizer.next()) {
    if (token.type == TokenType::Comment) continue;
    if (token.type == TokenType::Whitespace) {
      if (!tokens.empty() && tokens.back().type == TokenType::Whitespace) continue;
      token.text = kBlank;
    }
    tokens.push_back(token);
  }
  return tokens;
}

class Normaliser {
 public:
  Normaliser(std::vector<Token> tokens, CssText kind) : m_tokens(std::move(tokens)), m_kind(kind) {}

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

std::vector<CssToken> cssTokens(std::string_view css, CssText kind) {
  return Normaliser(significantTokens(css), kind).run();
}

bool sameCss(std::string_view a, std::string_view b, CssText kind) { return cssTokens(a, kind) == cssTokens(b, kind); }

}  // namespace trimlet::verify
