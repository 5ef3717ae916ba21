/*
 * Splits JavaScript source into tokens, one per call, and tracks just enough syntax to tell
 * whether a slash starts a regular expression or a division. next() skips white space and line
 * terminators, including multi-byte Unicode spaces and U+2028/U+2029, then dispatches on the first
 * byte to a scan routine, and make() wraps the slice it consumed. make() then calls after(), which
 * updates the slash context m_slash, the position kind m_last and the stack m_open of open
 * parentheses, brackets, template substitutions and braces classed as block or expression. A
 * failed scan, a slash whose context is Unknown or a mismatched bracket yields one Error token;
 * from then on, and after the End token, next() returns default tokens.
 */
#include "js/js_lexer.h"

#include <cstring>
#include <utility>

namespace trimlet::js {
namespace {

// Byte classes for the inner loops.
enum : unsigned char {
  kSpace = 1,        // tab, vertical tab, form feed, blank
  kNewline = 2,      // LF, CR
  kWord = 4,         // continues an identifier
  kIdentStart = 8,   // starts one
  kDigit = 16,       // 0-9
  kHex = 32,         // 0-9a-fA-F
  kPunctuator = 64,  // starts a punctuator
};

// A byte may carry several classes: a digit is kWord, kDigit and kHex, and a letter a-f is
// kIdentStart, kWord and kHex. Every byte from 0x80 up counts as an identifier byte, as does the
// backslash, which scanName reads as an escape.
constexpr unsigned char classOf(int c) {
  unsigned char cls = 0;
  if (c == '\t' || c == '\v' || c == '\f' || c == ' ') cls |= kSpace;
  if (c == '\n' || c == '\r') cls |= kNewline;
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  const bool digit = c >= '0' && c <= '9';
  if (letter || c == '$' || c == '_' || c == '\\' || c >= 0x80) cls |= kIdentStart | kWord;
  if (digit) cls |= kWord | kDigit;
  if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) cls |= kHex;
  if (c != 0 && std::string_view("{}()[];,~:.?<>=!+-*%&|^/").find(static_cast<char>(c)) != std::string_view::npos)
    cls |= kPunctuator;
  return cls;
}

struct Classes {
  unsigned char of[256] = {};
  constexpr Classes() {
    for (int i = 0; i < 256; ++i) of[i] = classOf(i);
  }
};
// Built at compile time by the constexpr constructor, so lookups in the inner loops are a single
// table read.
inline constexpr Classes kClasses;

inline unsigned char cls(char c) { return kClasses.of[static_cast<unsigned char>(c)]; }

// The length of a multi-byte white-space character (NBSP, the Zs spaces,
// the byte order mark) at `at`, or 0.
std::size_t multiByteSpace(std::string_view s, std::size_t at) {
  // b() yields 0 past the end, which no pattern below matches, so a sequence cut off by the end of
  // the text gives 0.
  const auto b = [&](std::size_t i) { return at + i < s.size() ? static_cast<unsigned char>(s[at + i]) : 0u; };
  switch (b(0)) {
    case 0xC2:
      return b(1) == 0xA0 ? 2 : 0;
    case 0xE1:
      return b(1) == 0x9A && b(2) == 0x80 ? 3 : 0;
    case 0xE2:
      // Sequences E2 80 A8 and E2 80 A9 share this prefix but fall outside these tests, so they
      // are left to lineSeparatorAt and count as line terminators, not spaces.
      if (b(1) == 0x80 && ((b(2) >= 0x80 && b(2) <= 0x8A) || b(2) == 0xAF)) return 3;
      return b(1) == 0x81 && b(2) == 0x9F ? 3 : 0;
    case 0xE3:
      return b(1) == 0x80 && b(2) == 0x80 ? 3 : 0;
    case 0xEF:
      return b(1) == 0xBB && b(2) == 0xBF ? 3 : 0;
    default:
      return 0;
  }
}

// Whether U+2028 or U+2029, line terminators, start at `at`.
bool lineSeparatorAt(std::string_view s, std::size_t at) {
  // All three bytes must be present; a truncated sequence at the end is no separator.
  return at + 2 < s.size() && static_cast<unsigned char>(s[at]) == 0xE2 &&
         static_cast<unsigned char>(s[at + 1]) == 0x80 &&
         (static_cast<unsigned char>(s[at + 2]) == 0xA8 || static_cast<unsigned char>(s[at + 2]) == 0xA9);
}

// What a name does to the token after it.
enum class Keyword : unsigned char {
  None,
  Operand,    // return, typeof, new...: an expression follows
  Block,      // else, do, try, finally: a statement follows
  Control,    // if, while, for, with, switch, catch: a head in parentheses follows
  Function,   // function
  Ambiguous,  // yield, await, of: a keyword or a name, by context
  RegexNext,  // extends, default: an expression may follow, but not an object literal for sure
};

Keyword keywordOf(std::string_view w) {
  // Lengths outside 2..10 match no listed word ("instanceof" is the longest), so they skip the
  // switch; the first letter then narrows the test to a few comparisons.
  if (w.size() < 2 || w.size() > 10) return Keyword::None;
  switch (w[0]) {
    case 'a':
      return w == "await" ? Keyword::Ambiguous : Keyword::None;
    case 'c':
      if (w == "case") return Keyword::Operand;
      return w == "catch" ? Keyword::Control : Keyword::None;
    case 'd':
      if (w == "do") return Keyword::Block;
      if (w == "delete") return Keyword::Operand;
      return w == "default" ? Keyword::RegexNext : Keyword::None;
    case 'e':
      if (w == "else") return Keyword::Block;
      return w == "extends" ? Keyword::RegexNext : Keyword::None;
    case 'f':
      if (w == "for") return Keyword::Control;
      if (w == "finally") return Keyword::Block;
      return w == "function" ? Keyword::Function : Keyword::None;
    case 'i':
      if (w == "if") return Keyword::Control;
      return w == "in" || w == "instanceof" ? Keyword::Operand : Keyword::None;
    case 'n':
      return w == "new" ? Keyword::Operand : Keyword::None;
    case 'o':
      return w == "of" ? Keyword::Ambiguous : Keyword::None;
    case 'r':
      return w == "return" ? Keyword::Operand : Keyword::None;
    case 's':
      return w == "switch" ? Keyword::Control : Keyword::None;
    case 't':
      if (w == "typeof" || w == "throw") return Keyword::Operand;
      return w == "try" ? Keyword::Block : Keyword::None;
    case 'v':
      return w == "void" ? Keyword::Operand : Keyword::None;
    case 'w':
      return w == "while" || w == "with" ? Keyword::Control : Keyword::None;
    case 'y':
      return w == "yield" ? Keyword::Ambiguous : Keyword::None;
    default:
      return Keyword::None;
  }
}

}  // namespace

