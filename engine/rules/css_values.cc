/*
 * Turns single CSS tokens into exact values and writes them back in their shortest form. Every
 * lookup table is a constexpr built and checked at compile time, so no state changes at run time.
 * propertyRewrites folds two sorted property lists into one open-addressed hash table and returns
 * the Rewrites bits a declaration allows. hashColor, namedColor and rgbColor each turn one colour
 * syntax into a 0xRRGGBBAA value, and appendShortestColor writes any such value as the shortest
 * hex text or name. appendShortestNumber and isZeroLength both take a numeric token apart through
 * splitNumber, which refuses exponents; fitsUnquotedUrl only checks characters.
 */
#include "rules/css_values.h"

#include <algorithm>
#include <array>

#include "ascii.h"

namespace HTML::cssvalues {

namespace {

using trimlet::asciiLower;
using trimlet::css::isCssDigit;
using trimlet::css::isCssHexDigit;
using trimlet::css::Token;
using trimlet::css::TokenType;

// rgb holds three bytes with no alpha; namedColor and appendShortestColor shift it left by 8 to
// line it up with a 0xRRGGBBAA value.
struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

// The named colours of CSS, sorted by name.
constexpr std::array kNamedColors = {
    NamedColor{"aliceblue", 0xF0F8FF},
    NamedColor{"antiquewhite", 0xFAEBD7},
    NamedColor{"aqua", 0x00FFFF},
    NamedColor{"aquamarine", 0x7FFFD4},
    NamedColor{"azure", 0xF0FFFF},
    NamedColor{"beige", 0xF5F5DC},
    NamedColor{"bisque", 0xFFE4C4},
    NamedColor{"black", 0x000000},
    NamedColor{"blanchedalmond", 0xFFEBCD},
    NamedColor{"blue", 0x0000FF},
    NamedColor{"blueviolet", 0x8A2BE2},
    NamedColor{"brown", 0xA52A2A},
    NamedColor{"burlywood", 0xDEB887},
    NamedColor{"cadetblue", 0x5F9EA0},
    NamedColor{"chartreuse", 0x7FFF00},
    NamedColor{"chocolate", 0xD2691E},
    NamedColor{"coral", 0xFF7F50},
    NamedColor{"cornflowerblue", 0x6495ED},
    NamedColor{"cornsilk", 0xFFF8DC},
    NamedColor{"crimson", 0xDC143C},
    NamedColor{"cyan", 0x00FFFF},
    NamedColor{"darkblue", 0x00008B},
    NamedColor{"darkcyan", 0x008B8B},
    NamedColor{"darkgoldenrod", 0xB8860B},
    NamedColor{"darkgray", 0xA9A9A9},
    NamedColor{"darkgreen", 0x006400},
    NamedColor{"darkgrey", 0xA9A9A9},
    NamedColor{"darkkhaki", 0xBDB76B},
    NamedColor{"darkmagenta", 0x8B008B},
    NamedColor{"darkolivegreen", 0x556B2F},
    NamedColor{"darkorange", 0xFF8C00},
    NamedColor{"darkorchid", 0x9932CC},
    NamedColor{"darkred", 0x8B0000},
    NamedColor{"darksalmon", 0xE9967A},
    NamedColor{"darkseagreen", 0x8FBC8F},
    NamedColor{"darkslateblue", 0x483D8B},
    NamedColor{"darkslategray", 0x2F4F4F},
    NamedColor{"darkslategrey", 0x2F4F4F},
    NamedColor{"darkturquoise", 0x00CED1},
    NamedColor{"darkviolet", 0x9400D3},
    NamedColor{"deeppink", 0xFF1493},
    NamedColor{"deepskyblue", 0x00BFFF},
    NamedColor{"dimgray", 0x696969},
    NamedColor{"dimgrey", 0x696969},
    NamedColor{"dodgerblue", 0x1E90FF},
    NamedColor{"firebrick", 0xB22222},
    NamedColor{"floralwhite", 0xFFFAF0},
    NamedColor{"forestgreen", 0x228B22},
    NamedColor{"fuchsia", 0xFF00FF},
    NamedColor{"gainsboro", 0xDCDCDC},
    NamedColor{"ghostwhite", 0xF8F8FF},
    NamedColor{"gold", 0xFFD700},
    NamedColor{"goldenrod", 0xDAA520},
    NamedColor{"gray", 0x808080},
    NamedColor{"green", 0x008000},
    NamedColor{"greenyellow", 0xADFF2F},
    NamedColor{"grey", 0x808080},
    NamedColor{"honeydew", 0xF0FFF0},
    NamedColor{"hotpink", 0xFF69B4},
    NamedColor{"indianred", 0xCD5C5C},
    NamedColor{"indigo", 0x4B0082},
    NamedColor{"ivory", 0xFFFFF0},
    NamedColor{"khaki", 0xF0E68C},
    NamedColor{"lavender", 0xE6E6FA},
    NamedColor{"lavenderblush", 0xFFF0F5},
    NamedColor{"lawngreen", 0x7CFC00},
    NamedColor{"lemonchiffon", 0xFFFACD},
    NamedColor{"lightblue", 0xADD8E6},
    NamedColor{"lightcoral", 0xF08080},
    NamedColor{"lightcyan", 0xE0FFFF},
    NamedColor{"lightgoldenrodyellow", 0xFAFAD2},
    NamedColor{"lightgray", 0xD3D3D3},
    NamedColor{"lightgreen", 0x90EE90},
    NamedColor{"lightgrey", 0xD3D3D3},
    NamedColor{"lightpink", 0xFFB6C1},
    NamedColor{"lightsalmon", 0xFFA07A},
    NamedColor{"lightseagreen", 0x20B2AA},
    NamedColor{"lightskyblue", 0x87CEFA},
    NamedColor{"lightslategray", 0x778899},
    NamedColor{"lightslategrey", 0x778899},
    NamedColor{"lightsteelblue", 0xB0C4DE},
    NamedColor{"lightyellow", 0xFFFFE0},
    NamedColor{"lime", 0x00FF00},
    NamedColor{"limegreen", 0x32CD32},
    NamedColor{"linen", 0xFAF0E6},
    NamedColor{"magenta", 0xFF00FF},
    NamedColor{"maroon", 0x800000},
    NamedColor{"mediumaquamarine", 0x66CDAA},
    NamedColor{"mediumblue", 0x0000CD},
    NamedColor{"mediumorchid", 0xBA55D3},
    NamedColor{"mediumpurple", 0x9370DB},
    NamedColor{"mediumseagreen", 0x3CB371},
    NamedColor{"mediumslateblue", 0x7B68EE},
    NamedColor{"mediumspringgreen", 0x00FA9A},
    NamedColor{"mediumturquoise", 0x48D1CC},
    NamedColor{"mediumvioletred", 0xC71585},
    NamedColor{"midnightblue", 0x191970},
    NamedColor{"mintcream", 0xF5FFFA},
    NamedColor{"mistyrose", 0xFFE4E1},
    NamedColor{"moccasin", 0xFFE4B5},
    NamedColor{"navajowhite", 0xFFDEAD},
    NamedColor{"navy", 0x000080},
    NamedColor{"oldlace", 0xFDF5E6},
    NamedColor{"olive", 0x808000},
    NamedColor{"olivedrab", 0x6B8E23},
    NamedColor{"orange", 0xFFA500},
    NamedColor{"orangered", 0xFF4500},
    NamedColor{"orchid", 0xDA70D6},
    NamedColor{"palegoldenrod", 0xEEE8AA},
    NamedColor{"palegreen", 0x98FB98},
    NamedColor{"paleturquoise", 0xAFEEEE},
    NamedColor{"palevioletred", 0xDB7093},
    NamedColor{"papayawhip", 0xFFEFD5},
    NamedColor{"peachpuff", 0xFFDAB9},
    NamedColor{"peru", 0xCD853F},
    NamedColor{"pink", 0xFFC0CB},
    NamedColor{"plum", 0xDDA0DD},
    NamedColor{"powderblue", 0xB0E0E6},
    NamedColor{"purple", 0x800080},
    NamedColor{"rebeccapurple", 0x663399},
    NamedColor{"red", 0xFF0000},
    NamedColor{"rosybrown", 0xBC8F8F},
    NamedColor{"royalblue", 0x4169E1},
    NamedColor{"saddlebrown", 0x8B4513},
    NamedColor{"salmon", 0xFA8072},
    NamedColor{"sandybrown", 0xF4A460},
    NamedColor{"seagreen", 0x2E8B57},
    NamedColor{"seashell", 0xFFF5EE},
    NamedColor{"sienna", 0xA0522D},
    NamedColor{"silver", 0xC0C0C0},
    NamedColor{"skyblue", 0x87CEEB},
    NamedColor{"slateblue", 0x6A5ACD},
    NamedColor{"slategray", 0x708090},
    NamedColor{"slategrey", 0x708090},
    NamedColor{"snow", 0xFFFAFA},
    NamedColor{"springgreen", 0x00FF7F},
    NamedColor{"steelblue", 0x4682B4},
    NamedColor{"tan", 0xD2B48C},
    NamedColor{"teal", 0x008080},
    NamedColor{"thistle", 0xD8BFD8},
    NamedColor{"tomato", 0xFF6347},
    NamedColor{"turquoise", 0x40E0D0},
    NamedColor{"violet", 0xEE82EE},
    NamedColor{"wheat", 0xF5DEB3},
    NamedColor{"white", 0xFFFFFF},
    NamedColor{"whitesmoke", 0xF5F5F5},
    NamedColor{"yellow", 0xFFFF00},
    NamedColor{"yellowgreen", 0x9ACD32},
};
// The build fails if an entry is added out of order.
static_assert(std::ranges::is_sorted(kNamedColors, {}, &NamedColor::name));

// Must equal the length of the longest name in kNamedColors: namedColor refuses longer input
// before lowering it, so a larger table entry would never be found.
constexpr std::size_t kLongestName = 20;

// Properties whose values may hold colours; vendor prefixes are taken off
// before the lookup. Sorted.
constexpr std::array<std::string_view, 47> kColorProperties = {
    "accent-color",
    "background",
    "background-color",
    "background-image",
    "border",
    "border-block",
    "border-block-color",
    "border-block-end",
    "border-block-end-color",
    "border-block-start",
    "border-block-start-color",
    "border-bottom",
    "border-bottom-color",
    "border-color",
    "border-inline",
    "border-inline-color",
    "border-inline-end",
    "border-inline-end-color",
    "border-inline-start",
    "border-inline-start-color",
    "border-left",
    "border-left-color",
    "border-right",
    "border-right-color",
    "border-top",
    "border-top-color",
    "box-shadow",
    "caret-color",
    "color",
    "column-rule",
    "column-rule-color",
    "fill",
    "flood-color",
    "lighting-color",
    "outline",
    "outline-color",
    "scrollbar-color",
    "stop-color",
    "stroke",
    "tap-highlight-color",
    "text-decoration",
    "text-decoration-color",
    "text-emphasis",
    "text-emphasis-color",
    "text-fill-color",
    "text-shadow",
    "text-stroke-color",
};
// These checks fail the build if a name is added out of order, so each list stays easy to read and
// merge.
static_assert(std::ranges::is_sorted(kColorProperties));

// Properties that take a length wherever a zero of theirs stands, so that
// "0" and "0px" give the same computed value. Not flex (a bare 0 is a flex
// factor there), line-height (a bare number is a factor), font (a bare
// number may be a weight). Sorted.
constexpr std::array<std::string_view, 82> kZeroLengthProperties = {
    "background",
    "background-position",
    "background-position-x",
    "background-position-y",
    "background-size",
    "block-size",
    "border",
    "border-block",
    "border-block-end",
    "border-block-end-width",
    "border-block-start",
    "border-block-start-width",
    "border-block-width",
    "border-bottom",
    "border-bottom-left-radius",
    "border-bottom-right-radius",
    "border-bottom-width",
    "border-inline",
    "border-inline-end",
    "border-inline-end-width",
    "border-inline-start",
    "border-inline-start-width",
    "border-inline-width",
    "border-left",
    "border-left-width",
    "border-radius",
    "border-right",
    "border-right-width",
    "border-spacing",
    "border-top",
    "border-top-left-radius",
    "border-top-right-radius",
    "border-top-width",
    "border-width",
    "bottom",
    "box-shadow",
    "column-gap",
    "gap",
    "grid-column-gap",
    "grid-gap",
    "grid-row-gap",
    "height",
    "inline-size",
    "inset",
    "inset-block",
    "inset-block-end",
    "inset-block-start",
    "inset-inline",
    "inset-inline-end",
    "inset-inline-start",
    "left",
    "letter-spacing",
    "margin",
    "margin-block",
    "margin-block-end",
    "margin-block-start",
    "margin-bottom",
    "margin-inline",
    "margin-inline-end",
    "margin-inline-start",
    "margin-left",
    "margin-right",
    "margin-top",
    "max-height",
    "max-width",
    "min-height",
    "min-width",
    "outline",
    "outline-offset",
    "outline-width",
    "padding",
    "padding-block",
    "padding-bottom",
    "padding-inline",
    "padding-left",
    "padding-right",
    "padding-top",
    "right",
    "text-indent",
    "text-shadow",
    "top",
    "width",
};
static_assert(std::ranges::is_sorted(kZeroLengthProperties));

// Names ordered by length first, then bytes: a lookup compares lengths
// before it compares bytes.
constexpr bool shorterOrBefore(std::string_view a, std::string_view b) {
  // The comparison lower_bound in namedColor and the early stop in appendShortestColor both rely
  // on; for example "tan" comes before "aqua" because it is shorter, and "red" before "tan" by
  // bytes.
  return a.size() < b.size() || (a.size() == b.size() && a < b);
}

// Both lists in one, each property with the rewrites its value allows
// beyond numbers.
struct PropertyRewrites {
  // A lower-case property name without vendor prefix; empty marks an unused place or a free hash
  // slot.
  std::string_view name;
  // A bit set of kColors and kZeroLengths; kNumbers is not stored but added by propertyRewrites to
  // every known and unknown property alike.
  unsigned rewrites = 0;
};

// A name found in both lists becomes one entry with both bits, so "border" gets kColors |
// kZeroLengths. The array has room for all 129 names; places left unused by such merges keep empty
// names.
constexpr auto kPropertyTable = [] {
  std::array<PropertyRewrites, kColorProperties.size() + kZeroLengthProperties.size()> table{};
  std::size_t count = 0;
  for (std::string_view name : kColorProperties) table[count++] = {name, kColors};
  for (std::string_view name : kZeroLengthProperties) {
    auto* same = std::ranges::find(table.begin(), table.begin() + count, name, &PropertyRewrites::name);
    if (same != table.begin() + count) {
      same->rewrites |= kZeroLengths;
    } else {
      table[count++] = {name, kZeroLengths};
    }
  }
  // The places left over hold empty names, which sort first and match no
  // property.
  std::ranges::sort(table, shorterOrBefore, &PropertyRewrites::name);
  return table;
}();

// The same in an open-addressed hash table, looked up once per declaration.
constexpr std::size_t kPropertySlots = 512;

// Mixes each byte in by xor and then multiplication; being constexpr, it gives the same slot when
// the table is built and when propertyRewrites looks up.
constexpr std::uint32_t nameHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Built once at compile time with linear probing: a taken slot sends the entry to the next one,
// wrapping at the end.
constexpr auto kPropertyHash = [] {
  std::array<PropertyRewrites, kPropertySlots> slots{};
  for (const PropertyRewrites& entry : kPropertyTable) {
    // Empty names are the table's unused places and must not occupy a slot, since an empty slot is
    // what ends a lookup.
    if (entry.name.empty()) continue;
    std::size_t slot = nameHash(entry.name) % kPropertySlots;
    while (!slots[slot].name.empty()) slot = (slot + 1) % kPropertySlots;
    slots[slot] = entry;
  }
  return slots;
}();
// At most 129 entries in 512 slots keeps probe runs short and guarantees an empty slot, which the
// endless loop in propertyRewrites needs to stop on a miss.
static_assert(kPropertyTable.size() < kPropertySlots / 2, "the hash table stays sparse");

// A copy ordered by length, so namedColor can binary-search with shorterOrBefore and
// appendShortestColor can stop at the first name longer than kShortName.
constexpr auto kNamedColorsByLength = [] {
  auto table = kNamedColors;
  std::ranges::sort(table, shorterOrBefore, &NamedColor::name);
  return table;
}();

// Units of length, lower case.
constexpr std::array<std::string_view, 16> kLengthUnits = {"ch", "cm", "em",  "ex", "in",   "mm",   "pc", "pt",
                                                           "px", "q",  "rem", "vh", "vmax", "vmin", "vw", "lh"};

// Gradients, whose colour stops are colours as at the top.
constexpr std::array<std::string_view, 12> kColorFunctions = {
    "-webkit-linear-gradient(",
    "-webkit-radial-gradient(",
    "-webkit-repeating-linear-gradient(",
    "-webkit-repeating-radial-gradient(",
    "conic-gradient(",
    "linear-gradient(",
    "radial-gradient(",
    "repeating-conic-gradient(",
    "repeating-linear-gradient(",
    "repeating-radial-gradient(",
    "-moz-linear-gradient(",
    "-moz-radial-gradient(",
};

// Colour names shorter than seven letters, the only ones that can be
// shorter than a colour's hexadecimal form.
constexpr std::size_t kShortName = 6;

// Lowers ASCII letters into the caller's buffer; the view in lower points into that buffer and is
// valid only while it lives. Text over 40 bytes gives false, which callers treat as no match.
bool lowerInto(std::string_view text, std::array<char, 40>& buffer, std::string_view& lower) {
  if (text.size() > buffer.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) buffer[i] = asciiLower(text[i]);
  lower = std::string_view(buffer.data(), text.size());
  return true;
}

// Only for characters already checked as hexadecimal digits: OR with 0x20 folds an upper-case
// letter to lower case, so 'A' and 'a' both give 10.
int hexValue(char c) {
  if (isCssDigit(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// An unsigned integer of digits only, at most `limit`.
std::optional<std::uint32_t> smallInteger(std::string_view digits, std::uint32_t limit) {
  // Six digits at most keep the value below a million, so the uint32 cannot overflow before the
  // limit check; a sign, point or empty text is refused.
  if (digits.empty() || digits.size() > 6) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    if (!isCssDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > limit) return std::nullopt;
  return value;
}

// A channel of rgb(): an integer up to 255, or a whole percentage that is a
// whole byte.
std::optional<std::uint32_t> channel(const Token& token, TokenType kind) {
  // Every channel must have the type of the first one, so a mix of numbers and percentages is
  // refused.
  if (token.type != kind) return std::nullopt;
  if (kind == TokenType::Number) return smallInteger(token.text, 255);
  // A percentage token ends in "%", which is dropped before the digits are read.
  const auto percent = smallInteger(token.text.substr(0, token.text.size() - 1), 100);
  // Only percentages that give a whole byte pass: 20% gives 20 * 255 = 5100, divisible by 100, so
  // 51; 50% gives 12750, which leaves 50, so it is refused.
  if (!percent || *percent * 255 % 100 != 0) return std::nullopt;
  return *percent * 255 / 100;
}

// An alpha of 0 to 1 (or 0% to 100%) whose 255-fold is whole, as a byte.
std::optional<std::uint32_t> alpha(const Token& token) {
  std::string_view text = token.text;
  // scale is the divisor that turns the digits read into a fraction of 1; a percentage starts at
  // 100, and each fraction digit multiplies it by ten.
  std::uint64_t scale = 1;
  if (token.type == TokenType::Percentage) {
    text.remove_suffix(1);
    scale = 100;
  } else if (token.type != TokenType::Number) {
    return std::nullopt;
  }
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // At most three whole and six fraction digits keep value * 255 well inside 64 bits; a lone "."
  // with no digits is refused.
  if (whole.size() > 3 || fraction.size() > 6 || (whole.empty() && fraction.empty())) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : whole) {
    if (!isCssDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  for (char c : fraction) {
    if (!isCssDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    scale *= 10;
  }
  // Above 1 (or 100%) is refused, and so is any alpha whose byte would need rounding: "0.2" is
  // 2/10, 2 * 255 = 510, whole, so 51; "0.5" gives 1275, not divisible by 10, so refused; "40%"
  // gives 102.
  if (value > scale || value * 255 % scale != 0) return std::nullopt;
  return static_cast<std::uint32_t>(value * 255 / scale);
}

// The pieces of a numeric token: its sign, digits before and after the
// point, and what follows (a unit, "%" or nothing). False with an exponent.
struct NumberParts {
  // A "+" or "-" if present, else empty.
  std::string_view sign;
  std::string_view whole;
  std::string_view fraction;
  // True only when a "." followed by a digit was read, so appendShortestNumber can tell "1.0" from
  // "1".
  bool point = false;
  // The unit, "%" or nothing left after the digits; a "." not followed by a digit stays here, as
  // in "1." where rest is ".".
  std::string_view rest;
};

bool splitNumber(std::string_view text, NumberParts& parts) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  parts.sign = text.substr(0, i);
  const std::size_t wholeBegin = i;
  while (i < text.size() && isCssDigit(text[i])) ++i;
  parts.whole = text.substr(wholeBegin, i - wholeBegin);
  parts.point = false;
  parts.fraction = {};
  // A point counts only before a digit, so the fraction is never empty when point is true.
  if (i + 1 < text.size() && text[i] == '.' && isCssDigit(text[i + 1])) {
    parts.point = true;
    const std::size_t fractionBegin = ++i;
    while (i < text.size() && isCssDigit(text[i])) ++i;
    parts.fraction = text.substr(fractionBegin, i - fractionBegin);
  }
  if (parts.whole.empty() && parts.fraction.empty()) return false;
  // An "e" followed by a digit, or by a sign and a digit, is an exponent and the split is refused
  // ("1e3", "2E-1"); otherwise the "e" starts a unit, as in "1em" or "3ex", and goes into rest.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const char after = i + 2 < text.size() ? text[i + 2] : '\0';
    if (isCssDigit(next) || ((next == '+' || next == '-') && isCssDigit(after))) return false;
  }
  parts.rest = text.substr(i);
  return true;
}

}  // namespace

unsigned propertyRewrites(std::string_view property) {
  std::array<char, 40> buffer;
  std::string_view name;
  // Custom properties, names written with escapes and names over 40 bytes allow no rewrite at all,
  // not even of numbers.
  if (property.starts_with("--") || property.find('\\') != std::string_view::npos || !lowerInto(property, buffer, name))
    return 0;
  // Only the first matching vendor prefix is taken off, so "-webkit-fill" is looked up as "fill".
  if (name.starts_with('-')) {
    for (std::string_view prefix : {"-webkit-", "-moz-", "-ms-", "-o-"}) {
      if (name.starts_with(prefix)) {
        name.remove_prefix(prefix.size());
        break;
      }
    }
  }
  // Returns 0 before the lookup, so this descriptor's values are never rewritten even though it is
  // in neither list.
  if (name == "unicode-range") return 0;
  // Probes from the hash's slot onward as the table was built; an empty slot means the name is not
  // listed, which still allows number rewrites, and a match adds the listed bits.
  for (std::size_t slot = nameHash(name) % kPropertySlots;; slot = (slot + 1) % kPropertySlots) {
    const PropertyRewrites& entry = kPropertyHash[slot];
    if (entry.name.empty()) return kNumbers;
    if (entry.name == name) return kNumbers | entry.rewrites;
  }
}

// function is the token text including "(", which the list entries also end in; the comparison
// ignores letter case.
bool passesColors(std::string_view function) {
  std::array<char, 40> buffer;
  std::string_view name;
  if (!lowerInto(function, buffer, name)) return false;
  return std::ranges::find(kColorFunctions, name) != kColorFunctions.end();
}

std::optional<std::uint32_t> hashColor(std::string_view hash) {
  if (hash.empty() || hash[0] != '#') return std::nullopt;
  const std::string_view digits = hash.substr(1);
  // Only 3, 4, 6 or 8 digits are colours; other lengths give nullopt.
  if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
  if (!std::ranges::all_of(digits, isCssHexDigit)) return std::nullopt;
  std::uint32_t value = 0;
  // A short form doubles each digit into a byte: "#abc" gives 0xaabbcc.
  if (digits.size() <= 4) {
    for (char c : digits) value = value << 8 | static_cast<std::uint32_t>(hexValue(c) * 0x11);
  } else {
    for (char c : digits) value = value << 4 | static_cast<std::uint32_t>(hexValue(c));
  }
  // Three or six digits carry no alpha, so the value is shifted and made opaque: "#abc" ends as
  // 0xaabbccff, while "#abcd" already holds its alpha as 0xaabbccdd.
  return digits.size() % 3 == 0 ? value << 8 | 0xFF : value;
}

std::optional<std::uint32_t> namedColor(std::string_view name) {
  // Rejects by length before lowering: names in the table are 3 to 20 letters long.
  if (name.size() > kLongestName || name.size() < 3) return std::nullopt;
  std::array<char, 40> buffer;
  std::string_view lower;
  if (!lowerInto(name, buffer, lower)) return std::nullopt;
  // Must search the length-ordered copy with the same comparison it was sorted by; the name found
  // must still be checked for an exact match.
  const auto* it = std::ranges::lower_bound(kNamedColorsByLength, lower, shorterOrBefore, &NamedColor::name);
  if (it == kNamedColorsByLength.end() || it->name != lower) return std::nullopt;
  return it->rgb << 8 | 0xFF;
}

std::optional<std::uint32_t> rgbColor(std::string_view function, const Token* arguments, std::size_t count) {
  if (!trimlet::equalsIgnoringCase(function, "rgb(") && !trimlet::equalsIgnoringCase(function, "rgba(")) {
    return std::nullopt;
  }
  // Comma syntax: r , g , b [, a]; space syntax: r g b [/ a].
  const bool commas = count >= 2 && arguments[1].type == TokenType::Comma;
  const std::size_t channels = commas ? 5 : 3;
  // Either the channels alone or the channels plus a separator and an alpha; any other count,
  // including none, is refused before any token is read.
  if (count != channels && count != channels + 2) return std::nullopt;
  if (commas && (arguments[3].type != TokenType::Comma)) return std::nullopt;
  const TokenType kind = arguments[0].type;
  std::uint32_t value = 0;
  // Steps over the commas in the comma form, so i visits 0, 2 and 4 there and 0, 1 and 2
  // otherwise, packing the bytes as 0xRRGGBB.
  for (std::size_t i = 0; i < channels; i += commas ? 2 : 1) {
    const auto byte = channel(arguments[i], kind);
    if (!byte) return std::nullopt;
    value = value << 8 | *byte;
  }
  std::uint32_t opacity = 0xFF;
  if (count == channels + 2) {
    const Token& separator = arguments[channels];
    // The alpha must follow a comma in the comma form and a "/" in the space form.
    if (commas ? separator.type != TokenType::Comma : !separator.isDelim('/')) return std::nullopt;
    const auto byte = alpha(arguments[channels + 1]);
    if (!byte) return std::nullopt;
    opacity = *byte;
  }
  // Shifts the three channel bytes up and adds the alpha to give 0xRRGGBBAA.
  return value << 8 | opacity;
}

void appendShortestColor(std::uint32_t rgba, std::string& out, bool names) {
  static constexpr char kHex[] = "0123456789abcdef";
  // An opaque colour drops its alpha and writes three bytes; any other writes all four.
  const bool opaque = (rgba & 0xFF) == 0xFF;
  const int bytes = opaque ? 3 : 4;
  bool doubled = true;
  for (int b = 0; b < bytes; ++b) {
    const std::uint32_t byte = rgba >> (24 - 8 * b) & 0xFF;
    // The short form is possible only when every written byte has two equal hex digits, as 0xaa or
    // 0x33 but not 0xc0.
    doubled = doubled && (byte >> 4) == (byte & 0xF);
  }
  // The length of the hex text including "#": 4 or 7 for opaque colours, 5 or 9 otherwise.
  const std::size_t hexSize = 1 + static_cast<std::size_t>(bytes) * (doubled ? 1 : 2);
  // Names are tried only for opaque colours, since none carries an alpha, and only when the caller
  // allows them.
  if (opaque && names) {
    const NamedColor* shortest = nullptr;
    // The first of the shortest names, in the order of the alphabet.
    for (const NamedColor& color : kNamedColorsByLength) {
      // The copy is sorted by length, so the loop stops at the first name longer than six letters
      // and the first match is the shortest.
      if (color.name.size() > kShortName) break;
      if (color.rgb == rgba >> 8) {
        shortest = &color;
        break;
      }
    }
    // A name wins only when strictly shorter: a six-letter name beats the seven characters of
    // "#rrggbb", but against a four-character "#rgb" only a three-letter name does.
    if (shortest && shortest->name.size() < hexSize) {
      out.append(shortest->name);
      return;
    }
  }
  out.push_back('#');
  for (int b = 0; b < bytes; ++b) {
    const std::uint32_t byte = rgba >> (24 - 8 * b) & 0xFF;
    out.push_back(kHex[byte >> 4]);
    if (!doubled) out.push_back(kHex[byte & 0xF]);
  }
}

bool appendShortestNumber(TokenType type, std::string_view text, std::string& out) {
  // Most numbers have no zero to lose: none before the first digit that
  // counts, and no point.
  const std::size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  // A leading zero counts only when it is followed by a digit or a point, as in "007" or "0.5"; a
  // lone "0" or "0px" has nothing to lose.
  const bool leadingZero =
      digits + 1 < text.size() && text[digits] == '0' && (isCssDigit(text[digits + 1]) || text[digits + 1] == '.');
  // Without a leading zero or a point there is nothing to remove, so the common case returns
  // before any parsing.
  if (!leadingZero && text.find('.') == std::string_view::npos) return false;
  NumberParts parts;
  if (!splitNumber(text, parts)) return false;
  // Longer numbers are no colour's component to the meaning check, which
  // then compares them as written: they stay so.
  if (parts.whole.size() + parts.fraction.size() > 9) return false;
  std::string_view whole = parts.whole;
  while (!whole.empty() && whole[0] == '0') whole.remove_prefix(1);
  std::string_view fraction = parts.fraction;
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  const std::size_t start = out.size();
  out.append(parts.sign);
  // Trailing zeros of the fraction and leading zeros of the whole part are gone here: "0.50"
  // becomes ".5" and "-0.5" becomes "-.5".
  if (!fraction.empty()) {
    out.append(whole).append(".").append(fraction);
  } else if (type == TokenType::Number && parts.point) {
    out.append(whole).append(".0");
  } else {
    // Dimensions and percentages lose the point entirely: "1.0px" becomes "1px", "0.0%" becomes
    // "0%".
    out.append(whole.empty() ? std::string_view("0") : whole);
  }
  out.append(parts.rest);
  // The text is kept only if strictly shorter; otherwise the append is undone so that out is as it
  // was and the caller copies the token itself.
  if (out.size() - start < text.size()) return true;
  out.resize(start);
  return false;
}

bool isZeroLength(std::string_view dimension) {
  // A quick check before parsing: a zero length starts with "0" or ".", and a sign anywhere makes
  // it no match.
  if (dimension.empty() || (dimension[0] != '0' && dimension[0] != '.')) return false;
  NumberParts parts;
  if (!splitNumber(dimension, parts) || !parts.sign.empty()) return false;
  // Every digit before and after the point must be zero, so "0.0em" passes and "0.01em" does not.
  if (!std::ranges::all_of(parts.whole, [](char c) { return c == '0'; }) ||
      !std::ranges::all_of(parts.fraction, [](char c) { return c == '0'; }))
    return false;
  std::array<char, 40> buffer;
  std::string_view unit;
  // The unit is compared in lower case against kLengthUnits: "0PX" passes, while "0%", "0s" or a
  // bare "0" with an empty unit does not.
  if (!lowerInto(parts.rest, buffer, unit)) return false;
  return std::ranges::find(kLengthUnits, unit) != kLengthUnits.end();
}

// Empty contents give false, so an empty string keeps its quotes.
bool fitsUnquotedUrl(std::string_view contents) {
  if (contents.empty()) return false;
  return std::ranges::none_of(contents, [](char c) {
    return c == '"' || c == '\'' || c == '(' || c == ')' || c == '\\' || trimlet::css::isCssSpace(c) ||
           trimlet::css::isCssNonPrintable(c);
  });
}

}  // namespace HTML::cssvalues
