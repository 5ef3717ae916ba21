// CSS values in their shortest form with the same computed value: colours,
// numbers, lengths of zero and url() addresses. Each function looks at one
// token, or at one function's arguments, and says whether a shorter text
// means the same; the minifier decides where a value may be rewritten.
//
//   std::string out;
//   if (auto rgba = HTML::cssvalues::hashColor("#ffffff")) HTML::cssvalues::appendShortestColor(*rgba, out);  // "#fff"
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "css/css_tokenizer.h"

namespace HTML::cssvalues {

// What may be rewritten in a property's value.
enum Rewrites : unsigned {
  kNumbers = 1,      // numbers without needless zeros, anywhere in the value
  kColors = 2,       // colours, at the top and inside gradients
  kZeroLengths = 4,  // "0px" as "0", at the top only
};

// The rewrites a declaration of `property` allows; none for custom
// properties, unicode-range and names written with escapes.
unsigned propertyRewrites(std::string_view property);

// Whether colours inside a call of `function` (its name and "(") are
// colours as at the top: gradients.
bool passesColors(std::string_view function);

// 0xRRGGBBAA of a hash token of 3, 4, 6 or 8 hexadecimal digits.
std::optional<std::uint32_t> hashColor(std::string_view hash);

// 0xRRGGBBAA of a colour name browsers know (any letter case); not
// "transparent" nor "currentcolor".
std::optional<std::uint32_t> namedColor(std::string_view name);

// 0xRRGGBBAA of rgb() or rgba() whose arguments (no white space or
// comments among them) are exact bytes: integers up to 255, percentages
// that are whole bytes, an alpha whose 255-fold is whole. Comma or space
// syntax; none for anything else.
std::optional<std::uint32_t> rgbColor(std::string_view function, const trimlet::css::Token* arguments,
                                      std::size_t count);

// Appends the shortest text for the colour: "#rgb", "#rrggbb" (with the
// alpha digits only when it is not opaque, in lower case), or a name
// where one is shorter and names are allowed.
void appendShortestColor(std::uint32_t rgba, std::string& out, bool names = true);

// Appends a number, percentage or dimension without needless zeros
// ("0.50" as ".5", "1.0px" as "1px"), and returns whether that is
// shorter. A plain number written with a "." keeps one: "1.0" is not an
// integer where "1" is. Exponents are left alone.
bool appendShortestNumber(trimlet::css::TokenType type, std::string_view text, std::string& out);

// Whether a dimension is an unsigned zero in a unit of length ("0px",
// "0.0em"), which "0" may stand for.
bool isZeroLength(std::string_view dimension);

// Whether the contents of a string may stand in url( ) without quotes:
// not empty, with no white space, quotes, parentheses, backslashes or
// control characters.
bool fitsUnquotedUrl(std::string_view contents);

}  // namespace HTML::cssvalues
