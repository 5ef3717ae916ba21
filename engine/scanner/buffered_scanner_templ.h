// A look-back wrapper around a scanner driver.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "scanner/token.h"
#include "trimlet_export.h"

namespace cpp_ptk {

// Keeps the current token and the most recent tokens that are not blank
// runs, so that a caller can look back past white space. The tokens live in
// a fixed ring that the wrapper fills in place: a fetch writes the next
// slot, or the current one again when the current token is a blank run (or
// was discarded), which keeps it out of the history. A token handed out
// stays as it is until the ring comes round to its slot again: while it is
// current or in the history, and at least for kRingSize - 1 fetches.
template <class TScanner>
class BufferedScannerTempl {
 public:
  static constexpr unsigned kRingSize = 8;
  static_assert((kRingSize & (kRingSize - 1)) == 0, "the ring wraps by a mask");
  static_assert(TScanner::LineBreaks == TScanner::Blanks + 1, "one test tells white space");

  // Keeps `historySize` tokens besides the current one; fewer than the ring
  // holds.
  BufferedScannerTempl(TScanner& scanner, unsigned historySize) : m_scanner(scanner) {
    if (historySize >= kRingSize) throw std::invalid_argument("look-back history too long for the ring");
    for (Token& token : m_ring) token.set(TScanner::EndOfInput, std::string_view());
  }

  BufferedScannerTempl(const BufferedScannerTempl&) = delete;
  BufferedScannerTempl& operator=(const BufferedScannerTempl&) = delete;

  virtual ~BufferedScannerTempl() = default;

  // Moves the current token into the history (blank runs are overwritten
  // instead) and fetches the next one.
  TRIMLET_ALWAYS_INLINE Token* nextToken() {
    const unsigned slot = (m_current + m_step) & kMask;
    Token& token = m_ring[slot];
    const unsigned id = m_scanner.fetch(token);
    m_current = slot;
    m_step = id - TScanner::Blanks > TScanner::LineBreaks - TScanner::Blanks;
    return &token;
  }

  Token* getCurrentToken() {
    if (m_current == kNotStarted) return nextToken();
    return &m_ring[m_current];
  }

  // Keeps the current token out of the history: the next fetch takes its
  // slot, as it does a blank run's.
  void discardCurrentToken() { m_step = 0; }

  // The n-th newest history entry (0 is the newest); a token with the end
  // id where the history does not reach back that far.
  Token* getPrevToken(unsigned n) { return &m_ring[(m_current - 1 - n) & kMask]; }

  TScanner& getScanner() { return m_scanner; }

 private:
  static constexpr unsigned kMask = kRingSize - 1;
  // Outside the ring, and the first fetch still takes slot 0.
  static constexpr unsigned kNotStarted = kRingSize;

  TScanner& m_scanner;
  Token m_ring[kRingSize];
  // The current token's slot, and how far the next fetch moves on from it:
  // 1, or 0 to overwrite it.
  unsigned m_current = kNotStarted;
  unsigned m_step = 0;
};

}  // namespace cpp_ptk