// The reserve spares the bracket stack its first reallocations on ordinarily nested code.
Lexer::Lexer(std::string_view text, Goal goal) : m_text(text), m_goal(goal) { m_open.reserve(32); }

Token Lexer::make(TokenKind kind, std::size_t start) {
  Token token;
  token.kind = kind;
  token.newlineBefore = m_newline;
  token.text = std::string_view(m_text.data() + start, m_pos - start);
  // The escape flag is handed to this token and reset for the next one.
  token.escaped = std::exchange(m_escaped, false);
  if (kind != TokenKind::Comment) {
    m_lineStart = false;
    after(kind, token.text);
    // Read after after() has run: m_last is Statement only when this "}" has just closed a brace
    // classed as a block.
    token.closesBlock = m_last == Last::Statement && token.text.front() == '}';
  }
  return token;
}

Token Lexer::error() {
  m_failed = true;
  Token token;
  token.kind = TokenKind::Error;
  // The Error token is an empty slice at the failure position, clamped to the end of the text.
  token.text = m_text.substr(m_pos < m_text.size() ? m_pos : m_text.size(), 0);
  return token;
}

Token Lexer::next() {
  if (m_failed) return Token{};
  if (m_unbalanced) return error();
  const std::size_t size = m_text.size();
  const char* s = m_text.data();
  m_newline = false;
  for (;;) {
    // ASCII spaces and LF/CR are skipped together; a line terminator sets m_newline for this token
    // and m_lineStart for the "-->" test. The outer loop repeats, so ASCII and multi-byte spaces
    // may alternate in any order.
    while (m_pos < size && (cls(s[m_pos]) & (kSpace | kNewline))) {
      if (cls(s[m_pos]) & kNewline) m_newline = m_lineStart = true;
      ++m_pos;
    }
    // Only a byte from 0x80 up can begin a multi-byte space or separator; any other such byte
    // stops the skip and is read as an identifier start.
    if (m_pos < size && static_cast<unsigned char>(s[m_pos]) >= 0x80) {
      if (lineSeparatorAt(m_text, m_pos)) {
        m_newline = m_lineStart = true;
        m_pos += 3;
        continue;
      }
      if (const std::size_t n = multiByteSpace(m_text, m_pos)) {
        m_pos += n;
        continue;
      }
    }
    break;
  }
  if (m_pos >= size) {
    // Open brackets or substitutions at the end make the input an error; otherwise one End token
    // carries the last newline flag, and m_failed stops all later scanning.
    if (!m_open.empty()) return error();
    Token end;
    end.newlineBefore = m_newline;
    end.text = m_text.substr(size);
    m_failed = true;
    return end;
  }
  const std::size_t start = m_pos;
  const char c = s[m_pos];
  // c1 is NUL past the end, which matches none of the second characters tested below.
  const char c1 = m_pos + 1 < size ? s[m_pos + 1] : '\0';
  switch (c) {
    case '/':
      if (c1 == '/') {
        skipLineComment();
        return make(TokenKind::Comment, start);
      }
      if (c1 == '*') {
        const std::size_t close = m_text.find("*/", m_pos + 2);
        if (close == std::string_view::npos) return error();
        for (std::size_t i = m_pos + 2; i < close; ++i)
          if ((cls(s[i]) & kNewline) || lineSeparatorAt(m_text, i)) {
            m_lineStart = true;
            break;
          }
        m_pos = close + 2;
        return make(TokenKind::Comment, start);
      }
      // A slash that opens no comment is read by the context the previous token left: Regex scans
      // a literal, Unknown gives up with an error rather than guess, and Divide takes "/" or "/=".
      if (m_slash == Slash::Regex) {
        if (!scanRegex()) return error();
        return make(TokenKind::Regex, start);
      }
      if (m_slash == Slash::Unknown) return error();
      m_pos += c1 == '=' ? 2 : 1;
      return make(TokenKind::Punctuator, start);
    case '#':
      // "#!" is a hashbang only at the very first byte. Elsewhere "#" must begin a private name
      // such as "#x"; the last test rejects a "#" whose next byte has the identifier class but is
      // not consumed, such as the lead byte of a multi-byte space.
      if (m_pos == 0 && c1 == '!') {
        skipLineComment();
        return make(TokenKind::Comment, start);
      }
      ++m_pos;
      if (m_pos >= size || !(cls(s[m_pos]) & kIdentStart) || !scanName() || m_pos == start + 1) return error();
      return make(TokenKind::PrivateName, start);
    case '<':
      // "<!--" anywhere, and "-->" at a line's start, are line comments only for the Script goal;
      // otherwise they fall through to the punctuator path.
      if (m_goal == Goal::Script && m_text.substr(m_pos, 4) == "<!--") {
        skipLineComment();
        return make(TokenKind::Comment, start);
      }
      break;
    case '-':
      // m_lineStart is set by a line break and cleared by each token that is not a comment, so
      // "-->" preceded on its line only by white space or comments counts.
      if (m_goal == Goal::Script && m_lineStart && m_text.substr(m_pos, 3) == "-->") {
        skipLineComment();
        return make(TokenKind::Comment, start);
      }
      break;
    case '"':
    case '\'':
      if (!scanString(c)) return error();
      return make(TokenKind::String, start);
    case '`':
      ++m_pos;
      // The first part of a template runs to the closing backtick or to "${"; either gives a
      // Template token, and "${" also pushes a Substitution onto m_open.
      return scanTemplatePart() == TokenKind::Template ? make(TokenKind::Template, start) : error();
    case '}':
      // A "}" closes a substitution only when that is the innermost open item; the template's rest
      // after it is read as another Template token. Any other "}" goes on as a punctuator.
      if (!m_open.empty() && m_open.back() == Open::Substitution) {
        m_open.pop_back();
        ++m_pos;
        return scanTemplatePart() == TokenKind::Template ? make(TokenKind::Template, start) : error();
      }
      break;
    case '.':
      // ".5" is a number; a "." before anything but a digit is a punctuator.
      if (cls(c1) & kDigit) {
        if (!scanNumber()) return error();
        return make(TokenKind::Number, start);
      }
      break;
    default:
      break;
  }
  // The general classes are tried only after the switch, so slashes, "#", "<", "-", quotes,
  // backticks and "}" get their special readings first.
  const unsigned char k = cls(c);
  if (k & kDigit) {
    if (!scanNumber()) return error();
    return make(TokenKind::Number, start);
  }
  if (k & kIdentStart) {
    if (!scanName()) return error();
    return make(TokenKind::Name, start);
  }
  if (k & kPunctuator) {
    if (scanPunctuator() == TokenKind::Error) return error();
    return make(TokenKind::Punctuator, start);
  }
  // A byte of no class, such as a control character or "@", is an error.
  return error();
}

