// The token after the one an optional-tag decision is about, as far as the
// decisions need it.
#pragma once

#include <cstdint>
#include <string_view>

#include "rules/element_traits.h"

namespace HTML {

// White space is never a NextToken of its own: the caller reads past a run
// of it and says so in afterWhiteSpace.
struct NextToken {
  enum class Kind : std::uint8_t {
    StartTag,    // "<name" with a name that starts with a letter
    EndTag,      // "</name>" closed by ">" at once
    Text,        // text that does not start with white space
    Comment,     // "<!--" comments
    EndOfInput,  // nothing follows
    Other,       // anything else: a declaration, "<?", a cut-off tag
  };
  Kind kind = Kind::EndOfInput;
  // The tag name for StartTag and EndTag, in any letter case; the text for Text.
  std::string_view name;
  // A run of white space stands between the decided token and this one.
  bool afterWhiteSpace = false;
  // The element of a StartTag or EndTag; Other for every other kind.
  ElementId id = ElementId::Other;

  static NextToken startTag(std::string_view name, bool afterWhiteSpace = false) {
    return {Kind::StartTag, name, afterWhiteSpace, elementId(name)};
  }
  static NextToken endTag(std::string_view name, bool afterWhiteSpace = false) {
    return {Kind::EndTag, name, afterWhiteSpace, elementId(name)};
  }
  static NextToken text(std::string_view text, bool afterWhiteSpace = false) {
    return {Kind::Text, text, afterWhiteSpace};
  }
  static NextToken comment(bool afterWhiteSpace = false) { return {Kind::Comment, {}, afterWhiteSpace}; }
  static NextToken endOfInput(bool afterWhiteSpace = false) { return {Kind::EndOfInput, {}, afterWhiteSpace}; }
  static NextToken other(bool afterWhiteSpace = false) { return {Kind::Other, {}, afterWhiteSpace}; }

  // The tag's name with its element.
  TagName tagName() const { return {id, name}; }
};

}  // namespace HTML
