// Turns the tokens of an input into one readable line, such as
// "TagOpen«<p» TagEnd Text«a»", for table-driven tests.
#pragma once

#include <string>

#include "scanner/exception.h"
#include "scanner/html_scanner.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"

namespace trimlet_test {

inline const char* tokenName(unsigned id) {
  using S = HTML::HTMLScanner;
  // clang-format off
  switch (id) {
    case S::QuotedSpaced: return "QuotedSpaced";
    case S::Blanks: return "Blanks";
    case S::LineBreaks: return "LineBreaks";
    case S::TagOpen: return "TagOpen";
    case S::TagClose: return "TagClose";
    case S::Comment: return "Comment";
    case S::TagEnd: return "TagEnd";
    case S::EmptyTagEnd: return "EmptyTagEnd";
    case S::Equals: return "Equals";
    case S::Text: return "Text";
    case S::Word: return "Word";
    case S::Quoted: return "Quoted";
    case S::EndOfInput: return "EndOfInput";
    default: return "?";
  }
  // clang-format on
}

// A source that offers nothing but getNextChar(), so the driver reads it byte
// by byte through its lexeme buffer.
class ByteByByteProvider {
 public:
  explicit ByteByByteProvider(const std::string& text) : m_text(text) {}
  char getNextChar() { return m_pos < m_text.size() ? m_text[m_pos++] : 0; }

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

// The tokens of the input, or "error N: message" after the tokens handed out
// before a scanner failure.
template <class Provider = cpp_ptk::SimpleStringProvider>
std::string dumpTokens(const std::string& input) {
  Provider source(input);
  HTML::HTMLScannerTempl<Provider> scanner;
  std::string out;
  try {
    scanner.init(source);
    while (scanner.hasMoreTokens()) {
      cpp_ptk::Token* token = scanner.nextToken();
      if (!out.empty()) out += ' ';
      out += tokenName(token->getId());
      if (!token->getText().empty()) out += "«" + token->getText() + "»";
      scanner.releaseToken(token);
    }
  } catch (const cpp_ptk::ScannerException& e) {
    if (!out.empty()) out += ' ';
    out += "error " + std::to_string(e.getCode()) + ": " + e.getMessage();
  }
  return out;
}

}  // namespace trimlet_test