void Lexer::skipLineComment() {
  const std::size_t size = m_text.size();
  while (m_pos < size && !(cls(m_text[m_pos]) & kNewline) && !lineSeparatorAt(m_text, m_pos)) ++m_pos;
}

bool Lexer::scanString(char quote) {
  const std::size_t size = m_text.size();
  const char* s = m_text.data();
  ++m_pos;
  while (m_pos < size) {
    const char c = s[m_pos];
    if (c == quote) {
      ++m_pos;
      return true;
    }
    // Each backslash marks the token escaped and skips itself and the next byte, or CR LF
    // together, so an escaped quote and a line continuation stay inside the string; a backslash as
    // the last byte is an error.
    if (c == '\\') {
      m_escaped = true;
      if (m_pos + 1 >= size) return false;
      m_pos += (s[m_pos + 1] == '\r' && m_pos + 2 < size && s[m_pos + 2] == '\n') ? 3 : 2;
      continue;
    }
    // An unescaped LF or CR ends the string in error; U+2028 and U+2029 are not tested for here
    // and pass as ordinary bytes.
    if (cls(c) & kNewline) return false;
    ++m_pos;
  }
  return false;
}

TokenKind Lexer::scanTemplatePart() {
  const std::size_t size = m_text.size();
  const char* s = m_text.data();
  while (m_pos < size) {
    const char c = s[m_pos];
    if (c == '`') {
      ++m_pos;
      return TokenKind::Template;
    }
    if (c == '\\') {
      // The escape skips two bytes unread, so "\`" and "\${" stay inside the template; a backslash
      // at the very end moves m_pos past the size, which the loop test and the assignment after
      // the loop bring back.
      m_pos += 2;
      continue;
    }
    if (c == '$' && m_pos + 1 < size && s[m_pos + 1] == '{') {
      m_pos += 2;
      m_open.push_back(Open::Substitution);
      return TokenKind::Template;
    }
    ++m_pos;
  }
  m_pos = size;
  return TokenKind::Error;
}

