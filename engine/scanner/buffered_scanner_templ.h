// A look-back wrapper around a scanner driver.
#pragma once

#include <vector>

#include "scanner/token.h"

namespace cpp_ptk {

// Keeps the current token and a ring of the most recent tokens that are not
// blank runs, so that a caller can look back past white space.
template <class TScanner>
class BufferedScannerTempl {
 public:
  BufferedScannerTempl(TScanner& scanner, unsigned historySize)
      : m_scanner(scanner), m_history(historySize, nullptr), m_historySize(historySize) {}

  BufferedScannerTempl(const BufferedScannerTempl&) = delete;
  BufferedScannerTempl& operator=(const BufferedScannerTempl&) = delete;

  virtual ~BufferedScannerTempl() {
    for (Token*& token : m_history) m_scanner.releaseToken(token);
    if (m_current) m_scanner.releaseToken(m_current);
  }

  // Moves the current token into the history (blank runs are given back
  // instead) and fetches the next one.
  Token* nextToken() {
    if (m_current) {
      const unsigned id = m_current->getId();
      if (id == TScanner::Blanks || id == TScanner::LineBreaks) {
        m_scanner.releaseToken(m_current);
      } else {
        if (++m_head == m_historySize) m_head = 0;
        if (m_history[m_head]) m_scanner.releaseToken(m_history[m_head]);
        m_history[m_head] = m_current;
      }
      // Not current any more: a failing fetch must not leave it held twice.
      m_current = nullptr;
    }
    m_current = m_scanner.nextToken();
    return m_current;
  }

  Token* getCurrentToken() {
    if (!m_current) nextToken();
    return m_current;
  }

  // The previous current token is neither given back nor kept.
  void setCurrentToken(Token* token) { m_current = token; }

  // The n-th newest history entry (0 is the newest), or the end token.
  Token* getPrevToken(unsigned n) {
    const unsigned slot = n <= m_head ? m_head - n : m_head + m_historySize - n;
    Token* token = m_history[slot];
    return token ? token : m_scanner.getEndToken();
  }

  // Gives back a token that neither the current slot nor the history holds.
  void releaseToken(Token*& token) {
    if (token == m_current) return;
    for (Token* held : m_history)
      if (held == token) return;
    m_scanner.releaseToken(token);
  }

  TScanner& getScanner() { return m_scanner; }

 private:
  TScanner& m_scanner;
  std::vector<Token*> m_history;
  unsigned m_historySize;
  Token* m_current = nullptr;
  unsigned m_head = 0;
};

}  // namespace cpp_ptk
