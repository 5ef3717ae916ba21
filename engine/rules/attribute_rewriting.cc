// Attribute values and colours: dropping quotes and writing colours in the
// shortest form the rule set knows.
#include <cstdint>

#include "ascii.h"
#include "rules/trimcore.h"

namespace HTML {

namespace {

constexpr std::size_t kMaxShortNameLength = 6;
constexpr char kHexDigits[] = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string sixHexDigits(unsigned long number) {
  std::string hex = "#000000";
  for (int i = 0; i < 6; ++i) hex[6 - i] = kHexDigits[(number >> (4 * i)) & 0xF];
  return hex;
}

// A colour's shortest form: its defined name when that has at most six
// letters, else "#0" for black, else six hex digits.
std::string shortForm(const std::map<unsigned long, std::string>& colorsByValue, unsigned long number) {
  auto named = colorsByValue.find(number);
  if (named != colorsByValue.end() && !named->second.empty() && named->second.size() <= kMaxShortNameLength) {
    return named->second;
  }
  return number == 0 ? std::string("#0") : sixHexDigits(number);
}

}  // namespace

std::string Trimcore::deleteQuotes(const std::string& value) {
  if (value.empty() || value[0] != '"') return value;
  if (value.size() < 2) return std::string();
  return value.substr(1, value.size() - 2);
}

std::string Trimcore::formatAttribute(const std::string& value) {
  const std::size_t length = value.size();
  for (std::size_t i = 1; i + 1 < length; ++i)
    if (value[i] == ' ' || value[i] == '\t') return value;
  if (!value.empty() && value[0] == '"') return deleteQuotes(value);
  return value;
}

unsigned long Trimcore::strColorToRGB(const std::string& value, bool lower) {
  if (value.empty()) throw exception(std::string(), 0);
  if (value[0] == '#') {
    std::uint32_t n = 0;  // modulo 2^32, however many digits come
    for (std::size_t i = 1; i < value.size() && value[i] != 0; ++i) {
      const int digit = hexValue(value[i]);
      if (digit < 0) throw exception(std::string(), 0);
      n = n * 16 + static_cast<std::uint32_t>(digit);
    }
    return n;
  }
  std::string name = value.substr(0, value.find('\0'));
  if (lower) trimlet::asciiLowerInPlace(name);
  auto it = colorsByName.find(name);
  if (it == colorsByName.end()) throw exception(std::string(), 0);
  return it->second;
}

std::string Trimcore::rgbToShortStr(unsigned long number) { return shortForm(colorsByValue, number); }

std::string Trimcore::rgbToHexStr(unsigned long number) { return sixHexDigits(number); }

void Trimcore::addColorDef(const std::string& name, const std::string& value, bool lower) {
  try {
    addColorDef(name, strColorToRGB(value, true), lower);
  } catch (const exception&) {
    // A value that is no colour defines nothing.
  }
}

std::string Trimcore::changeColor(const std::string& value) {
  std::string scratch;
  return std::string(shortenColor(value, scratch));
}

// Only "#" with exactly three or six hex digits ("#abc" is "#AABBCC") or a
// defined name is a colour here: any other form may mean something else to
// a browser, so it is left as written, and so is a colour whose short form
// would be longer.
std::string_view Trimcore::shortenColor(std::string_view value, std::string& scratch) const {
  unsigned long number = 0;
  if (!value.empty() && value[0] == '#') {
    const std::size_t digits = value.size() - 1;
    if (digits != 3 && digits != 6) return value;
    for (std::size_t i = 1; i < value.size(); ++i) {
      const int digit = hexValue(value[i]);
      if (digit < 0) return value;
      number = number * 16 + static_cast<unsigned long>(digit);
      if (digits == 3) number = number * 16 + static_cast<unsigned long>(digit);
    }
  } else {
    if (value.empty()) return value;
    scratch.assign(value);
    trimlet::asciiLowerInPlace(scratch);
    auto it = colorsByName.find(scratch);
    if (it == colorsByName.end()) return value;
    number = it->second;
  }

  scratch = shortForm(colorsByValue, number);
  if (scratch.size() > value.size()) return value;
  return scratch;
}

}  // namespace HTML
