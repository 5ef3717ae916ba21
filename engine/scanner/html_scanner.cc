// The HTML automaton's tables, built at compile time from the byte classes
// and the per-state rows below, so that the source reads like the tables.
#include "scanner/html_scanner.h"

#include <array>
#include <cstddef>

namespace HTML {

constinit thread_local bool HTMLScanner::f_spaceCRLFStore TRIMLET_TLS_FAST = false;

HTMLScanner::~HTMLScanner() = default;

namespace {

using State = std::uint8_t;
constexpr State __ = 255;  // a dash in the rows: no transition, no id, no switch

// Byte classes. Within a class every state has the same transition for every
// byte. K0 to K14 are the classic classes; K15 and K16 were split off K0 so
// that single quotes and letters can be told apart.
enum ByteClass : std::uint8_t {
  K0,   // every byte not listed below
  K1,   // tab
  K2,   // line feed
  K3,   // carriage return
  K4,   // blank
  K5,   // "!"
  K6,   // double quote
  K7,   // "&"
  K8,   // "+", ",", "."
  K9,   // "-"
  K10,  // "/"
  K11,  // digits
  K12,  // "<"
  K13,  // "="
  K14,  // ">"
  K15,  // single quote
  K16,  // ASCII letters and "?"
  ClassCount,
};
constexpr std::size_t kClassicClassCount = 15;

constexpr std::array<std::uint8_t, 256> buildByteClasses() {
  std::array<std::uint8_t, 256> classes{};
  for (int b = 0; b < 256; ++b) classes[b] = K0;
  classes['\t'] = K1;
  classes['\n'] = K2;
  classes['\r'] = K3;
  classes[' '] = K4;
  classes['!'] = K5;
  classes['"'] = K6;
  classes['&'] = K7;
  classes['+'] = K8;
  classes[','] = K8;
  classes['.'] = K8;
  classes['-'] = K9;
  classes['/'] = K10;
  for (int b = '0'; b <= '9'; ++b) classes[b] = K11;
  classes['<'] = K12;
  classes['='] = K13;
  classes['>'] = K14;
  classes['\''] = K15;
  for (int b = 'A'; b <= 'Z'; ++b) classes[b] = K16;
  for (int b = 'a'; b <= 'z'; ++b) classes[b] = K16;
  classes['?'] = K16;
  return classes;
}
constexpr std::array<std::uint8_t, 256> kByteClasses = buildByteClasses();

struct ClassicRow {
  State id;
  State switchTo;
  State next[kClassicClassCount];
};

// The classic automaton has 67 states: 0 to 6 unfinished, 7 on accepting.
constexpr int kClassicStateCount = 67;
constexpr int kFirstAcceptingState = 7;
static_assert(kClassicStateCount == HTMLScanner::AfterEquals, "the added states follow the classic ones");

// The classic states that the changes in buildRows() touch.
enum ClassicState : State {
  CommentBrokenDash = 2,         // comment, run broken: "-"
  CommentAfterDashDash = 3,      // comment, run broken, after "--"
  CommentAfterDashDashRun = 4,   // comment, run broken, after "--"
  CommentDashAfterDashDash = 5,  // comment, run broken: "-" after "--"
  CommentAfterDashDashDash = 6,  // comment, run broken, after "--"
  TagSlash = 8,                  // tag mode: "/"
  TagDigits = 9,                 // tag mode: word of digits
  TagWord = 10,                  // tag mode: word
  QuotedWithBlank = 11,          // tag mode: double-quoted value after a blank
  TagEquals = 13,                // tag mode: "="
  QuotedWithBlankEndedByLF = 14,
  QuotedWithBlankClosed = 16,
  TagWordTail = 17,      // tag mode: word
  QuotedEndedByLF = 20,  // quoted value without a blank
  QuotedNoBlankYet = 22,
  QuotedWithBlankEndedByCR = 23,
  ClosingTagEnd = 25,  // tag mode: closing tag with ">"
  ClosingTagName = 26,
  TagLessThanSlash = 27,  // tag mode: "</"
  QuotedEndedByCR = 28,   // quoted value without a blank
  QuotedClosed = 29,      // quoted value without a blank
  TagLessThan = 30,       // tag mode: "<"
  QuoteOpened = 31,
  CommentNameDash = 36,  // comment, name bytes only: "-"
  CommentNameDashDash = 38,
  ContentLessThan = 39,  // content mode: "<"
  CommentClosed = 40,    // "-->"
  CommentOpened = 48,    // content mode: "<!--"
  CommentNameAfterDashDash = 49,
  CommentDashDash = 50,  // comment, run broken: "--"
  ContentText = 54,
  CommentNameDashDashAgain = 57,
  CommentDashDashAgain = 64,
};

// The classic automaton: token id, switch and next state per byte class.
// clang-format off
constexpr ClassicRow kClassicRows[kClassicStateCount] = {
    //       id  sw    K0  K1  K2  K3  K4  K5  K6  K7  K8  K9 K10 K11 K12 K13 K14
    /*  0 */ {__, __, {10, 18,  7, 32, 19, 10, 31, 17, 17, 10,  8,  9, 30, 13, 21}},  // start of a token in tag mode
    /*  1 */ {__, __, {54, 47, 65, 62, 63, 54, 54, 54, 54, 54, 54, 54, 39, 54, 54}},  // start of a token in content mode
    /*  2 */ {__, __, {51, 51, 51, 51, 51, 51, 51, 51, 51, 50, 51, 51, 51, 51, 51}},  // comment, run broken: "-"
    /*  3 */ {__, __, { 4,  4,  4,  4,  4,  4,  4,  4,  4,  5,  4,  4,  4,  4,  4}},  // comment, run broken, after "--"
    /*  4 */ {__, __, { 4,  4,  4,  4,  4,  4,  4,  4,  4,  5,  4,  4,  4,  4,  4}},  // comment, run broken, after "--"
    /*  5 */ {__, __, { 6,  6,  6,  6,  6,  6,  6,  6,  6, 64,  6,  6,  6,  6,  6}},  // comment, run broken: "-" after "--"
    /*  6 */ {__, __, { 4,  4,  4,  4,  4,  4,  4,  4,  4,  5,  4,  4,  4,  4,  4}},  // comment, run broken, after "--"
    /*  7 */ { 3, __, {__, 12, 35, 15, 33, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run with a line break
    /*  8 */ {17, __, {17, __, __, __, __, 17, __, 17, 17, 17, 17, 17, __, __, 24}},  // tag mode: "/"
    /*  9 */ {17, __, {10, __, __, __, __, 10, __, 17, 17, 10, 17,  9, __, __, __}},  // tag mode: word of digits
    /* 10 */ {17, __, {10, __, __, __, __, 10, __, 17, 17, 10, 17, 10, __, __, __}},  // tag mode: word
    /* 11 */ { 1, __, {11, 11, 14, 23, 11, 11, 16, 11, 11, 11, 11, 11, 11, 11, 11}},  // tag mode: double-quoted value after a blank
    /* 12 */ { 3, __, {__, 12, 35, 15, 33, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run with a line break
    /* 13 */ { 9, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: "="
    /* 14 */ { 1, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: quoted value with a blank, ended by LF
    /* 15 */ { 3, __, {__, 12, 35, 15, 33, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run with a line break
    /* 16 */ { 1, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: quoted value with a blank, closed
    /* 17 */ {17, __, {17, __, __, __, __, 17, __, 17, 17, 17, 17, 17, __, __, __}},  // tag mode: word
    /* 18 */ { 2, __, {__, 18,  7, 32, 19, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run
    /* 19 */ { 2, __, {__, 18,  7, 32, 19, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run
    /* 20 */ {30, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: quoted value without a blank, ended by LF
    /* 21 */ { 7,  1, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: ">"
    /* 22 */ { 1, __, {22, 22, 20, 28, 11, 22, 29, 22, 22, 22, 22, 22, 22, 22, 22}},  // tag mode: quoted value, no blank yet
    /* 23 */ { 1, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: quoted value with a blank, ended by CR
    /* 24 */ { 8,  1, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: "/>"
    /* 25 */ { 5, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: closing tag with ">"
    /* 26 */ { 5, __, {26, __, __, __, __, 26, 26, __, 26, 26, __, 26, __, 26, 25}},  // tag mode: closing tag name
    /* 27 */ {17, __, {26, __, __, __, __, 26, 26, __, 26, 26, __, 26, __, 26, __}},  // tag mode: "</"
    /* 28 */ {30, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: quoted value without a blank, ended by CR
    /* 29 */ {30, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // tag mode: quoted value without a blank, closed
    /* 30 */ {17, __, {34, __, __, __, __, 34, 34, __, 34, 34, 27, 34, __, 34, __}},  // tag mode: "<"
    /* 31 */ { 1, __, {22, 22, 20, 28, 11, 22, 29, 22, 22, 22, 22, 22, 22, 22, 22}},  // tag mode: opening double quote
    /* 32 */ { 3, __, {__, 12, 35, 15, 33, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run with a line break
    /* 33 */ { 3, __, {__, 12, 35, 15, 33, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run with a line break
    /* 34 */ { 4,  0, {34, __, __, __, __, 34, 34, __, 34, 34, __, 34, __, 34, __}},  // tag mode: opening tag name
    /* 35 */ { 3, __, {__, 12, 35, 15, 33, __, __, __, __, __, __, __, __, __, __}},  // tag mode: blank run with a line break
    /* 36 */ { 4,  0, {66, 51, 51, 51, 51, 66, 66, 51, 66, 38, 51, 66, 51, 66, 51}},  // comment, name bytes only: "-"
    /* 37 */ {15, __, {41, __, __, __, __, 41, 41, __, 41, 41, __, 41, __, 41, __}},  // content mode: "</"
    /* 38 */ { 6, __, {49,  3,  3,  3,  3, 49, 49,  3, 49, 38,  3, 49,  3, 49, 40}},  // comment, name bytes only: "--"
    /* 39 */ {15, __, {61, __, __, __, __, 46, 61, __, 61, 61, 37, 61, __, 61, __}},  // content mode: "<"
    /* 40 */ { 6, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // comment closed by "-->"
    /* 41 */ { 5, __, {41, __, __, __, __, 41, 41, __, 41, 41, __, 41, __, 41, 56}},  // content mode: closing tag name
    /* 42 */ { 4,  0, {42,  4,  4,  4,  4, 42, 42,  4, 42, 58,  4, 42,  4, 42,  4}},  // comment, name bytes only: name bytes after "--"
    /* 43 */ { 3, __, {__, 52, 59, 53, 43, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run with a line break
    /* 44 */ { 6, __, {44, 55, 55, 55, 55, 44, 44, 55, 44, 36, 55, 44, 55, 44, 55}},  // comment, name bytes only
    /* 45 */ { 4,  0, {61, __, __, __, __, 61, 61, __, 61, 48, __, 61, __, 61, __}},  // content mode: "<!-"
    /* 46 */ { 4,  0, {61, __, __, __, __, 61, 61, __, 61, 45, __, 61, __, 61, __}},  // content mode: "<!"
    /* 47 */ { 2, __, {__, 47, 65, 62, 63, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run
    /* 48 */ { 6, __, {44, 55, 55, 55, 55, 44, 44, 55, 44, 36, 55, 44, 55, 44, 55}},  // content mode: "<!--", comment opened
    /* 49 */ { 4,  0, {42,  4,  4,  4,  4, 42, 42,  4, 42, 58,  4, 42,  4, 42,  4}},  // comment, name bytes only: name byte after "--"
    /* 50 */ { 6, __, { 3,  3,  3,  3,  3,  3,  3,  3,  3, 50,  3,  3,  3,  3, 40}},  // comment, run broken: "--"
    /* 51 */ { 6, __, {55, 55, 55, 55, 55, 55, 55, 55, 55,  2, 55, 55, 55, 55, 55}},  // comment, run broken
    /* 52 */ { 3, __, {__, 52, 59, 53, 43, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run with a line break
    /* 53 */ { 3, __, {__, 52, 59, 53, 43, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run with a line break
    /* 54 */ {15, __, {54, __, __, __, __, 54, 54, 54, 54, 54, 54, 54, __, 54, 54}},  // content mode: text
    /* 55 */ { 6, __, {55, 55, 55, 55, 55, 55, 55, 55, 55,  2, 55, 55, 55, 55, 55}},  // comment, run broken
    /* 56 */ { 5, __, {__, __, __, __, __, __, __, __, __, __, __, __, __, __, __}},  // content mode: closing tag with ">"
    /* 57 */ { 6, __, {49,  3,  3,  3,  3, 49, 49,  3, 49, 57,  3, 49,  3, 49, 40}},  // comment, name bytes only: "--" after "--"
    /* 58 */ { 4,  0, {60,  6,  6,  6,  6, 60, 60,  6, 60, 57,  6, 60,  6, 60,  6}},  // comment, name bytes only: "-" after "--"
    /* 59 */ { 3, __, {__, 52, 59, 53, 43, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run with a line break
    /* 60 */ { 4,  0, {42,  4,  4,  4,  4, 42, 42,  4, 42, 58,  4, 42,  4, 42,  4}},  // comment, name bytes only: name bytes after "--"
    /* 61 */ { 4,  0, {61, __, __, __, __, 61, 61, __, 61, 61, __, 61, __, 61, __}},  // content mode: opening tag name
    /* 62 */ { 3, __, {__, 52, 59, 53, 43, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run with a line break
    /* 63 */ { 2, __, {__, 47, 65, 62, 63, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run
    /* 64 */ { 6, __, { 3,  3,  3,  3,  3,  3,  3,  3,  3, 64,  3,  3,  3,  3, 40}},  // comment, run broken: "--" after "--"
    /* 65 */ { 3, __, {__, 52, 59, 53, 43, __, __, __, __, __, __, __, __, __, __}},  // content mode: blank run with a line break
    /* 66 */ { 6, __, {44, 55, 55, 55, 55, 44, 44, 55, 44, 36, 55, 44, 55, 44, 55}},  // comment, name bytes only: name byte after "-"
};
// clang-format on

struct Row {
  bool accepting;
  std::uint32_t id;
  std::uint32_t switchTo;
  State next[ClassCount];
};
using Rows = std::array<Row, HTMLScanner::StateCount>;

constexpr Row fromClassic(const ClassicRow& classic, int state) {
  Row row{};
  row.accepting = state >= kFirstAcceptingState;
  row.id = classic.id == __ ? 0 : classic.id;
  row.switchTo = classic.switchTo == __ ? HTMLScanner::NoSwitch : classic.switchTo;
  for (std::size_t k = 0; k < kClassicClassCount; ++k) row.next[k] = classic.next[k];
  // The split-off classes behave like K0 in every classic state.
  row.next[K15] = classic.next[K0];
  row.next[K16] = classic.next[K0];
  return row;
}

constexpr Row emptyRow() {
  Row row{};
  row.accepting = false;
  row.id = 0;
  row.switchTo = HTMLScanner::NoSwitch;
  for (auto& next : row.next) next = __;
  return row;
}

constexpr Rows buildRows() {
  Rows rows{};
  for (int s = 0; s < kClassicStateCount; ++s) rows[s] = fromClassic(kClassicRows[s], s);
  for (int s = kClassicStateCount; s < HTMLScanner::StateCount; ++s) rows[s] = emptyRow();
  constexpr State kTagStart = HTMLScanner::TagModeStart;

  // Values across lines. A line break inside a double-quoted value counts
  // like a blank: the value is QuotedSpaced and is written unchanged, instead
  // of being cut at the break (the states ended by LF or CR become
  // unreachable).
  for (State s : {QuoteOpened, QuotedNoBlankYet, QuotedWithBlank}) {
    rows[s].next[K2] = QuotedWithBlank;
    rows[s].next[K3] = QuotedWithBlank;
  }

  // A quote opens a value only right after "=". "=" switches to AfterEquals,
  // a copy of the tag-mode start; the token after it switches back.
  rows[HTMLScanner::AfterEquals] = rows[kTagStart];
  rows[TagEquals].switchTo = HTMLScanner::AfterEquals;
  for (State s : {TagSlash, TagDigits, TagWord, QuotedWithBlank, QuotedWithBlankEndedByLF, QuotedWithBlankClosed,
                  TagWordTail, QuotedEndedByLF, QuotedNoBlankYet, QuotedWithBlankEndedByCR, ClosingTagEnd,
                  ClosingTagName, TagLessThanSlash, QuotedEndedByCR, QuotedClosed, TagLessThan, QuoteOpened}) {
    rows[s].switchTo = kTagStart;
  }
  // Elsewhere a stray double quote is a word byte.
  rows[kTagStart].next[K6] = TagWord;
  rows[TagSlash].next[K6] = TagWordTail;
  rows[TagDigits].next[K6] = TagWord;
  rows[TagWord].next[K6] = TagWord;
  rows[TagWordTail].next[K6] = TagWordTail;

  // Single-quoted values, opened right after "=" and taken whole.
  rows[HTMLScanner::AfterEquals].next[K15] = HTMLScanner::SingleQuoted;
  Row& open = rows[HTMLScanner::SingleQuoted];
  open.accepting = true;
  open.id = HTMLScanner::QuotedSpaced;
  open.switchTo = kTagStart;
  for (auto& next : open.next) next = HTMLScanner::SingleQuoted;
  open.next[K15] = HTMLScanner::SingleQuotedClosed;
  Row& closed = rows[HTMLScanner::SingleQuotedClosed];
  closed.accepting = true;
  closed.id = HTMLScanner::QuotedSpaced;
  closed.switchTo = kTagStart;

  // "<" in text opens a tag only before a letter, "?", "!" or "/"; before
  // anything else it is text.
  for (ByteClass k : {K0, K6, K8, K9, K11, K13, K15}) rows[ContentLessThan].next[k] = ContentText;

  // Short comments: "<!-->" and "<!--->" are whole comments.
  rows[CommentOpened].next[K14] = CommentClosed;
  rows[HTMLScanner::CommentOpenedDash] = rows[CommentNameDash];
  rows[HTMLScanner::CommentOpenedDash].next[K14] = CommentClosed;
  rows[CommentOpened].next[K9] = HTMLScanner::CommentOpenedDash;

  // "--!>" closes a comment as "-->" does. "!" after "--" goes to a copy of
  // the state it went to before, whose ">" closes the comment.
  rows[HTMLScanner::CommentDashDashBang] = rows[CommentAfterDashDash];
  rows[HTMLScanner::CommentDashDashBang].next[K14] = CommentClosed;
  for (State s : {CommentDashDash, CommentDashDashAgain}) rows[s].next[K5] = HTMLScanner::CommentDashDashBang;
  rows[HTMLScanner::CommentNameDashDashBang] = rows[CommentNameAfterDashDash];
  rows[HTMLScanner::CommentNameDashDashBang].next[K14] = CommentClosed;
  for (State s : {CommentNameDashDash, CommentNameDashDashAgain}) {
    rows[s].next[K5] = HTMLScanner::CommentNameDashDashBang;
  }

  // A comment cut off by the end of input is a comment up to there, as a
  // parser reads it. The states of a comment after an inner "--" are
  // unfinished in the classic table; each has a transition for every byte,
  // so a token ends in one of them only at the end of input, where it now
  // is a comment too instead of a failure.
  for (State s : {CommentBrokenDash, CommentAfterDashDash, CommentAfterDashDashRun, CommentDashAfterDashDash,
                  CommentAfterDashDashDash}) {
    rows[s].accepting = true;
    rows[s].id = HTMLScanner::Comment;
  }
  rows[HTMLScanner::CommentDashDashBang].accepting = true;
  rows[HTMLScanner::CommentDashDashBang].id = HTMLScanner::Comment;

  return rows;
}
constexpr Rows kRows = buildRows();

using Transits = HTMLScanner::Transits;
constexpr Transits buildTransits() {
  Transits transits{};
  for (int s = 0; s < HTMLScanner::StateCount; ++s) {
    for (int b = 0; b < 256; ++b) {
      const State next = kRows[s].next[kByteClasses[b]];
      transits[s][b] = next == __ ? State{HTMLScanner::NoTransition} : next;
    }
    // The byte 0 ends the input and never takes a step; without a transition
    // for it a scan over a zero-terminated text stops there by itself.
    transits[s][0] = HTMLScanner::NoTransition;
  }
  return transits;
}

template <typename T, typename F>
constexpr std::array<T, HTMLScanner::StateCount> column(F field) {
  std::array<T, HTMLScanner::StateCount> out{};
  for (int s = 0; s < HTMLScanner::StateCount; ++s) out[s] = field(kRows[s]);
  return out;
}

constexpr Transits kTransits = buildTransits();
constexpr auto kPriorities = column<std::uint32_t>([](const Row& r) { return r.id; });
constexpr auto kSwitchers = column<std::uint32_t>([](const Row& r) { return r.switchTo; });
constexpr auto kAccepting = column<bool>([](const Row& r) { return r.accepting; });

// A state with a self-loop on at least this many of the byte classes.
constexpr int kLongRunClasses = 8;
constexpr HTMLScanner::PerState<bool> buildLongRuns() {
  HTMLScanner::PerState<bool> longRuns{};
  for (int s = 0; s < HTMLScanner::StateCount; ++s) {
    int loops = 0;
    for (State next : kRows[s].next) loops += next == s;
    longRuns[s] = loops >= kLongRunClasses;
  }
  return longRuns;
}

// The classic rows must be complete: every unfinished state has a transition
// for every byte.
constexpr bool unfinishedStatesAreTotal() {
  for (int s = 0; s < HTMLScanner::StateCount; ++s) {
    if (kRows[s].accepting) continue;
    for (State next : kRows[s].next)
      if (next == __) return false;
  }
  return true;
}
static_assert(unfinishedStatesAreTotal());

}  // namespace

// Constant-initialised from the compile-time tables above.
constinit const HTMLScanner::Transits HTMLScanner::ms_Transits = kTransits;
constinit const HTMLScanner::PerState<std::uint32_t> HTMLScanner::ms_Priorities = kPriorities;
constinit const HTMLScanner::PerState<std::uint32_t> HTMLScanner::ms_Switchers = kSwitchers;
constinit const HTMLScanner::PerState<bool> HTMLScanner::ms_Accepting = kAccepting;
constinit const HTMLScanner::PerState<bool> HTMLScanner::ms_LongRuns = buildLongRuns();

}  // namespace HTML
