// Attribute decisions from HTML's tables: boolean attributes per element,
// JavaScript MIME types, and the defaults browsers assume.
#include "rules/attribute_rules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "ascii.h"
#include "rules/char_refs.h"

namespace HTML {

namespace {

using trimlet::asciiLower;
using trimlet::equalsIgnoringCase;
using trimlet::equalsLowerName;
using trimlet::isHtmlSpace;

std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && isHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isHtmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The value as the parser reads it, references included.
std::string valueOf(const TagAttribute& attribute) {
  return decodeCharRefs(attribute.value, attribute.quote == '"'    ? CharRefPlace::DoubleQuotedValue
                                         : attribute.quote == '\'' ? CharRefPlace::SingleQuotedValue
                                                                   : CharRefPlace::UnquotedValue);
}

struct BooleanAttribute {
  std::string_view name;
  // Elements it belongs to, or empty for every element.
  std::initializer_list<std::string_view> elements;
};

// HTML's boolean attributes, with the old presentational ones that browsers
// still read by their presence.
const BooleanAttribute kBooleanAttributes[] = {
    {"allowfullscreen", {"iframe"}},
    {"async", {"script"}},
    {"autofocus", {}},
    {"autoplay", {"audio", "video"}},
    {"checked", {"input"}},
    {"compact", {"dir", "dl", "menu", "ol", "ul"}},
    {"controls", {"audio", "video"}},
    {"default", {"track"}},
    {"defer", {"script"}},
    {"disabled", {"button", "fieldset", "input", "link", "optgroup", "option", "select", "textarea"}},
    {"formnovalidate", {"button", "input"}},
    {"inert", {}},
    {"ismap", {"img"}},
    {"itemscope", {}},
    {"loop", {"audio", "video"}},
    {"multiple", {"input", "select"}},
    {"muted", {"audio", "video"}},
    {"nomodule", {"script"}},
    {"noresize", {"frame"}},
    {"noshade", {"hr"}},
    {"novalidate", {"form"}},
    {"nowrap", {"td", "th"}},
    {"open", {"details", "dialog"}},
    {"playsinline", {"video"}},
    {"readonly", {"input", "textarea"}},
    {"required", {"input", "select", "textarea"}},
    {"reversed", {"ol"}},
    {"selected", {"option"}},
    {"shadowrootclonable", {"template"}},
    {"shadowrootdelegatesfocus", {"template"}},
    {"shadowrootserializable", {"template"}},
};

// HTML's JavaScript MIME type essences.
constexpr std::string_view kJavaScriptTypes[] = {
    "application/ecmascript", "application/javascript", "application/x-ecmascript", "application/x-javascript",
    "text/ecmascript",        "text/javascript",        "text/javascript1.0",       "text/javascript1.1",
    "text/javascript1.2",     "text/javascript1.3",     "text/javascript1.4",       "text/javascript1.5",
    "text/jscript",           "text/livescript",        "text/x-ecmascript",        "text/x-javascript",
};

bool hasToken(std::string_view list, std::string_view lowerToken) {
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && isHtmlSpace(list[i])) ++i;
    std::size_t end = i;
    while (end < list.size() && !isHtmlSpace(list[end])) ++end;
    if (end > i && equalsLowerName(list.substr(i, end - i), lowerToken)) return true;
    i = end;
  }
  return false;
}

}  // namespace

std::vector<TagAttribute> readTagAttributes(std::string_view source) {
  std::vector<TagAttribute> attributes;
  readTagAttributes(source, attributes);
  return attributes;
}

