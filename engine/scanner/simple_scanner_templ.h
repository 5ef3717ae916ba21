// The generic table-driven scanner driver.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "scanner/exception.h"
#include "scanner/token.h"
#include "trimlet_export.h"

namespace cpp_ptk {

// A source whose bytes lie in memory, followed by a byte 0: the driver then
// scans them in place instead of byte by byte through getNextChar().
template <class TProvider>
concept ContiguousSource = requires(const TProvider& p) {
  { p.data() } -> std::convertible_to<const char*>;
  { p.position() } -> std::convertible_to<std::size_t>;
};

// Runs the automaton of the scanner definition TScanner over a character
// source of type TProvider. Tokens are cut by longest match without backing
// up; one token is always scanned ahead, held as plain data (its id and
// where its bytes lie). fetch() fills a token the caller owns; nextToken()
// hands out a token from a small pool, to be given back with
// releaseToken(). The lexeme bytes of a source read byte by byte collect in
// one reused buffer, so a warm driver allocates nothing per token.
template <class TScanner, class TProvider>
class SimpleScannerTempl : public TScanner {
 public:
  using State = std::uint32_t;
  static constexpr int kPoolCapacity = 10;
  static constexpr unsigned kInitialBufferBits = 8;

  SimpleScannerTempl() : m_endToken(new Token(TScanner::EndOfInput, std::string())) {
    m_buffer = static_cast<char*>(std::malloc(m_bufferSize));
    if (!m_buffer) throw std::bad_alloc();
  }

  SimpleScannerTempl(const SimpleScannerTempl&) = delete;
  SimpleScannerTempl& operator=(const SimpleScannerTempl&) = delete;

  virtual ~SimpleScannerTempl() {
    for (int i = 0; i < m_poolCount; ++i) delete m_pool[i];
    std::free(m_buffer);
    delete m_endToken;
  }

  // The start state of the first token, when it is not the definition's
  // first one; set before init().
  void setFirstStartState(State state) { m_startState = state; }

  // Attaches the source and scans the first token ahead.
  void init(TProvider& provider) {
    m_provider = &provider;
    m_bufferLength = 0;
    m_state = m_startState;
    m_aheadId = TScanner::EndOfInput;
    if constexpr (kContiguous) {
      m_next = reinterpret_cast<const unsigned char*>(provider.data() + provider.position());
      m_char = static_cast<char>(*m_next);
    } else {
      m_char = m_provider->getNextChar();
    }
    if (m_char != 0) scanToken();
  }

  // Goes on from byte `position` of a source held in memory, in the start
  // state `state`, as if the tokens had met there: the token scanned ahead
  // is dropped and the one at `position` scanned instead. For a caller that
  // knows better than the automaton where a run of bytes ends.
  void restartAt(std::size_t position, State state) requires ContiguousSource<TProvider> {
    m_next = reinterpret_cast<const unsigned char*>(m_provider->data() + position);
    m_char = static_cast<char>(*m_next);
    m_startState = state;
    m_state = state;
    m_aheadId = TScanner::EndOfInput;
    if (m_char != 0) scanToken();
  }

  // Fills `token` with the token scanned ahead and scans the next one. The
  // text rule of the scanner definition applies now, not when the token was
  // scanned. At the end of input, and before init(), the token gets the end
  // id and no bytes. Returns the token's id.
  TRIMLET_ALWAYS_INLINE std::uint32_t fetch(Token& token) {
    const std::uint32_t id = m_aheadId;
    if (id == TScanner::EndOfInput) {
      token.set(id, std::string_view());
      return id;
    }
    if constexpr (kContiguous) {
      // In place, the lexeme stays in the source; the token points at it.
      const char* lexeme = m_lexeme;
      const std::size_t length = m_lexemeLength;
      // A failing scan leaves the token untouched: the token before a
      // failing one is never handed out.
      scanToken();
      // A token without text keeps where its bytes lie, with no length.
      token.set(id, std::string_view(lexeme, TScanner::isStoreText(id) ? length : 0));
    } else {
      // The next scan reuses the buffer: the bytes are copied first.
      token.setOwnText(id, m_buffer, TScanner::isStoreText(id) ? m_lexemeLength : 0);
      scanToken();
    }
    return id;
  }

  // Hands out the token scanned ahead, from the pool, and scans the next
  // one; at the end of input, the end token.
  Token* nextToken() {
    if (!m_provider) throw ScannerException(kScannerNotInitialized, "Not initialized (nextToken())");
    if (m_aheadId == TScanner::EndOfInput) return m_endToken;
    Token* token = takeToken();
    try {
      fetch(*token);
    } catch (...) {
      releaseToken(token);
      throw;
    }
    return token;
  }

  bool hasMoreTokens() {
    if (!m_provider) throw ScannerException(kScannerNotInitialized, "Not initialized (hasMoreTokens())");
    return m_aheadId != TScanner::EndOfInput;
  }

  Token* getEndToken() { return m_endToken; }

  // Gives a token back: into the pool while it has room, else destroyed.
  // The end token is never pooled. The pointer is cleared in every case.
  void releaseToken(Token*& token) {
    if (token && token != m_endToken) {
      if (m_poolCount < kPoolCapacity) {
        m_pool[m_poolCount++] = token;
      } else {
        delete token;
      }
    }
    token = nullptr;
  }

