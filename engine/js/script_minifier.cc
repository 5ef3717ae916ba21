#include "js/script_minifier.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ascii.h"
#include "js/js_lexer.h"

namespace trimlet::js {
namespace {

// The JavaScript MIME types a browser runs as a classic script.
constexpr std::array<std::string_view, 16> kJavaScriptTypes = {
    "application/ecmascript", "application/javascript", "application/x-ecmascript", "application/x-javascript",
    "text/ecmascript",        "text/javascript",        "text/javascript1.0",       "text/javascript1.1",
    "text/javascript1.2",     "text/javascript1.3",     "text/javascript1.4",       "text/javascript1.5",
    "text/jscript",           "text/livescript",        "text/x-ecmascript",        "text/x-javascript",
};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isHtmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool holdsIgnoringCase(std::string_view text, std::string_view lowerNeedle) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
    if (startsWithIgnoringCase(text.substr(at), lowerNeedle)) return true;
  return false;
}

// Whether an HTML parser may end or change a script text otherwise than at
// its end tag: a NUL (which it replaces), "</script", or "<!--" together
// with "<script" (which opens a part where "</script" ends nothing). "<!--"
// alone changes nothing: "</script" still ends the text.
bool parserReadsMore(std::string_view text) {
  if (std::memchr(text.data(), '\0', text.size()) || holdsIgnoringCase(text, "</script")) return true;
  return text.find("<!--") != std::string_view::npos && holdsIgnoringCase(text, "<script");
}

// Whether the minified text `out` of `text` reads as script text to an
// HTML parser as its source did: nothing it cannot copy, and no "<!--"
// where its source had none.
bool parserReadsAlike(std::string_view text, std::string_view out) {
  if (parserReadsMore(out)) return false;
  return out.find("<!--") == std::string_view::npos || text.find("<!--") != std::string_view::npos;
}

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls emit() with each JSON token of `text`; false where the text holds
// anything else, two values side by side, or no token at all.
template <class Emit>
bool forEachJsonToken(std::string_view text, Emit&& emit) {
  const std::size_t size = text.size();
  std::size_t i = 0;
  bool lastValue = false, any = false;
  while (i < size) {
    const char c = text[i];
    if (isJsonSpace(c)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    bool value = true;
    if (c == '"') {
      for (++i; i < size && text[i] != '"'; ++i) {
        if (static_cast<unsigned char>(text[i]) < 0x20) return false;
        if (text[i] == '\\') ++i;
      }
      if (i >= size) return false;
      ++i;
    } else if (c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',') {
      ++i;
      value = false;
    } else if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
      while (i < size && ((text[i] >= '0' && text[i] <= '9') || (text[i] >= 'a' && text[i] <= 'z') ||
                          (text[i] >= 'A' && text[i] <= 'Z') || text[i] == '-' || text[i] == '+' || text[i] == '.'))
        ++i;
    } else {
      return false;
    }
    if (value && lastValue) return false;
    lastValue = value;
    any = true;
    emit(text.substr(start, i - start));
  }
  return any;
}

bool isLineComment(std::string_view comment) { return !comment.starts_with("/*"); }

// Whether a comment stays in the output: licences, conditional
// compilation, and a hashbang.
bool keepsCommentToken(std::string_view comment) {
  return comment.starts_with("#!") ||
         (!comment.starts_with("<!--") && !comment.starts_with("-->") && keepsComment(comment));
}

bool holdsLineTerminator(std::string_view text) {
  return text.find_first_of("\n\r") != std::string_view::npos || text.find("\xE2\x80\xA8") != std::string_view::npos ||
         text.find("\xE2\x80\xA9") != std::string_view::npos;
}

// Two characters that run together into a longer punctuator, a number
// (". 5"), a comment or markup an HTML parser reads ("<!", "</", "->").
bool punctuationJoins(char a, char b) {
  switch (a) {
    case '.':
      return b == '.' || (b >= '0' && b <= '9');
    case '?':
      return b == '.' || b == '?' || b == '=';
    case '<':
      return b == '<' || b == '=' || b == '!' || b == '/';
    case '>':
      return b == '>' || b == '=';
    case '=':
      return b == '=' || b == '>';
    case '!':
    case '%':
    case '^':
      return b == '=';
    case '+':
    case '-':
      return b == a || b == '=' || (a == '-' && b == '>');
    case '*':
      return b == '*' || b == '=' || b == '/';
    case '&':
    case '|':
      return b == a || b == '=';
    case '/':
      return b == '/' || b == '*' || b == '=';
    default:
      return false;
  }
}

// Whether a byte continues an identifier: ASCII letters, digits, "$", "_",
// "\\" (an escape) and every byte of a multi-byte character.
inline bool isWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z') || (u >= '0' && u <= '9') || c == '$' || c == '_' ||
         c == '\\';
}

