// A light outline of the elements an HTML parser holds open, for the classic
// white-space rules, which drop a run before the tags of p, br, table, tr, td
// and frame and at the end of the input. Such a run renders nothing only
// where the tag after it is one the parser acts on, where no text lands
// beside it from a table, and where the parser does not rebuild formatting
// elements for it. The outline is followed for every page, whatever rules
// are on; where it cannot tell, it answers "keep".
//
//   SpaceOutline outline;
//   outline.startTag(TagName("p"));  // every tag of content as written out
//   outline.text();                  // text that is not white space
//   if (outline.keepsSpaceBefore(TagName("tr"), false)) { /* keep the run */ }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ascii.h"
#include "rules/element_stack.h"
#include "rules/element_traits.h"

namespace HTML {

class SpaceOutline {
 public:
  // A start tag, from its "<name", and an end tag "</name".
  void startTag(const TagName& name) {
    m_opened = false;
    if (m_rawText != ElementId::Other || name.text.empty() || !trimlet::isAsciiLetter(name.text[0])) return;
    if (inForeignContent()) {
      startInForeign(name);
      return;
    }
    if (!readInSelect(name, false)) return;
    startInBody(name);
  }
  // The "/>" that ends a start tag: a foreign element it opened closes at
  // once (an HTML one does not).
  void selfClosed() {
    if (m_opened) popForeign();
    m_opened = false;
  }
  void endTag(const TagName& name) {
    m_opened = false;
    if (name.text.empty() || !trimlet::isAsciiLetter(name.text[0])) return;
    if (m_rawText != ElementId::Other) {
      if (name.id == m_rawText && m_rawText != ElementId::Plaintext) {
        m_rawText = ElementId::Other;
        popThrough(m_open.size() - 1);
      }
      return;
    }
    if (foreignOnTop()) {
      endInForeign(name);
      return;
    }
    if (!readInSelect(name, true)) return;
    endInBody(name);
  }
  // Text of content that is not white space, and a white-space run that is
  // written out: both make the parser rebuild formatting elements.
  void text() {
    m_opened = false;
    if (m_rawText != ElementId::Other || inForeignContent()) return;
    if (rebuildsFormatting()) rebuild();
    m_afterText = true;
    m_afterBoundary = false;
  }
  void whiteSpace() {
    m_opened = false;
    if (m_rawText != ElementId::Other || inForeignContent()) return;
    if (rebuildsFormatting()) rebuild();
  }

  // Whether a white-space run in content must stay before this tag (a
  // start tag unless `end`): the parser ignores the tag here, a table puts
  // text on the run's two sides, or the run rebuilds formatting elements.
  bool keepsSpaceBefore(const TagName& name, bool end) const {
    if (m_rawText != ElementId::Other) return false;
    // In svg or math the run is text of a foreign element, beside one or
    // before a tag that leaves the foreign content: it stays.
    if (m_lost || inForeignContent() || (end && foreignOnTop()) || rebuildsFormatting()) return true;
    if (const std::size_t select = openSelect(); select != npos && inSelect(name, end, select) == InSelect::Ignores)
      return true;
    // An element the table's parser moved out of it holds the run, which
    // goes with it before the table.
    if (hasTrait(name.id, Trait::TableStructure) && inMovedOutOfTable()) return true;
    switch (name.id) {
      case ElementId::Frame:
        return !m_open.contains(TagName(ElementId::Frameset, "frameset"));
      case ElementId::Table:
        // Text that a table holds outside its cells lands before it, next
        // to the run; the run goes only after the end of a line.
        if (!end) return !m_afterBoundary;
        return !holds(ElementId::Table) || (m_afterText && inTableText());
      case ElementId::Tr:
      case ElementId::Td:
        if (m_afterText && inTableText()) return true;
        if (!end) return !holds(ElementId::Table);
        return !heldAboveTable(name.id == ElementId::Tr ? ElementId::Tr : ElementId::Td);
      default:
        return false;
    }
  }
  // Whether a white-space run here, whatever follows, makes the parser
  // rebuild formatting elements that a misnested tag closed.
  bool keepsSpace() const {
    return m_rawText == ElementId::Other && !inForeignContent() && (m_lost || rebuildsFormatting());
  }