bool Lexer::scanRegex() {
  const std::size_t size = m_text.size();
  const char* s = m_text.data();
  ++m_pos;
  bool inClass = false;
  for (;;) {
    if (m_pos >= size) return false;
    const char c = s[m_pos];
    // A line terminator anywhere in the literal, also right after a backslash, is an error. Inside
    // a character class a slash does not end it: "/[/]/" is one literal.
    if ((cls(c) & kNewline) || lineSeparatorAt(m_text, m_pos)) return false;
    if (c == '\\') {
      if (m_pos + 1 >= size || (cls(s[m_pos + 1]) & kNewline) || lineSeparatorAt(m_text, m_pos + 1)) return false;
      m_pos += 2;
      continue;
    }
    ++m_pos;
    if (c == '[') {
      inClass = true;
    } else if (c == ']') {
      inClass = false;
    } else if (c == '/' && !inClass) {
      break;
    }
  }
  // Flags: identifier characters (only letters are valid ones).
  while (m_pos < size && (cls(s[m_pos]) & kWord) && s[m_pos] != '\\' && !multiByteSpace(m_text, m_pos) &&
         !lineSeparatorAt(m_text, m_pos))
    ++m_pos;
  return true;
}

bool Lexer::scanNumber() {
  const std::size_t size = m_text.size();
  const char* s = m_text.data();
  // digitsOf also takes "_" as a separator and reports whether it consumed any byte.
  const auto digitsOf = [&](unsigned char digitClass) {
    const std::size_t from = m_pos;
    while (m_pos < size && ((cls(s[m_pos]) & digitClass) || s[m_pos] == '_')) ++m_pos;
    return m_pos > from;
  };
  const char c1 = m_pos + 1 < size ? s[m_pos + 1] : '\0';
  // After a 0x, 0o or 0b prefix, bytes of the hex class are taken for all three bases; at least
  // one must follow the prefix, and a trailing "n" is taken as part of the number.
  if (s[m_pos] == '0' && (c1 == 'x' || c1 == 'X' || c1 == 'o' || c1 == 'O' || c1 == 'b' || c1 == 'B')) {
    m_pos += 2;
    if (!digitsOf(kHex)) return false;
    if (m_pos < size && s[m_pos] == 'n') ++m_pos;
  } else {
    // The integer part may be empty only when next() entered on ".5". "1." is accepted, but "1e"
    // with no exponent digits fails.
    bool integer = true;
    digitsOf(kDigit);
    if (m_pos < size && s[m_pos] == '.') {
      integer = false;
      ++m_pos;
      digitsOf(kDigit);
    }
    if (m_pos < size && (s[m_pos] == 'e' || s[m_pos] == 'E')) {
      integer = false;
      ++m_pos;
      if (m_pos < size && (s[m_pos] == '+' || s[m_pos] == '-')) ++m_pos;
      if (!digitsOf(kDigit)) return false;
    }
    // "n" is taken only without a fraction or exponent: "10n" is one token, while "1.5n" fails at
    // the final test because "n" is a word byte.
    if (integer && m_pos < size && s[m_pos] == 'n') ++m_pos;
  }
  // A name may not follow a number at once ("3in").
  return m_pos >= size || !(cls(s[m_pos]) & kWord);
}

