#include "rules/svg_path.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace HTML {
namespace {

// Integers below this magnitude are floats exactly, and every browser reads
// them, and their sums and differences below it, without rounding.
constexpr std::int64_t kExactLimit = std::int64_t{1} << 24;
// Longer numbers are left alone: a browser reading digit by digit may run
// past a float's range on leading zeros alone.
constexpr std::size_t kMaxDigits = 30;
// Past this decimal magnitude a number may overflow a float.
constexpr long kMaxMagnitude = 38;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool startsNumber(char c) { return isDigit(c) || c == '.' || c == '-' || c == '+'; }

// A number as read, and its shortest spelling that a browser reads as the
// same float.
struct Number {
  std::string text;
  // An integer below kExactLimit in magnitude, read exactly, and its value.
  bool integer = false;
  std::int64_t value = 0;
  bool zero = false;
};

// The shortest spelling of an integer: 1000 is 1e3.
std::string integerText(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::size_t zeros = 0;
  while (zeros + 1 < digits.size() && digits[digits.size() - 1 - zeros] == '0') ++zeros;
  if (zeros >= 3) digits = digits.substr(0, digits.size() - zeros) + 'e' + std::to_string(zeros);
  return value < 0 ? '-' + digits : digits;
}

Number integerNumber(std::int64_t value) {
  Number number;
  number.text = integerText(value);
  number.integer = true;
  number.value = value;
  number.zero = value == 0;
  return number;
}

// Reads the grammar's tokens: numbers, flags, command letters and the
// comma-wsp between them.
class Reader {
 public:
  explicit Reader(std::string_view text) : m_text(text) {}

  bool atEnd() const { return m_at == m_text.size(); }
  char peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
  void take() { ++m_at; }
  void skipSpaces() {
    while (m_at < m_text.size() && isSpace(m_text[m_at])) ++m_at;
  }
  // The comma-wsp after an argument; a comma must have a number after it.
  bool separator() {
    skipSpaces();
    if (peek() != ',') return true;
    ++m_at;
    skipSpaces();
    return startsNumber(peek());
  }

  bool number(Number& out) {
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
      negative = peek() == '-';
      ++m_at;
    }
    const std::size_t intStart = m_at;
    while (isDigit(peek())) ++m_at;
    std::string_view intDigits = m_text.substr(intStart, m_at - intStart);
    std::string_view fraction;
    if (peek() == '.') {
      ++m_at;
      const std::size_t fractionStart = m_at;
      while (isDigit(peek())) ++m_at;
      fraction = m_text.substr(fractionStart, m_at - fractionStart);
      // Browsers want a digit after the point.
      if (fraction.empty()) return false;
    }
    if (intDigits.empty() && fraction.empty()) return false;
    if (intDigits.size() + fraction.size() > kMaxDigits) return false;
    long exponent = 0;
    bool hasExponent = false;
    if (peek() == 'e' || peek() == 'E') {
      ++m_at;
      bool exponentNegative = false;
      if (peek() == '+' || peek() == '-') {
        exponentNegative = peek() == '-';
        ++m_at;
      }
      if (!isDigit(peek())) return false;
      while (isDigit(peek())) {
        exponent = exponent * 10 + (peek() - '0');
        // Browsers refuse exponents past a float's range, either way.
        if (exponent > kMaxMagnitude) return false;
        ++m_at;
      }
      if (exponentNegative) exponent = -exponent;
      hasExponent = exponent != 0;
    }
    while (!intDigits.empty() && intDigits[0] == '0') intDigits.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    out = Number();
    out.zero = intDigits.empty() && fraction.empty();
    if (out.zero) {
      // The sign of zero is kept: it is read as -0.
      out.text = negative ? "-0" : "0";
      out.integer = true;
      return true;
    }
    if (static_cast<long>(intDigits.size()) + exponent > kMaxMagnitude) return false;
    if (fraction.empty() && exponent >= 0 && static_cast<long>(intDigits.size()) + exponent <= 8) {
      std::int64_t value = 0;
      for (const char c : intDigits) value = value * 10 + (c - '0');
      for (long i = 0; i < exponent; ++i) value *= 10;
      if (value < kExactLimit) {
        out = integerNumber(negative ? -value : value);
        return true;
      }
    }
    if (negative) out.text += '-';
    out.text += intDigits;
    if (!fraction.empty()) {
      out.text += '.';
      out.text += fraction;
    }
    if (hasExponent) {
      out.text += 'e';
      out.text += std::to_string(exponent);
    }
    return true;
  }

  bool flag(Number& out) {
    if (peek() != '0' && peek() != '1') return false;
    out = integerNumber(peek() - '0');
    ++m_at;
    return true;
  }

 private:
  std::string_view m_text;
  std::size_t m_at = 0;
};

// What the output ends with, for the separator the next number needs.
enum class End { Letter, Flag, Digits, Point };

