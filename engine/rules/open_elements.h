// Which tags a page may leave out, and which white space no box renders: a
// model of the elements an HTML parser holds open, fed token by token, and
// the decisions that read it.
//
// The model follows the input as written, including every tag the caller
// leaves out: leaving a tag out is only ever decided where the parser then
// builds the same document, so the input's tree and the output's agree. As
// soon as the input does something the model does not follow exactly
// (misnested or stray tags, foreign content, templates, foster parenting,
// frames, a comment the scanner reads differently from a parser), it stops
// for the rest of the input and every decision answers "keep".
//
//   OpenElements open;
//   open.setDropsWhiteSpace(true);
//   // at "</li>", with the next token read ahead past white space:
//   if (open.canOmitEndTag("li", next)) { /* write nothing */ }
//   open.endTag("li", omitted);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/element_stack.h"
#include "rules/element_traits.h"
#include "rules/next_token.h"
#include "trimlet_export.h"

namespace HTML {

class TRIMLET_API OpenElements {
 public:
  // Where the parser stands in the document, before any element of the body.
  enum class Phase : std::uint8_t {
    BeforeHtml,      // nothing but a doctype, comments and white space yet
    BeforeHead,      // after the html element opened
    InHead,          // the head element is open
    AfterHead,       // the head closed, no body yet
    InBody,          // the body is open
    AfterBody,       // after "</body>"
    AfterAfterBody,  // after "</html>"
  };

  // Whether the caller drops the white space that canDropWhiteSpace()
  // allows: only then may a tag be left out before such white space.
  void setDropsWhiteSpace(bool on) { m_dropsWhiteSpace = on; }
  // Whether the caller drops the white space between block-level siblings
  // and at the start and end of a block container (the page's style sheets
  // proved it invisible): canDropWhiteSpace() allows it then, with or
  // without the white space above.
  void setDropsBlockSpace(bool on) { m_dropsBlockSpace = on; }
  // Whether the input is a fragment that a page includes somewhere in its
  // body: the page's own elements stay open around it, and its end is no
  // end of the page. Then nothing is left out at its end, white space
  // counts wherever the body would show it, and a paragraph's end tag stays
  // before a form, as the page may hold a form open.
  void setFragment(bool on) { m_fragment = on; }

  // Feeding, in input order, every token of content as it is written out
  // (after any renaming; tags the caller deletes are not fed); tags the
  // caller leaves out by these decisions are fed too. While inRawText()
  // (the inside of script, style, title, textarea, noscript and the like),
  // every token goes to text() with its characters, ">" "/>" and "=" for
  // the tokens that the scanner hands out without text.
  //
  // A doctype; `html5` when it is exactly "<!DOCTYPE html>", which rules out
  // quirks mode.
  void doctype(bool html5);
  // A start tag, once its ">" or "/>" has been read (`selfClosing`); "<!...>",
  // "<?...>" and names that do not start with a letter go to unknown()
  // instead.
  void startTag(const TagName& name, bool selfClosing = false);
  void startTag(std::string_view name, bool selfClosing = false) { startTag(TagName(name), selfClosing); }
  // An end tag "</name>"; `omitted` when the caller left it out. A "</name"
  // not closed by ">" at once goes to unknown().
  void endTag(const TagName& name, bool omitted);
  void endTag(std::string_view name, bool omitted) { endTag(TagName(name), omitted); }
  // A run of white space in content (blanks, tabs, line breaks).
  void whiteSpace();
  // Text that is not a white-space run, or any token inside raw text.
  void text(std::string_view text);
  // text() for a token inside raw text, inline for the common case: inside
  // raw text other than a noscript's, a token without a "<" cannot end it.
  void textInRawText(std::string_view text) {
    if (m_reliable && m_rawText != ElementId::Other && m_rawText != ElementId::Noscript &&
        text.find('<') == std::string_view::npos) {
      m_sectionEndOmitted = m_columnGroupEndOmitted = m_rawTextEnded = false;
      return;
    }
    this->text(text);
  }
  // A whole "<!--...-->" comment.
  void comment(std::string_view text);
  // Anything the caller cannot name: the model stops.
  void unknown() { m_reliable = false; }

  // Whether the end tag </name>, which comes next in the input, can be left
  // out: `next` is the token after it. Call before endTag().
  bool canOmitEndTag(const TagName& name, const NextToken& next) const;
  bool canOmitEndTag(std::string_view name, const NextToken& next) const { return canOmitEndTag(TagName(name), next); }
  // Whether the start tag <name>, which comes next in the input, can be
  // left out; `next` is the token after its ">". Call before startTag().
  bool canOmitStartTag(const TagName& name, bool hasAttributes, const NextToken& next) const;
  bool canOmitStartTag(std::string_view name, bool hasAttributes, const NextToken& next) const {
    return canOmitStartTag(TagName(name), hasAttributes, next);
  }
  // Whether a run of white space in content, which comes next, can be
  // dropped because no box renders it; `next` is the token after the run.
  // Call before whiteSpace().
  bool canDropWhiteSpace(const NextToken& next) const;
  // False where canDropWhiteSpace() is false whatever the next token: a
  // caller asks this first and reads the next token only when it is true.
  bool mayDropWhiteSpace() const;

  // Whether a tag of this name is ever left out: a caller needs to read the
  // next token ahead only for such tags.
  static bool mayOmitEndTag(ElementId id) { return hasTrait(id, Trait::MayOmitEndTag); }
  static bool mayOmitStartTag(ElementId id) { return hasTrait(id, Trait::MayOmitStartTag); }
  static bool mayOmitEndTag(std::string_view name) { return mayOmitEndTag(elementId(name)); }
  static bool mayOmitStartTag(std::string_view name) { return mayOmitStartTag(elementId(name)); }