  virtual void error(int code, const std::string& detail) { throw ScannerException(code, detail); }

  void checkEndOfInput() {
    if (m_state != m_startState && !TScanner::ms_Accepting[m_state]) error(kScannerUnexpectedEnd, "");
  }

  // Capacity of the lexeme buffer, in bytes.
  std::size_t getBufferSize() const { return m_bufferSize; }
  int getPoolCount() const { return m_poolCount; }

 private:
  static constexpr bool kContiguous = ContiguousSource<TProvider>;

  Token* takeToken() {
    if (m_poolCount > 0) return m_pool[--m_poolCount];
    return new Token();
  }

  void growBuffer() {
    const std::size_t size = std::size_t{1} << (m_bufferBits + 1);
    char* grown = static_cast<char*>(std::realloc(m_buffer, size));
    if (!grown) throw std::bad_alloc();
    m_buffer = grown;
    ++m_bufferBits;
    m_bufferSize = size;
  }

  void append(char c) {
    if (m_bufferLength == m_bufferSize) growBuffer();
    m_buffer[m_bufferLength++] = c;
  }

  // The input has ended after the byte that led into m_state: an unfinished
  // state other than the start state is an unexpected end of file. The
  // failure leaves as it was raised, with its words once.
  void endOfInput() {
    try {
      checkEndOfInput();
    } catch (...) {
      m_aheadId = TScanner::EndOfInput;
      throw;
    }
  }

  // Scans the token ahead: the longest run of bytes with transitions from
  // the start state on.
  TRIMLET_ALWAYS_INLINE void scanToken() {
    if constexpr (kContiguous) {
      scanTokenInPlace();
    } else {
      scanTokenByteByByte();
    }
  }

  // The hot loop: one table step per byte over the source's own memory; the
  // byte 0 after the text has no transition and stops the scan. Inlined
  // into fetch(), so that a token costs one call, not two. Every token
  // starts in the start state: m_state is only written where the input ends.
  TRIMLET_ALWAYS_INLINE void scanTokenInPlace() {
    const unsigned char* const start = m_next;
    const unsigned char* p = start;
    State state = m_startState;
    for (;;) {
      const State next = TScanner::ms_Transits[state][*p];
      if (next == TScanner::NoTransition) break;
      state = next;
      ++p;
      // Inside a long run the state stays put: its bytes can be tested
      // without waiting for each step's result.
      if (TScanner::ms_LongRuns[state]) {
        const auto& row = TScanner::ms_Transits[state];
        while (row[*p] == state) ++p;
      }
    }
    m_next = p;
    if (*p == 0) [[unlikely]] {
      // No byte was left: there is no token ahead.
      if (p == start) {
        m_aheadId = TScanner::EndOfInput;
        return;
      }
      m_char = 0;
      m_state = state;
      endOfInput();
    }
    m_lexeme = reinterpret_cast<const char*>(start);
    m_lexemeLength = static_cast<std::size_t>(p - start);
    finishToken(state);
  }

  void scanTokenByteByByte() {
    if (m_char == 0) {
      m_aheadId = TScanner::EndOfInput;
      return;
    }
    State state = m_state;
    char c = m_char;
    m_bufferLength = 0;
    for (;;) {
      const State next = TScanner::ms_Transits[state][static_cast<unsigned char>(c)];
      if (next == TScanner::NoTransition) break;
      state = next;
      append(c);
      c = m_provider->getNextChar();
      if (c == 0) {
        m_char = 0;
        m_state = state;
        endOfInput();
        break;
      }
    }
    m_char = c;
    m_state = state;
    m_lexemeLength = m_bufferLength;
    finishToken(state);
  }

  // Accepts the token that ended in state, or fails when the state is
  // unfinished, and applies the state's mode switch.
  TRIMLET_ALWAYS_INLINE void finishToken(State state) {
    if (!TScanner::ms_Accepting[state]) [[unlikely]] {
      m_aheadId = TScanner::EndOfInput;
      error(m_char == 0 ? kScannerUnexpectedEnd : kScannerParseError, "");
    }
    m_aheadId = TScanner::ms_Priorities[state];
    const std::uint32_t switchTo = TScanner::ms_Switchers[state];
    if (switchTo != TScanner::NoSwitch) m_startState = switchTo;
    if constexpr (!kContiguous) m_state = m_startState;
  }

  TProvider* m_provider = nullptr;
  // The look-ahead byte; in place, it is kept up to date only where the
  // input ends (0) or before the first scan.
  char m_char = 0;
  // In-place scanning: the look-ahead byte in the source's memory.
  const unsigned char* m_next = nullptr;
  // The token scanned ahead: its id (the end id when there is none), and
  // its bytes (in place: in the source; else the first m_lexemeLength bytes
  // of the buffer).
  std::uint32_t m_aheadId = TScanner::EndOfInput;
  const char* m_lexeme = nullptr;
  std::size_t m_lexemeLength = 0;
  Token* m_endToken = nullptr;
  State m_state = 0;
  State m_startState = 0;
  char* m_buffer = nullptr;
  unsigned m_bufferBits = kInitialBufferBits;
  std::size_t m_bufferSize = std::size_t{1} << kInitialBufferBits;
  std::size_t m_bufferLength = 0;
  Token* m_pool[kPoolCapacity] = {};
  int m_poolCount = 0;
};

}  // namespace cpp_ptk
