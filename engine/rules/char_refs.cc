// Character references in their shortest form. The rewriting is greedy, one
// reference at a time, with checks on the bytes around each change; a run
// whose result does not read back as the same characters (which the checks
// should never let happen) is written unchanged.
#include "rules/char_refs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "ascii.h"
#include "rules/element_traits.h"
#include "rules/named_char_refs.h"

namespace HTML {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;
// Bytes that are not ASCII, or not valid UTF-8, are compared as themselves
// with this mark, so that they never equal a character.
constexpr char32_t kRawByte = 0x80000000u;

bool isAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAsciiAlpha(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool isAsciiAlnum(unsigned char c) { return isAsciiDigit(c) || isAsciiAlpha(c); }
bool isAsciiHexDigit(unsigned char c) { return isAsciiDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
using trimlet::asciiLower;
using trimlet::isHtmlSpace;

bool inAttribute(CharRefPlace place) { return place != CharRefPlace::Text; }

// Numeric references to C1 controls read as the windows-1252 characters.
constexpr std::array<char32_t, 32> kC1Replacements = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

std::size_t maxNameLength() {
  static const std::size_t length = [] {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < charrefs::kNamedCharRefCount; ++i)
      longest = std::max(longest, charrefs::kNamedCharRefs[i].name.size());
    return longest;
  }();
  return length;
}

// The names that start with each byte, as a range of the sorted table: the
// search for a name looks only there.
struct NameRange {
  std::uint16_t begin = 0;
  std::uint16_t end = 0;
};

const std::array<NameRange, 128>& namesByFirstByte() {
  static const std::array<NameRange, 128> ranges = [] {
    std::array<NameRange, 128> table{};
    for (std::size_t i = charrefs::kNamedCharRefCount; i-- > 0;) {
      const auto first = static_cast<unsigned char>(charrefs::kNamedCharRefs[i].name[0]);
      if (first >= table.size()) continue;
      if (table[first].end == 0) table[first].end = static_cast<std::uint16_t>(i + 1);
      table[first].begin = static_cast<std::uint16_t>(i);
    }
    return table;
  }();
  return ranges;
}

const charrefs::NamedCharRef* searchName(std::string_view name);

// The names pages use most, found once.
struct CommonName {
  std::string_view name;
  const charrefs::NamedCharRef* entry;
};

const std::array<CommonName, 5>& commonNames() {
  static const std::array<CommonName, 5> names = [] {
    std::array<CommonName, 5> table{
        {{"amp;", nullptr}, {"quot;", nullptr}, {"nbsp;", nullptr}, {"lt;", nullptr}, {"gt;", nullptr}}};
    for (CommonName& common : table) common.entry = searchName(common.name);
    return table;
  }();
  return names;
}

const charrefs::NamedCharRef* findName(std::string_view name) {
  for (const CommonName& common : commonNames())
    if (common.name.size() == name.size() && common.name == name) return common.entry;
  return searchName(name);
}

const charrefs::NamedCharRef* searchName(std::string_view name) {
  const auto first = static_cast<unsigned char>(name[0]);
  if (first >= 128) return nullptr;
  const NameRange range = namesByFirstByte()[first];
  const charrefs::NamedCharRef* begin = charrefs::kNamedCharRefs + range.begin;
  const charrefs::NamedCharRef* end = charrefs::kNamedCharRefs + range.end;
  const auto* found = std::lower_bound(
      begin, end, name, [](const charrefs::NamedCharRef& entry, std::string_view key) { return entry.name < key; });
  return found != end && found->name == name ? found : nullptr;
}

// The longest name without ";" that `letters` starts with, or null: the
// names without ";" grouped by their first byte, each group a short list.
const charrefs::NamedCharRef* findLongestLegacyName(std::string_view letters) {
  static const std::array<std::vector<const charrefs::NamedCharRef*>, 128> kByFirstByte = [] {
    std::array<std::vector<const charrefs::NamedCharRef*>, 128> table;
    for (std::size_t i = 0; i < charrefs::kNamedCharRefCount; ++i) {
      const charrefs::NamedCharRef& entry = charrefs::kNamedCharRefs[i];
      const auto first = static_cast<unsigned char>(entry.name[0]);
      if (!entry.name.ends_with(';') && first < table.size()) table[first].push_back(&entry);
    }
    return table;
  }();
  if (letters.empty()) return nullptr;
  const auto first = static_cast<unsigned char>(letters[0]);
  if (first >= kByFirstByte.size()) return nullptr;
  const charrefs::NamedCharRef* longest = nullptr;
  for (const charrefs::NamedCharRef* entry : kByFirstByte[first]) {
    if (entry->name.size() <= letters.size() && letters.starts_with(entry->name) &&
        (!longest || entry->name.size() > longest->name.size()))
      longest = entry;
  }
  return longest;
}

std::string_view shortestName(char32_t codePoint) {
  const charrefs::ShortestName* begin = charrefs::kShortestNames;
  const charrefs::ShortestName* end = begin + charrefs::kShortestNameCount;
  const auto* found = std::lower_bound(
      begin, end, codePoint, [](const charrefs::ShortestName& entry, char32_t key) { return entry.codePoint < key; });
  return found != end && found->codePoint == codePoint ? found->name : std::string_view();
}

// One reference as an HTML parser's tokenizer reads it at an "&".
struct Reference {
  std::size_t length = 0;  // bytes from the "&"; 0 when the "&" is read as itself
  char32_t chars[2] = {0, 0};
  int count = 0;
  // A number past the last code point: HTML reads it as U+FFFD, but
  // parsers that overflow on long numbers read another character, so the
  // rewriting leaves it as it came.
  bool remapped = false;
};

// The end of `text` counts as a byte that ends any reference.
Reference readReference(std::string_view text, std::size_t ampersand, bool attribute) {
  Reference ref;
  const std::size_t start = ampersand + 1;
  if (start >= text.size()) return ref;
  const auto at = [&](std::size_t i) -> unsigned char { return i < text.size() ? text[i] : 0; };

  if (text[start] == '#') {
    std::size_t i = start + 1;
    const bool hex = at(i) == 'x' || at(i) == 'X';
    if (hex) ++i;
    const std::size_t digits = i;
    char32_t value = 0;
    while (hex ? isAsciiHexDigit(at(i)) : isAsciiDigit(at(i))) {
      const unsigned char c = at(i);
      const unsigned digit = isAsciiDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
      // Past the last code point the value only needs to stay too large.
      if (value <= kMaxCodePoint) value = value * (hex ? 16 : 10) + digit;
      ++i;
    }
    if (i == digits) return ref;
    if (at(i) == ';') ++i;
    if (value == 0 || value > kMaxCodePoint || (value >= 0xD800 && value <= 0xDFFF)) {
      ref.remapped = value > kMaxCodePoint;
      value = kReplacementCharacter;
    } else if (value >= 0x80 && value <= 0x9F) {
      value = kC1Replacements[value - 0x80];
    }
    ref.length = i - ampersand;
    ref.chars[0] = value;
    ref.count = 1;
    return ref;
  }

  if (!isAsciiAlnum(text[start])) return ref;
  std::size_t run = start;
  const std::size_t runEnd = start + std::min(text.size() - start, maxNameLength());
  while (run < runEnd && isAsciiAlnum(text[run])) ++run;
  const charrefs::NamedCharRef* match = nullptr;
  std::size_t matchLength = 0;
  if (at(run) == ';') {
    match = findName(text.substr(start, run + 1 - start));
    matchLength = run + 1 - start;
  }
  if (!match) {
    match = findLongestLegacyName(text.substr(start, run - start));
    if (match) matchLength = match->name.size();
  }
  if (!match) return ref;
  const std::size_t next = start + matchLength;
  // In attribute values a name without ";" before "=" or a letter or digit
  // is read as text, for old URLs such as "?a=1&copy=2".
  if (attribute && match->name.back() != ';' && (at(next) == '=' || isAsciiAlnum(at(next)))) return ref;
  ref.length = next - ampersand;
  ref.chars[0] = match->first;
  ref.chars[1] = match->second;
  ref.count = match->second ? 2 : 1;
  return ref;
}

void appendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads one UTF-8 sequence at `i`; returns its length, or 0 when the bytes
// there are not a valid, shortest sequence.
std::size_t readUtf8(std::string_view text, std::size_t i, char32_t& c) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  std::size_t length;
  char32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, c = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, c = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > kMaxCodePoint || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return length;
}

// The bytes that read as themselves wherever they stand: ASCII but "&".
constexpr std::array<bool, 256> kReadsAsItself = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 0x80; ++c) table[c] = c != '&';
  return table;
}();