 private:
  // Deeper than this the outline stops and keeps every run it is asked
  // about: its end tags look down the stack.
  static constexpr std::size_t kMaxDepth = 512;

  struct Pending {
    ElementId id;
    std::size_t markers;
  };

  // Both are asked for nearly every tag and every element popped: one
  // look-up in a table each.
  using ElementSet = std::array<bool, 256>;
  static constexpr ElementSet elementSet(std::initializer_list<ElementId> ids, std::uint32_t traits = 0) {
    ElementSet set{};
    for (std::size_t i = 0; i < element_table::kCount; ++i) set[i] = hasTrait(static_cast<ElementId>(i), traits);
    for (const ElementId id : ids) set[static_cast<std::uint8_t>(id)] = true;
    return set;
  }
  static bool isMarker(ElementId id) {
    static constexpr ElementSet kMarkers =
        elementSet({ElementId::Td, ElementId::Th, ElementId::Caption, ElementId::Applet, ElementId::Marquee,
                    ElementId::Object, ElementId::Template});
    return kMarkers[static_cast<std::uint8_t>(id)];
  }
  // The start tags that startInBody() reads with nothing but the paragraph
  // they close, the formatting elements rebuilt before them, and the
  // element they open: most of them.
  static bool isPlainStart(ElementId id) {
    static constexpr ElementSet kPlain = [] {
      ElementSet set = elementSet(
          {ElementId::Html, ElementId::Body, ElementId::Head, ElementId::Li, ElementId::Dd, ElementId::Dt,
           ElementId::Table, ElementId::A, ElementId::Nobr},
          Trait::Heading | Trait::TableStructure | Trait::ForeignRoot | Trait::RawText | Trait::EscapableRawText);
      for (bool& special : set) special = !special;
      return set;
    }();
    return kPlain[static_cast<std::uint8_t>(id)];
  }
  // After the start or end tag of these, a run begins a line.
  static bool isBoundary(ElementId id) {
    static constexpr ElementSet kBoundaries =
        elementSet({ElementId::Li, ElementId::Dd, ElementId::Dt, ElementId::Body, ElementId::Html, ElementId::Head},
                   Trait::ClosesParagraph | Trait::TableStructure | Trait::Heading | Trait::SpaceBeforeGoes);
    return kBoundaries[static_cast<std::uint8_t>(id)];
  }

  // The marks of the elements on the outline's stack: HTML elements have
  // none; svg and math elements their namespace, and those whose content
  // the parser reads as HTML again (integration points) a flag besides.
  static constexpr std::uint8_t kSvg = 1;
  static constexpr std::uint8_t kMath = 2;
  static constexpr std::uint8_t kIntegration = 4;

  bool isHtml(std::size_t i) const { return m_open.mark(i) == 0; }
  bool isIntegration(std::size_t i) const { return (m_open.mark(i) & kIntegration) != 0; }
  bool foreignOnTop() const { return m_foreign != 0 && m_open.backMark() != 0; }
  // Whether a start tag or text here is read as foreign content: inside an
  // svg or math element that is no integration point.
  bool inForeignContent() const { return foreignOnTop() && (m_open.backMark() & kIntegration) == 0; }

  bool holds(ElementId id) const {
    for (std::size_t i = m_open.size(); i-- > 0;)
      if (m_open[i] == id && isHtml(i)) return true;
    return false;
  }
  // Whether a td or th (for Td) or a tr is open inside the innermost table.
  bool heldAboveTable(ElementId id) const {
    for (std::size_t i = m_open.size(); i-- > 0;) {
      if (!isHtml(i)) continue;
      const ElementId node = m_open[i];
      if (node == id || (id == ElementId::Td && node == ElementId::Th)) return true;
      if (node == ElementId::Table) return false;
    }
    return false;
  }
  // Whether text here is moved before the innermost table.
  bool inTableText() const {
    if (m_open.empty() || foreignOnTop()) return false;
    return isTablePart(m_open.back());
  }
  // Whether the innermost open element was opened in a table outside its
  // cells, where the parser moves it before the table.
  bool inMovedOutOfTable() const {
    if (m_open.empty() || isTablePart(m_open.back())) return false;
    for (std::size_t i = m_open.size(); i-- > 0;) {
      if (!isHtml(i)) return false;
      const ElementId node = m_open[i];
      if (node == ElementId::Td || node == ElementId::Th || node == ElementId::Caption || node == ElementId::Template)
        return false;
      if (isTablePart(node)) return true;
    }
    return false;
  }
  static bool isTablePart(ElementId id) {
    return id == ElementId::Table || id == ElementId::Tr || hasTrait(id, Trait::TableSection);
  }
  bool rebuildsFormatting() const { return !m_pending.empty() && m_pending.back().markers == m_markers; }