End endOf(const Number& number) {
  return number.text.find_first_of(".e") == std::string::npos ? End::Digits : End::Point;
}

bool needsSeparator(End last, const Number& next) {
  if (last == End::Letter || last == End::Flag || next.text[0] == '-') return false;
  return next.text[0] != '.' || last == End::Digits;
}

constexpr std::size_t kMaxArgs = 7;

// What each argument of a command is: 'x', 'y' (a coordinate, relative in a
// relative command), 'f' (an arc's flag) or 'n' (any other number).
std::string_view argumentKinds(char command) {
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
    default:
      return "";
  }
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct Segment {
  char command = 0;  // upper case
  bool relative = false;
  std::size_t count = 0;
  std::array<Number, kMaxArgs> args;
};

// A coordinate of the current point: known where a browser holds exactly
// the float that `text` reads as.
struct Coordinate {
  bool known = false;
  bool integer = false;
  std::int64_t value = 0;
  std::string text;
};

Coordinate coordinateOf(const Number& number) { return {true, number.integer, number.value, number.text}; }

Coordinate integerCoordinate(std::int64_t value) { return {true, true, value, integerText(value)}; }

// The coordinate after adding a relative argument.
Coordinate moved(const Coordinate& from, const Number& by) {
  if (by.zero) return from;
  if (!from.integer || !by.integer) return {};
  const std::int64_t sum = from.value + by.value;
  if (sum <= -kExactLimit || sum >= kExactLimit) return {};
  return integerCoordinate(sum);
}

// A number written where a coordinate equal to the current one is left out.
bool sameAs(const Number& number, const Coordinate& current) {
  return current.known &&
         (number.text == current.text || (number.integer && current.integer && number.value == current.value));
}

struct Point {
  Coordinate x, y;
};

// One way to write a segment: its letter and its arguments.
struct Form {
  char letter = 0;
  std::size_t count = 0;
  std::array<const Number*, kMaxArgs> args{};
};

class Writer {
 public:
  explicit Writer(std::string& out) : m_out(out) {}

  std::size_t cost(const Form& form) const {
    std::size_t length = form.letter == m_implicit ? 0 : 1;
    End last = form.letter == m_implicit ? m_last : End::Letter;
    const std::string_view kinds = argumentKinds(upper(form.letter));
    for (std::size_t i = 0; i < form.count; ++i) {
      const Number& number = *form.args[i];
      if (needsSeparator(last, number)) ++length;
      length += number.text.size();
      last = kinds[i] == 'f' ? End::Flag : endOf(number);
    }
    return length;
  }

  void write(const Form& form) {
    if (form.letter != m_implicit) {
      m_out += form.letter;
      m_last = End::Letter;
    }
    const std::string_view kinds = argumentKinds(upper(form.letter));
    for (std::size_t i = 0; i < form.count; ++i) {
      const Number& number = *form.args[i];
      if (needsSeparator(m_last, number)) m_out += ' ';
      m_out += number.text;
      m_last = kinds[i] == 'f' ? End::Flag : endOf(number);
    }
    // After a moveto, further pairs are linetos.
    m_implicit = form.letter == 'M' ? 'L' : form.letter == 'm' ? 'l' : upper(form.letter) == 'Z' ? 0 : form.letter;
  }

 private:
  std::string& m_out;
  char m_implicit = 0;
  End m_last = End::Letter;
};

class PathShortener {
 public:
  explicit PathShortener(std::string& out) : m_writer(out) {}