// Reads the characters of `text` one byte, sequence or reference at a
// time. What a step reads depends only on the bytes from where it stands:
// two readers that stand at the starts of equal tails read the same from
// there on.
class CharReader {
 public:
  CharReader(std::string_view text, std::size_t at, bool attribute, bool utf8)
      : m_text(text), m_at(at), m_attribute(attribute), m_utf8(utf8) {}

  std::size_t at() const { return m_at; }
  // No character read and not yet compared.
  bool drained() const { return m_next == m_count; }
  bool atEnd() const { return drained() && m_at >= m_text.size(); }
  void skipTo(std::size_t at) { m_at = at; }
  // The next character; call only when !atEnd().
  char32_t peek() {
    if (drained()) step();
    return m_chars[m_next];
  }
  void take() { ++m_next; }

 private:
  void step() {
    m_next = 0;
    m_count = 1;
    const auto b = static_cast<unsigned char>(m_text[m_at]);
    if (b == '&') {
      const Reference ref = readReference(m_text, m_at, m_attribute);
      if (ref.length) {
        m_chars[0] = ref.chars[0];
        m_chars[1] = ref.chars[1];
        m_count = ref.count;
        m_at += ref.length;
        return;
      }
      m_chars[0] = U'&';
      ++m_at;
    } else if (b < 0x80) {
      m_chars[0] = b;
      ++m_at;
    } else {
      char32_t c = 0;
      const std::size_t length = m_utf8 ? readUtf8(m_text, m_at, c) : 0;
      m_chars[0] = length ? c : kRawByte | b;
      m_at += length ? length : 1;
    }
  }

