/*
 * Answers two questions from fixed tables: whether an attribute counts by its presence alone on an
 * element, and which of an element's attributes may be dropped without changing what it means.
 * readByPresence walks a table of attribute names, each with the elements that read it.
 * mayBeLeftOut returns one flag per given attribute, in the same order, and sets flags only for
 * script, style, link and form. It sets a script's type by checking it against a list of MIME
 * essences that run as JavaScript. No state is kept between calls.
 */
#include "verify/attribute_reading.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "ascii.h"

namespace trimlet::verify {
namespace {

// One row of the presence table: an attribute name and the elements on which it counts by
// presence.
struct PresenceAttribute {
  std::string_view name;
  // The elements that read it, or none for every element.
  std::initializer_list<std::string_view> elements;
};

// Each name appears once, so readByPresence stops at the first row whose name matches. An empty
// element list means every element: "autofocus" holds on any element, while "checked" holds only
// on input.
const PresenceAttribute kPresenceAttributes[] = {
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

// The MIME type essences a browser runs as JavaScript.
constexpr std::string_view kJavaScriptTypes[] = {
    "application/ecmascript", "application/javascript", "application/x-ecmascript", "application/x-javascript",
    "text/ecmascript",        "text/javascript",        "text/javascript1.0",       "text/javascript1.1",
    "text/javascript1.2",     "text/javascript1.3",     "text/javascript1.4",       "text/javascript1.5",
    "text/jscript",           "text/livescript",        "text/x-ecmascript",        "text/x-javascript",
};

// Strips HTML white space from both ends; an all-blank text becomes empty.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isHtmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The type is trimmed before the lookup, so " text/javascript " matches the list just as
// "text/javascript" does.
bool namesJavaScript(std::string_view type) {
  type = trimmed(type);
  return std::ranges::any_of(kJavaScriptTypes, [&](std::string_view each) { return equalsLowerName(type, each); });
}

}  // namespace

// A name in no row gives false, and so does a listed name on an element outside its row.
bool readByPresence(std::string_view element, std::string_view name) {
  for (const PresenceAttribute& attribute : kPresenceAttributes) {
    if (!equalsLowerName(name, attribute.name)) continue;
    return attribute.elements.size() == 0 || std::ranges::any_of(attribute.elements, [&](std::string_view each) {
             return equalsLowerName(element, each);
           });
  }
  return false;
}

// leftOut starts all false, one slot per attribute. find returns the first attribute with the
// name, so with duplicate names only the first can be flagged.
std::vector<bool> mayBeLeftOut(std::string_view element, std::span<const ReadAttribute> attributes) {
  std::vector<bool> leftOut(attributes.size(), false);
  const auto find = [&](std::string_view lowerName) -> const ReadAttribute* {
    const auto found = std::ranges::find_if(
        attributes, [&](const ReadAttribute& attribute) { return equalsLowerName(attribute.name, lowerName); });
    return found == attributes.end() ? nullptr : &*found;
  };
  // Turns a pointer from find back into its slot by subtracting the start of the span.
  const auto mayGo = [&](const ReadAttribute* attribute) { leftOut[attribute - attributes.data()] = true; };

  if (equalsLowerName(element, "script")) {
    // The type decides; only without one is the language read, as a type
    // "text/" + language.
    const ReadAttribute* type = find("type");
    const ReadAttribute* language = find("language");
    // With a type present, the language is flagged whatever it says. The type itself is flagged
    // only when it is empty or a JavaScript essence, so type="module" stays.
    if (type) {
      if (language) mayGo(language);
      if (type->value.empty() || namesJavaScript(type->value)) mayGo(type);
    } else if (language && (language->value.empty() || namesJavaScript("text/" + std::string(language->value)))) {
      mayGo(language);
    }
  } else if (equalsLowerName(element, "style") || equalsLowerName(element, "link")) {
    // A link styles the page only as a style sheet.
    const ReadAttribute* type = find("type");
    // A missing type, or any type but text/css, returns with nothing flagged, for style and link
    // alike.
    if (!type || !equalsLowerName(type->value, "text/css")) return leftOut;
    const ReadAttribute* rel = find("rel");
    // A link keeps its type unless it has a rel that holds the stylesheet token.
    if (equalsLowerName(element, "link") && (!rel || !trimlet::holdsTokenIgnoringCase(rel->value, "stylesheet")))
      return leftOut;
    mayGo(type);
  } else if (equalsLowerName(element, "form")) {
    // Only method="get" is flagged; a missing method or "post" leaves the form as it is.
    if (const ReadAttribute* method = find("method"); method && equalsLowerName(method->value, "get")) mayGo(method);
  }
  // Every other element gets all false.
  return leftOut;
}

}  // namespace trimlet::verify
