// The optimizing pass: pulls tokens from the HTML scanner and writes each
// one, a shorter replacement, one blank or line feed for a white-space run,
// or nothing.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "rules/trimcore.h"
#include "scanner/buffered_scanner_templ.h"
#include "scanner/exception.h"
#include "scanner/file_string_provider_full_read.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"

namespace HTML {

namespace {

using cpp_ptk::Token;
using S = HTMLScanner;

constexpr unsigned kHistorySize = 5;
// Comments inside comments are compressed up to this depth and copied as
// they are below it, so that hostile input cannot nest passes without end.
constexpr int kMaxCommentDepth = 16;
// out() writes up to the terminating NUL when given this length.
constexpr unsigned long kUpToNul = 0xFFFFFFFFul;

bool isWhiteSpace(unsigned id) { return id == S::Blanks || id == S::LineBreaks; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view lowerInto(std::string_view text, std::string& scratch) {
  scratch.assign(text);
  for (char& c : scratch) c = lowerAscii(c);
  return scratch;
}

// The name of a closing-tag text: without "</" and a final ">".
std::string_view closeTagName(std::string_view text) {
  if (text.size() < 2) return {};
  text.remove_prefix(2);
  if (!text.empty() && text.back() == '>') text.remove_suffix(1);
  return text;
}

bool equalsName(std::string_view name, std::string_view lowerName, bool lower) {
  if (name.size() != lowerName.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((lower ? lowerAscii(name[i]) : name[i]) != lowerName[i]) return false;
  return true;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names, bool lower) {
  for (std::string_view candidate : names)
    if (equalsName(name, candidate, lower)) return true;
  return false;
}

// An HTML parser reads an unquoted value back unchanged only when it is not
// empty and holds none of these bytes.
constexpr std::array<bool, 256> kEndsUnquotedValue = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view(" \t\n\f\r\"'=<>`")) table[c] = true;
  return table;
}();

bool canStandUnquoted(std::string_view value) {
  if (value.empty()) return false;
  for (char c : value)
    if (kEndsUnquotedValue[static_cast<unsigned char>(c)]) return false;
  return true;
}

// Text is bytes, and a byte 0 is no text: such input is refused whole
// rather than cut short at the 0.
void refuseByteZero(const char* data, std::size_t size) {
  const void* zero = size ? std::memchr(data, 0, size) : nullptr;
  if (zero) {
    const auto offset = static_cast<const char*>(zero) - data;
    throw cpp_ptk::Exception(1, "the input holds a byte 0 at offset " + std::to_string(offset) +
                                    ": binary data, not text");
  }
}

// A pass leaves the scanner's store flag as it found it.
class StoreFlagGuard {
 public:
  StoreFlagGuard() : m_saved(S::f_spaceCRLFStore) {}
  ~StoreFlagGuard() { S::f_spaceCRLFStore = m_saved; }

 private:
  bool m_saved;
};

// Whether text that ends like this one could run together with the text
// after it into something else: "<" into a tag, an unfinished character
// reference such as "&am" into a reference.
bool mayJoinWithNext(std::string_view text) {
  if (text.empty()) return false;
  if (text.back() == '<') return true;
  const std::size_t ampersand = text.rfind('&');
  if (ampersand == std::string_view::npos) return false;
  for (char c : text.substr(ampersand + 1)) {
    const bool referenceByte = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '#';
    if (!referenceByte) return false;
  }
  return true;
}

// White space between a tag name (or a lone "<" or "</" in a tag) and "="
// keeps them apart: without it the "=" and what follows would read as part
// of the name.
bool keepsEqualsApart(const Token* prev, const Token* next) {
  if (next->getId() != S::Equals) return false;
  const unsigned id = prev->getId();
  return id == S::TagOpen || id == S::TagClose ||
         (id == S::Word && (prev->getView() == "<" || prev->getView() == "</"));
}

// Whether "<!--" + inside + "-->" is one comment, to the scanner and to an
// HTML parser: an inside that begins with ">" or "->" closes the comment at
// once, and one that holds "-->" or "--!>" closes it early.
bool staysOneComment(std::string_view inside) {
  return !inside.starts_with('>') && !inside.starts_with("->") && inside.find("-->") == std::string_view::npos &&
         inside.find("--!>") == std::string_view::npos;
}

// Sends the output of a nested comment pass into a string, and counts the
// nesting, until it goes out of scope.
class NestedCapture {
 public:
  NestedCapture(lib::OutputFile& output, std::string& capture, int& depth)
      : m_output(output), m_outer(output.setCapture(&capture)), m_depth(depth) {
    ++m_depth;
  }
  ~NestedCapture() {
    m_output.setCapture(m_outer);
    --m_depth;
  }
  NestedCapture(const NestedCapture&) = delete;
  NestedCapture& operator=(const NestedCapture&) = delete;

