// The HTML scanner definition: the automaton that cuts HTML text into tokens,
// and the rules the generic drivers consult.
#pragma once

#include <array>
#include <cstdint>

#include "trimlet_export.h"

// The store flag is read for every token; the initial-exec model reaches it
// without a call into the dynamic loader, and one byte fits the static TLS
// space a dynamically loaded library may use.
#if defined(__GNUC__) && !defined(_WIN32)
#define TRIMLET_TLS_FAST __attribute__((tls_model("initial-exec")))
#else
#define TRIMLET_TLS_FAST
#endif

namespace HTML {

class TRIMLET_API HTMLScanner {
 public:
  // Token ids handed out by the HTML drivers.
  enum ETokenId : std::uint32_t {
    QuotedSpaced = 1,  // quoted value holding a blank, spanning lines or cut off
    Blanks = 2,        // blanks and tabs without a line break
    LineBreaks = 3,    // white space holding at least one CR or LF
    TagOpen = 4,       // "<" and a name; switches to tag mode
    TagClose = 5,      // "</" and a name, with a ">" that follows at once
    Comment = 6,       // "<!--" up to the first "-->"
    TagEnd = 7,        // ">"; switches to content mode
    EmptyTagEnd = 8,   // "/>"; switches to content mode
    Equals = 9,        // "="
    Text = 15,         // text between tags
    Word = 17,         // attribute names and unquoted values
    Quoted = 30,       // double-quoted value without a blank
    EndOfInput = 0xFFFFFFFFu,
  };

  // Automaton states. 0 and 1 start tokens in tag and content mode; the
  // states from 67 on extend the classic table so that attribute values,
  // "<" in text and short comments are read as HTML reads them.
  enum EState : std::uint8_t {
    TagModeStart = 0,
    ContentModeStart = 1,
    AfterEquals = 67,              // start state of the token after "="
    SingleQuoted = 68,             // inside a single-quoted value
    SingleQuotedClosed = 69,       // a single-quoted value with its closing quote
    CommentOpenedDash = 70,        // "<!---": a following ">" closes the comment
    CommentDashDashBang = 71,      // "--!" in a comment: a following ">" closes it
    CommentNameDashDashBang = 72,  // the same after name bytes only
    StateCount = 73,
    NoTransition = StateCount,  // marks a byte without a transition
  };

  using Transits = std::array<std::array<std::uint8_t, 256>, StateCount>;
  template <typename T>
  using PerState = std::array<T, StateCount>;

  // Next state per state and input byte, or NoTransition.
  static const Transits ms_Transits;
  // Token id per state (meaningful for accepting states).
  static const PerState<std::uint32_t> ms_Priorities;
  // Start state for the tokens after one that ended in a state, or NoSwitch
  // when the start state stays.
  static const PerState<std::uint32_t> ms_Switchers;
  // Whether a token may end in a state.
  static const PerState<bool> ms_Accepting;
  // States that most bytes leave unchanged (text, comments, values, names):
  // a scanner may skip such runs without following the state byte by byte.
  static const PerState<bool> ms_LongRuns;

  static constexpr std::uint32_t NoSwitch = 0xFFFFFFFFu;

  // While set, every token is handed out with its text; the optimizing pass
  // sets it while it copies a region unchanged. One flag per thread, so that
  // passes on different threads never disturb each other.
  static constinit thread_local bool f_spaceCRLFStore TRIMLET_TLS_FAST;

  HTMLScanner() = default;
  HTMLScanner(const HTMLScanner&) {}
  HTMLScanner& operator=(const HTMLScanner&) { return *this; }
  virtual ~HTMLScanner();

  bool isSkipId(std::uint32_t) const { return false; }

  // Blank runs, ">", "/>" and "=" go out without text unless the store flag
  // is set: their users go by the id alone.
  static bool isStoreText(std::uint32_t id) {
    constexpr std::uint32_t kWithoutText = 1u << Blanks | 1u << TagEnd | 1u << EmptyTagEnd | 1u << Equals;
    return id >= 32 || (kWithoutText >> id & 1u) == 0 || f_spaceCRLFStore;
  }

  static std::uint32_t getStateFromSymbol(std::uint8_t symbol, std::uint32_t state) {
    return ms_Transits[state][symbol];
  }
};

}  // namespace HTML