  std::string_view m_text;
  std::size_t m_at;
  bool m_attribute;
  bool m_utf8;
  char32_t m_chars[2] = {0, 0};
  int m_next = 0;
  int m_count = 0;
};

// Whether `a` and `b` read as the same characters, given that the bytes of
// `a` from `aTail` on equal those of `b` from `bTail` on: once both readers
// stand there with nothing pending, the rest reads the same.
bool sameCharsWithTails(std::string_view a, std::size_t aTail, std::string_view b, std::size_t bTail,
                        CharRefPlace place, bool utf8) {
  const bool attribute = inAttribute(place);
  CharReader left(a, 0, attribute, utf8), right(b, 0, attribute, utf8);
  for (;;) {
    if (left.drained() && right.drained()) {
      if (left.at() == aTail && right.at() == bTail) return true;
      // The same ASCII bytes other than "&" read as themselves on both sides.
      const std::size_t i = left.at(), j = right.at();
      std::size_t limit = std::min(a.size() - i, b.size() - j);
      // Both reach their tails after the same number of bytes, or never.
      if (aTail >= i && aTail - i == bTail - j) limit = std::min(limit, aTail - i);
      const char* const p = a.data() + i;
      const char* const q = b.data() + j;
      std::size_t k = 0;
      // Eight bytes at a time while they are equal, ASCII and hold no "&".
      constexpr std::uint64_t kOnes = 0x0101010101010101;
      constexpr std::uint64_t kHighBits = 0x8080808080808080;
      constexpr std::uint64_t kAmpersands = kOnes * '&';
      for (; k + 8 <= limit; k += 8) {
        std::uint64_t left8, right8;
        std::memcpy(&left8, p + k, sizeof left8);
        std::memcpy(&right8, q + k, sizeof right8);
        const std::uint64_t noAmpersand = left8 ^ kAmpersands;
        if (left8 != right8 || (left8 & kHighBits) || ((noAmpersand - kOnes) & ~noAmpersand & kHighBits)) break;
      }
      while (k < limit && p[k] == q[k] && kReadsAsItself[static_cast<unsigned char>(p[k])]) ++k;
      left.skipTo(i + k);
      right.skipTo(j + k);
      if (i + k == aTail && j + k == bTail) return true;
    }
    const bool leftEnd = left.atEnd(), rightEnd = right.atEnd();
    if (leftEnd || rightEnd) return leftEnd && rightEnd;
    if (left.peek() != right.peek()) return false;
    left.take();
    right.take();
  }
}

