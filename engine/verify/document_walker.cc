#include "verify/document_walker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "ascii.h"
#include "rules/element_traits.h"
#include "verify/html_document.h"

namespace trimlet::verify {
namespace {

using TagSet = std::array<bool, GUMBO_TAG_LAST + 1>;

constexpr TagSet tagSet(std::initializer_list<GumboTag> tags) {
  TagSet set{};
  for (const GumboTag tag : tags) set[tag] = true;
  return set;
}

// HTML elements that break the line in the browsers' default style sheet
// (display block, list-item or a table part, and br), where CSS drops the
// collapsible white space at the start and end of every line. Left out are
// inline and inline-block elements (span, a, img, select, button...), beside
// which a blank shows, and elements hidden by default (script, style,
// template, dialog, a title in body), beside which a blank still separates the
// text around them. option belongs here as its label is its text stripped and
// collapsed. Everything inside head is never rendered and breaks the line too,
// title included, whose text document.title strips and collapses. Author style
// sheets can change all of this; the checker judges the default rendering.
constexpr TagSet kLineBreaking = tagSet({
    GUMBO_TAG_HTML,     GUMBO_TAG_HEAD,       GUMBO_TAG_BODY,   GUMBO_TAG_ADDRESS,  GUMBO_TAG_ARTICLE,
    GUMBO_TAG_ASIDE,    GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_CENTER, GUMBO_TAG_DETAILS,  GUMBO_TAG_DIR,
    GUMBO_TAG_DIV,      GUMBO_TAG_DL,         GUMBO_TAG_DD,     GUMBO_TAG_DT,       GUMBO_TAG_FIELDSET,
    GUMBO_TAG_FIGURE,   GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FOOTER, GUMBO_TAG_FORM,     GUMBO_TAG_H1,
    GUMBO_TAG_H2,       GUMBO_TAG_H3,         GUMBO_TAG_H4,     GUMBO_TAG_H5,       GUMBO_TAG_H6,
    GUMBO_TAG_HEADER,   GUMBO_TAG_HGROUP,     GUMBO_TAG_HR,     GUMBO_TAG_LEGEND,   GUMBO_TAG_LI,
    GUMBO_TAG_LISTING,  GUMBO_TAG_MAIN,       GUMBO_TAG_MENU,   GUMBO_TAG_NAV,      GUMBO_TAG_OL,
    GUMBO_TAG_P,        GUMBO_TAG_PLAINTEXT,  GUMBO_TAG_PRE,    GUMBO_TAG_SECTION,  GUMBO_TAG_SUMMARY,
    GUMBO_TAG_UL,       GUMBO_TAG_XMP,        GUMBO_TAG_TABLE,  GUMBO_TAG_CAPTION,  GUMBO_TAG_COLGROUP,
    GUMBO_TAG_COL,      GUMBO_TAG_THEAD,      GUMBO_TAG_TBODY,  GUMBO_TAG_TFOOT,    GUMBO_TAG_TR,
    GUMBO_TAG_TD,       GUMBO_TAG_TH,         GUMBO_TAG_BR,     GUMBO_TAG_FRAMESET, GUMBO_TAG_FRAME,
    GUMBO_TAG_OPTGROUP, GUMBO_TAG_OPTION,
});

// HTML elements whose text counts exactly: pre, listing, xmp, plaintext and
// textarea show white space as it is; script and style hold code whose white
// space can matter (strings, line ends that end statements). The raw text of
// iframe, noembed and noframes is fallback markup that a browser shows, if
// at all, as HTML, where white space folds like anywhere else.
constexpr TagSet kExactText = tagSet({
    GUMBO_TAG_PRE,
    GUMBO_TAG_LISTING,
    GUMBO_TAG_XMP,
    GUMBO_TAG_PLAINTEXT,
    GUMBO_TAG_TEXTAREA,
    GUMBO_TAG_SCRIPT,
    GUMBO_TAG_STYLE,
});

// HTML elements that are inline boxes around their content and show nothing
// of their own, so that white space inside them at the start or end of a line
// is as invisible as outside them. Every other inline element (an image, a
// form control, an unknown element, ruby, q with its quotation marks) counts
// as content on its line, and a blank beside it shows.
constexpr TagSet kInlineWrappers = tagSet({
    GUMBO_TAG_A,      GUMBO_TAG_ABBR,   GUMBO_TAG_ACRONYM, GUMBO_TAG_B,    GUMBO_TAG_BDI,   GUMBO_TAG_BDO,
    GUMBO_TAG_BIG,    GUMBO_TAG_CITE,   GUMBO_TAG_CODE,    GUMBO_TAG_DATA, GUMBO_TAG_DEL,   GUMBO_TAG_DFN,
    GUMBO_TAG_EM,     GUMBO_TAG_FONT,   GUMBO_TAG_I,       GUMBO_TAG_INS,  GUMBO_TAG_KBD,   GUMBO_TAG_LABEL,
    GUMBO_TAG_MARK,   GUMBO_TAG_NOBR,   GUMBO_TAG_S,       GUMBO_TAG_SAMP, GUMBO_TAG_SMALL, GUMBO_TAG_SPAN,
    GUMBO_TAG_STRIKE, GUMBO_TAG_STRONG, GUMBO_TAG_SUB,     GUMBO_TAG_SUP,  GUMBO_TAG_TIME,  GUMBO_TAG_TT,
    GUMBO_TAG_U,      GUMBO_TAG_VAR,
});

constexpr std::string_view kBlank = " ";

Event elementEvent(EventKind kind, const GumboNode& element) {
  Event event;
  event.kind = kind;
  event.node = &element;
  return event;
}

std::string_view skipSpaces(std::string_view text) {
  while (!text.empty() && isHtmlSpace(text.front())) text.remove_prefix(1);
  return text;
}

// An inline style makes white space count when it sets white-space or
// white-space-collapse to a value that keeps spaces or line ends (pre,
// pre-wrap, pre-line, preserve..., break-spaces).
bool styleKeepsWhiteSpace(const GumboElement& element) {
  const GumboAttribute* style = gumbo_get_attribute(&element.attributes, "style");
  if (!style) return false;
  constexpr std::string_view kProperty = "white-space";
  const auto sameLetter = [](char a, char b) { return asciiLower(a) == b; };
  std::string_view css = style->value;
  while (true) {
    // std::search rather than its ranges form, which clang 14 cannot compile
    // against this standard library.
    const auto found = std::search(css.begin(), css.end(), kProperty.begin(), kProperty.end(), sameLetter);
    if (found == css.end()) return false;
    css = css.substr(static_cast<std::size_t>(found - css.begin()) + kProperty.size());
    std::string_view value = css;
    constexpr std::string_view kCollapse = "-collapse";
    if (startsWithIgnoringCase(value, kCollapse)) value.remove_prefix(kCollapse.size());
    value = skipSpaces(value);
    if (!value.starts_with(':')) continue;
    value = skipSpaces(value.substr(1));
    if (startsWithIgnoringCase(value, "pre") || startsWithIgnoringCase(value, "break-spaces")) return true;
  }
}

// The engine's traits of an HTML element: those of the row of its name, by
// Gumbo's tag, or by name for a tag Gumbo does not know.
std::uint32_t engineTraits(const GumboElement& element) {
  static const auto kByTag = [] {
    std::array<std::uint32_t, GUMBO_TAG_LAST + 1> traits{};
    for (const auto& row : HTML::element_table::kRows) {
      if (row.name.empty()) continue;
      const GumboTag tag = gumbo_tagn_enum(row.name.data(), static_cast<unsigned>(row.name.size()));
      if (tag != GUMBO_TAG_UNKNOWN) traits[tag] = row.traits;
    }
    return traits;
  }();
  if (element.tag != GUMBO_TAG_UNKNOWN) return kByTag[element.tag];
  const std::string name = elementName(element);
  for (const auto& row : HTML::element_table::kRows)
    if (!row.name.empty() && row.name == name) return row.traits;
  return 0;
}

}  // namespace

DocumentWalker::DocumentWalker(const GumboNode& document, bool blockSpace, bool svgSpaceGoes)
    : m_blockSpace(blockSpace), m_svgSpaceGoes(svgSpaceGoes) {
  m_frames.push_back(Frame{&document});
}

DocumentWalker::Frame DocumentWalker::frameFor(const GumboNode& node, const Frame& parent) const {
  const GumboElement& element = node.v.element;
  const bool html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
  // SVG has script and style too, read as markup but still code.
  const bool svgCode = element.tag_namespace == GUMBO_NAMESPACE_SVG &&
                       (element.tag == GUMBO_TAG_SCRIPT || element.tag == GUMBO_TAG_STYLE);
  Frame frame{&node};
  frame.inHead = parent.inHead || (html && element.tag == GUMBO_TAG_HEAD);
  frame.breaksLine = parent.inHead || (html && kLineBreaking[element.tag]);
  if (m_blockSpace && html && !frame.breaksLine) {
    const std::uint32_t traits = engineTraits(element);
    frame.breaksLine = (traits & HTML::Trait::BlockLevel) != 0;
    frame.hidden = !frame.breaksLine && (traits & HTML::Trait::RendersNothing) != 0;
  }
  frame.wrapper = !frame.breaksLine && html && kInlineWrappers[element.tag];
  frame.exact = parent.exact || (html && kExactText[element.tag]) || svgCode || styleKeepsWhiteSpace(element);
  frame.svgText = parent.svgText;
  if (m_svgSpaceGoes && element.tag_namespace == GUMBO_NAMESPACE_SVG) {
    const std::string name = elementName(element);
    frame.svgText = frame.svgText || name == "text" || name == "tspan" || name == "textpath" || name == "title" ||
                    name == "desc" || name == "metadata" || name == "style" || name == "script" ||
                    name == "foreignobject";
    frame.svgGraphics = !frame.svgText;
  }
  return frame;
}

bool DocumentWalker::crossBoundary(Frame& element, const Frame& parent, bool opening) {
  // White space in svg graphics before the boundary goes, and so does white
  // space after it that stands in svg graphics.
  if (opening ? parent.svgGraphics : element.svgGraphics) m_pendingBlank = false;
  m_svgEdge = opening ? element.svgGraphics : parent.svgGraphics;
  if (element.hidden) {
    // Whatever its text did to the line, the line is as it was before it.
    if (opening) {
      element.lineStartBefore = m_lineStart;
    } else {
      m_lineStart = element.lineStartBefore;
    }
    return false;
  }
  if (element.breaksLine) {
    m_pendingBlank = false;
    m_lineStart = true;
    return false;
  }
  // A blank before an inline end may still end its line; the next text or
  // inline start decides.
  if (!opening) return false;
  if (!element.wrapper) m_lineStart = false;
  return m_pendingBlank;
}

Event DocumentWalker::blank() {
  m_pendingBlank = false;
  return {EventKind::Text, m_blankNode, kBlank, m_blankOffset, false};
}

bool DocumentWalker::nextTextPiece(Event& piece) {
  if (m_textExact) {
    piece = {EventKind::Text, m_textNode, m_text, 0, true};
    m_textNode = nullptr;
    if (m_text.empty()) return false;
    m_lineStart = false;
    return true;
  }
  while (m_textPos < m_text.size()) {
    const std::size_t start = m_textPos;
    if (isHtmlSpace(m_text[m_textPos])) {
      while (m_textPos < m_text.size() && isHtmlSpace(m_text[m_textPos])) ++m_textPos;
      if (!m_lineStart && !m_pendingBlank && !m_svgEdge) {
        m_pendingBlank = true;
        m_blankNode = m_textNode;
        m_blankOffset = start;
      }
      continue;
    }
    if (m_pendingBlank) {
      piece = blank();
      return true;
    }
    while (m_textPos < m_text.size() && !isHtmlSpace(m_text[m_textPos])) ++m_textPos;
    m_lineStart = false;
    m_svgEdge = false;
    piece = {EventKind::Text, m_textNode, m_text.substr(start, m_textPos - start), start, false};
    return true;
  }
  m_textNode = nullptr;
  return false;
}

Event DocumentWalker::next() {
  if (m_closed) {
    m_frames.pop_back();
    m_closed = false;
  }
  for (Event piece; true;) {
    if (m_textNode && nextTextPiece(piece)) return piece;
    Frame& frame = m_frames.back();
    const GumboVector& children = childrenOf(*frame.node);
    if (frame.nextChild == children.length) {
      // The document frame stays, so that End repeats.
      if (frame.node->type == GUMBO_NODE_DOCUMENT) return {};
      if (crossBoundary(frame, m_frames[m_frames.size() - 2], false)) return blank();
      m_closed = true;
      return elementEvent(EventKind::Close, *frame.node);
    }
    const auto& child = *static_cast<const GumboNode*>(children.data[frame.nextChild]);
    switch (child.type) {
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        Frame childFrame = frameFor(child, frame);
        if (crossBoundary(childFrame, frame, true)) return blank();
        ++frame.nextChild;
        m_frames.push_back(childFrame);
        return elementEvent(EventKind::Open, child);
      }
      // CDATA sections occur in SVG and MathML, where they are plain text.
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_CDATA:
        m_textNode = &child;
        m_text = child.v.text.text;
        m_textPos = 0;
        m_textExact = frame.exact;
        break;
      default:  // comments
        break;
    }
    ++frame.nextChild;
  }
}

std::vector<const GumboNode*> DocumentWalker::openElements() const {
  std::vector<const GumboNode*> elements;
  for (const Frame& frame : m_frames)
    if (frame.node->type != GUMBO_NODE_DOCUMENT) elements.push_back(frame.node);
  return elements;
}

}  // namespace trimlet::verify