  // The open select the parser reads tags in, through the options and
  // option groups above it; npos where there is none.
  std::size_t openSelect() const {
    if (m_selects == 0) return npos;
    for (std::size_t i = m_open.size(); i-- > 0;) {
      if (!isHtml(i)) return npos;
      const ElementId node = m_open[i];
      if (node == ElementId::Select) return i;
      if (node != ElementId::Option && node != ElementId::Optgroup) return npos;
    }
    return npos;
  }
  // What the parser does with a tag in the select open at `select`: it
  // reads option, optgroup, script and template there; select, and input,
  // keygen and textarea start tags, close the select first, as the tags of
  // tables do in a select inside a table; it ignores every other tag.
  enum class InSelect { Reads, Closes, Ignores };
  InSelect inSelect(const TagName& name, bool end, std::size_t select) const {
    switch (name.id) {
      case ElementId::Option:
      case ElementId::Optgroup:
      case ElementId::Template:
        return InSelect::Reads;
      case ElementId::Script:
        return end ? InSelect::Ignores : InSelect::Reads;
      case ElementId::Select:
        return InSelect::Closes;
      case ElementId::Input:
      case ElementId::Keygen:
      case ElementId::Textarea:
        return end ? InSelect::Ignores : InSelect::Closes;
      case ElementId::Caption:
      case ElementId::Table:
      case ElementId::Tbody:
      case ElementId::Tfoot:
      case ElementId::Thead:
      case ElementId::Tr:
      case ElementId::Td:
      case ElementId::Th:
        return holdsBelow(ElementId::Table, select) && (!end || holdsBelow(name.id, select)) ? InSelect::Closes
                                                                                             : InSelect::Ignores;
      default:
        return InSelect::Ignores;
    }
  }
  // Follows a tag in a select, if one is open: false where the tag is done
  // with (ignored, or a select tag that closed the select).
  bool readInSelect(const TagName& name, bool end) {
    const std::size_t select = openSelect();
    if (select == npos) return true;
    switch (inSelect(name, end, select)) {
      case InSelect::Reads:
        return true;
      case InSelect::Closes:
        popThrough(select);
        return name.id != ElementId::Select;
      case InSelect::Ignores:
        return false;
    }
    return false;
  }
  // Whether an HTML element `id` is open below `index`, short of a template.
  bool holdsBelow(ElementId id, std::size_t index) const {
    for (std::size_t i = index; i-- > 0;) {
      if (!isHtml(i)) continue;
      if (m_open[i] == id) return true;
      if (m_open[i] == ElementId::Template) return false;
    }
    return false;
  }