// Every byte, sequence or reference reads as at most as many characters as
// it has bytes: `out` grows to that size and is written through a pointer.
// Returns how many characters were written; `out` keeps its size, so that a
// buffer reused for many runs is filled only as it grows.
std::size_t decodeInto(std::string_view text, CharRefPlace place, bool utf8, std::u32string& out) {
  if (out.size() < text.size()) out.resize(text.size());
  char32_t* const first = out.data();
  char32_t* next = first;
  const bool attribute = inAttribute(place);
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '&') {
      const Reference ref = readReference(text, i, attribute);
      if (ref.length) {
        for (int k = 0; k < ref.count; ++k) *next++ = ref.chars[k];
        i += ref.length;
        continue;
      }
      *next++ = U'&';
      ++i;
    } else if (b < 0x80) {
      *next++ = static_cast<char32_t>(b);
      ++i;
    } else {
      char32_t c = 0;
      const std::size_t length = utf8 ? readUtf8(text, i, c) : 0;
      if (length) {
        *next++ = c;
        i += length;
      } else {
        *next++ = kRawByte | b;
        ++i;
      }
    }
  }
  return static_cast<std::size_t>(next - first);
}

// Whether a character may stand as itself in a place: never markup there,
// never white space (which the pass would fold), controls, noncharacters or
// a byte order mark; beyond ASCII only in UTF-8 pages, and without UTF-8
// only punctuation below "@", which no multi-byte encoding uses inside a
// character.
bool mayStandLiterally(char32_t c, CharRefPlace place, bool utf8) {
  if (c < 0x21 || (c >= 0x7F && c <= 0x9F) || c == '<') return false;
  if (c >= 0xFDD0 && c <= 0xFDEF) return false;
  if ((c & 0xFFFE) == 0xFFFE || c == 0xFEFF || c > kMaxCodePoint || (c >= 0xD800 && c <= 0xDFFF)) return false;
  if (!utf8 && !(c <= 0x2F || (c >= 0x3A && c <= 0x3F))) return false;
  switch (place) {
    case CharRefPlace::Text:
      return true;
    case CharRefPlace::DoubleQuotedValue:
      return c != '"';
    case CharRefPlace::SingleQuotedValue:
      return c != '\'';
    case CharRefPlace::UnquotedValue:
      return c != '"' && c != '\'' && c != '=' && c != '>' && c != '`';
  }
  return false;
}

// A numeric reference reads as its own code point for these.
bool numericIsExact(char32_t c) {
  return c != 0 && c != '\r' && !(c >= 0x80 && c <= 0x9F) && !(c >= 0xD800 && c <= 0xDFFF) && c <= kMaxCodePoint;
}