void readTagAttributes(std::string_view source, std::vector<TagAttribute>& attributes) {
  attributes.clear();
  std::size_t i = 0;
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
    std::size_t afterName = i;
    while (afterName < source.size() && isHtmlSpace(source[afterName])) ++afterName;
    if (at(afterName) == '=') {
      i = afterName + 1;
      while (i < source.size() && isHtmlSpace(source[i])) ++i;
      const char quote = at(i);
      attribute.hasValue = true;
      if (quote == '"' || quote == '\'') {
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

bool mayDropEmptyValue(std::string_view valueToken, std::string_view following) {
  if (valueToken != "\"\"" && valueToken != "''") return false;
  if (following.empty()) return false;
  if (following[0] == '>' || following[0] == '/') return true;
  if (!isHtmlSpace(following[0])) return false;
  std::size_t i = 0;
  while (i < following.size() && isHtmlSpace(following[i])) ++i;
  return i < following.size() && following[i] != '=';
}

bool isBooleanAttribute(std::string_view element, std::string_view name) {
  // Most attribute names differ from every boolean one in their length and
  // first letter: a table of those pairs answers them without a compare.
  static const auto kLengthAndLetter = [] {
    std::array<std::uint32_t, 32> table{};
    for (const BooleanAttribute& attribute : kBooleanAttributes)
      table[attribute.name.size()] |= 1u << (attribute.name[0] - 'a');
    return table;
  }();
  if (name.empty() || name.size() >= kLengthAndLetter.size()) return false;
  const char first = asciiLower(name[0]);
  if (first < 'a' || first > 'z' || !(kLengthAndLetter[name.size()] & (1u << (first - 'a')))) return false;
  for (const BooleanAttribute& attribute : kBooleanAttributes) {
    if (!equalsLowerName(name, attribute.name)) continue;
    if (attribute.elements.size() == 0) return true;
    return std::any_of(attribute.elements.begin(), attribute.elements.end(),
                       [&](std::string_view candidate) { return equalsLowerName(element, candidate); });
  }
  return false;
}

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
  actions.assign(attributes.size(), AttributeAction::Keep);
  // Most tags hold nothing either rule could change: they are told apart
  // before any name is counted.
  const bool redundantCandidate =
      redundant && (equalsLowerName(element, "script") || equalsLowerName(element, "style") ||
                    equalsLowerName(element, "link") || equalsLowerName(element, "form"));
  const bool booleanCandidate =
      booleans && std::any_of(attributes.begin(), attributes.end(), [&](const TagAttribute& attribute) {
        return attribute.hasValue && isBooleanAttribute(element, attribute.name);
      });
  if (!redundantCandidate && !booleanCandidate) return;
  // Names in lower case with how often each comes, counted once: a tag may
  // hold very many attributes.
  std::unordered_map<std::string, int> counts;
  for (const TagAttribute& attribute : attributes) ++counts[asciiLower(attribute.name)];
  const auto count = [&](std::string_view lowerName) {
    const auto found = counts.find(std::string(lowerName));
    return found == counts.end() ? 0 : found->second;
  };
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
    if (value.empty() || equalsIgnoringCase(value, attribute.name)) actions[i] = AttributeAction::DropValue;
  }
  if (!redundant) return;

  if (equalsLowerName(element, "script")) {
    const std::ptrdiff_t type = find("type"), language = find("language");
    if (count("type") > 1 || count("language") > 1) return;
    if (type >= 0) {
      const std::string value = valueOf(attributes[type]);
      // With a type the language is never read.
      if (language >= 0) actions[language] = AttributeAction::Drop;
      if (value.empty() || isJavaScriptMimeType(value)) actions[type] = AttributeAction::Drop;
    } else if (language >= 0) {
      const std::string value = valueOf(attributes[language]);
      if (value.empty() || isJavaScriptMimeType("text/" + value)) actions[language] = AttributeAction::Drop;
    }
  } else if (equalsLowerName(element, "style") || equalsLowerName(element, "link")) {
    const std::ptrdiff_t type = find("type");
    if (type < 0 || count("type") > 1 || !equalsLowerName(valueOf(attributes[type]), "text/css")) return;
    if (equalsLowerName(element, "link")) {
      const std::ptrdiff_t rel = find("rel");
      if (rel < 0 || count("rel") > 1 || !hasToken(valueOf(attributes[rel]), "stylesheet")) return;
    }
    actions[type] = AttributeAction::Drop;
  } else if (equalsLowerName(element, "form")) {
    const std::ptrdiff_t method = find("method");
    if (method >= 0 && count("method") == 1 && equalsLowerName(valueOf(attributes[method]), "get"))
      actions[method] = AttributeAction::Drop;
  }
}

}  // namespace HTML