  bool push(const TagName& name, std::uint8_t mark = 0) {
    if (m_open.size() >= kMaxDepth) {
      m_lost = true;
      return false;
    }
    m_open.push(name, mark);
    if (mark != 0) ++m_foreign;
    if (mark == 0 && isMarker(name.id)) ++m_markers;
    if (mark == 0 && name.id == ElementId::P) ++m_paragraphs;
    if (mark == 0 && name.id == ElementId::Select) ++m_selects;
    return true;
  }
  // Pops the svg or math element on top.
  void popForeign() {
    m_open.pop_back();
    --m_foreign;
  }
  // Pops the elements from `index` up: a formatting element among them
  // waits to be rebuilt, unless the marker it stood behind goes too.
  void popThrough(std::size_t index) {
    while (m_open.size() > index) {
      const ElementId id = m_open.back();
      const bool html = m_open.backMark() == 0;
      m_open.pop_back();
      if (!html) {
        --m_foreign;
        continue;
      }
      if (id == ElementId::P) --m_paragraphs;
      if (id == ElementId::Select) --m_selects;
      if (isMarker(id)) {
        --m_markers;
        while (!m_pending.empty() && m_pending.back().markers > m_markers) m_pending.pop_back();
      } else if (hasTrait(id, Trait::Formatting)) {
        m_pending.push_back({id, m_markers});
      }
    }
  }
  // The parser rebuilds the formatting elements closed behind the last
  // marker.
  [[gnu::noinline]] void rebuild() {
    while (!m_pending.empty() && m_pending.back().markers == m_markers) {
      // Rebuilt in their order; the order does not matter to the outline.
      const ElementId id = m_pending.back().id;
      m_pending.pop_back();
      push(TagName(id, elementName(id)));
    }
  }
  // The nearest open HTML element named `name`, looking down from the top
  // and stopping at any HTML element for which `stops` holds, and at an
  // integration point where `integrationStops`; npos for none.
  template <class Stops>
  std::size_t find(const TagName& name, Stops stops, bool integrationStops) const {
    for (std::size_t i = m_open.size(); i-- > 0;) {
      if (!isHtml(i)) {
        if (integrationStops && isIntegration(i)) return npos;
        continue;
      }
      if (m_open.is(i, name)) return i;
      if (stops(m_open[i])) return npos;
    }
    return npos;
  }
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  static bool endsScope(ElementId id) {
    return isMarker(id) || id == ElementId::Table || id == ElementId::Html || hasTrait(id, Trait::ForeignRoot);
  }

  void closeParagraph() {
    if (m_paragraphs == 0) return;
    const std::size_t p = find(
        TagName(ElementId::P, "p"), [](ElementId id) { return endsScope(id) || id == ElementId::Button; }, true);
    if (p != npos) popThrough(p);
  }

  // The adoption agency for the open formatting element `name`, followed
  // where no special element stands above it: the elements above it close,
  // the formatting ones among them to be rebuilt, and it goes.
  void adopt(const TagName& name) {
    const std::size_t open = find(
        name, [](ElementId node) { return isMarker(node); }, false);
    if (open == npos) return;
    for (std::size_t i = open + 1; i < m_open.size(); ++i) {
      if (isHtml(i) ? hasTrait(m_open[i], Trait::Special) : isIntegration(i)) {
        m_lost = true;
        return;
      }
    }
    popThrough(open + 1);
    m_open.pop_back();
  }

  void startInBody(const TagName& name) {
    const ElementId id = name.id;
    m_afterText = false;
    m_afterBoundary = isBoundary(id);
    if (isPlainStart(id)) {
      if (hasTrait(id, Trait::ClosesParagraph)) closeParagraph();
      if (rebuildsBefore(id) && rebuildsFormatting()) rebuild();
      if (!hasTrait(id, Trait::Void)) push(name);
      return;
    }
    startInBodyOther(name);
  }
  // The start tags that are not isPlainStart().
  [[gnu::noinline]] void startInBodyOther(const TagName& name) {
    const ElementId id = name.id;
    if (id == ElementId::Html || id == ElementId::Body || id == ElementId::Head) return;
    if (hasTrait(id, Trait::ClosesParagraph) && id != ElementId::Table) closeParagraph();
    if (hasTrait(id, Trait::Heading) && !m_open.empty() && !foreignOnTop() && hasTrait(m_open.back(), Trait::Heading))
      popThrough(m_open.size() - 1);
    if (id == ElementId::Li || id == ElementId::Dd || id == ElementId::Dt) {
      closeParagraph();
      for (std::size_t i = m_open.size(); i-- > 0;) {
        if (!isHtml(i)) {
          if (isIntegration(i)) break;
          continue;
        }
        const ElementId node = m_open[i];
        if (id == ElementId::Li ? node == ElementId::Li : (node == ElementId::Dd || node == ElementId::Dt)) {
          popThrough(i);
          break;
        }
        if (hasTrait(node, Trait::Special) && node != ElementId::Address && node != ElementId::Div &&
            node != ElementId::P)
          break;
      }
    }
    if (hasTrait(id, Trait::TableStructure) || id == ElementId::Table) {
      startInTable(name);
      return;
    }
    if (id == ElementId::A || id == ElementId::Nobr) {
      // A second one runs the adoption agency on the first: the outline
      // follows it only where the first is the current element.
      adopt(name);
      for (std::size_t i = m_pending.size(); i-- > 0 && m_pending[i].markers == m_markers;)
        if (m_pending[i].id == id) m_lost = true;
    }
    if (rebuildsBefore(id) && rebuildsFormatting()) rebuild();
    if (hasTrait(id, Trait::Void)) return;
    if (hasTrait(id, Trait::ForeignRoot)) {
      pushForeign(name, id == ElementId::Svg ? kSvg : kMath);
      return;
    }
    if (hasTrait(id, Trait::RawText | Trait::EscapableRawText)) m_rawText = id;
    push(name);
  }