// The digits of `value` in `base` (upper-case hex), written backwards from
// `end`; returns where they start.
char* formatDigits(unsigned long value, unsigned base, char* end) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  do {
    *--end = kDigits[value % base];
    value /= base;
  } while (value != 0);
  return end;
}

void appendNumeric(char32_t c, std::string& out) {
  char decimal[16], hex[16];
  char* const decimalEnd = std::end(decimal);
  char* const hexEnd = std::end(hex);
  const char* const decimalStart = formatDigits(c, 10, decimalEnd);
  const char* const hexStart = formatDigits(c, 16, hexEnd);
  const auto decimalLength = static_cast<std::size_t>(decimalEnd - decimalStart);
  const auto hexLength = static_cast<std::size_t>(hexEnd - hexStart);
  if (decimalLength <= hexLength + 1) {
    out += "&#";
    out.append(decimalStart, decimalLength);
  } else {
    out += "&#x";
    out.append(hexStart, hexLength);
  }
  out += ';';
}

// What the written bytes so far leave open for the next character.
struct Openings {
  bool reference = false;  // an "&" followed only by letters, digits and "#"
  bool lessThan = false;   // a "<" that a letter, "!", "/" or "?" would turn into markup
};

// Follows what the written bytes leave open, one appended piece at a time,
// so that a reference costs no look back over all that came before it.
class OpeningTracker {
 public:
  explicit OpeningTracker(const CharRefContext& context) : m_text(context.place == CharRefPlace::Text) {
    if (context.beforeUnknown) {
      m_open.reference = true;
      m_open.lessThan = m_text;
    } else {
      append(context.before);
    }
  }

  void append(std::string_view bytes) {
    if (bytes.empty()) return;
    std::size_t i = bytes.size();
    while (i > 0 && (isAsciiAlnum(bytes[i - 1]) || bytes[i - 1] == '#')) --i;
    // Letters and digits alone leave an open reference open and a closed one closed.
    if (i > 0) m_open.reference = bytes[i - 1] == '&';
    m_open.lessThan = m_text && bytes.back() == '<';
  }
  const Openings& openings() const { return m_open; }

 private:
  bool m_text;
  Openings m_open;
};

bool continuesOpening(char32_t c, const Openings& open) {
  if (open.reference && (isAsciiAlnum(c) || c == '#' || c == ';' || c == '=')) return true;
  if (open.lessThan && (c < 0x80 && (isAsciiAlpha(static_cast<unsigned char>(c)) || c == '!' || c == '/' || c == '?')))
    return true;
  return false;
}

// Whether an "&" written as itself before `rest` (the input after the
// reference it replaces) is read as an "&".
bool ampersandStaysText(std::string_view rest, const CharRefContext& context) {
  if (rest.empty()) return !context.openEnd;
  const auto first = static_cast<unsigned char>(rest[0]);
  if (first == '&') return true;
  if (first == '#') return false;
  if (!isAsciiAlnum(first)) return true;
  std::size_t run = 0;
  while (run < rest.size() && isAsciiAlnum(rest[run])) ++run;
  if (run == rest.size() && context.openEnd) return false;
  std::string probe = "&";
  probe.append(rest.substr(0, std::min(run + 1, rest.size())));
  return readReference(probe, 0, inAttribute(context.place)).length == 0;
}

// The bytes from the last "&" when only letters, digits and "#" follow it.
std::string_view unfinishedTail(std::string_view text) {
  std::size_t i = text.size();
  while (i > 0 && (isAsciiAlnum(text[i - 1]) || text[i - 1] == '#')) --i;
  if (i > 0 && text[i - 1] == '&') return text.substr(i - 1);
  return {};
}

}  // namespace

