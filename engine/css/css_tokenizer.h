// The CSS tokenizer: splits style sheet text into the tokens a browser sees,
// one at a time, without decoding anything. Each token is a slice of the
// input, so that a caller can copy it back byte for byte.
//
// Header-only, so that the minifier in the engine and the token comparison in
// the meaning check read CSS the same way without linking each other.
//
//   trimlet::css::Tokenizer tokens(text);
//   for (trimlet::css::Token t = tokens.next(); t.type != trimlet::css::TokenType::End; t = tokens.next()) ...
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trimlet::css {

enum class TokenType : unsigned char {
  End,
  Whitespace,
  Comment,
  Ident,
  Function,  // a name directly followed by "(", the parenthesis included
  AtKeyword,
  Hash,
  String,
  Url,  // url( with an unquoted address, up to and including ")"
  Number,
  Percentage,
  Dimension,
  Delim,  // any other single character
  Cdo,    // <!--
  Cdc,    // -->
  Colon,
  Semicolon,
  Comma,
  LeftSquare,
  RightSquare,
  LeftParen,
  RightParen,
  LeftCurly,
  RightCurly,
  // Text a browser reads with recovery: an unterminated comment or string,
  // a string broken by a line end, a malformed url( or a backslash at the end.
  Bad,
};

struct Token {
  TokenType type = TokenType::End;
  std::string_view text;

  bool isDelim(char c) const { return type == TokenType::Delim && text.size() == 1 && text[0] == c; }
};

constexpr bool isCssNewline(char c) { return c == '\n' || c == '\r' || c == '\f'; }
constexpr bool isCssSpace(char c) { return c == ' ' || c == '\t' || isCssNewline(c); }
constexpr bool isCssDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isCssHexDigit(char c) { return isCssDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Bytes of multi-byte UTF-8 characters, and NUL (read as U+FFFD), start names.
constexpr bool isCssNameStart(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || u >= 0x80 || c == '\0';
}
constexpr bool isCssNameChar(char c) { return isCssNameStart(c) || isCssDigit(c) || c == '-'; }
// Characters an unquoted url( may not hold.
constexpr bool isCssNonPrintable(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u <= 0x08 || c == 0x0B || (u >= 0x0E && u <= 0x1F) || u == 0x7F;
}

// Character classes by byte, for the tokenizer's inner loops.
enum CharClass : unsigned char {
  kNameStart = 1,  // starts a name
  kNameChar = 2,   // continues a name
  kSpace = 4,      // white space
};

constexpr unsigned char classOf(char c) {
  return static_cast<unsigned char>((isCssNameStart(c) ? kNameStart : 0) | (isCssNameChar(c) ? kNameChar : 0) |
                                    (isCssSpace(c) ? kSpace : 0));
}

struct CharClasses {
  unsigned char of[256] = {};
  constexpr CharClasses() {
    for (int i = 0; i < 256; ++i) of[i] = classOf(static_cast<char>(i));
  }
  bool is(char c, CharClass cls) const { return (of[static_cast<unsigned char>(c)] & cls) != 0; }
};

inline constexpr CharClasses kCharClasses;

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : m_text(text) {}

  std::size_t position() const { return m_pos; }
  bool atEnd() const { return m_pos >= m_text.size(); }

  Token next() {
    const std::size_t start = m_pos;
    const TokenType type = consume();
    return Token{type, m_text.substr(start, m_pos - start)};
  }

 private:
  char at(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }
  bool has(std::size_t i) const { return i < m_text.size(); }

  bool validEscape(std::size_t i) const { return has(i + 1) && at(i) == '\\' && !isCssNewline(at(i + 1)); }
  bool startsName(std::size_t i) const {
    if (!has(i)) return false;
    const char c = at(i);
    if (c == '-') return (has(i + 1) && (isCssNameStart(at(i + 1)) || at(i + 1) == '-')) || validEscape(i + 1);
    if (c == '\\') return validEscape(i);
    return isCssNameStart(c);
  }
  bool startsNumber(std::size_t i) const {
    const char c = at(i);
    if (!has(i)) return false;
    if (c == '+' || c == '-') {
      return (has(i + 1) && isCssDigit(at(i + 1))) || (at(i + 1) == '.' && has(i + 2) && isCssDigit(at(i + 2)));
    }
    if (c == '.') return has(i + 1) && isCssDigit(at(i + 1));
    return isCssDigit(c);
  }

  void skipNewline() {
    if (at(m_pos) == '\r' && at(m_pos + 1) == '\n') ++m_pos;
    ++m_pos;
  }
  // After the backslash of a valid escape: up to six hex digits and one
  // white space character, or one character.
  void consumeEscape() {
    if (isCssHexDigit(at(m_pos)) && has(m_pos)) {
      for (int n = 0; n < 6 && has(m_pos) && isCssHexDigit(at(m_pos)); ++n) ++m_pos;
      if (has(m_pos) && isCssSpace(at(m_pos))) skipNewline();
    } else if (has(m_pos)) {
      ++m_pos;
    }
  }
  void consumeName() {
    const std::size_t size = m_text.size();
    const char* text = m_text.data();
    for (;;) {
      // A local position: a store to m_pos could change the bytes read.
      std::size_t pos = m_pos;
      while (pos < size && kCharClasses.is(text[pos], kNameChar)) ++pos;
      m_pos = pos;
      if (!validEscape(m_pos)) return;
      ++m_pos;
      consumeEscape();
    }
  }
  void skipDigits() {
    while (m_pos < m_text.size() && isCssDigit(m_text[m_pos])) ++m_pos;
  }

  TokenType consumeNumeric() {
    if (at(m_pos) == '+' || at(m_pos) == '-') ++m_pos;
    skipDigits();
    if (at(m_pos) == '.' && has(m_pos + 1) && isCssDigit(at(m_pos + 1))) {
      ++m_pos;
      skipDigits();
    }
    if ((at(m_pos) == 'e' || at(m_pos) == 'E') && has(m_pos + 1)) {
      const char c = at(m_pos + 1);
      if (isCssDigit(c)) {
        ++m_pos;
        skipDigits();
      } else if ((c == '+' || c == '-') && has(m_pos + 2) && isCssDigit(at(m_pos + 2))) {
        m_pos += 2;
        skipDigits();
      }
    }
    if (startsName(m_pos)) {
      consumeName();
      return TokenType::Dimension;
    }
    if (at(m_pos) == '%' && has(m_pos)) {
      ++m_pos;
      return TokenType::Percentage;
    }
    return TokenType::Number;
  }

  TokenType consumeString(char quote) {
    ++m_pos;
    while (has(m_pos)) {
      const char c = at(m_pos);
      if (c == quote) {
        ++m_pos;
        return TokenType::String;
      }
      if (isCssNewline(c)) return TokenType::Bad;
      if (c == '\\') {
        ++m_pos;
        if (!has(m_pos)) return TokenType::Bad;
        if (isCssNewline(at(m_pos))) {
          skipNewline();
        } else {
          ++m_pos;
        }
        continue;
      }
      ++m_pos;
    }
    return TokenType::Bad;
  }

  // After "url(": an unquoted address up to ")", or a bad url whose rest
  // up to the next ")" goes with it.
  TokenType consumeUrl() {
    while (has(m_pos) && isCssSpace(at(m_pos))) ++m_pos;
    while (has(m_pos)) {
      const char c = at(m_pos);
      if (c == ')') {
        ++m_pos;
        return TokenType::Url;
      }
      if (isCssSpace(c)) {
        while (has(m_pos) && isCssSpace(at(m_pos))) ++m_pos;
        if (at(m_pos) == ')' && has(m_pos)) {
          ++m_pos;
          return TokenType::Url;
        }
        return consumeBadUrlRest();
      }
      if (c == '"' || c == '\'' || c == '(' || isCssNonPrintable(c)) return consumeBadUrlRest();
      if (c == '\\') {
        if (!validEscape(m_pos)) return consumeBadUrlRest();
        ++m_pos;
        consumeEscape();
        continue;
      }
      ++m_pos;
    }
    return TokenType::Bad;
  }
  TokenType consumeBadUrlRest() {
    while (has(m_pos) && at(m_pos) != ')') {
      if (validEscape(m_pos)) ++m_pos;
      ++m_pos;
    }
    if (has(m_pos)) ++m_pos;
    return TokenType::Bad;
  }

  // Whether a name reads "url" in any letter case once its escapes are
  // decoded: "u\\72 l(" opens an address as "url(" does.
  static bool namesUrl(std::string_view name) {
    static constexpr char kUrl[] = "url";
    std::size_t letter = 0;
    for (std::size_t i = 0; i < name.size(); ++letter) {
      if (letter == 3) return false;
      unsigned long c = static_cast<unsigned char>(name[i++]);
      if (c == '\\' && i < name.size()) {
        if (isCssHexDigit(name[i])) {
          c = 0;
          for (int n = 0; n < 6 && i < name.size() && isCssHexDigit(name[i]); ++n, ++i) {
            const char h = name[i];
            c = c * 16 + static_cast<unsigned long>(isCssDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
          }
          if (i < name.size() && isCssSpace(name[i])) i += name.substr(i, 2) == "\r\n" ? 2 : 1;
        } else {
          c = static_cast<unsigned char>(name[i++]);
        }
      }
      if ((c | 0x20) != static_cast<unsigned long>(kUrl[letter])) return false;
    }
    return letter == 3;
  }

  TokenType consumeIdentLike() {
    const std::size_t start = m_pos;
    consumeName();
    const std::string_view name = m_text.substr(start, m_pos - start);
    if (at(m_pos) != '(' || !has(m_pos)) return TokenType::Ident;
    ++m_pos;
    if (!namesUrl(name)) return TokenType::Function;
    // A quoted address makes url( an ordinary function; the white space
    // before the quote stays a token of its own.
    std::size_t look = m_pos;
    while (has(look) && isCssSpace(at(look))) ++look;
    if (at(look) == '"' || at(look) == '\'') return TokenType::Function;
    return consumeUrl();
  }

  TokenType consume() {
    if (!has(m_pos)) return TokenType::End;
    const char c = at(m_pos);
    if (c == '/' && at(m_pos + 1) == '*' && has(m_pos + 1)) {
      const std::size_t close = m_text.find("*/", m_pos + 2);
      if (close == std::string_view::npos) {
        m_pos = m_text.size();
        return TokenType::Bad;
      }
      m_pos = close + 2;
      return TokenType::Comment;
    }
    if (kCharClasses.is(c, kNameStart)) return consumeIdentLike();
    if (kCharClasses.is(c, kSpace)) {
      std::size_t pos = m_pos;
      while (pos < m_text.size() && kCharClasses.is(m_text[pos], kSpace)) ++pos;
      m_pos = pos;
      return TokenType::Whitespace;
    }
    if (c == '"' || c == '\'') return consumeString(c);
    if (isCssDigit(c)) return consumeNumeric();
    switch (c) {
      case '#':
        if (has(m_pos + 1) && (isCssNameChar(at(m_pos + 1)) || validEscape(m_pos + 1))) {
          ++m_pos;
          consumeName();
          return TokenType::Hash;
        }
        break;
      case '+':
      case '.':
        if (startsNumber(m_pos)) return consumeNumeric();
        break;
      case '-':
        if (startsNumber(m_pos)) return consumeNumeric();
        if (at(m_pos + 1) == '-' && at(m_pos + 2) == '>' && has(m_pos + 2)) {
          m_pos += 3;
          return TokenType::Cdc;
        }
        if (startsName(m_pos)) return consumeIdentLike();
        break;
      case '<':
        if (m_text.substr(m_pos, 4) == "<!--") {
          m_pos += 4;
          return TokenType::Cdo;
        }
        break;
      case '@':
        if (startsName(m_pos + 1)) {
          ++m_pos;
          consumeName();
          return TokenType::AtKeyword;
        }
        break;
      case '\\':
        if (validEscape(m_pos)) return consumeIdentLike();
        ++m_pos;
        return TokenType::Bad;
      case '(':
        ++m_pos;
        return TokenType::LeftParen;
      case ')':
        ++m_pos;
        return TokenType::RightParen;
      case '[':
        ++m_pos;
        return TokenType::LeftSquare;
      case ']':
        ++m_pos;
        return TokenType::RightSquare;
      case '{':
        ++m_pos;
        return TokenType::LeftCurly;
      case '}':
        ++m_pos;
        return TokenType::RightCurly;
      case ':':
        ++m_pos;
        return TokenType::Colon;
      case ';':
        ++m_pos;
        return TokenType::Semicolon;
      case ',':
        ++m_pos;
        return TokenType::Comma;
      default:
        break;
    }
    ++m_pos;
    return TokenType::Delim;
  }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

// Tokens whose end does not depend on what follows them: nothing written
// after one can join it.
inline bool endsWithoutLookahead(TokenType type) {
  switch (type) {
    case TokenType::String:
    case TokenType::Url:
    case TokenType::Function:
    case TokenType::Cdo:
    case TokenType::Cdc:
    case TokenType::Colon:
    case TokenType::Semicolon:
    case TokenType::Comma:
    case TokenType::LeftSquare:
    case TokenType::RightSquare:
    case TokenType::LeftParen:
    case TokenType::RightParen:
    case TokenType::LeftCurly:
    case TokenType::RightCurly:
      return true;
    default:
      return false;
  }
}

// Whether the two tokens, written one right after the other, read back as
// the same two tokens: "a" "b" would become one name, "1" "px" a length.
inline bool tokensStaySeparate(const Token& first, std::string_view second) {
  if (second.empty() || endsWithoutLookahead(first.type)) return true;
  // Re-read the first token with a few characters of the second behind it,
  // enough for every look-ahead the tokenizer makes at a token's end.
  char buffer[64];
  std::string joined;
  std::string_view text;
  const std::size_t tail = second.size() < 4 ? second.size() : 4;
  if (first.text.size() + tail <= sizeof buffer) {
    first.text.copy(buffer, first.text.size());
    second.copy(buffer + first.text.size(), tail);
    text = std::string_view(buffer, first.text.size() + tail);
  } else {
    joined.reserve(first.text.size() + tail);
    joined.append(first.text).append(second.substr(0, tail));
    text = joined;
  }
  Tokenizer again(text);
  const Token reread = again.next();
  return reread.type == first.type && reread.text.size() == first.text.size();
}

}  // namespace trimlet::css