  // Whether the parser rebuilds the formatting elements before it inserts
  // this element: before those it reads as phrasing content.
  static bool rebuildsBefore(ElementId id) {
    switch (id) {
      case ElementId::Br:
      case ElementId::Img:
      case ElementId::Image:
      case ElementId::Input:
      case ElementId::Embed:
      case ElementId::Area:
      case ElementId::Wbr:
      case ElementId::Keygen:
      case ElementId::Applet:
      case ElementId::Marquee:
      case ElementId::Object:
      case ElementId::Button:
      case ElementId::Select:
      case ElementId::Xmp:
      case ElementId::Math:
      case ElementId::Svg:
        return true;
      case ElementId::Rb:
      case ElementId::Rp:
      case ElementId::Rt:
      case ElementId::Rtc:
        return false;
      default:
        return !hasTrait(id, Trait::Special);
    }
  }

  void startInTable(const TagName& name) {
    const ElementId id = name.id;
    if (!holds(ElementId::Table)) {
      if (id == ElementId::Table) {
        push(name);
      }
      // Other table tags outside a table are ignored.
      return;
    }
    // Where the innermost table stands: its cell or caption closes first.
    std::size_t table = m_open.size();
    while (table-- > 0 && (m_open[table] != ElementId::Table || !isHtml(table))) {
    }
    const auto closeTo = [&](auto keeps) {
      std::size_t i = m_open.size();
      while (i > table + 1 && !(isHtml(i - 1) && keeps(m_open[i - 1]))) --i;
      popThrough(i);
    };
    const bool inCell = heldAboveTable(ElementId::Td) || heldAboveTable(ElementId::Caption);
    if (id == ElementId::Table) {
      if (inCell && !inTableText()) {
        push(name);
      } else {
        popThrough(table);
        push(name);
      }
      return;
    }
    // A cell or caption ends before any other table tag.
    closeTo([](ElementId node) { return node == ElementId::Tr || hasTrait(node, Trait::TableSection); });
    if (id == ElementId::Td || id == ElementId::Th) {
      if (m_open.back() != ElementId::Tr) {
        if (m_open.back() == ElementId::Table) push(TagName(ElementId::Tbody, "tbody"));
        push(TagName(ElementId::Tr, "tr"));
      }
      push(name);
    } else if (id == ElementId::Tr) {
      closeTo([](ElementId node) { return hasTrait(node, Trait::TableSection); });
      if (m_open.back() == ElementId::Table) push(TagName(ElementId::Tbody, "tbody"));
      push(name);
    } else if (id == ElementId::Col) {
      closeTo([](ElementId) { return false; });
    } else {
      closeTo([](ElementId) { return false; });
      push(name);
    }
  }