bool Lexer::scanEscape() {
  const std::size_t size = m_text.size();
  const char* s = m_text.data();
  // At the backslash: \uXXXX or \u{X...}.
  if (m_pos + 1 >= size || s[m_pos + 1] != 'u') return false;
  m_pos += 2;
  if (m_pos < size && s[m_pos] == '{') {
    ++m_pos;
    const std::size_t from = m_pos;
    while (m_pos < size && (cls(s[m_pos]) & kHex)) ++m_pos;
    if (m_pos == from || m_pos >= size || s[m_pos] != '}') return false;
    ++m_pos;
    return true;
  }
  for (int i = 0; i < 4; ++i, ++m_pos)
    if (m_pos >= size || !(cls(s[m_pos]) & kHex)) return false;
  return true;
}

bool Lexer::scanName() {
  const std::size_t size = m_text.size();
  const char* s = m_text.data();
  while (m_pos < size) {
    const char c = s[m_pos];
    const unsigned char k = cls(c);
    // The name ends at the first byte outside the word class, or at a multi-byte space or
    // separator, whose lead bytes are word-class; an invalid escape fails the whole token.
    if (!(k & kWord)) break;
    if (c == '\\') {
      if (!scanEscape()) return false;
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x80 && (multiByteSpace(m_text, m_pos) || lineSeparatorAt(m_text, m_pos)))
      break;
    ++m_pos;
  }
  return true;
}