 private:
  lib::OutputFile& m_output;
  std::string* m_outer;
  int& m_depth;
};

// Drops the current token without letting it into the history and fetches
// the next one.
template <class TTokens>
Token* discardAndFetch(TTokens& tokens) {
  Token* dropped = tokens.getCurrentToken();
  tokens.setCurrentToken(nullptr);
  tokens.getScanner().releaseToken(dropped);
  return tokens.nextToken();
}

// Skips a removed opening tag up to its end; returns the token to go on
// with. A tag without an end keeps the tag that interrupts it, unchanged.
template <class TTokens>
Token* skipRemovedOpeningTag(TTokens& tokens, Trimcore& rules) {
  Token* token = discardAndFetch(tokens);
  for (;;) {
    switch (token->getId()) {
      case S::TagEnd:
      case S::EmptyTagEnd:
        return discardAndFetch(tokens);
      case S::EndOfInput:
        return token;
      case S::TagOpen:
      case S::TagClose:
        rules.out(token->getView().data(), token->getView().size());
        return tokens.nextToken();
      default:
        token = discardAndFetch(tokens);
    }
  }
}

}  // namespace

void Trimcore::out(const char* text, unsigned long length) {
  if (length == kUpToNul) length = std::strlen(text);
  output.write(text, length);
}

bool Trimcore::isNeedSpace(Token* prev, int kind, Token* next, bool lower) {
  const unsigned prevId = prev->getId(), nextId = next->getId();
  if (prevId == S::EndOfInput || nextId == S::EndOfInput || prevId == S::Equals || nextId == S::Equals) return false;
  std::string_view name;
  bool lowerName = lower;
  if (nextId == S::TagOpen) {
    name = next->getView().substr(next->getView().empty() ? 0 : 1);
  } else if (nextId == S::TagClose) {
    name = closeTagName(next->getView());
    lowerName = true;
  } else {
    return true;
  }
  if (kind == S::LineBreaks && equalsName(name, "br", lowerName)) return true;
  if (nextId == S::TagOpen) return !isOneOf(name, {"p", "br", "td", "tr", "frame", "table"}, lowerName);
  return !isOneOf(name, {"p", "td", "tr", "frame", "table"}, lowerName);
}

// An attribute value after "=". Quotes come off only where an HTML parser
// reads the bare value back as the same value: so the decision waits for
// the token after the value, and for the white space after it.
template <class TTokens>
Token* Trimcore::writeAttributeValue(TTokens& tokens, std::string& scratch) {
  Token* current = tokens.getCurrentToken();
  const std::string_view text = current->getView();
  const bool quoted = !text.empty() && text[0] == '"';
  if (quoted && (text.size() < 2 || text.back() != '"')) {
    // Cut off by the end of input: written as it came.
    output.write(text.data(), text.size());
    return tokens.nextToken();
  }

  std::string_view value = text;
  if (quoted) value = value.substr(1, value.size() - 2);
  if (convertColors && isColorAttributeLowering(tokens.getPrevToken(1)->getView(), scratch)) {
    value = shortenColor(value, scratch);
  }
  bool unquote = quoted && deleteQuotesFromValues && canStandUnquoted(value);

  // The value token now sits in the history, so `value` stays valid.
  Token* next = tokens.nextToken();
  int space = 0;
  if (isWhiteSpace(next->getId())) {
    const unsigned kind = next->getId();
    Token* prev = tokens.getPrevToken(0);
    do next = tokens.nextToken();
    while (isWhiteSpace(next->getId()));
    // An unquoted value would run on into the "=".
    if (isNeedSpace(prev, static_cast<int>(kind), next, true) || (!quoted && next->getId() == S::Equals)) {
      space = kind == S::Blanks ? ' ' : '\n';
    }
    unquote = unquote && (space != 0 || next->getId() == S::EndOfInput);
  } else {
    unquote = unquote && (next->getId() == S::TagEnd || next->getId() == S::EndOfInput);
  }

  if (quoted && !unquote) {
    output.write("\"", 1);
    output.write(value.data(), value.size());
    output.write("\"", 1);
  } else {
    output.write(value.data(), value.size());
  }
  if (space != 0) {
    const char c = static_cast<char>(space);
    output.write(&c, 1);
  }
  return next;
}

bool Trimcore::writePunctuation(unsigned id) {
  switch (id) {
    case S::TagEnd:
      output.write(">", 1);
      return true;
    case S::EmptyTagEnd:
      output.write("/>", 2);
      return true;
    case S::Equals:
      output.write("=", 1);
      return true;
    default:
      return false;
  }
}

void Trimcore::writeComment(const std::string& text, bool joinsText) {
  if (deleteComments) {
    // A comment that keeps the text before it from running into the text
    // after it stays too.
    if (joinsText || isConsistSuppressedRemoveCommentTag(text)) out(text);
    return;
  }
  if (!compressComments || commentDepth >= kMaxCommentDepth) {
    out(text);
    return;
  }
  constexpr std::size_t kOpenLength = 4;  // "<!--"
  std::size_t end = text.size();
  if (end >= 3 && text.compare(end - 3, 3, "-->") == 0) end -= 3;
  const std::string inner = end > kOpenLength ? text.substr(kOpenLength, end - kOpenLength) : std::string();

  // The compressed inside is looked at before it is written: a comment
  // whose inside does not scan, or that would not stay one comment, is
  // written as it came.
  std::string compressed;
  bool scanned = true;
  {
    NestedCapture capture(output, compressed, commentDepth);
    try {
      // The outer input was checked for a byte 0 already.
      passOverText(inner);
    } catch (const cpp_ptk::ScannerException&) {
      scanned = false;
    }
  }
  if (!scanned || !staysOneComment(compressed)) {
    out(text);
    return;
  }
  out("<!--", 4);
  out(compressed);
  out("-->", 3);
}

template <class TTokens>
void Trimcore::runPass(TTokens& tokens) {
  bool verbatim = false;
  std::string verbatimTag;
  std::string scratch;

  Token* current = tokens.nextToken();
  // Whether white space came right before the current token.
  bool nextAfterWhiteSpace = false;
  for (;;) {
    const unsigned id = current->getId();
    if (id == S::EndOfInput) return;
    const std::string_view text = current->getView();
    const bool afterWhiteSpace = std::exchange(nextAfterWhiteSpace, false);

    // Inside a verbatim region every token goes out exactly as it came.
    if (verbatim) {
      switch (id) {
        case S::TagClose:
          if (lowerInto(closeTagName(text), scratch) == verbatimTag) {
            verbatim = false;
            S::f_spaceCRLFStore = false;
          }
          output.write(text.data(), text.size());
          break;
        default:
          if (!writePunctuation(id)) output.write(text.data(), text.size());
      }
      current = tokens.nextToken();
      continue;
    }

    switch (id) {
      case S::Blanks:
      case S::LineBreaks: {
        Token* prev = tokens.getPrevToken(0);
        Token* next;
        do next = tokens.nextToken();
        while (isWhiteSpace(next->getId()));
        if (isNeedSpace(prev, static_cast<int>(id), next, true) || keepsEqualsApart(prev, next)) {
          output.write(id == S::Blanks ? " " : "\n", 1);
        }
        current = next;
        nextAfterWhiteSpace = true;
        continue;
      }
      case S::Word:
      case S::Quoted:
        if (tokens.getPrevToken(0)->getId() == S::Equals) {
          current = writeAttributeValue(tokens, scratch);
          continue;
        }
        output.write(text.data(), text.size());
        break;
      case S::TagOpen: {
        const TagInfo& info = findTagLowering(text.substr(1), scratch);
        if (info.notCompress) {
          verbatim = true;
          verbatimTag.assign(scratch);
          S::f_spaceCRLFStore = true;
        }
        if (info.deleting) {
          current = skipRemovedOpeningTag(tokens, *this);
          continue;
        }
        if (info.change) {
          out(info.tagWithLTTo);
        } else {
          output.write(text.data(), text.size());
        }
        break;
      }
      case S::TagClose: {
        const TagInfo& info = findTagLowering(closeTagName(text), scratch);
        if (info.change && !info.deleting) {
          out(info.closeTagTo);
        } else if (!info.deleting) {
          output.write(text.data(), text.size());
        }
        break;
      }
      case S::Comment: {
        const Token* prev = tokens.getPrevToken(0);
        writeComment(current->getText(),
                     !afterWhiteSpace && prev->getId() == S::Text && mayJoinWithNext(prev->getView()));
        break;
      }
      default:
        if (!writePunctuation(id)) output.write(text.data(), text.size());
    }
    current = tokens.nextToken();
  }
}

void Trimcore::process(cpp_ptk::FileStringProviderFullRead& source, const std::string& outputFileName) {
  refuseByteZero(source.data(), source.size());
  HTMLScannerTempl<cpp_ptk::FileStringProviderFullRead> scanner;
  scanner.init(source);
  cpp_ptk::BufferedScannerTempl<HTMLScannerTempl<cpp_ptk::FileStringProviderFullRead>> tokens(scanner,
                                                                                              kHistorySize);
  output.setName(outputFileName);
  output.open();
  StoreFlagGuard storeFlag;
  runPass(tokens);
  output.close();
}

void Trimcore::process(const std::string& text) {
  refuseByteZero(text.data(), text.size());
  passOverText(text);
}

void Trimcore::passOverText(const std::string& text) {
  cpp_ptk::SimpleStringProvider source(text);
  HTMLScannerTempl<cpp_ptk::SimpleStringProvider> scanner;
  scanner.init(source);
  cpp_ptk::BufferedScannerTempl<HTMLScannerTempl<cpp_ptk::SimpleStringProvider>> tokens(scanner, kHistorySize);
  StoreFlagGuard storeFlag;
  runPass(tokens);
}

}  // namespace HTML