// Whether two tokens written with nothing between them would read as other
// tokens.
bool needsSpace(const Token& prev, const Token& next) {
  const char a = prev.text.back(), b = next.text.front();
  const bool prevWord = prev.kind == TokenKind::Name || prev.kind == TokenKind::PrivateName ||
                        prev.kind == TokenKind::Number || prev.kind == TokenKind::Regex || isWordByte(a);
  if (prevWord && isWordByte(b)) return true;
  if (prev.kind == TokenKind::Number && b == '.') return true;
  return punctuationJoins(a, b);
}

// Names after which a line break ends a statement, or a class field, before
// an operator: return, throw, break, continue and yield end at a line
// break; get, set, static, async and let are fields before one.
bool endsAtLineBreak(std::string_view name) {
  static constexpr std::string_view kNames[] = {"return", "throw",  "break", "continue", "yield", "get",
                                                "set",    "static", "async", "let",      "await"};
  for (const std::string_view n : kNames)
    if (n == name) return true;
  return false;
}

// Whether a line break between two tokens may go: where no semicolon can be
// inserted there, or one would be inserted anyway.
bool lineBreakMayGo(const Token& prev, const Token& next) {
  if (prev.kind == TokenKind::Comment) return false;
  // After a block statement whatever follows starts a statement of its own.
  if (prev.closesBlock) return true;
  if (prev.kind == TokenKind::Punctuator) {
    const std::string_view p = prev.text;
    if (p != ")" && p != "]" && p != "}" && p != "++" && p != "--") return true;
  }
  if (prev.kind == TokenKind::Template && prev.text.ends_with("${")) return true;
  if (next.kind == TokenKind::Template) return next.text.front() == '}';
  if (next.kind != TokenKind::Punctuator) return false;
  const std::string_view n = next.text;
  if (n == ")" || n == "]" || n == "}" || n == "," || n == ";" || n == ":") return true;
  if (prev.kind == TokenKind::Name && endsAtLineBreak(prev.text)) return false;
  // Tokens that may start a statement (or a class element), or continue
  // one only without a line break before them.
  static constexpr std::string_view kStarts[] = {"(",  "[",  "{", "/", "/=", "+",   "-",
                                                 "++", "--", "*", "!", "~",  "...", "=>"};
  for (const std::string_view s : kStarts)
    if (s == n) return false;
  return true;
}

// The character an escape at the start of `escape` (at its backslash) in a
// string literal stands for, where writing it as itself is shorter and reads
// alike in a script element: a slash (backslash-slash, or backslash-u002F)
// or an ampersand (backslash-u0026). 0 for any other escape.
char plainEscape(std::string_view escape) {
  if (escape.size() >= 2 && escape[1] == '/') return '/';
  if (escape.size() < 6 || escape[1] != 'u' || escape[2] != '0' || escape[3] != '0') return 0;
  if (escape[4] == '2' && (escape[5] == 'F' || escape[5] == 'f')) return '/';
  if (escape[4] == '2' && escape[5] == '6') return '&';
  return 0;
}

