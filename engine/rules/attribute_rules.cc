// Attribute decisions from HTML's tables: boolean attributes per element,
// JavaScript MIME types, and the defaults browsers assume.
#include "rules/attribute_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "ascii.h"
#include "rules/attribute_plan.h"
#include "rules/char_refs.h"
#include "rules/element_traits.h"

namespace HTML {

namespace {

using trimlet::asciiLower;
using trimlet::equalsIgnoringCase;
using trimlet::equalsLowerName;
using trimlet::isHtmlSpace;
using E = ElementId;

// Strips HTML white space from both ends, so " text/javascript " still matches a listed type once
// passed through isJavaScriptMimeType.
std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && isHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isHtmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The value as the parser reads it, references included.
std::string valueOf(const TagAttribute& attribute) {
  // The attribute's quote picks where its references are read: '"' and '\'' give the quoted
  // places, and a quote of 0 (no quotes) gives the unquoted one.
  return decodeCharRefs(attribute.value, attribute.quote == '"'    ? CharRefPlace::DoubleQuotedValue
                                         : attribute.quote == '\'' ? CharRefPlace::SingleQuotedValue
                                                                   : CharRefPlace::UnquotedValue);
}

// One row of the boolean table; every name in it is lower case, and the first-letter bitmask in
// isBooleanAttribute depends on that.
struct BooleanAttribute {
  std::string_view name;
  // Elements it belongs to, or empty for every element.
  std::initializer_list<ElementId> elements;
};

// HTML's boolean attributes, with the old presentational ones that browsers
// still read by their presence.
const BooleanAttribute kBooleanAttributes[] = {
    {"allowfullscreen", {E::Iframe}},
    {"async", {E::Script}},
    {"autofocus", {}},
    {"autoplay", {E::Audio, E::Video}},
    {"checked", {E::Input}},
    {"compact", {E::Dir, E::Dl, E::Menu, E::Ol, E::Ul}},
    {"controls", {E::Audio, E::Video}},
    {"default", {E::Track}},
    {"defer", {E::Script}},
    {"disabled", {E::Button, E::Fieldset, E::Input, E::Link, E::Optgroup, E::Option, E::Select, E::Textarea}},
    {"formnovalidate", {E::Button, E::Input}},
    {"inert", {}},
    {"ismap", {E::Img}},
    {"itemscope", {}},
    {"loop", {E::Audio, E::Video}},
    {"multiple", {E::Input, E::Select}},
    {"muted", {E::Audio, E::Video}},
    {"nomodule", {E::Script}},
    {"noresize", {E::Frame}},
    {"noshade", {E::Hr}},
    {"novalidate", {E::Form}},
    {"nowrap", {E::Td, E::Th}},
    {"open", {E::Details, E::Dialog}},
    {"playsinline", {E::Video}},
    {"readonly", {E::Input, E::Textarea}},
    {"required", {E::Input, E::Select, E::Textarea}},
    {"reversed", {E::Ol}},
    {"selected", {E::Option}},
    {"shadowrootclonable", {E::Template}},
    {"shadowrootdelegatesfocus", {E::Template}},
    {"shadowrootserializable", {E::Template}},
};

// HTML's JavaScript MIME type essences.
constexpr std::string_view kJavaScriptTypes[] = {
    "application/ecmascript", "application/javascript", "application/x-ecmascript", "application/x-javascript",
    "text/ecmascript",        "text/javascript",        "text/javascript1.0",       "text/javascript1.1",
    "text/javascript1.2",     "text/javascript1.3",     "text/javascript1.4",       "text/javascript1.5",
    "text/jscript",           "text/livescript",        "text/x-ecmascript",        "text/x-javascript",
};

}  // namespace

// Same as the overload below, for callers that keep no buffer of their own.
std::vector<TagAttribute> readTagAttributes(std::string_view source) {
  std::vector<TagAttribute> attributes;
  readTagAttributes(source, attributes);
  return attributes;
}

// Reads from just after a tag's name up to the first ">" outside quotes or the end of `source`;
// the vector is cleared first, so a caller that passes the same vector each time reuses its
// capacity.
void readTagAttributes(std::string_view source, std::vector<TagAttribute>& attributes) {
  attributes.clear();
  std::size_t i = 0;
  // Reads '\0' past the end, so the checks for "=" and a quote need no bounds test of their own.
  const auto at = [&](std::size_t k) { return k < source.size() ? source[k] : '\0'; };
  for (;;) {
    while (i < source.size() && (isHtmlSpace(source[i]) || source[i] == '/')) ++i;
    if (i >= source.size() || source[i] == '>') return;
    TagAttribute attribute;
    // A name takes every byte up to white space, "/", ">" or "=", and a
    // first "=" too.
    const std::size_t nameStart = i++;
    while (i < source.size() && !isHtmlSpace(source[i]) && source[i] != '/' && source[i] != '>' && source[i] != '=')
      ++i;
    attribute.name = source.substr(nameStart, i - nameStart);
    // White space may stand around "=": "a = b" gives name "a" and value "b". Without "=", i stays
    // at the name's end and the next pass skips the blanks.
    std::size_t afterName = i;
    while (afterName < source.size() && isHtmlSpace(source[afterName])) ++afterName;
    if (at(afterName) == '=') {
      i = afterName + 1;
      while (i < source.size() && isHtmlSpace(source[i])) ++i;
      // At the end of `source` this is '\0', so "a=" at the end yields hasValue with an empty
      // unquoted value.
      const char quote = at(i);
      attribute.hasValue = true;
      if (quote == '"' || quote == '\'') {
        // A missing closing quote lets the value run to the end of `source`.
        const std::size_t end = source.find(quote, i + 1);
        const std::size_t stop = end == std::string_view::npos ? source.size() : end;
        attribute.value = source.substr(i + 1, stop - i - 1);
        attribute.quote = quote;
        i = end == std::string_view::npos ? source.size() : end + 1;
      } else {
        const std::size_t start = i;
        while (i < source.size() && !isHtmlSpace(source[i]) && source[i] != '>') ++i;
        attribute.value = source.substr(start, i - start);
      }
    }
    attributes.push_back(attribute);
  }
}

// Dropping an empty quoted value is allowed only where nothing can join the bare name: true before
// ">" or "/", or before blanks and then a byte other than "="; "a=\"\" =b" would read as a=b, and
// blanks to the end give false.
bool mayDropEmptyValue(std::string_view valueToken, std::string_view following) {
  if (valueToken != "\"\"" && valueToken != "''") return false;
  if (following.empty()) return false;
  if (following[0] == '>' || following[0] == '/') return true;
  if (!isHtmlSpace(following[0])) return false;
  std::size_t i = 0;
  while (i < following.size() && isHtmlSpace(following[i])) ++i;
  return i < following.size() && following[i] != '=';
}

// For "class" (length 5, 'c') no boolean name has that length and letter, so the table rejects it;
// "async" (5, 'a') passes to the full compare.
bool isBooleanAttribute(std::string_view element, std::string_view name) {
  // Most attribute names differ from every boolean one in their length and
  // first letter: a table of those pairs answers them without a compare.
  static const auto kLengthAndLetter = [] {
    std::array<std::uint32_t, 32> table{};
    for (const BooleanAttribute& attribute : kBooleanAttributes)
      table[attribute.name.size()] |= 1u << (attribute.name[0] - 'a');
    return table;
  }();
  // The longest boolean name has 24 bytes, so 32 slots cover every length and a longer name cannot
  // match.
  if (name.empty() || name.size() >= kLengthAndLetter.size()) return false;
  // A name that does not start with an ASCII letter is never boolean.
  const char first = asciiLower(name[0]);
  if (first < 'a' || first > 'z' || !(kLengthAndLetter[name.size()] & (1u << (first - 'a')))) return false;
  for (const BooleanAttribute& attribute : kBooleanAttributes) {
    if (!equalsLowerName(name, attribute.name)) continue;
    // An empty element list means the attribute is boolean on any element, as autofocus, inert and
    // itemscope are.
    if (attribute.elements.size() == 0) return true;
    return std::find(attribute.elements.begin(), attribute.elements.end(), elementId(element)) !=
           attribute.elements.end();
  }
  return false;
}

// After trimming, the whole value must equal a listed essence, so a value with parameters such as
// "; charset=utf-8" is not taken as JavaScript.
bool isJavaScriptMimeType(std::string_view type) {
  type = trimSpaces(type);
  return std::any_of(std::begin(kJavaScriptTypes), std::end(kJavaScriptTypes),
                     [&](std::string_view candidate) { return equalsLowerName(type, candidate); });
}

std::vector<AttributeAction> decideAttributes(std::string_view element, std::span<const TagAttribute> attributes,
                                              bool booleans, bool redundant) {
  std::vector<AttributeAction> actions;
  decideAttributes(element, attributes, booleans, redundant, actions);
  return actions;
}

void decideAttributes(std::string_view element, std::span<const TagAttribute> attributes, bool booleans, bool redundant,
                      std::vector<AttributeAction>& actions) {
  // Each attribute starts as Keep, and `actions` has one entry per attribute in the same order.
  actions.assign(attributes.size(), AttributeAction::Keep);
  // Most tags hold nothing either rule could change: they are told apart
  // before any name is counted.
  const ElementId id = elementId(element);
  const bool redundantCandidate = redundant && hasTrait(id, Trait::RedundantAttributes);
  // Only an attribute that has a value and is boolean for this element can change under the
  // boolean rule.
  const bool booleanCandidate =
      booleans && std::any_of(attributes.begin(), attributes.end(), [&](const TagAttribute& attribute) {
        return attribute.hasValue && isBooleanAttribute(element, attribute.name);
      });
  if (!redundantCandidate && !booleanCandidate) return;
  // Names in lower case with how often each comes, counted once: a tag may
  // hold very many attributes.
  std::unordered_map<std::string, int> counts;
  // Counts by lower-case name, so "Checked" and "checked" count as one name repeated; the rules
  // below leave a repeated name alone.
  for (const TagAttribute& attribute : attributes) ++counts[asciiLower(attribute.name)];
  const auto count = [&](std::string_view lowerName) {
    const auto found = counts.find(std::string(lowerName));
    return found == counts.end() ? 0 : found->second;
  };
  // Index of the first attribute with this name, or -1 when there is none.
  const auto find = [&](std::string_view lowerName) -> std::ptrdiff_t {
    for (std::size_t i = 0; i < attributes.size(); ++i)
      if (equalsLowerName(attributes[i].name, lowerName)) return static_cast<std::ptrdiff_t>(i);
    return -1;
  };

  for (std::size_t i = 0; booleans && i < attributes.size(); ++i) {
    const TagAttribute& attribute = attributes[i];
    if (!attribute.hasValue || !isBooleanAttribute(element, attribute.name)) continue;
    if (count(asciiLower(attribute.name)) != 1) continue;
    const std::string value = valueOf(attribute);
    // checked="" and checked="Checked" become bare checked; checked="true" stays, since its value
    // differs from the name.
    if (value.empty() || equalsIgnoringCase(value, attribute.name)) actions[i] = AttributeAction::DropValue;
  }
  // With the redundant rule off, only the boolean decisions stand.
  if (!redundant) return;

  if (id == E::Script) {
    const std::ptrdiff_t type = find("type"), language = find("language");
    // A repeated type or language leaves both as written.
    if (count("type") > 1 || count("language") > 1) return;
    if (type >= 0) {
      const std::string value = valueOf(attributes[type]);
      // With a type the language is never read.
      if (language >= 0) actions[language] = AttributeAction::Drop;
      // type="text/javascript" or type="" is dropped; type="module" stays.
      if (value.empty() || isJavaScriptMimeType(value)) actions[type] = AttributeAction::Drop;
    } else if (language >= 0) {
      const std::string value = valueOf(attributes[language]);
      // language="javascript" tests "text/javascript" and is dropped.
      if (value.empty() || isJavaScriptMimeType("text/" + value)) actions[language] = AttributeAction::Drop;
    }
  } else if (id == E::Style || id == E::Link) {
    const std::ptrdiff_t type = find("type");
    // Only a single type attribute whose value is text/css can go.
    if (type < 0 || count("type") > 1 || !equalsLowerName(valueOf(attributes[type]), "text/css")) return;
    if (id == E::Link) {
      const std::ptrdiff_t rel = find("rel");
      // A link's type goes only with a single rel that holds the token "stylesheet".
      if (rel < 0 || count("rel") > 1 || !trimlet::holdsTokenIgnoringCase(valueOf(attributes[rel]), "stylesheet"))
        return;
    }
    actions[type] = AttributeAction::Drop;
  } else if (id == E::Form) {
    const std::ptrdiff_t method = find("method");
    // method="get" is dropped when it is the form's only method.
    if (method >= 0 && count("method") == 1 && equalsLowerName(valueOf(attributes[method]), "get"))
      actions[method] = AttributeAction::Drop;
  }
}

// Returns the quote chosen, 0 for none, and writes the value body to `out`; because only a
// strictly shorter candidate replaces the best, the first of equal lengths wins, so no quotes
// beats the original quote, which beats '"' and then '\''.
char shortestQuoting(std::string_view value, CharRefPlace from, bool mayUnquote, bool utf8, std::string& out) {
  const char fromQuote = from == CharRefPlace::DoubleQuotedValue   ? '"'
                         : from == CharRefPlace::SingleQuotedValue ? '\''
                                                                   : 0;
  // Tried in the order that wins a tie; a quote tried twice loses nothing.
  const char order[] = {0, fromQuote, '"', '\''};
  // Buffers reused from call to call on a thread; `out` is assigned only when a candidate wins.
  thread_local std::string requoted, candidate;
  bool found = false;
  char best = 0;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < std::size(order); ++i) {
    const char quote = order[i];
    // Unquoted is tried only in the first slot and only when allowed; slot 1 with an unquoted
    // original is skipped, having been tried already.
    if (quote == 0 && (i != 0 || !mayUnquote)) continue;
    // The original quote, tried in slot 1, is not tried again.
    if (i > 1 && quote == fromQuote) continue;
    CharRefContext context;
    context.utf8 = utf8;
    context.beforeUnknown = false;
    std::string_view written = value;
    if (quote == 0) {
      context.place = CharRefPlace::UnquotedValue;
      context.openEnd = true;
    } else {
      context.place = quote == '"' ? CharRefPlace::DoubleQuotedValue : CharRefPlace::SingleQuotedValue;
      context.openEnd = false;
      // The quote that would end the value stands as a reference: what
      // comes before it reads the same before "&" as before the quote.
      if (value.find(quote) != std::string_view::npos) {
        requoted.clear();
        for (std::size_t at = 0; at < value.size();) {
          const std::size_t next = std::min(value.find(quote, at), value.size());
          requoted.append(value.substr(at, next - at));
          // With '"' around it, the value a"b is passed on as a&#34;b for shortenCharRefs to
          // shorten.
          if (next < value.size()) requoted += quote == '"' ? "&#34;" : "&#39;";
          at = next + 1;
        }
        written = requoted;
      }
    }
    candidate.clear();
    shortenCharRefs(written, context, candidate);
    // An unquoted candidate that is empty or holds a blank, quote, "=", "<", ">" or "`" is
    // skipped.
    if (quote == 0 && !canStandUnquoted(candidate)) continue;
    // Quotes count toward the length: for x"y, '"' gives at least x&#34;y plus two quotes, while
    // '\'' gives 'x"y' at 5 bytes and wins.
    const std::size_t length = candidate.size() + (quote != 0 ? 2 : 0);
    if (!found || length < bestLength) {
      found = true;
      best = quote;
      bestLength = length;
      out.assign(candidate);
    }
  }
  // The '"' slot is never skipped unless slot 1 already tried '"', so a quoted candidate always
  // exists and `best` is always set.
  return best;
}

}  // namespace HTML