namespace HTML {

void Trimcore::process(const std::string& text, const std::string& outputFileName) {
  refuseByteZero(text.data(), text.size());
  output.setName(outputFileName);
  output.open();
  passOverText(text);
  output.close();
}

}  // namespace HTML

namespace HTML {

namespace {

// Sends the output into a string until it goes out of scope.
class ResultCapture {
 public:
  ResultCapture(lib::OutputFile& output, std::string& result) : m_output(output), m_outer(output.setCapture(&result)) {}
  ~ResultCapture() { m_output.setCapture(m_outer); }
  ResultCapture(const ResultCapture&) = delete;
  ResultCapture& operator=(const ResultCapture&) = delete;

 private:
  lib::OutputFile& m_output;
  std::string* m_outer;
};

}  // namespace

void Trimcore::processInto(cpp_ptk::FileStringProviderFullRead& source, std::string& result) {
  refuseByteZero(source.data(), source.size());
  HTMLScannerTempl<cpp_ptk::FileStringProviderFullRead> scanner;
  scanner.init(source);
  cpp_ptk::BufferedScannerTempl<HTMLScannerTempl<cpp_ptk::FileStringProviderFullRead>> tokens(scanner, kHistorySize);
  ResultCapture capture(output, result);
  StoreFlagGuard storeFlag;
  runPass(tokens);
}

void Trimcore::processInto(const std::string& text, std::string& result) {
  refuseByteZero(text.data(), text.size());
  ResultCapture capture(output, result);
  passOverText(text);
}

}  // namespace HTML