// Appends string literal `text` to `out` with the escapes plainEscape()
// names written as their characters; with `keepAfterLessThan`, not a slash
// right after "<" (which could make an end tag an HTML parser reads).
// Returns whether it wrote any.
bool appendPlainString(std::string_view text, std::string& out, bool keepAfterLessThan) {
  bool changed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The run up to the next escape in one piece.
    const std::size_t escape = std::min(text.find('\\', i), text.size() - 1);
    out.append(text.data() + i, escape - i);
    i = escape;
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    const char plain = plainEscape(text.substr(i));
    if (plain && !(keepAfterLessThan && plain == '/' && i > 0 && text[i - 1] == '<')) {
      out += plain;
      i += text[i + 1] == '/' ? 1 : 5;
      changed = true;
    } else {
      out.append(text.data() + i, 2);
      ++i;
    }
  }
  return changed;
}

bool holdsPlainEscape(std::string_view text) {
  for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 2))
    if (plainEscape(text.substr(at))) return true;
  return false;
}

// Whether the output so far, `out` and then the bytes from `spanStart` to
// `spanEnd`, ends with "<!".
bool endsWithLessThanBang(const std::string& out, const char* spanStart, const char* spanEnd) {
  const std::size_t inSpan = static_cast<std::size_t>(spanEnd - spanStart);
  if (inSpan == 0 || spanEnd[-1] != '!') return false;
  if (inSpan >= 2) return spanEnd[-2] == '<';
  return !out.empty() && out.back() == '<';
}

bool minifyJavaScript(std::string_view text, Goal goal, std::string& out) {
  Lexer lexer(text, goal);
  Token prev;
  bool havePrev = false, newline = false;
  // The source bytes not yet written: tokens with what stands between them
  // where that is what the output needs, copied in one piece.
  const char* spanStart = nullptr;
  const char* spanEnd = nullptr;
  for (;;) {
    const Token token = lexer.next();
    if (token.kind == TokenKind::Error) return false;
    newline = newline || token.newlineBefore;
    if (token.kind == TokenKind::End) break;
    if (token.kind == TokenKind::Comment && !keepsCommentToken(token.text)) {
      if (!isLineComment(token.text) && holdsLineTerminator(token.text)) newline = true;
      continue;
    }
    const char* begin = token.text.data();
    const char* end = begin + token.text.size();
    // A string with escapes written longer than their characters: written
    // on its own, after what stands before it.
    if (token.escaped && token.kind == TokenKind::String && holdsPlainEscape(token.text)) {
      if (spanStart) out.append(spanStart, spanEnd);
      if (havePrev && newline && !lineBreakMayGo(prev, token)) out += '\n';
      appendPlainString(token.text, out, true);
      spanStart = spanEnd = nullptr;
      prev = token;
      havePrev = true;
      newline = false;
      continue;
    }
    // Tokens side by side in the source stay so: they read as they did.
    if (begin == spanEnd) {
      spanEnd = end;
      prev = token;
      continue;
    }
    char separator = 0;
    if (havePrev) {
      if (newline && (token.kind == TokenKind::Comment || !lineBreakMayGo(prev, token))) {
        separator = '\n';
      } else if (needsSpace(prev, token) ||
                 (token.text.front() == '-' && endsWithLessThanBang(out, spanStart, spanEnd))) {
        // "<!" then "-" would open an HTML-like comment.
        separator = ' ';
      }
    }
    if (spanStart && (separator == 0 ? begin == spanEnd : begin == spanEnd + 1 && *spanEnd == separator)) {
      spanEnd = end;
    } else {
      if (spanStart) out.append(spanStart, spanEnd);
      if (separator) out += separator;
      spanStart = begin;
      spanEnd = end;
    }
    prev = token;
    havePrev = true;
    newline = false;
  }
  if (spanStart) out.append(spanStart, spanEnd);
  return true;
}