TokenKind Lexer::scanPunctuator() {
  const std::string_view rest = m_text.substr(m_pos);
  // The longest punctuator is matched by hand, peeking up to three bytes past the first; at()
  // yields NUL past the end, so a short tail matches only the shorter forms.
  const auto at = [&](std::size_t i) { return i < rest.size() ? rest[i] : '\0'; };
  const char c = rest[0];
  std::size_t n = 1;
  switch (c) {
    case '.':
      n = at(1) == '.' && at(2) == '.' ? 3 : 1;
      break;
    case '?':
      if (at(1) == '?') {
        n = at(2) == '=' ? 3 : 2;
      } else if (at(1) == '.' && !(cls(at(2)) & kDigit)) {
        n = 2;
      }
      break;
    case '<':
      if (at(1) == '<') {
        n = at(2) == '=' ? 3 : 2;
      } else if (at(1) == '=') {
        n = 2;
      }
      break;
    case '>':
      if (at(1) == '>') {
        if (at(2) == '>') {
          // ">>>=" is the only four-byte punctuator.
          n = at(3) == '=' ? 4 : 3;
        } else {
          n = at(2) == '=' ? 3 : 2;
        }
      } else if (at(1) == '=') {
        n = 2;
      }
      break;
    case '=':
      if (at(1) == '=') {
        n = at(2) == '=' ? 3 : 2;
      } else if (at(1) == '>') {
        n = 2;
      }
      break;
    case '!':
      if (at(1) == '=') n = at(2) == '=' ? 3 : 2;
      break;
    case '+':
    case '-':
      if (at(1) == c || at(1) == '=') n = 2;
      break;
    case '*':
      if (at(1) == '*') {
        n = at(2) == '=' ? 3 : 2;
      } else if (at(1) == '=') {
        n = 2;
      }
      break;
    case '&':
    case '|':
      if (at(1) == c) {
        n = at(2) == '=' ? 3 : 2;
      } else if (at(1) == '=') {
        n = 2;
      }
      break;
    case '%':
    case '^':
      if (at(1) == '=') n = 2;
      break;
    case '/':
      // Only as a division: the caller reads comments and regular
      // expressions first.
      if (at(1) == '=') n = 2;
      break;
    // Braces, brackets, parentheses, ";", ",", "~" and ":" are always one byte.
    default:
      break;
  }
  m_pos += n;
  return TokenKind::Punctuator;
}

