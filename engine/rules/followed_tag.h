// The tag the model of open elements follows from its "<name" to its end:
// what kind of tag it is, and what its tokens have said so far. The pass
// tells the model about the tag once its end comes.
#pragma once

#include <cstdint>
#include <string_view>

#include "ascii.h"
#include "rules/element_traits.h"
#include "rules/name_buffer.h"
#include "trimlet_export.h"

namespace HTML {

struct FollowedTag {
  enum class Kind : std::uint8_t { StartTag, Doctype, Instruction, Other };
  // How far a doctype reads as "<!doctype html".
  enum class Doctype : std::uint8_t {
    AfterKeyword,  // "<!doctype"
    AfterBlank,    // and one white-space run
    AfterHtml,     // and "html"
    Other,         // anything else
  };

  // Starts following a tag from its "<name" as written; false for a tag the
  // model cannot read.
  TRIMLET_ALWAYS_INLINE bool begin(const TagName& tag) {
    const std::string_view name = tag.text;
    inside = true;
    doctype = Doctype::AfterKeyword;
    instructionHoldsEnd = false;
    if (!name.empty() && trimlet::isAsciiLetter(name[0])) {
      kind = Kind::StartTag;
      startId = tag.id;
      // An element's name is its row's: the model reads the name as
      // written only for a tag that names no element.
      if (startId == ElementId::Other) startName.assign(name);
    } else if (name.starts_with('?')) {
      kind = Kind::Instruction;
    } else if (trimlet::equalsIgnoringCase(name, "!doctype")) {
      kind = Kind::Doctype;
    } else {
      kind = Kind::Other;
      return false;
    }
    return true;
  }

  // The start tag being followed.
  TagName startTag() const {
    return TagName(startId, startId == ElementId::Other ? std::string_view(startName) : elementName(startId));
  }

  // A white-space run inside the tag.
  void whiteSpace() { doctype = doctype == Doctype::AfterKeyword ? Doctype::AfterBlank : Doctype::Other; }

  // Any other token inside the tag but its end: only a doctype reads its
  // state, and only "<?" its ">"s.
  void token(bool isWord, std::string_view text) {
    if (kind == Kind::Doctype) {
      doctype = doctype == Doctype::AfterBlank && isWord && trimlet::equalsIgnoringCase(text, "html")
                    ? Doctype::AfterHtml
                    : Doctype::Other;
    } else if (kind == Kind::Instruction && text.find('>') != std::string_view::npos) {
      instructionHoldsEnd = true;
    }
  }

  // Between a followed "<name" and its end.
  bool inside = false;
  Kind kind = Kind::Other;
  // The element of a start tag, and its name as written where it names
  // none.
  NameBuffer startName;
  ElementId startId = ElementId::Other;
  Doctype doctype = Doctype::AfterKeyword;
  // A "<?" holds a ">" before its end.
  bool instructionHoldsEnd = false;
};

}  // namespace HTML