// Whether two string literals read as the same text, escapes written as
// their characters aside.
bool sameString(const Token& a, const Token& b) {
  if (a.kind != TokenKind::String) return false;
  std::string x, y;
  appendPlainString(a.text, x, false);
  appendPlainString(b.text, y, false);
  return x == y;
}

}  // namespace

ScriptKind scriptKindOf(std::optional<std::string_view> type, std::optional<std::string_view> language) {
  std::string_view name;
  std::string languageType;
  if (type) {
    if (type->empty()) return ScriptKind::Classic;
    name = trimmed(*type);
  } else if (language && !language->empty()) {
    languageType = "text/";
    languageType.append(*language);
    name = trimmed(languageType);
  } else {
    return ScriptKind::Classic;
  }
  for (const std::string_view t : kJavaScriptTypes)
    if (equalsIgnoringCase(name, t)) return ScriptKind::Classic;
  if (equalsIgnoringCase(name, "module")) return ScriptKind::Module;
  if (equalsIgnoringCase(name, "importmap") || equalsIgnoringCase(name, "speculationrules") ||
      equalsIgnoringCase(name, "application/json") || equalsIgnoringCase(name, "application/ld+json"))
    return ScriptKind::Json;
  return ScriptKind::Other;
}

bool keepsComment(std::string_view comment) {
  return comment.starts_with("/*!") || comment.find("@license") != std::string_view::npos ||
         comment.find("@preserve") != std::string_view::npos || comment.find("@cc_on") != std::string_view::npos;
}

bool minifyScript(std::string_view text, ScriptKind kind, std::string& out) {
  if (kind == ScriptKind::Other || parserReadsMore(text)) return false;
  out.clear();
  out.reserve(text.size());
  const bool read = kind == ScriptKind::Json
                        ? forEachJsonToken(text, [&](std::string_view token) { out.append(token); })
                        : minifyJavaScript(text, kind == ScriptKind::Module ? Goal::Module : Goal::Script, out);
  return read && parserReadsAlike(text, out);
}

bool sameScriptTokens(std::string_view a, std::string_view b, ScriptKind kind) {
  if (a == b) return true;
  if (kind == ScriptKind::Other) return false;
  if (kind == ScriptKind::Json) {
    std::string x, y;
    return forEachJsonToken(a, [&](std::string_view t) { (x += t) += ' '; }) &&
           forEachJsonToken(b, [&](std::string_view t) { (y += t) += ' '; }) && x == y;
  }
  const Goal goal = kind == ScriptKind::Module ? Goal::Module : Goal::Script;
  Lexer x(a, goal), y(b, goal);
  // The next token that stays, and whether a line break (in white space or
  // a comment that goes) stands before it.
  const auto significant = [](Lexer& lexer, bool& newline) {
    newline = false;
    for (;;) {
      const Token token = lexer.next();
      newline = newline || token.newlineBefore;
      if (token.kind != TokenKind::Comment || keepsCommentToken(token.text)) return token;
      if (!isLineComment(token.text) && holdsLineTerminator(token.text)) newline = true;
    }
  };
  Token prev;
  bool havePrev = false;
  for (;;) {
    bool xNewline = false, yNewline = false;
    const Token s = significant(x, xNewline), t = significant(y, yNewline);
    if (s.kind == TokenKind::Error || t.kind == TokenKind::Error) return false;
    if (s.kind != t.kind || (s.text != t.text && !sameString(s, t))) return false;
    if (s.kind == TokenKind::End) return true;
    // A line break counts where a semicolon may be inserted at it.
    if (havePrev && xNewline != yNewline && (s.kind == TokenKind::Comment || !lineBreakMayGo(prev, s))) return false;
    prev = s;
    havePrev = true;
  }
}

}  // namespace trimlet::js