  // Writes one segment in its shortest form and moves the current point.
  void segment(const Segment& s) {
    const std::string_view kinds = argumentKinds(s.command);
    // The first moveto is absolute either way.
    const bool relative = s.relative && !m_first;
    // The other form of each coordinate, where it is exact; the other form
    // of the segment where every coordinate has one.
    std::array<bool, kMaxArgs> hasOther{};
    bool convertible = s.command != 'Z' && !m_first;
    for (std::size_t i = 0; i < s.count; ++i) {
      if (kinds[i] != 'x' && kinds[i] != 'y') continue;
      const Coordinate& current = kinds[i] == 'x' ? m_current.x : m_current.y;
      const std::int64_t other = relative ? s.args[i].value + current.value : s.args[i].value - current.value;
      hasOther[i] = current.integer && s.args[i].integer && other > -kExactLimit && other < kExactLimit && !m_first;
      if (hasOther[i]) m_converted[i] = integerNumber(other);
      convertible = convertible && hasOther[i];
    }
    std::array<Form, 6> forms;
    std::size_t formCount = 0;
    Form& original = forms[formCount++];
    original.letter = s.relative ? lower(s.command) : s.command;
    original.count = s.count;
    for (std::size_t i = 0; i < s.count; ++i) original.args[i] = &s.args[i];
    if (convertible) {
      Form& converted = forms[formCount++];
      converted.letter = relative ? s.command : lower(s.command);
      converted.count = s.count;
      for (std::size_t i = 0; i < s.count; ++i)
        converted.args[i] = kinds[i] == 'x' || kinds[i] == 'y' ? &m_converted[i] : &s.args[i];
    }
    if (s.command == 'L') {
      // A line that keeps one coordinate is horizontal or vertical.
      const auto absolute = [&](std::size_t i) -> const Number* {
        return !relative ? &s.args[i] : hasOther[i] ? &m_converted[i] : nullptr;
      };
      // An offset of zero is written 0 whatever its sign, as the offset
      // converted from an absolute coordinate is: a second run then finds
      // the same form.
      static const Number kZero = integerNumber(0);
      const auto offset = [&](std::size_t i) -> const Number* {
        if (relative && s.args[i].zero) return &kZero;
        return relative ? &s.args[i] : hasOther[i] ? &m_converted[i] : nullptr;
      };
      const bool keepsX = relative ? s.args[0].zero : sameAs(s.args[0], m_current.x);
      const bool keepsY = relative ? s.args[1].zero : sameAs(s.args[1], m_current.y);
      if (keepsY && absolute(0)) forms[formCount++] = {'H', 1, {absolute(0)}};
      if (keepsY && offset(0)) forms[formCount++] = {'h', 1, {offset(0)}};
      if (keepsX && absolute(1)) forms[formCount++] = {'V', 1, {absolute(1)}};
      if (keepsX && offset(1)) forms[formCount++] = {'v', 1, {offset(1)}};
    }
    std::size_t best = 0;
    std::size_t bestCost = m_writer.cost(forms[0]);
    for (std::size_t i = 1; i < formCount; ++i) {
      const std::size_t cost = m_writer.cost(forms[i]);
      if (cost < bestCost) {
        best = i;
        bestCost = cost;
      }
    }
    m_writer.write(forms[best]);
    move(s, relative, kinds);
    m_first = false;
  }

 private:
  void move(const Segment& s, bool relative, std::string_view kinds) {
    if (s.command == 'Z') {
      m_current = m_start;
      return;
    }
    // The end point is the last x and the last y.
    Point end = m_current;
    for (std::size_t i = 0; i < s.count; ++i) {
      if (kinds[i] == 'x') end.x = relative ? moved(m_current.x, s.args[i]) : coordinateOf(s.args[i]);
      if (kinds[i] == 'y') end.y = relative ? moved(m_current.y, s.args[i]) : coordinateOf(s.args[i]);
    }
    m_current = end;
    if (s.command == 'M') m_start = end;
  }

  Writer m_writer;
  Point m_current{integerCoordinate(0), integerCoordinate(0)};
  Point m_start = m_current;
  bool m_first = true;
  std::array<Number, kMaxArgs> m_converted;
};

bool isCommand(char c) {
  switch (upper(c)) {
    case 'M':
    case 'Z':
    case 'L':
    case 'H':
    case 'V':
    case 'C':
    case 'S':
    case 'Q':
    case 'T':
    case 'A':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool shortenPathData(std::string_view data, std::string& out) {
  Reader reader(data);
  reader.skipSpaces();
  if (reader.atEnd() || upper(reader.peek()) != 'M') return false;
  std::string shortened;
  PathShortener shortener(shortened);
  Segment s;
  while (!reader.atEnd()) {
    const char letter = reader.peek();
    if (!isCommand(letter)) return false;
    reader.take();
    s.command = upper(letter);
    s.relative = letter != s.command;
    reader.skipSpaces();
    if (s.command == 'Z') {
      s.count = 0;
      shortener.segment(s);
      if (startsNumber(reader.peek())) return false;
      continue;
    }
    const std::string_view kinds = argumentKinds(s.command);
    // The arguments repeat for as long as numbers follow.
    do {
      s.count = kinds.size();
      for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (!(kinds[i] == 'f' ? reader.flag(s.args[i]) : reader.number(s.args[i])) || !reader.separator()) return false;
      }
      shortener.segment(s);
      // After a moveto, further pairs are linetos.
      if (s.command == 'M') s.command = 'L';
    } while (startsNumber(reader.peek()));
  }
  if (shortened.size() >= data.size()) return false;
  out += shortened;
  return true;
}

bool shortenPoints(std::string_view points, std::string& out) {
  Reader reader(points);
  reader.skipSpaces();
  std::string shortened;
  Number x, y;
  while (!reader.atEnd()) {
    if (!reader.number(x) || !reader.separator() || !reader.number(y) || !reader.separator()) return false;
    if (!shortened.empty()) shortened += ' ';
    shortened += x.text;
    // A browser may read a pair as one token: the blank between pairs stays.
    if (needsSeparator(endOf(x), y)) shortened += ' ';
    shortened += y.text;
  }
  if (shortened.empty() || shortened.size() >= points.size()) return false;
  out += shortened;
  return true;
}

}  // namespace HTML
