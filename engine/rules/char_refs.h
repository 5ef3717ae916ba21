// Character references in their shortest form: each reference in a run of
// text or an attribute value becomes the shortest bytes that an HTML parser
// reads as the same characters, or stays as it is.
//
// Only for text that an HTML parser reads with references: text between tags
// (also inside title and textarea) and attribute values. Never for verbatim
// regions, comments, or the content of elements whose text is raw (see
// decodesCharRefsInside()); the caller keeps those out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "trimlet_export.h"

namespace HTML {

// Where a run of bytes stands, which decides what may appear literally.
enum class CharRefPlace : std::uint8_t {
  Text,               // between tags
  DoubleQuotedValue,  // the inside of "…"
  SingleQuotedValue,  // the inside of '…'
  UnquotedValue,      // a value without quotes
};

struct CharRefContext {
  CharRefPlace place = CharRefPlace::Text;
  // Whether the page is read as UTF-8 (see sniffPageCharset()): only then
  // do references become characters beyond ASCII.
  bool utf8 = false;
  // The bytes written right before the run, as far as the caller knows them
  // (the end of the previous text is enough); empty when the run starts a
  // value or follows white space, a tag or a comment that is written. With
  // `beforeUnknown` the run is treated as if anything could precede it.
  std::string_view before;
  bool beforeUnknown = true;
  // Whether the byte written right after the run could be a letter, digit,
  // "#", ";" or "=". Then the run never ends in an unfinished reference that
  // it did not end in before ("&amp;co" stays). False for attribute values
  // (a quote, white space or ">" follows) and for text whose next written
  // byte the caller controls.
  bool openEnd = true;
};

// Appends the shortest form of `run` to `out` and returns whether it differs
// from `run`; when it returns false, `out` gets `run` unchanged.
TRIMLET_API bool shortenCharRefs(std::string_view run, const CharRefContext& context, std::string& out);

// Whether the characters an HTML parser reads from `a` and `b` are the same,
// both read in `place`, each followed by a byte that ends any reference.
// Exact for the tokenizer's reference states (numeric mapping included);
// bytes that are not ASCII compare as bytes unless `utf8`.
TRIMLET_API bool sameCharRefCharacters(std::string_view a, std::string_view b, CharRefPlace place, bool utf8);

// The characters an HTML parser reads from `run` in `place`, as UTF-8
// (bytes that are not ASCII are copied as they are).
TRIMLET_API std::string decodeCharRefs(std::string_view run, CharRefPlace place);

// Whether an HTML parser reads references in the text of this element (name
// in lower case): not in script, style, xmp, iframe, noembed, noframes,
// noscript (read as raw text when scripts run) and plaintext.
TRIMLET_API bool decodesCharRefsInside(std::string_view lowerElementName);

}  // namespace HTML