bool shortenCharRefs(std::string_view run, const CharRefContext& context, std::string& out) {
  const void* firstAmpersand = std::memchr(run.data(), '&', run.size());
  if (!firstAmpersand) {
    out.append(run);
    return false;
  }
  const std::size_t start = out.size();
  const bool attribute = inAttribute(context.place);
  bool changed = false;
  // Where the bytes copied as they came start for good, in `run` and in
  // what is written: the check reads no further than that.
  std::size_t copiedFromRun = 0, copiedFromOut = 0;
  std::string candidate;
  std::size_t i = static_cast<std::size_t>(static_cast<const char*>(firstAmpersand) - run.data());
  OpeningTracker tracker(context);
  const auto emit = [&](std::string_view bytes) {
    out.append(bytes);
    tracker.append(bytes);
  };
  emit(run.substr(0, i));

  while (i < run.size()) {
    if (run[i] != '&') {
      const std::size_t next = std::min(run.find('&', i), run.size());
      emit(run.substr(i, next - i));
      i = next;
      continue;
    }
    const Reference ref = readReference(run, i, attribute);
    if (!ref.length) {
      emit("&");
      ++i;
      continue;
    }
    const std::string_view raw = run.substr(i, ref.length);
    if (ref.remapped) {
      emit(raw);
      i += ref.length;
      continue;
    }
    std::string_view best = raw;

    // The characters themselves.
    bool literal = true;
    for (int k = 0; k < ref.count && literal; ++k) {
      const char32_t c = ref.chars[k];
      literal = c == '&' ? ampersandStaysText(run.substr(i + ref.length), context)
                         : mayStandLiterally(c, context.place, context.utf8);
    }
    if (literal) literal = !continuesOpening(ref.chars[0], tracker.openings());
    if (literal) {
      candidate.clear();
      for (int k = 0; k < ref.count; ++k) appendUtf8(ref.chars[k], candidate);
      if (candidate.size() < best.size()) best = candidate;
    }
    // Another reference: a named one with ";" or a numeric one, each read
    // the same wherever it stands.
    std::string other;
    if (ref.count == 1 && best.size() > 4) {
      const std::string_view name = shortestName(ref.chars[0]);
      if (!name.empty() && name.size() + 1 < best.size()) {
        other = "&";
        other += name;
      }
      if (numericIsExact(ref.chars[0])) {
        std::string numeric;
        appendNumeric(ref.chars[0], numeric);
        if (numeric.size() < (other.empty() ? best.size() : other.size())) other = std::move(numeric);
      }
      if (!other.empty() && other.size() < best.size()) best = other;
    }
    emit(best);
    i += ref.length;
    if (best.size() < raw.size()) {
      changed = true;
      copiedFromRun = i;
      copiedFromOut = out.size() - start;
    }
  }

  if (changed) {
    const std::string_view written = std::string_view(out).substr(start);
    // Both start with the bytes before the first "&", which read the same
    // whatever follows them: the check starts there.
    const std::size_t common = static_cast<std::size_t>(static_cast<const char*>(firstAmpersand) - run.data());
    bool same = sameCharsWithTails(run.substr(common), copiedFromRun - common, written.substr(common),
                                   copiedFromOut - common, context.place, context.utf8);
    if (same && context.openEnd) {
      const std::string_view tail = unfinishedTail(written);
      same = tail.empty() || tail == unfinishedTail(run);
    }
    if (same) return true;
  }
  out.resize(start);
  out.append(run);
  return false;
}

bool sameCharRefCharacters(std::string_view a, std::string_view b, CharRefPlace place, bool utf8) {
  return sameCharsWithTails(a, a.size(), b, b.size(), place, utf8);
}

std::string decodeCharRefs(std::string_view run, CharRefPlace place) {
  std::u32string chars;
  chars.resize(decodeInto(run, place, false, chars));
  std::string out;
  for (char32_t c : chars) {
    if (c & kRawByte) {
      out += static_cast<char>(c & 0xFF);
    } else {
      appendUtf8(c, out);
    }
  }
  return out;
}

bool decodesCharRefsInside(std::string_view lowerElementName) {
  return !hasTrait(elementId(lowerElementName), Trait::RawText);
}

}  // namespace HTML
