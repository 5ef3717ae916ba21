// Decisions about single attributes: values that say nothing (empty values,
// boolean attributes written with their own name) and attributes whose value
// is what a browser assumes anyway. Pure functions over names and values; the
// pass writes what they decide.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/char_refs.h"
#include "trimlet_export.h"

namespace HTML {

enum class AttributeAction : std::uint8_t {
  Keep,       // written as it came
  DropValue,  // written as its name alone
  Drop,       // left out with the white space before it
};

// One attribute of a tag as an HTML parser reads it. `value` is the value as
// written, without its quotes (character references not yet read);
// `quote` is '"', '\'' or 0.
struct TagAttribute {
  std::string_view name;
  std::string_view value;
  bool hasValue = false;
  char quote = 0;
};

// Reads the attributes of a start tag as an HTML parser's tokenizer does,
// from `source`, which starts right after the tag name; stops at the ">"
// that ends the tag. Views point into `source`.
TRIMLET_API std::vector<TagAttribute> readTagAttributes(std::string_view source);
// The same into `attributes`, which is emptied first, so that a caller that
// reads every tag reuses one vector.
TRIMLET_API void readTagAttributes(std::string_view source, std::vector<TagAttribute>& attributes);

// Whether `name=""` (or `name=''`) may be written as `name`: an attribute
// without a value has the value "", but the bytes written after it must not
// join it: `following` is what the output holds right after the value (a
// few bytes are enough). Safe before ">", "/" and white space that is not
// followed by "=" (`<a b="" =c>` would give b the value "c"); unknown
// (empty) `following` keeps the value.
TRIMLET_API bool mayDropEmptyValue(std::string_view valueToken, std::string_view following);

// Whether the attribute is one of HTML's boolean attributes on this element
// (names in any case).
TRIMLET_API bool isBooleanAttribute(std::string_view element, std::string_view name);

// What HTML's boolean attributes and values that only repeat a browser's
// default allow for each attribute of one start tag; the decisions need the
// whole tag (a script's type and language decide together). An attribute
// named twice is always kept, as the parser keeps only the first.
// `booleans`: `checked="checked"` and `checked=""` lose their value.
// `redundant`: script's JavaScript type and language, style's and a style
// sheet link's type="text/css", and form's method="get" are left out.
TRIMLET_API std::vector<AttributeAction> decideAttributes(std::string_view element,
                                                          std::span<const TagAttribute> attributes, bool booleans,
                                                          bool redundant);
// The same into `actions`, one for each attribute.
TRIMLET_API void decideAttributes(std::string_view element, std::span<const TagAttribute> attributes, bool booleans,
                                  bool redundant, std::vector<AttributeAction>& actions);

// Whether a script type, with white space at its ends, names JavaScript as
// HTML's list of JavaScript MIME types does (any letter case).
TRIMLET_API bool isJavaScriptMimeType(std::string_view type);

// The shortest way to write an attribute value that stands as `value` in
// `from` (what is between its quotes, if any): in double quotes, in single
// quotes or, where `mayUnquote`, without quotes, each with the value's
// character references in their shortest form there (characters beyond
// ASCII only where `utf8`). Sets `out` to what goes between the quotes
// and returns the quote: '"', '\'' or 0 for none. Of equal lengths, no
// quotes win, then `from`'s quotes, then double quotes.
TRIMLET_API char shortestQuoting(std::string_view value, CharRefPlace from, bool mayUnquote, bool utf8,
                                 std::string& out);

}  // namespace HTML