  void endInBody(const TagName& name) {
    const ElementId id = name.id;
    // A table's end tag with no such element open is ignored: text on its
    // two sides joins, and no box ends there.
    if ((id == ElementId::Table || hasTrait(id, Trait::TableStructure)) && !holds(id)) return;
    m_afterText = false;
    m_afterBoundary = isBoundary(id);
    if (id == ElementId::Html || id == ElementId::Body || id == ElementId::Head) return;
    if (id == ElementId::Br) {
      startInBody(name);
      return;
    }
    if (id == ElementId::P) {
      closeParagraph();
      return;
    }
    if (hasTrait(id, Trait::Formatting)) {
      // The adoption agency: followed where the element is the current one
      // or already closed.
      for (std::size_t i = m_pending.size(); i-- > 0 && m_pending[i].markers == m_markers;) {
        if (m_pending[i].id == id) {
          m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(i));
          return;
        }
      }
      adopt(name);
      return;
    }
    const bool table = hasTrait(id, Trait::TableStructure) || id == ElementId::Table;
    const std::size_t open = find(
        name,
        [&](ElementId node) {
          if (table) return node == ElementId::Table && id != ElementId::Table;
          return endsScope(node) || (!hasTrait(id, Trait::Special) && hasTrait(node, Trait::Special));
        },
        !table);
    if (open != npos) popThrough(open);
  }

  // An svg or math element in the namespace `space`; one whose content is
  // read as HTML gets the integration flag. What annotation-xml holds
  // depends on its attributes, which the outline does not see.
  void pushForeign(const TagName& name, std::uint8_t space) {
    std::uint8_t mark = space;
    switch (name.id) {
      case ElementId::ForeignObject:
      case ElementId::Desc:
      case ElementId::Title:
        if (space == kSvg) mark |= kIntegration;
        break;
      case ElementId::Mi:
      case ElementId::Mo:
      case ElementId::Mn:
      case ElementId::Ms:
      case ElementId::Mtext:
        if (space == kMath) mark |= kIntegration;
        break;
      case ElementId::AnnotationXml:
        m_lost = true;
        break;
      default:
        break;
    }
    m_opened = push(name, mark);
  }

  // A start tag in foreign content. The tags of HTML's text and block
  // elements leave it: the parser closes the foreign elements down to an
  // HTML element or an integration point and reads the tag as HTML there.
  // Whether font leaves depends on its attributes.
  void startInForeign(const TagName& name) {
    if (name.id == ElementId::Font) m_lost = true;
    if (hasTrait(name.id, Trait::LeavesForeign) && name.id != ElementId::Font) {
      while (inForeignContent()) popForeign();
      startInBody(name);
      return;
    }
    const bool math = (m_open.backMark() & kMath) != 0 && name.id != ElementId::Svg;
    pushForeign(name, math ? kMath : kSvg);
  }

  // An end tag with an svg or math element on top: </p> and </br> leave the
  // foreign content as their start tags do; another closes the nearest open
  // foreign element of its name, or goes to the HTML rules where an HTML
  // element comes first.
  void endInForeign(const TagName& name) {
    if (name.id == ElementId::P || name.id == ElementId::Br) {
      while (inForeignContent()) popForeign();
      endInBody(name);
      return;
    }
    for (std::size_t i = m_open.size(); i-- > 0;) {
      if (isHtml(i)) {
        endInBody(name);
        return;
      }
      if (m_open.is(i, name)) {
        m_foreign -= m_open.size() - i;
        m_open.resize(i);
        return;
      }
    }
  }

  ElementStack m_open;
  // Formatting elements closed by a misnested tag that the parser rebuilds
  // at the next text, each with the number of markers before it.
  std::vector<Pending> m_pending;
  std::size_t m_markers = 0;
  // The HTML p elements on the stack: most tags that close one find none.
  std::size_t m_paragraphs = 0;
  // The HTML select elements on it: most tags are read in none.
  std::size_t m_selects = 0;
  // The svg and math elements on it: most pages have none.
  std::size_t m_foreign = 0;
  ElementId m_rawText = ElementId::Other;
  // The last event pushed a foreign element, which "/>" closes.
  bool m_opened = false;
  // The last item of content was text; it was a tag after which a run
  // begins a line (as at the start).
  bool m_afterText = false;
  bool m_afterBoundary = true;
  bool m_lost = false;
};

}  // namespace HTML
