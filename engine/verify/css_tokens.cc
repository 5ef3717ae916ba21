/*
 * Turns CSS text into a token list in which texts that a browser reads alike come out equal.
 * significantTokens first overwrites template fragments with underscores so that the tokenizer
 * reads each fragment as a name run. It then drops comments, collapses blank runs to one blank and
 * points every token back at the original bytes. Normaliser walks those tokens once, keeping track
 * of the item in hand (rule prelude, at-rule or declaration), its open brackets and the stack of
 * blocks, and keeps a blank only where it changes the reading. In computed mode it also gives
 * colours, numbers, zero lengths and url() one spelling each. sameCss compares the two lists that
 * cssTokens produces.
 */
#include "verify/css_tokens.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "ascii.h"
#include "verify/color_names.h"

namespace trimlet::verify {

namespace {

using css::Token;
using css::TokenType;

// Every blank that is kept gets this one spelling, so blanks that differed in content compare
// equal.
constexpr std::string_view kBlank = " ";

// What an item (a rule's prelude, an at-rule's prelude, a declaration) is.
enum class ItemKind : unsigned char { Unknown, Prelude, AtRule, Declaration };

// A Function token counts as opening because its text carries the "(".
bool isOpening(TokenType type) {
  return type == TokenType::LeftParen || type == TokenType::Function || type == TokenType::LeftSquare ||
         type == TokenType::LeftCurly;
}

bool isClosing(TokenType type) {
  return type == TokenType::RightParen || type == TokenType::RightSquare || type == TokenType::RightCurly;
}

// A right parenthesis closes either a plain parenthesis or a function call.
bool matches(TokenType opening, TokenType closing) {
  switch (closing) {
    case TokenType::RightParen:
      return opening == TokenType::LeftParen || opening == TokenType::Function;
    case TokenType::RightSquare:
      return opening == TokenType::LeftSquare;
    case TokenType::RightCurly:
      return opening == TokenType::LeftCurly;
    default:
      return false;
  }
}

// Only the first byte of the token's text is tested against the set.
bool isDelimIn(const Token& token, std::string_view set) {
  return token.type == TokenType::Delim && set.find(token.text[0]) != std::string_view::npos;
}

// A half-open byte range [begin, end) in the source text.
struct Span {
  std::size_t begin;
  std::size_t end;
};

// The template fragments of a text, in order.
std::vector<Span> fragmentSpans(std::string_view text, const std::vector<TemplateDelimiters>& kinds) {
  // Without delimiter kinds there are no fragments, and the text is tokenized as written.
  std::vector<Span> spans;
  if (kinds.empty()) return spans;
  // Kinds with an empty open or close delimiter are dropped. The rest are tried longest opening
  // first, so at one spot "{{{" wins over "{{"; the stable sort keeps the given order among
  // openings of equal length.
  std::vector<const TemplateDelimiters*> longestFirst;
  for (const TemplateDelimiters& kind : kinds) {
    if (!kind.open.empty() && !kind.close.empty()) longestFirst.push_back(&kind);
  }
  std::stable_sort(longestFirst.begin(), longestFirst.end(),
                   [](const auto* a, const auto* b) { return a->open.size() > b->open.size(); });
  // Where each kind's closing delimiter was last found (npos: nowhere
  // further), so that openings without a closing one cost one search.
  std::vector<std::size_t> closes(longestFirst.size(), 0);
  // searched tells "not searched yet" apart from a cached closing found at position 0.
  std::vector<bool> searched(longestFirst.size(), false);
  for (std::size_t i = 0; i < text.size();) {
    bool found = false;
    for (std::size_t k = 0; k < longestFirst.size() && !found; ++k) {
      const TemplateDelimiters& kind = *longestFirst[k];
      // compare clamps the count at the end of the text, so an opening that would run past the end
      // never matches.
      if (text.compare(i, kind.open.size(), kind.open) != 0) continue;
      const std::size_t from = i + kind.open.size();
      // The cached closing is reused while it lies at or after `from`, and searched again only
      // when there is none yet or it lies behind. Example with "{{" and "}}" in "{{a}} {{b}}": the
      // first search finds 3, giving span [0,5). At 6 the cache 3 is below from=8, so the search
      // runs again, finds 9 and gives span [6,11).
      if (!searched[k] || (closes[k] != std::string_view::npos && closes[k] < from)) {
        closes[k] = text.find(kind.close, from);
        searched[k] = true;
      }
      // Once a kind's closing is npos it stays npos and is never searched again, so an unclosed
      // opening costs one search and later openings of that kind fall through to the next kind.
      if (closes[k] == std::string_view::npos) continue;
      // A span holds both delimiters, and scanning resumes past the closing one, so fragments
      // never overlap or nest.
      spans.push_back(Span{i, closes[k] + kind.close.size()});
      i = spans.back().end;
      found = true;
    }
    // No opening starts here, so the scan moves on by one byte.
    if (!found) ++i;
  }
  return spans;
}

// Values as they compute. Each list is the set of properties for which an
// equivalence holds; everything else compares as written.

// Properties whose values hold colours at the top and in gradients, after
// any vendor prefix.
constexpr std::string_view kColorProperties[] = {"accent-color",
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
                                                 "text-stroke-color"};

// Properties where a zero length and a bare 0 compute alike: every place
// of their values that takes a number takes a length too.
constexpr std::string_view kZeroLengthProperties[] = {"background",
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
                                                      "width"};

// Compared with lower-cased unit text; percentages come as their own token type and are not
// listed.
constexpr std::string_view kLengthUnits[] = {"ch", "cm", "em", "ex",  "in", "lh",   "mm",   "pc",
                                             "pt", "px", "q",  "rem", "vh", "vmax", "vmin", "vw"};

// An exact match in a short list; callers pass names that are already lower case.
bool listed(std::string_view lower, std::span<const std::string_view> list) {
  return std::ranges::find(list, lower) != list.end();
}

// A property's name in lower case without a vendor prefix.
std::string plainProperty(std::string_view name) {
  // At most one prefix is stripped: "-WebKit-Box-Shadow" gives "box-shadow".
  std::string lower = asciiLower(name);
  for (std::string_view prefix : {"-webkit-", "-moz-", "-ms-", "-o-"}) {
    if (lower.starts_with(prefix)) return lower.substr(prefix.size());
  }
  return lower;
}

// Function token texts include the "(", so the names are compared with it.
// "-webkit-repeating-linear-gradient(" is reduced to "linear-gradient(" and passes.
bool isGradient(std::string_view function) {
  std::string name = asciiLower(function);
  for (std::string_view prefix : {"-webkit-", "-moz-"}) {
    if (name.starts_with(prefix)) name.erase(0, prefix.size());
  }
  if (name.starts_with("repeating-")) name.erase(0, 10);
  return name == "linear-gradient(" || name == "radial-gradient(" || name == "conic-gradient(";
}

// Always gives eight lower-case digits, filled from the last one: 0xFF0000FF gives "ff0000ff". The
// alpha is therefore always present, and "#f00", "red" and "rgb(255,0,0)" all meet as "ff0000ff".
std::string hexDigits(std::uint32_t rgba) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string digits(8, '0');
  for (int i = 7; i >= 0; --i, rgba >>= 4) digits[static_cast<std::size_t>(i)] = kHex[rgba & 0xF];
  return digits;
}

// A hash token's colour: three, four, six or eight hexadecimal digits.
std::optional<std::uint32_t> hashRgba(std::string_view hash) {
  // The hash text includes its "#", which is skipped here. Short forms double each digit: "#f00"
  // becomes "ff0000" and then "ff0000ff", and "#f008" becomes "ff000088". Six digits gain an
  // opaque "ff".
  std::string_view digits = hash.substr(1);
  if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) return std::nullopt;
  std::string full;
  if (digits.size() <= 4) {
    for (char c : digits) full.append(2, c);
  } else {
    full.assign(digits);
  }
  if (full.size() == 6) full += "ff";
  std::uint32_t rgba = 0;
  for (char c : full) {
    // Digits are checked only after expansion, so "#abcdeg" gives nothing. Eight hexadecimal
    // digits fill exactly 32 bits, so the value cannot overflow.
    if (!css::isCssHexDigit(c)) return std::nullopt;
    rgba = rgba * 16 + static_cast<std::uint32_t>(css::isCssDigit(c) ? c - '0' : asciiLower(c) - 'a' + 10);
  }
  return rgba;
}

