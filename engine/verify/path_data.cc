/*
 * Decides whether two SVG path d values, or two polygon or polyline points values, draw the same
 * shape, with exact decimals instead of floating point. Scanner reads numbers, flags and
 * separators; readPath turns a path into segments with absolute coordinates, adding relative ones
 * to the current point with sum. H and V become L, extra pairs after M become L, and Z returns to
 * the subpath start. Text that fails to parse equals only an identical text.
 */
#include "verify/path_data.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace trimlet::verify {
namespace {

// Exponents past this are not compared: such a value equals only itself.
constexpr long kMaxExponent = 400;

// An exact decimal: (-1)^negative * digits * 10^exponent, digits without
// leading or trailing zeros; zero has no digits and no sign.
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;

  // Defaulted equality works because normalized keeps one form per value: "1.50", "1.5" and
  // "15e-1" all become digits "15" at exponent -1.
  friend bool operator==(const Decimal&, const Decimal&) = default;
};

// Leading zeros are dropped and each trailing zero moves into the exponent; an empty or all-zero
// digit string gives the default zero, so "-0", "0.0" and "0" are equal.
Decimal normalized(bool negative, std::string digits, long exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  digits.erase(0, first);
  while (digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  return {negative, std::move(digits), exponent};
}

// |a| compared with |b| for digit strings of the same exponent.
int compareMagnitudes(const std::string& a, const std::string& b) {
  // Within sum both strings are padded to the same width, so the lexicographic compare decides;
  // the size test covers other lengths.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

Decimal sum(const Decimal& a, const Decimal& b) {
  if (a.digits.empty()) return b;
  if (b.digits.empty()) return a;
  // Both sides shift to the smaller exponent and pad to one digit more than the longer, leaving
  // room for a carry: 1.5 + 2.25 gives "0150" + "0225" = "0375" at exponent -2, that is 3.75.
  const long exponent = std::min(a.exponent, b.exponent);
  std::string x = a.digits + std::string(static_cast<std::size_t>(a.exponent - exponent), '0');
  std::string y = b.digits + std::string(static_cast<std::size_t>(b.exponent - exponent), '0');
  const std::size_t width = std::max(x.size(), y.size()) + 1;
  x.insert(0, width - x.size(), '0');
  y.insert(0, width - y.size(), '0');
  std::string result(width, '0');
  bool negative = a.negative;
  if (a.negative == b.negative) {
    int carry = 0;
    for (std::size_t i = width; i-- > 0;) {
      const int d = (x[i] - '0') + (y[i] - '0') + carry;
      result[i] = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
  } else {
    // With opposite signs the smaller magnitude is subtracted from the larger and the larger's
    // sign kept; equal magnitudes give all zeros, which normalize to zero.
    if (compareMagnitudes(x, y) < 0) {
      std::swap(x, y);
      negative = b.negative;
    }
    int borrow = 0;
    for (std::size_t i = width; i-- > 0;) {
      int d = (x[i] - '0') - (y[i] - '0') - borrow;
      borrow = d < 0;
      if (d < 0) d += 10;
      result[i] = static_cast<char>('0' + d);
    }
  }
  return normalized(negative, std::move(result), exponent);
}

bool isWsp(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : m_text(text) {}

  char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
  bool done() const { return m_at == m_text.size(); }
  void next() { ++m_at; }
  void spaces() {
    while (isWsp(peek())) ++m_at;
  }
  bool numberAhead() const {
    const char c = peek();
    return isDigit(c) || c == '.' || c == '+' || c == '-';
  }
  // wsp* ","? wsp*, a comma only before a number.
  bool commaWsp() {
    spaces();
    if (peek() != ',') return true;
    ++m_at;
    spaces();
    return numberAhead();
  }

  std::optional<Decimal> number() {
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      ++m_at;
    }
    std::string digits;
    bool any = false;
    while (isDigit(peek())) {
      digits += peek();
      ++m_at;
      any = true;
    }
    long exponent = 0;
    // A point needs a digit after it: "5." fails, while ".5" reads as digits "5" at exponent -1.
    if (peek() == '.') {
      ++m_at;
      if (!isDigit(peek())) return std::nullopt;
      while (isDigit(peek())) {
        digits += peek();
        --exponent;
        ++m_at;
      }
      any = true;
    }
    if (!any) return std::nullopt;
    if (peek() == 'e' || peek() == 'E') {
      ++m_at;
      bool down = false;
      if (peek() == '+' || peek() == '-') {
        down = peek() == '-';
        ++m_at;
      }
      if (!isDigit(peek())) return std::nullopt;
      long power = 0;
      while (isDigit(peek())) {
        // Clamping keeps the accumulation from overflowing; any exponent above kMaxExponent
        // rejects the number, and with it the whole path or point list.
        power = std::min(power * 10 + (peek() - '0'), kMaxExponent + 1);
        ++m_at;
      }
      if (power > kMaxExponent) return std::nullopt;
      exponent += down ? -power : power;
    }
    return normalized(negative, std::move(digits), exponent);
  }

  std::optional<Decimal> flag() {
    // A flag is one character, so the compact "11" in an arc reads as two flags.
    if (peek() != '0' && peek() != '1') return std::nullopt;
    const char c = peek();
    ++m_at;
    return normalized(false, std::string(1, c), 0);
  }

 private:
  std::string_view m_text;
  std::size_t m_at = 0;
};

struct Segment {
  char command;  // upper case, H and V as L
  std::vector<Decimal> values;

  friend bool operator==(const Segment&, const Segment&) = default;
};

// The argument layout: x and y coordinates, f flags, n other numbers.
std::string_view layout(char command) {
  switch (command) {
    case 'M':
    case 'L':
    case 'T':
      return "xy";
    case 'H':
      return "x";
    case 'V':
      return "y";
    case 'C':
      return "xyxyxy";
    case 'S':
    case 'Q':
      return "xyxy";
    case 'A':
      return "nnnffxy";
    case 'Z':
      return "";
    default:
      return "?";
  }
}

std::optional<std::vector<Segment>> readPath(std::string_view text) {
  Scanner in(text);
  std::vector<Segment> segments;
  Decimal x, y, startX, startY;
  in.spaces();
  if (in.done()) return std::nullopt;
  bool first = true;
  while (!in.done()) {
    const char letter = in.peek();
    // Only ASCII lower case folds; the lower-case letter marks relative arguments, while the
    // segment stores the upper-case command with absolute values.
    const char command = static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    const std::string_view args = layout(command);
    if (args == "?" || (first && command != 'M')) return std::nullopt;
    const bool relative = letter != command;
    in.next();
    in.spaces();
    // Moving the current point back to the subpath start makes a following relative command
    // measure from there; a number right after Z fails.
    if (command == 'Z') {
      segments.push_back({'Z', {}});
      x = startX;
      y = startY;
      if (in.numberAhead()) return std::nullopt;
      continue;
    }
    char current = command;
    // The command repeats while numbers follow, so "L1 2 3 4" gives two L segments.
    do {
      Segment segment{current == 'H' || current == 'V' ? 'L' : current, {}};
      Decimal endX = x, endY = y;
      for (const char kind : layout(current)) {
        // Relative x and y values, control points included, add to the current point at the
        // segment's start, not to the previous argument; arc radii, rotation and flags stay as
        // written.
        std::optional<Decimal> value = kind == 'f' ? in.flag() : in.number();
        if (!value || !in.commaWsp()) return std::nullopt;
        if (kind == 'x') {
          endX = relative ? sum(x, *value) : *value;
          value = endX;
        } else if (kind == 'y') {
          endY = relative ? sum(y, *value) : *value;
          value = endY;
        }
        segment.values.push_back(*value);
      }
      // H and V are stored as L with both coordinates: from (0,5), "H10" and "L10 5" give equal
      // segments.
      if (current == 'H') segment.values.push_back(y);
      if (current == 'V') segment.values.insert(segment.values.begin(), x);
      x = endX;
      y = endY;
      // Pairs after a move are line-tos, still relative when the command was m.
      if (current == 'M') {
        startX = x;
        startY = y;
        current = 'L';
      }
      segments.push_back(std::move(segment));
    } while (in.numberAhead());
    first = false;
  }
  return segments;
}

std::optional<std::vector<Decimal>> readPoints(std::string_view text) {
  Scanner in(text);
  std::vector<Decimal> values;
  in.spaces();
  while (!in.done()) {
    std::optional<Decimal> value = in.number();
    if (!value || !in.commaWsp()) return std::nullopt;
    values.push_back(std::move(*value));
  }
  // An empty or odd-length list does not parse.
  if (values.empty() || values.size() % 2 != 0) return std::nullopt;
  return values;
}

}  // namespace

bool samePathData(std::string_view a, std::string_view b) {
  // Identical texts are equal even when they don't parse; otherwise an unparseable a, or a b that
  // parses differently or not at all, makes them unequal.
  if (a == b) return true;
  const auto x = readPath(a);
  return x && x == readPath(b);
}

bool samePoints(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto x = readPoints(a);
  return x && x == readPoints(b);
}

}  // namespace trimlet::verify