// Out of line, so that make() stays inline in next().
[[gnu::noinline]] void Lexer::after(TokenKind kind, std::string_view text) {
  // These three flags are read and cleared here, so each affects only the token right after the
  // one that set it; the branches below set them again to carry them one token further.
  const bool controlNext = std::exchange(m_controlNext, false);
  const bool functionNext = std::exchange(m_functionNext, false);
  const bool afterDot = std::exchange(m_afterDot, false);
  switch (kind) {
    case TokenKind::Name:
      if (afterDot) {
        // After "." or "?." any name, keywords included, is a property, so a following slash
        // divides: "a.return / 2".
        m_slash = Slash::Divide;
        m_last = Last::Other;
        return;
      }
      // "for await (".
      if (controlNext && text == "await") {
        // "for await (" keeps controlNext alive past await, so the "(" still opens a control head.
        m_controlNext = true;
        m_slash = Slash::Unknown;
        m_last = Last::Other;
        return;
      }
      // The name of a function.
      if (functionNext) {
        // After "function" its name, or the "*" of a generator below, keeps functionNext, so the
        // following "(" opens a parameter list of the kind chosen at "function".
        m_functionNext = true;
        m_slash = Slash::Divide;
        m_last = Last::Other;
        return;
      }
      afterName(text);
      return;
    case TokenKind::Punctuator:
      if (functionNext && text == "*") {
        m_functionNext = true;
        m_slash = Slash::Divide;
        m_last = Last::Other;
        return;
      }
      // Set after the exchange above cleared it, so it describes this token for the next one.
      m_afterDot = text == "." || text == "?.";
      afterPunctuator(text, controlNext, functionNext);
      return;
    case TokenKind::Template:
      // A part ending in "${" opens a substitution where an expression starts, so a slash there
      // begins a regex; a part ending in a backtick is an operand.
      if (text.ends_with("${")) {
        m_slash = Slash::Regex;
        m_last = Last::Operator;
      } else {
        m_slash = Slash::Divide;
        m_last = Last::Other;
      }
      return;
    default:
      m_slash = Slash::Divide;
      m_last = Last::Other;
      return;
  }
}

void Lexer::afterName(std::string_view text) {
  switch (keywordOf(text)) {
    case Keyword::None:
      m_slash = Slash::Divide;
      m_last = Last::Other;
      return;
    case Keyword::Operand:
      // An expression follows, so "return /x/" reads a regex, and ExprKeyword makes a following
      // "{" an object literal.
      m_slash = Slash::Regex;
      m_last = Last::ExprKeyword;
      return;
    case Keyword::Block:
      m_slash = Slash::Regex;
      // A statement follows, so a "{" right after else, do, try or finally is a block.
      m_last = Last::BlockKeyword;
      return;
    case Keyword::Control:
      // controlNext makes the next "(" a control head; after its ")" a slash begins a regex: "if
      // (a) /x/.test(b)".
      m_controlNext = true;
      m_slash = Slash::Regex;
      m_last = Last::Other;
      return;
    case Keyword::Function:
      m_functionNext = true;
      // What precedes "function" picks its kind: in statement position (0) it is a declaration
      // whose body is a block; after an operator or an expression keyword (1) it is an expression
      // whose body is an object-like brace; after anything else (2) its "(" is a plain
      // parenthesis.
      switch (m_last) {
        case Last::Start:
        case Last::Statement:
        case Last::BlockOpen:
        case Last::ControlClose:
        case Last::BlockKeyword:
          m_functionKind = 0;
          break;
        case Last::ExprKeyword:
        case Last::Operator:
        case Last::Arrow:
        case Last::ExprFunctionClose:
          m_functionKind = 1;
          break;
        case Last::Other:
          m_functionKind = 2;
          break;
      }
      m_slash = Slash::Divide;
      m_last = Last::Other;
      return;
    case Keyword::Ambiguous:
      // A slash right after yield, await or of is left Unknown, which makes next() fail rather
      // than guess.
      m_slash = Slash::Unknown;
      m_last = Last::Other;
      return;
    case Keyword::RegexNext:
      // A regex may follow extends or default, but Other leaves a following "{" unclassified.
      m_slash = Slash::Regex;
      m_last = Last::Other;
      return;
  }
}

