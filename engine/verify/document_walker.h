// Walks a parsed document in order and hands out what a reader of the page
// meets: element starts and ends, and text with HTML's white-space rules
// applied, so that two documents compare by walking them side by side.
#pragma once

#include <gumbo.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace trimlet::verify {

enum class EventKind { Open, Close, Text, End };

struct Event {
  EventKind kind = EventKind::End;
  // The element of Open and Close; the text node a Text piece comes from.
  const GumboNode* node = nullptr;
  // A Text piece: text without white space, one blank that stands for a run
  // of white space, or, where white space counts exactly, all of a node's text.
  std::string_view text;
  // Where the piece, or the white space a blank stands for, starts in the
  // node's text.
  std::size_t offset = 0;
  // Whether the piece comes from text that counts exactly.
  bool exact = false;
};

// Text is folded as a browser renders it: comments are skipped, adjacent text
// nodes join, every run of white space becomes one blank, and white space
// next to the start or end of an element that breaks the line is dropped,
// also where inline elements such as b or span lie between. A blank that
// stays comes before an inline element's start and after its end.
// Inside elements whose white space counts (pre, textarea, script, style and
// the other raw-text elements, or an inline style that preserves white space)
// text is handed out exactly as Gumbo decoded it.
//
// With `blockSpace`, the engine's table of elements (rules/element_traits.h)
// says what breaks the line beyond that list (every block-level element),
// and elements that render nothing (script, style, link...) are looked
// through: white space beside them folds as if they were not there.
// With `svgSpaceGoes`, white space inside inline svg next to the start or end
// of an element goes too, outside the svg's text content (text, tspan,
// textPath, title, desc, metadata, style, script, foreignObject and all they
// hold): it draws nothing there.
class DocumentWalker {
 public:
  explicit DocumentWalker(const GumboNode& document, bool blockSpace = false, bool svgSpaceGoes = false);

  // The next event; End, once the document is done, for every later call.
  Event next();

  // The open elements, outermost first; the element of a Close event is
  // still among them.
  std::vector<const GumboNode*> openElements() const;

 private:
  struct Frame {
    const GumboNode* node;
    unsigned nextChild = 0;
    bool exact = false;   // white space counts exactly
    bool inHead = false;  // the frame is head or lies inside it
    bool breaksLine = false;
    bool wrapper = false;          // an inline element that shows only its content
    bool hidden = false;           // renders nothing: looked through
    bool lineStartBefore = false;  // m_lineStart where a hidden element began
    bool svgText = false;          // an svg element whose text counts, or inside one
    bool svgGraphics = false;      // an svg element whose white space goes
  };

  Frame frameFor(const GumboNode& element, const Frame& parent) const;
  // Applies an element's start or end to the pending white space; returns
  // true when a blank must be handed out before it.
  bool crossBoundary(Frame& element, const Frame& parent, bool opening);
  Event blank();
  bool nextTextPiece(Event& piece);

  bool m_blockSpace = false;
  std::vector<Frame> m_frames;
  bool m_closed = false;  // the top frame's Close was handed out

  // The text node being read.
  const GumboNode* m_textNode = nullptr;
  std::string_view m_text;
  std::size_t m_textPos = 0;
  bool m_textExact = false;

  // White space seen but not yet handed out, and where it started.
  bool m_pendingBlank = false;
  const GumboNode* m_blankNode = nullptr;
  std::size_t m_blankOffset = 0;
  // Nothing but white space since the last line-breaking boundary.
  bool m_lineStart = true;
  // Whether svg white space goes, and whether the text being read follows
  // the start or end of an element inside svg graphics, with nothing but
  // white space since.
  bool m_svgSpaceGoes = false;
  bool m_svgEdge = false;
};

}  // namespace trimlet::verify
