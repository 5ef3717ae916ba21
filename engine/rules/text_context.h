// Where the optimizing pass stands as the tags go by, apart from the model
// of open elements: inside a region whose content goes out unchanged
// (verbatim), inside the raw text of script, style and the like, inside svg
// or math. The pass follows these for every page, whether or not the
// optional-tag rules are on.
#pragma once

#include <string>
#include <string_view>

#include "ascii.h"
#include "rules/element_traits.h"

namespace HTML {

class TextContext {
 public:
  // Raw text is followed only for the rules that read text and attribute
  // values; without them inRawText() stays false.
  void setFollowsRawText(bool on) { m_followsRawText = on; }

  // A start tag, from its "<name".
  void startTag(const TagName& name) {
    followForeign(name, true);
    followRawText(name, true);
  }
  // An end tag, from its "</name".
  void endTag(const TagName& name) {
    followForeign(name, false);
    endRawText(name);
  }
  // An end tag that ends raw text, if it is its own, and nothing else.
  void endRawText(const TagName& name) {
    if (m_rawText != ElementId::Other && name.id == m_rawText) m_rawText = ElementId::Other;
  }

  // The raw-text element whose inside is being read, or Other: its text
  // holds no character references and no tags.
  ElementId rawText() const { return m_rawText; }
  bool inRawText() const { return m_rawText != ElementId::Other; }
  // Inside svg or math, where a style element is markup, not a style sheet.
  bool inForeignContent() const { return m_foreignDepth != 0; }

  // Starts a verbatim region for the element `name`: its content goes out
  // as it came up to the end tag that matches its start tag.
  void startVerbatim(const TagName& name) {
    m_verbatim = true;
    m_verbatimId = name.id;
    m_verbatimName.assign(name.id == ElementId::Other ? name.text : elementName(name.id));
    trimlet::asciiLowerInPlace(m_verbatimName);
    m_verbatimDepth = 1;
    // Start tags of the same name nest, except where the inside is text.
    m_verbatimNests = !hasTrait(name.id, Trait::RawText | Trait::EscapableRawText);
    m_rawTextInVerbatim = ElementId::Other;
  }
  bool inVerbatim() const { return m_verbatim; }
  // A start tag inside the region: true when it opens another element of
  // the region's name, which then needs an end tag of its own. A script,
  // a textarea and the like opened in a region whose inside is markup hold
  // text up to their own end tag: tags in there are text.
  bool nestsInVerbatim(std::string_view name) {
    if (!m_verbatimNests || m_rawTextInVerbatim != ElementId::Other) return false;
    const ElementId id = elementId(name);
    if (hasTrait(id, Trait::RawText | Trait::EscapableRawText)) {
      m_rawTextInVerbatim = id;
      return false;
    }
    if (!trimlet::equalsLowerName(name, m_verbatimName)) return false;
    ++m_verbatimDepth;
    return true;
  }
  // An end tag inside the region: true when it ends the region. Nothing
  // ends plaintext, and inside a script or the like only its own end tag
  // counts, which ends that text.
  bool endsVerbatim(std::string_view name) {
    if (m_rawTextInVerbatim != ElementId::Other) {
      if (elementId(name) == m_rawTextInVerbatim) m_rawTextInVerbatim = ElementId::Other;
      return false;
    }
    if (m_verbatimId == ElementId::Plaintext || !trimlet::equalsLowerName(name, m_verbatimName) ||
        --m_verbatimDepth != 0)
      return false;
    m_verbatim = false;
    return true;
  }

  // Starts a preformatted region for the element `name`, from the end of
  // its start tag: its white space goes out as it came while its markup
  // goes through the rules, up to the end tag that matches the start tag.
  // Verbatim regions may open inside it.
  void startPreformatted(const TagName& name) {
    m_preformatted = true;
    m_preformattedName.assign(name.id == ElementId::Other ? name.text : elementName(name.id));
    trimlet::asciiLowerInPlace(m_preformattedName);
    m_preformattedDepth = 1;
    m_textInPreformatted = ElementId::Other;
  }
  bool inPreformatted() const { return m_preformatted; }
  // A start tag inside the region: one of the region's name needs an end
  // tag of its own, and inside a script, a textarea and the like, which
  // hold text up to their own end tag, tags are text.
  void startTagInPreformatted(const TagName& name) {
    if (m_textInPreformatted != ElementId::Other) return;
    if (hasTrait(name.id, Trait::RawText | Trait::EscapableRawText)) {
      m_textInPreformatted = name.id;
    } else if (trimlet::equalsLowerName(name.text, m_preformattedName)) {
      ++m_preformattedDepth;
    }
  }
  // An end tag inside the region: true when it ends the region.
  bool endsPreformatted(const TagName& name) {
    if (m_textInPreformatted != ElementId::Other) {
      if (name.id == m_textInPreformatted) m_textInPreformatted = ElementId::Other;
      return false;
    }
    if (!trimlet::equalsLowerName(name.text, m_preformattedName) || --m_preformattedDepth != 0) return false;
    m_preformatted = false;
    return true;
  }

 private:
  // svg and math elements are counted, whatever they hold.
  void followForeign(const TagName& name, bool opening) {
    if (!hasTrait(name.id, Trait::ForeignRoot)) return;
    if (opening) {
      ++m_foreignDepth;
    } else if (m_foreignDepth > 0) {
      --m_foreignDepth;
    }
  }
  // Raw text holds no elements: only its own end tag ends it.
  void followRawText(const TagName& name, bool opening) {
    if (!m_followsRawText) return;
    if (!opening) {
      endRawText(name);
    } else if (m_rawText == ElementId::Other && hasTrait(name.id, Trait::RawText)) {
      m_rawText = name.id;
    }
  }

  bool m_followsRawText = false;
  ElementId m_rawText = ElementId::Other;
  int m_foreignDepth = 0;
  bool m_verbatim = false;
  ElementId m_verbatimId = ElementId::Other;
  // The region's element name in lower case.
  std::string m_verbatimName;
  // How many start tags of the region's name are open in it, and whether
  // they nest at all.
  int m_verbatimDepth = 0;
  bool m_verbatimNests = true;
  // A raw-text or escapable raw-text element open inside the region, or
  // Other.
  ElementId m_rawTextInVerbatim = ElementId::Other;
  // The preformatted region, as the verbatim one: its element's name in
  // lower case, how many of its start tags are open, and a text-only
  // element open inside it, or Other.
  bool m_preformatted = false;
  std::string m_preformattedName;
  int m_preformattedDepth = 0;
  ElementId m_textInPreformatted = ElementId::Other;
};

}  // namespace HTML