void Lexer::afterPunctuator(std::string_view text, bool controlNext, bool functionNext) {
  // last keeps the context from before this token, which "{" needs; the default set below, that an
  // operand follows, is overridden by the cases that end one.
  const Last last = m_last;
  m_slash = Slash::Regex;
  m_last = Last::Operator;
  if (text.size() == 1) {
    switch (text[0]) {
      case '(': {
        Open kind = Open::Paren;
        if (controlNext) {
          kind = Open::ControlHead;
        } else if (functionNext) {
          // A control head wins over a function; a function of kind 2 gets a plain parenthesis.
          kind = m_functionKind == 0 ? Open::FunctionDecl : m_functionKind == 1 ? Open::FunctionExpr : Open::Paren;
        }
        m_open.push_back(kind);
        return;
      }
      case ')': {
        // A closing bracket with nothing open, or facing an opener of another kind, sets
        // m_unbalanced; this token is still returned, and the next call to next() returns the
        // error.
        if (m_open.empty()) {
          m_unbalanced = true;
          return;
        }
        const Open kind = m_open.back();
        if (kind != Open::ControlHead && kind != Open::FunctionDecl && kind != Open::FunctionExpr &&
            kind != Open::Paren) {
          m_unbalanced = true;
          return;
        }
        m_open.pop_back();
        // After a control head's ")" a statement follows, so a slash begins a regex; any other ")"
        // ends an operand: "(a) / 2". A declaration's ")" makes the next "{" a block, a function
        // expression's makes it an expression brace.
        m_slash = kind == Open::ControlHead ? Slash::Regex : Slash::Divide;
        m_last = kind == Open::ControlHead || kind == Open::FunctionDecl ? Last::ControlClose
                 : kind == Open::FunctionExpr                            ? Last::ExprFunctionClose
                                                                         : Last::Other;
        return;
      }
      case '[':
        m_open.push_back(Open::Square);
        return;
      case ']':
        if (m_open.empty() || m_open.back() != Open::Square) {
          m_unbalanced = true;
          return;
        }
        m_open.pop_back();
        m_slash = Slash::Divide;
        m_last = Last::Other;
        return;
      case '{': {
        // The token before "{" classes it: statement position gives a block, an operand position
        // an object literal, "=>" an arrow body, and anything else stays UnknownBrace, after whose
        // "}" a slash is Unknown.
        Open kind = Open::UnknownBrace;
        switch (last) {
          case Last::Start:
          case Last::Statement:
          case Last::BlockOpen:
          case Last::ControlClose:
          case Last::BlockKeyword:
            kind = Open::Block;
            break;
          case Last::ExprFunctionClose:
          case Last::ExprKeyword:
          case Last::Operator:
            kind = Open::Expression;
            break;
          case Last::Arrow:
            kind = Open::ArrowBody;
            break;
          case Last::Other:
            break;
        }
        m_open.push_back(kind);
        m_last = kind == Open::Block ? Last::BlockOpen : Last::Other;
        return;
      }
      case '}': {
        if (m_open.empty()) {
          m_unbalanced = true;
          return;
        }
        const Open kind = m_open.back();
        if (kind != Open::Block && kind != Open::Expression && kind != Open::ArrowBody && kind != Open::UnknownBrace) {
          m_unbalanced = true;
          return;
        }
        m_open.pop_back();
        // An arrow function may not be an operand: a slash after its body
        // starts the statement after it.
        m_slash = kind == Open::Block || kind == Open::ArrowBody ? Slash::Regex
                  : kind == Open::Expression                     ? Slash::Divide
                                                                 : Slash::Unknown;
        // Closing a block puts the lexer back in statement position, so a following "{" is again a
        // block and make() marks this "}" as closesBlock.
        m_last = kind == Open::Block ? Last::Statement : Last::Other;
        return;
      }
      case ';':
        // In a for head an expression follows; elsewhere a statement.
        m_last = !m_open.empty() && (m_open.back() == Open::ControlHead || m_open.back() == Open::Paren)
                     ? Last::Operator
                     : Last::Statement;
        return;
      case ':':
        // After ":" (a label, a case, a conditional or a property) a following "{" is left
        // unclassified.
        m_last = Last::Other;
        return;
      // Any other single byte keeps the operand default: "= /x/" reads a regex.
      default:
        return;
    }
  }
  // "++" and "--" are taken as ending an operand, so a following slash divides: "a++ / 2".
  if (text == "++" || text == "--") {
    m_slash = Slash::Divide;
    m_last = Last::Other;
  } else if (text == "=>") {
    // "=>" makes the next "{" an arrow body.
    m_last = Last::Arrow;
  }
}

}  // namespace trimlet::js