// A decimal of at most nine digits as a fraction numerator / denominator;
// none for signs, exponents and anything else.
bool decimal(std::string_view text, std::uint64_t& numerator, std::uint64_t& denominator) {
  // "12.5" gives 125/10. A second point fails the digit test, and "" or "." give false. The
  // nine-digit cap keeps the numerator below 10^9, so its 255-fold fits comfortably in 64 bits.
  numerator = 0;
  denominator = 1;
  bool point = false;
  int digits = 0;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (!css::isCssDigit(c) || ++digits > 9) return false;
    numerator = numerator * 10 + static_cast<std::uint64_t>(c - '0');
    if (point) denominator *= 10;
  }
  return digits > 0;
}

// An rgb() component as a byte, where it is one exactly: an integer of 0 to
// 255, or a percentage of 0 to 100 whose 255-fold is whole (for the
// alpha, a number of 0 to 1 too).
std::optional<std::uint32_t> exactByte(const Token& token, bool alpha) {
  std::uint64_t numerator = 0, denominator = 1;
  // A percentage drops its "%" and divides by 100 more: "50%" gives 50/100 and "100%" gives
  // 100/100.
  if (token.type == TokenType::Percentage) {
    if (!decimal(token.text.substr(0, token.text.size() - 1), numerator, denominator)) return std::nullopt;
    denominator *= 100;
  } else if (token.type != TokenType::Number || !decimal(token.text, numerator, denominator)) {
    return std::nullopt;
  } else if (!alpha) {
    // A colour component given as a number must be an integer out of 255: "128" gives 128/255,
    // while "128.0" is refused.
    if (denominator != 1 || token.text.find('.') != std::string_view::npos) return std::nullopt;
    denominator = 255;
  }
  // Values above the top are refused (256, 101%), and so are values whose 255-fold is not whole.
  // 20% gives 5100/100 = 51, but 50% leaves a remainder and is refused. As alpha, 0.2 gives 51 and
  // 0.5 is refused.
  if (numerator > denominator || numerator * 255 % denominator != 0) return std::nullopt;
  return static_cast<std::uint32_t>(numerator * 255 / denominator);
}