  bool isReliable() const { return m_reliable; }
  // Inside svg or math: nothing is left out there.
  bool inForeignContent() const { return !m_foreign.empty(); }
  // Inside an svg drawing and outside its text content (text, tspan,
  // textPath, title, desc, metadata, style, script, foreignObject and what
  // they hold): white space there draws nothing, and a start tag there
  // opens an SVG element. False where the model stopped.
  bool inSvgGraphics() const;
  bool inRawText() const { return m_rawText != ElementId::Other; }
  Phase phase() const { return m_phase; }
  // The open elements, outermost first, in lower case: a copy, for tests.
  std::vector<std::string> elements() const;

 private:
  enum class Mode : std::uint8_t { Body, Table, ColumnGroup, Cell, Caption, Select, Unknown };

  // The mode with the element on top, which push() keeps with it.
  Mode mode() const { return m_stack.empty() ? Mode::Unknown : static_cast<Mode>(m_stack.backMark()); }
  // The element on top, or `depth` below it; Other where there is none.
  ElementId top() const;
  ElementId below(std::size_t depth) const;
  // Whether the element `depth` below the top is `name`, in any letter case.
  bool belowIs(std::size_t depth, const TagName& name) const;
  bool holds(ElementId id) const;
  // How far below the top the innermost table cell stands, in a cell's
  // mode; 0 elsewhere.
  std::size_t cellDepth() const;
  // The mode with `id` pushed on top of an element whose mode is `below`.
  static constexpr Mode modeAfterPush(Mode below, ElementId id);
  // Defined where it is used, in open_elements.cc.
  void push(const TagName& name);
  void push(ElementId id) { push(TagName(id, elementName(id))); }
  void pop();
  // Pops the top element, which must be there; every pop goes through here
  // so that m_paragraphs stays right.
  void popBack() {
    if (m_stack.back() == ElementId::P) --m_paragraphs;
    m_stack.pop_back();
  }
  // Pops up to and including the nearest `id`; the model stops when it
  // would pop a formatting element, which the parser would bring back later.
  void popThrough(ElementId id, bool formattingAllowed);
  void closeParagraph();
  void startInBody(const TagName& name);
  void startInTable(const TagName& name);
  void endInBody(const TagName& name);
  // An end tag that only closes an element of its name, if any (what the
  // parser calls "any other end tag"), or a formatting element's.
  void endOther(const TagName& name);
  // text() where the model follows neither the body nor plain text.
  [[gnu::noinline]] void textOutsideBody(std::string_view text);
  void textInRaw(std::string_view text);
  void tokenInNoscript(std::string_view text);
  void startInForeign(const TagName& name, bool selfClosing);
  bool paragraphInButtonScope() const;
  // Whether white space between a tag and `next` is no obstacle to leaving
  // the tag out: there is none, or the caller drops it where it stands.
  bool dropsWhiteSpaceAfterTag(const TagName& name, bool endTag, const NextToken& next) const;
  // Whether white space here stands between block-level siblings or at an
  // edge of a block container, whatever comes next (see
  // setDropsBlockSpace()), and whether it does before `next`.
  bool blockSpaceMayGo() const;
  bool dropsBlockSpace(const NextToken& next) const;
  // What a start or end tag makes of m_atBlockEdge.
  void startAtBlockEdge(ElementId id);

  // The open elements, each with the mode that holds while it is on top:
  // the mode is asked for at every piece of text.
  ElementStack m_stack;
  // How many p elements m_stack holds: most start tags close a paragraph
  // if one is open, and most of the time none is.
  std::size_t m_paragraphs = 0;
  Phase m_phase = Phase::BeforeHtml;
  bool m_reliable = true;
  bool m_html5Doctype = false;
  bool m_dropsWhiteSpace = false;
  bool m_dropsBlockSpace = false;
  bool m_fragment = false;
  // Nothing but white space, and elements that render nothing, stands
  // between here and the start of the top element or the end of a
  // block-level element in it; and what held before the raw text being
  // read, which a hidden element (script, style...) leaves as it was.
  bool m_atBlockEdge = false;
  bool m_blockEdgeBeforeRawText = false;
  // The raw-text element whose inside is being read, or Other.
  ElementId m_rawText = ElementId::Other;
  // Browsers read noscript as raw text, parsers without scripting as
  // markup: the model follows only a noscript whose content builds nothing
  // beyond its own balanced elements, and so leaves both parsers in the
  // same place after it.
  struct Noscript {
    ElementStack open;
    // A raw-text element inside, once its start tag ended, or still pending;
    // Other for none.
    ElementId rawText = ElementId::Other;
    ElementId pendingRawText = ElementId::Other;
    bool inTag = false;
    bool inHead = false;
    bool paragraphInScope = false;
  };
  Noscript m_noscript;
  // The open svg or math elements and those inside them, outermost first.
  ElementStack m_foreign;
  // The parser's form element pointer: set by a form start tag, cleared by
  // a form end tag, and left set where a table cell closes the form.
  bool m_formPointer = false;
  // The last table section or column group closed with its end tag left
  // out, until the next tag: the start tag of the next one must stay.
  bool m_sectionEndOmitted = false;
  bool m_columnGroupEndOmitted = false;
  // The last token ended a raw-text element (a script, a style sheet),
  // until the next tag or text.
  bool m_rawTextEnded = false;
  // The last token was the start tag of a pre or listing: the parser drops
  // a line feed that comes right after it, so a tag left out there would
  // hand it the line feed that follows the tag.
  bool m_eatsLineFeed = false;
};

}  // namespace HTML