// rgb() or rgba() with exact components, comma or space syntax.
std::optional<std::uint32_t> rgbRgba(std::string_view function, const std::vector<Token>& arguments) {
  const std::string name = asciiLower(function);
  if (name != "rgb(" && name != "rgba(") return std::nullopt;
  std::vector<const Token*> parts;
  // The comma syntax is recognised by a comma in second place, after which every odd position must
  // be a comma. The space syntax allows only a "/" at index 3, and only with exactly five
  // arguments, as in "rgb(0 0 0 / 50%)".
  const bool commas = arguments.size() > 1 && arguments[1].type == TokenType::Comma;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const bool separator = commas ? i % 2 == 1 : (i == 3 && arguments.size() == 5);
    if (separator) {
      if (commas ? arguments[i].type != TokenType::Comma : !isDelimIn(arguments[i], "/")) return std::nullopt;
      continue;
    }
    parts.push_back(&arguments[i]);
  }
  // The comma form needs an odd count (5 or 7 for three or four parts); the space form needs 3 or
  // 5.
  if (commas ? arguments.size() % 2 == 0 : arguments.size() != 3 && arguments.size() != 5) return std::nullopt;
  if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
  // The three colour components must share one token type, so "rgb(255, 50%, 0)" is refused.
  if (parts[0]->type != parts[1]->type || parts[1]->type != parts[2]->type) return std::nullopt;
  std::uint32_t rgba = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    const auto byte = exactByte(*parts[i], false);
    if (!byte) return std::nullopt;
    rgba = rgba << 8 | *byte;
  }
  std::uint32_t alpha = 0xFF;
  if (parts.size() == 4) {
    const auto byte = exactByte(*parts[3], true);
    if (!byte) return std::nullopt;
    alpha = *byte;
  }
  // rgb(255,0,0) builds 0xFF0000 and then 0xFF0000FF, the same value as "#f00".
  return rgba << 8 | alpha;
}

// A number, percentage or dimension without needless zeros; a plain number
// written with a point keeps it (it is no integer). None with an exponent.
std::optional<std::string> plainNumber(const Token& token) {
  const std::string_view text = token.text;
  // A leading sign is kept as written, whether "+" or "-".
  std::size_t i = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
  const std::size_t wholeBegin = i;
  while (i < text.size() && css::isCssDigit(text[i])) ++i;
  std::string_view whole = text.substr(wholeBegin, i - wholeBegin);
  std::string_view fraction;
  bool point = false;
  // A point counts only when a digit follows it.
  if (i + 1 < text.size() && text[i] == '.' && css::isCssDigit(text[i + 1])) {
    point = true;
    const std::size_t begin = ++i;
    while (i < text.size() && css::isCssDigit(text[i])) ++i;
    fraction = text.substr(begin, i - begin);
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    const char after = i + 2 < text.size() ? text[i + 2] : '\0';
    // An exponent such as "1e3" or "2E-1" gives nothing, while "1em" passes because "m" is no
    // digit.
    if (css::isCssDigit(next) || ((next == '+' || next == '-') && css::isCssDigit(after))) return std::nullopt;
  }
  while (!whole.empty() && whole[0] == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  // Examples: "007.50px" gives "7.5px", ".5" gives "0.5", the number "1.0" gives "1." (it keeps
  // its point), and "1.0%" gives "1%".
  std::string plain(text.substr(0, wholeBegin));
  plain.append(whole.empty() ? "0" : whole);
  if (!fraction.empty()) {
    plain.append(".").append(fraction);
  } else if (point && token.type == TokenType::Number) {
    plain.append(".");
  }
  // Whatever follows the number, its unit or "%", is kept unchanged, letter case included.
  plain.append(text.substr(i));
  return plain;
}

// Only dimensions qualify. After plainNumber the text must be "0" directly followed by a length
// unit, so "00.0em" (which becomes "0em") qualifies. "-0px" fails on its sign, "0.5px" on its
// point and "0s" on its unit.
bool isZeroLength(const Token& token) {
  if (token.type != TokenType::Dimension) return false;
  const auto plain = plainNumber(token);
  return plain && plain->starts_with('0') && plain->size() > 1 && css::isCssNameStart((*plain)[1]) &&
         listed(asciiLower(plain->substr(1)), kLengthUnits);
}

// A token, and whether it holds a template fragment.
struct Significant {
  // The text points into the original CSS, or at kBlank for a kept blank.
  Token token;
  bool fragment = false;
};

// Comments go; white space around them becomes one blank, and a comment
// between two tokens leaves nothing (CSS reads "a/**/b" as "a" "b").
// Template fragments are read as runs of name characters; the tokens that
// hold them keep their own bytes.
std::vector<Significant> significantTokens(std::string_view css, const std::vector<TemplateDelimiters>& kinds) {
  // Masking fills each fragment with '_', so "color: {{c}}" reads its fragment as one name. The
  // masked copy has the same length, so offsets into it hold in the original.
  const std::vector<Span> spans = fragmentSpans(css, kinds);
  std::string masked;
  std::string_view text = css;
  if (!spans.empty()) {
    masked.assign(css);
    for (const Span& span : spans)
      std::fill(masked.begin() + static_cast<std::ptrdiff_t>(span.begin),
                masked.begin() + static_cast<std::ptrdiff_t>(span.end), '_');
    text = masked;
  }
  std::vector<Significant> tokens;
  std::size_t nextSpan = 0;
  css::Tokenizer tokenizer(text);
  for (Token token = tokenizer.next(); token.type != TokenType::End; token = tokenizer.next()) {
    // Valid because every token's text lies inside `text`, which is either the CSS itself or its
    // masked copy.
    const auto begin = static_cast<std::size_t>(token.text.data() - text.data());
    const std::size_t end = begin + token.text.size();
    while (nextSpan < spans.size() && spans[nextSpan].end <= begin) ++nextSpan;
    // A token that overlaps any fragment is kept whole with its original bytes and marked as a
    // fragment, even when the masked run took in its neighbours: "a{{b}}" becomes one fragment
    // token. Fragment tokens bypass comment and blank handling.
    if (nextSpan < spans.size() && spans[nextSpan].begin < end) {
      tokens.push_back(Significant{Token{token.type, css.substr(begin, end - begin)}, true});
      continue;
    }
    // Outside fragments the original bytes equal the masked ones; pointing back at them keeps
    // views into the caller's text.
    token.text = css.substr(begin, end - begin);
    if (token.type == TokenType::Comment) continue;
    if (token.type == TokenType::Whitespace) {
      if (!tokens.empty() && tokens.back().token.type == TokenType::Whitespace) continue;
      token.text = kBlank;
    }
    tokens.push_back(Significant{token});
  }
  return tokens;
}

class Normaliser {
 public:
  // Tokens and fragment flags go into parallel vectors with the same indices, which neighbour()
  // and blankCounts() rely on.
  Normaliser(std::vector<Significant> tokens, CssText kind, CssValues values)
      : m_kind(kind), m_computed(values == CssValues::Computed) {
    m_tokens.reserve(tokens.size());
    m_fragment.reserve(tokens.size());
    for (const Significant& t : tokens) {
      m_tokens.push_back(t.token);
      m_fragment.push_back(t.fragment);
    }
  }

  // A blank is judged with the state left by the token before it; each item is classified at its
  // first token that is not a blank.
  std::vector<CssToken> run() {
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
      const Token& token = m_tokens[i];
      if (token.type == TokenType::Whitespace) {
        if (blankCounts(i)) m_result.push_back(CssToken{token.type, token.text, {}});
        continue;
      }
      if (m_itemKind == ItemKind::Unknown) startItem(i);
      // Computed rewriting applies only in a declaration's value, after its colon. Custom
      // properties, whose values are kept as written, and fragment tokens are left alone.
      if (m_computed && m_itemKind == ItemKind::Declaration && !m_custom && m_colon != SIZE_MAX && i > m_colon &&
          !m_fragment[i]) {
        if (const std::size_t used = takeComputed(i)) {
          // Skips the tokens the rewrite used; the loop's own increment adds the last one.
          i += used - 1;
          continue;
        }
      }
      take(i);
    }
    // In a declaration list with every block closed, a trailing ";" and blanks are dropped, so
    // "color:red;" and "color:red" compare equal.
    if (m_kind == CssText::DeclarationList && m_blocks.empty()) dropLastSemicolons();
    return std::move(m_result);
  }

 private:
  // Gives null past either end. For i = 0 and direction -1 the index wraps round to a huge value,
  // which fails the size test.
  const Token* neighbour(std::size_t i, int direction) const {
    const std::size_t j = i + static_cast<std::size_t>(direction);
    return j < m_tokens.size() ? &m_tokens[j] : nullptr;
  }

  // Removes the whole trailing run of semicolons and blanks, such as ";;" before a closing brace.
  void dropLastSemicolons() {
    while (!m_result.empty() &&
           (m_result.back().type == TokenType::Semicolon || m_result.back().type == TokenType::Whitespace)) {
      m_result.pop_back();
    }
  }

  // A value token read as what it computes to, or a call of rgb() or url()
  // read whole: the number of tokens it took, or none.
  std::size_t takeComputed(std::size_t i) {
    // A result of 0 lets take() copy the token as written.
    const Token& token = m_tokens[i];
    const bool top = m_open.empty();
    // Colours are rewritten at the top of the value, or inside brackets that are all gradients;
    // inside any other bracket they stay as written.
    const bool colors = m_colorProperty && (top || m_colorsOpen.back());
    std::optional<std::uint32_t> color;
    switch (token.type) {
      case TokenType::Hash:
        if (colors) color = hashRgba(token.text);
        break;
      case TokenType::Ident:
        if (colors) {
          // A named colour gains an opaque alpha: "red" gives 0xFF0000FF, written "ff0000ff".
          if (const auto rgb = browserColor(token.text)) color = *rgb << 8 | 0xFF;
        }
        break;
      case TokenType::Number:
      case TokenType::Percentage:
      case TokenType::Dimension:
        if (m_numbers) {
          // Zero lengths are rewritten only at the top of the value: "margin:0px" gives the same
          // token as a bare "0". Inside brackets, as in calc(0px + 1px), they keep their unit.
          if (top && m_zeroLengths && isZeroLength(token)) {
            m_result.push_back(CssToken{TokenType::Number, {}, "0"});
            return 1;
          }
          // Other numbers are rewritten at any depth of the value.
          if (auto plain = plainNumber(token)) {
            m_result.push_back(CssToken{token.type, {}, std::move(*plain)});
            return 1;
          }
        }
        break;
      case TokenType::Url:
        // A url token not spelt with "url(" is kept as written; the check also guards the fixed 4
        // and 5 used by substr.
        if (!startsWithIgnoringCase(token.text, "url(")) return 0;
        return takeUrl(token.text.substr(4, token.text.size() - 5), 1);
      case TokenType::Function:
        // A function is handled as a whole call or not at all.
        return takeCall(i, colors);
      default:
        break;
    }
    // A hash or name that is no colour, or any token outside a colour place, stays as written.
    if (!color) return 0;
    m_result.push_back(CssToken{TokenType::Hash, {}, hexDigits(*color)});
    return 1;
  }

  // A call read whole: rgb() with exact components as its colour, url()
  // of a string as its address.
  std::size_t takeCall(std::size_t i, bool colors) {
    // Only flat calls are read: any opening bracket or fragment among the arguments refuses the
    // call. Blanks between arguments are dropped.
    std::vector<Token> arguments;
    std::size_t j = i + 1;
    for (; j < m_tokens.size() && m_tokens[j].type != TokenType::RightParen; ++j) {
      if (isOpening(m_tokens[j].type) || m_fragment[j]) return 0;
      if (m_tokens[j].type != TokenType::Whitespace) arguments.push_back(m_tokens[j]);
    }
    // A call with no closing parenthesis is refused.
    if (j == m_tokens.size()) return 0;
    const std::size_t used = j - i + 1;
    // url("x.png") and url(x.png) both become the Url token "x.png".
    if (equalsIgnoringCase(m_tokens[i].text, "url(")) {
      if (arguments.size() != 1 || arguments[0].type != TokenType::String) return 0;
      const std::string_view string = arguments[0].text;
      return takeUrl(string.substr(1, string.size() - 2), used);
    }
    // rgb() outside a colour place keeps its written form.
    if (!colors) return 0;
    const auto color = rgbRgba(m_tokens[i].text, arguments);
    if (!color) return 0;
    m_result.push_back(CssToken{TokenType::Hash, {}, hexDigits(*color)});
    return used;
  }

  // An address without escapes, quoted or not, as one token.
  std::size_t takeUrl(std::string_view address, std::size_t used) {
    while (!address.empty() && css::isCssSpace(address.front())) address.remove_prefix(1);
    while (!address.empty() && css::isCssSpace(address.back())) address.remove_suffix(1);
    // An empty address, or one holding a backslash, stays as written.
    if (address.empty() || address.find('\\') != std::string_view::npos) return 0;
    m_result.push_back(CssToken{TokenType::Url, {}, std::string(address)});
    return used;
  }

  // A gradient opened at the top or inside another gradient lets colours inside it count; any
  // other bracket turns them off for its contents.
  void open(TokenType type, std::string_view text) {
    m_colorsOpen.push_back((m_open.empty() || m_colorsOpen.back()) && type == TokenType::Function && isGradient(text));
    m_open.push_back(type);
  }
  // m_open and m_colorsOpen are pushed and popped together, so they always have the same depth.
  void close() {
    m_open.pop_back();
    m_colorsOpen.pop_back();
  }

  void take(std::size_t i) {
    const Token& token = m_tokens[i];
    // Inside brackets only the nesting is tracked, so a ";" or "}" in parentheses ends neither the
    // item nor a block.
    if (!m_open.empty()) {
      if (matches(m_open.back(), token.type)) {
        close();
      } else if (isOpening(token.type)) {
        open(token.type, token.text);
      }
      m_result.push_back(CssToken{token.type, token.text, {}});
      return;
    }
    switch (token.type) {
      case TokenType::LeftCurly:
        // A "{" within a declaration, as in a custom property's value, is a bracket rather than a
        // block.
        if (m_itemKind == ItemKind::Declaration) {
          open(token.type, token.text);
        } else {
          // The new block records whether it holds rules or declarations.
          m_blocks.push_back(blockHoldsRules());
          m_itemKind = ItemKind::Unknown;
        }
        break;
      case TokenType::RightCurly:
        // A "}" with no open block only ends the item. Trailing semicolons are dropped before a
        // closing brace, so "a{b:c;}" equals "a{b:c}".
        if (!m_blocks.empty()) {
          dropLastSemicolons();
          m_blocks.pop_back();
        }
        m_itemKind = ItemKind::Unknown;
        break;
      case TokenType::Semicolon:
        m_itemKind = ItemKind::Unknown;
        break;
      case TokenType::Colon:
        // Only the first colon of a declaration is recorded: in "a:b:c" the second colon is not.
        if (m_itemKind == ItemKind::Declaration && m_colon == SIZE_MAX) m_colon = i;
        break;
      default:
        if (isOpening(token.type)) open(token.type, token.text);
        break;
    }
    m_result.push_back(CssToken{token.type, token.text, {}});
  }

  // Whether the block the item in hand opens holds rules: @keyframes does,
  // conditional group rules hold what their parent holds.
  bool blockHoldsRules() const {
    // In a style sheet @media holds rules. A style rule's block holds declarations, so an @media
    // nested inside one holds declarations as well. @page holds declarations.
    const bool parentHoldsRules = m_blocks.empty() ? m_kind == CssText::StyleSheet : m_blocks.back();
    if (m_itemKind != ItemKind::AtRule) return false;
    std::string name = asciiLower(m_atKeyword.substr(1));
    // A vendor prefix needs a second "-": "-webkit-keyframes" is cut after the "-" at index 7 and
    // becomes "keyframes".
    if (name.starts_with("-") && name.find('-', 1) != std::string::npos) name.erase(0, name.find('-', 1) + 1);
    if (name == "keyframes") return true;
    for (const char* group : {"media", "supports", "container", "layer", "document", "scope", "starting-style"}) {
      if (name == group) return parentHoldsRules;
    }
    return false;
  }

  // Classifies the item whose first token is i, looking ahead to its end.
  void startItem(std::size_t i) {
    // The colon position is reset for each item.
    m_colon = SIZE_MAX;
    const Token& first = m_tokens[i];
    if (first.type == TokenType::AtKeyword) {
      m_itemKind = ItemKind::AtRule;
      m_atKeyword = first.text;
      return;
    }
    std::size_t next = i + 1;
    // One blank may stand between a name and its colon, since blank runs were already collapsed to
    // one.
    if (next < m_tokens.size() && m_tokens[next].type == TokenType::Whitespace) ++next;
    const bool nameAndColon =
        first.type == TokenType::Ident && next < m_tokens.size() && m_tokens[next].type == TokenType::Colon;
    const bool inDeclarations = m_blocks.empty() ? m_kind == CssText::DeclarationList : !m_blocks.back();
    // A custom property returns before the lookahead and leaves the value flags untouched; its
    // value is never rewritten.
    if (nameAndColon && inDeclarations && first.text.starts_with("--")) {
      m_itemKind = ItemKind::Declaration;
      m_custom = true;
      return;
    }
    if (m_computed && nameAndColon) {
      const std::string property = plainProperty(first.text);
      // unicode-range values, such as U+0-7F, and properties named with escapes are left as
      // written.
      m_numbers = property != "unicode-range" && first.text.find('\\') == std::string_view::npos;
      m_colorProperty = m_numbers && listed(property, kColorProperties);
      m_zeroLengths = m_numbers && listed(property, kZeroLengthProperties);
    }
    m_custom = false;
    // The lookahead to the item's end finds a "{" at the top before any ";" or "}". In that case
    // "a:hover{...}" inside a block of declarations is read as a nested rule's prelude, not as a
    // declaration.
    bool curly = false;
    std::vector<TokenType> open;
    for (std::size_t j = i; j < m_tokens.size(); ++j) {
      const TokenType type = m_tokens[j].type;
      if (open.empty()) {
        if (type == TokenType::LeftCurly) {
          curly = true;
          break;
        }
        if (type == TokenType::Semicolon || type == TokenType::RightCurly) break;
      } else if (matches(open.back(), type)) {
        open.pop_back();
        continue;
      }
      if (isOpening(type)) open.push_back(type);
    }
    m_itemKind = nameAndColon && inDeclarations && !curly ? ItemKind::Declaration : ItemKind::Prelude;
  }

  // Whether the blank at i is read by CSS. The item state is that of the
  // token before it.
  bool blankCounts(std::size_t i) const {
    // A blank at either end of the token list is dropped.
    const Token* before = neighbour(i, -1);
    const Token* after = neighbour(i, 1);
    if (!before || !after) return false;
    // What a template fills in may join what stands next to it.
    if (m_fragment[i - 1] || m_fragment[i + 1]) return true;
    const auto separator = [](const Token& t) {
      return t.type == TokenType::LeftCurly || t.type == TokenType::RightCurly || t.type == TokenType::Semicolon ||
             t.type == TokenType::Comma;
    };
    // Blanks beside "{", "}", ";" or "," never count, so "a , b" equals "a,b".
    if (separator(*before) || separator(*after)) return false;
    // Blanks just inside "(", "[" or a function call are dropped, and so are blanks just before
    // ")" or "]".
    if (isOpening(before->type) && before->type != TokenType::LeftCurly) return false;
    if (isClosing(after->type) && after->type != TokenType::RightCurly) return false;
    switch (m_itemKind) {
      case ItemKind::Declaration:
        // Around the colon after the property's name.
        if (m_colon == SIZE_MAX) return after->type != TokenType::Colon;
        // A blank right after the colon is dropped.
        if (m_colon == i - 1) return false;
        // Custom property values keep every blank.
        if (m_custom) return true;
        // Blanks before "!" or "/" and after "/" are dropped, and "! important" becomes
        // "!important".
        if (isDelimIn(*after, "!/") || isDelimIn(*before, "/")) return false;
        if (isDelimIn(*before, "!") && after->type == TokenType::Ident && equalsIgnoringCase(after->text, "important"))
          return false;
        return true;
      case ItemKind::Prelude:
        // Inside an attribute selector's square brackets every blank is kept.
        if (!m_open.empty() && m_open.back() == TokenType::LeftSquare) return true;
        // Blanks around the combinators ">" and "~" are dropped, and around "+" only outside
        // brackets, so "a > b" equals "a>b".
        if (isDelimIn(*before, ">~") || isDelimIn(*after, ">~")) return false;
        if (m_open.empty() && (isDelimIn(*before, "+") || isDelimIn(*after, "+"))) return false;
        return true;
      // In an at-rule's parentheses, blanks beside a colon are dropped, so "(min-width : 1px)"
      // equals "(min-width:1px)".
      case ItemKind::AtRule:
        return m_open.empty() || m_open.back() != TokenType::LeftParen ||
               (before->type != TokenType::Colon && after->type != TokenType::Colon);
      default:
        return true;
    }
  }

  // The tokens to walk, parallel to m_fragment.
  std::vector<Token> m_tokens;
  std::vector<bool> m_fragment;
  CssText m_kind;
  // The list run() returns; it is moved out at the end of the walk.
  std::vector<CssToken> m_result;
  // Brackets open within the item in hand, innermost last.
  std::vector<TokenType> m_open;
  // For each open block, whether it holds rules rather than declarations.
  std::vector<bool> m_blocks;
  // The at-keyword of the item in hand, read by blockHoldsRules() when its block opens.
  std::string_view m_atKeyword;
  ItemKind m_itemKind = ItemKind::Unknown;
  // The index of the declaration's first colon, or SIZE_MAX when none has been seen yet.
  std::size_t m_colon = SIZE_MAX;
  // Set when the declaration in hand is a custom property starting with "--".
  bool m_custom = false;
  // Whether values compare as they compute, and what the declaration in
  // hand allows; for each open bracket, whether colours inside it are
  // colours as at the top.
  bool m_computed;
  // These flags are set in startItem() from the declaration's property name, and only in computed
  // mode.
  bool m_numbers = false;
  bool m_colorProperty = false;
  bool m_zeroLengths = false;
  std::vector<bool> m_colorsOpen;
};

}  // namespace

// Both steps run in one call; the result holds views into `css`, so `css` must outlive it.
std::vector<CssToken> cssTokens(std::string_view css, CssText kind, const std::vector<TemplateDelimiters>& fragments,
                                CssValues values) {
  return Normaliser(significantTokens(css, fragments), kind, values).run();
}

// Each text is normalised on its own with the same settings. Fragments compare by their original
// bytes, so differing template code never compares equal.
bool sameCss(std::string_view a, std::string_view b, CssText kind, const std::vector<TemplateDelimiters>& fragments,
             CssValues values) {
  return cssTokens(a, kind, fragments, values) == cssTokens(b, kind, fragments, values);
}

}  // namespace trimlet::verify
