// The model of open elements follows the tree construction of HTML for the
// well-formed cases that pages use, and stops everywhere else. It compares
// element ids; what it knows about an element comes from element_traits.h.
#include "rules/open_elements.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "ascii.h"

namespace HTML {

namespace {

using E = ElementId;

bool isOneOf(ElementId id, std::initializer_list<ElementId> ids) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The model reads the inside of textarea and title as it reads raw text;
// plaintext, raw text too, stops the model before it is asked.
constexpr std::uint32_t kReadAsRawText = Trait::RawText | Trait::EscapableRawText;

// Whether `text` holds "</" and `lowerName` in any letter case.
bool containsEndTagOf(std::string_view text, std::string_view lowerName) {
  const std::size_t needed = lowerName.size() + 2;
  for (std::size_t i = text.find('<'); i != std::string_view::npos && i + needed <= text.size();
       i = text.find('<', i + 1)) {
    if (text[i + 1] == '/' && trimlet::equalsLowerName(text.substr(i + 2, lowerName.size()), lowerName)) return true;
  }
  return false;
}

bool isBlank(std::string_view text) { return std::ranges::all_of(text, trimlet::isHtmlSpace); }

// Whether a token's text is the end tag of `lowerName`: "</name>" or "</name".
bool isEndTagOf(std::string_view text, std::string_view lowerName) {
  if (text.size() < 3 || text[0] != '<' || text[1] != '/') return false;
  text.remove_prefix(2);
  if (text.back() == '>') text.remove_suffix(1);
  return trimlet::equalsLowerName(text, lowerName);
}

// A tag name as the scanner and a parser both end it: a name holding
// other bytes, such as "a/b", is cut elsewhere by the parser.
constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> table{};
  for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = true;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (unsigned char c : std::string_view("-_:.")) table[c] = true;
  return table;
}();

constexpr bool isPlainName(std::string_view name) {
  if (name.empty() || !trimlet::isAsciiLetter(name[0])) return false;
  for (char c : name)
    if (!kNameBytes[static_cast<unsigned char>(c)]) return false;
  return true;
}

// A tag whose name is in a row needs no look at its bytes.
static_assert([] {
  for (std::size_t id = 1; id < element_table::kCount; ++id)
    if (!isPlainName(element_table::kRows[id].name)) return false;
  return true;
}());

// Text whose first character is surely no white space to a parser: a
// character reference could stand for some, and the scanner may leave a
// form feed or carriage return in text.
bool startsWithoutWhiteSpace(std::string_view text) {
  return !text.empty() && std::string_view(" \t\n\f\r&").find(text.front()) == std::string_view::npos;
}

// Text up to this size is read eight bytes at a time rather than by calls
// to find.
constexpr std::size_t kShortText = 64;

constexpr bool startsMarkup(char c) { return trimlet::isAsciiLetter(c) || c == '/' || c == '!' || c == '?'; }

// Whether the bytes of the Word at `p` may hold a '<': never false when
// they do.
template <typename Word>
bool mayHoldLess(const char* p) {
  constexpr Word kOnes = static_cast<Word>(0x0101010101010101u);
  Word word;
  std::memcpy(&word, p, sizeof word);
  const Word x = word ^ static_cast<Word>(kOnes * '<');
  return static_cast<Word>((x - kOnes) & ~x & (kOnes * 0x80)) != 0;
}

// holdsMarkup() for text longer than kShortText.
[[gnu::noinline]] bool longTextHoldsMarkup(std::string_view text) {
  for (std::size_t i = text.find('<'); i != std::string_view::npos && i + 1 < text.size(); i = text.find('<', i + 1)) {
    if (startsMarkup(text[i + 1])) return true;
  }
  return false;
}

// Text that holds what a parser would read as markup.
inline bool holdsMarkup(std::string_view text) {
  const char* const p = text.data();
  const std::size_t n = text.size();
  // A '<' at the end starts nothing; one at `i` starts markup by text[i + 1].
  if (n < 2) return false;
  const std::size_t last = n - 1;
  const auto markupIn = [p](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      if (p[i] == '<' && startsMarkup(p[i + 1])) return true;
    return false;
  };
  // Most text between tags is a few words: it is read a word at a time, the
  // last word overlapping the one before.
  if (n <= kShortText) {
    using W8 = std::uint64_t;
    using W4 = std::uint32_t;
    if (last >= 8) {
      for (std::size_t i = 0; i + 8 < last; i += 8)
        if (mayHoldLess<W8>(p + i) && markupIn(i, i + 8)) return true;
      return mayHoldLess<W8>(p + last - 8) && markupIn(last - 8, last);
    }
    if (last >= 4)
      return (mayHoldLess<W4>(p) && markupIn(0, 4)) || (mayHoldLess<W4>(p + last - 4) && markupIn(last - 4, last));
    return markupIn(0, last);
  }
  return longTextHoldsMarkup(text);
}

}  // namespace

ElementId OpenElements::top() const { return m_stack.empty() ? E::Other : m_stack.back(); }

ElementId OpenElements::below(std::size_t depth) const {
  return depth < m_stack.size() ? m_stack[m_stack.size() - 1 - depth] : E::Other;
}

bool OpenElements::belowIs(std::size_t depth, const TagName& name) const {
  return depth < m_stack.size() && m_stack.is(m_stack.size() - 1 - depth, name);
}

std::vector<std::string> OpenElements::elements() const {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < m_stack.size(); ++i) names.emplace_back(m_stack.name(i));
  return names;
}

bool OpenElements::holds(ElementId id) const {
  for (std::size_t i = 0; i < m_stack.size(); ++i)
    if (m_stack[i] == id) return true;
  return false;
}

void OpenElements::pop() {
  if (!m_stack.empty()) popBack();
}

void OpenElements::popThrough(ElementId id, bool formattingAllowed) {
  while (!m_stack.empty()) {
    const ElementId current = m_stack.back();
    if (current == id) {
      popBack();
      return;
    }
    if (!formattingAllowed && hasTrait(current, Trait::Formatting)) break;
    popBack();
  }
  m_reliable = false;
}

constexpr OpenElements::Mode OpenElements::modeAfterPush(Mode below, ElementId id) {
  // The first element from the top that says something decides the mode;
  // a table row or section, or a column group, decides it only on top.
  switch (id) {
    case E::Td:
    case E::Th:
      return Mode::Cell;
    case E::Caption:
      return Mode::Caption;
    case E::Table:
    case E::Tbody:
    case E::Thead:
    case E::Tfoot:
    case E::Tr:
      return Mode::Table;
    case E::Colgroup:
      return Mode::ColumnGroup;
    case E::Select:
      return Mode::Select;
    case E::Html:
      return Mode::Body;
    default:
      return below == Mode::Table || below == Mode::ColumnGroup ? Mode::Unknown : below;
  }
}

inline void OpenElements::push(const TagName& name) {
  // modeAfterPush() for every mode below and every element, in one look.
  static constexpr auto kModes = [] {
    constexpr std::size_t kModeCount = static_cast<std::size_t>(Mode::Unknown) + 1;
    std::array<std::array<Mode, element_table::kCount>, kModeCount> modes{};
    for (std::size_t below = 0; below < kModeCount; ++below)
      for (std::size_t id = 0; id < element_table::kCount; ++id)
        modes[below][id] = modeAfterPush(static_cast<Mode>(below), static_cast<ElementId>(id));
    return modes;
  }();
  const Mode now = kModes[static_cast<std::size_t>(mode())][static_cast<std::size_t>(name.id)];
  m_stack.push(name, static_cast<std::uint8_t>(now));
  if (name.id == E::P) ++m_paragraphs;
}

void OpenElements::doctype(bool html5) {
  if (!m_reliable) return;
  if (m_phase != Phase::BeforeHtml || !m_stack.empty()) {
    // A doctype anywhere else is ignored by the parser.
    return;
  }
  m_html5Doctype = html5;
}

void OpenElements::whiteSpace() { m_eatsLineFeed = false; }

void OpenElements::comment(std::string_view text) {
  if (!m_reliable) return;
  m_eatsLineFeed = false;
  if (inRawText()) {
    textInRaw(text);
    return;
  }
  m_atBlockEdge = false;
  // The parser ends a comment at "--!>" too; the scanner reads on.
  if (text.find("--!>") != std::string_view::npos) m_reliable = false;
}

void OpenElements::textInRaw(std::string_view text) {
  if (m_rawText == E::Noscript) {
    tokenInNoscript(text);
    return;
  }
  const std::string_view rawText = elementName(m_rawText);
  if (isEndTagOf(text, rawText)) {
    m_atBlockEdge =
        hasTrait(m_rawText, Trait::RendersNothing) ? m_blockEdgeBeforeRawText : hasTrait(m_rawText, Trait::BlockLevel);
    m_rawText = E::Other;
    pop();
    m_rawTextEnded = true;
    return;
  }
  // The end of the raw text hides inside another token.
  if (containsEndTagOf(text, rawText)) m_reliable = false;
}

void OpenElements::tokenInNoscript(std::string_view text) {
  Noscript& inside = m_noscript;
  if (isEndTagOf(text, "noscript")) {
    if (!inside.open.empty() || inside.rawText != E::Other || inside.inTag) {
      m_reliable = false;
      return;
    }
    m_atBlockEdge = false;
    m_rawText = E::Other;
    pop();
    return;
  }
  if (containsEndTagOf(text, "noscript")) {
    m_reliable = false;
    return;
  }
  if (inside.rawText != E::Other) {
    if (isEndTagOf(text, elementName(inside.rawText))) {
      inside.rawText = E::Other;
      inside.open.pop_back();
      inside.inTag = text.back() != '>';
    } else if (containsEndTagOf(text, elementName(inside.rawText))) {
      m_reliable = false;
    }
    return;
  }
  if (inside.inTag) {
    if (text == ">" || text == "/>") {
      inside.inTag = false;
      inside.rawText = std::exchange(inside.pendingRawText, E::Other);
    }
    return;
  }
  if (text.size() >= 2 && text[0] == '<' && trimlet::isAsciiLetter(text[1])) {
    const TagName name(text.substr(1));
    const ElementId id = name.id;
    inside.inTag = true;
    if (inside.inHead) {
      if (id == E::Link || id == E::Meta) return;
      if (id == E::Style) {
        inside.open.push(name);
        inside.pendingRawText = id;
        return;
      }
      m_reliable = false;
      return;
    }
    const bool nested = inside.open.contains(name);
    // A table's parts are followed inside a table of the noscript's own,
    // which keeps them from closing anything around the noscript.
    if (hasTrait(id, Trait::StopsModel | Trait::ForeignRoot) ||
        (hasTrait(id, Trait::TableStructure) && !inside.open.contains(TagName(E::Table, "table"))) ||
        id == E::Noscript || (hasTrait(id, Trait::ClosesParagraph) && inside.paragraphInScope) ||
        (isOneOf(id, {E::Li, E::Dd, E::Dt}) && nested) ||
        (hasTrait(id, Trait::Heading) && !inside.open.empty() && hasTrait(inside.open.back(), Trait::Heading)) ||
        (isOneOf(id, {E::A, E::Nobr, E::Button, E::Form, E::Select}) && (nested || holds(id))) ||
        (id == E::Form && m_formPointer)) {
      m_reliable = false;
      return;
    }
    if (hasTrait(id, Trait::Void)) return;
    inside.open.push(name);
    if (hasTrait(id, kReadAsRawText)) inside.pendingRawText = id;
    return;
  }
  if (text.size() >= 3 && text[0] == '<' && text[1] == '/' && trimlet::isAsciiLetter(text[2])) {
    inside.inTag = text.back() != '>';
    std::string_view name = text.substr(2);
    if (name.back() == '>') name.remove_suffix(1);
    if (inside.inHead || !inside.open.backIs(TagName(name))) {
      m_reliable = false;
      return;
    }
    inside.open.pop_back();
    return;
  }
  if (inside.inHead ? !isBlank(text) && !text.starts_with("<!--") : !text.starts_with("<!--") && holdsMarkup(text))
    m_reliable = false;
}

void OpenElements::text(std::string_view text) {
  if (!m_reliable) return;
  m_eatsLineFeed = false;
  m_sectionEndOmitted = m_columnGroupEndOmitted = m_rawTextEnded = false;
  // Most text comes inside the body, outside raw text and foreign content.
  if (m_phase == Phase::InBody && !inRawText() && m_foreign.empty()) [[likely]] {
    if (text.empty()) return;
    m_atBlockEdge = false;
    const Mode current = mode();
    if (holdsMarkup(text) || current == Mode::Table || current == Mode::ColumnGroup || current == Mode::Unknown)
      m_reliable = false;
    return;
  }
  textOutsideBody(text);
}

void OpenElements::textOutsideBody(std::string_view text) {
  if (inRawText()) {
    textInRaw(text);
    return;
  }
  if (text.empty()) return;
  m_atBlockEdge = false;
  if (holdsMarkup(text)) {
    // The scanner read a tag into another token.
    m_reliable = false;
    return;
  }
  if (!m_foreign.empty()) return;
  // A character reference could stand for white space, which the parser
  // places differently outside the body.
  if (m_phase != Phase::InBody && text.find_first_of("&\f\r") != std::string_view::npos) {
    m_reliable = false;
    return;
  }
  switch (m_phase) {
    case Phase::BeforeHtml:
      push(E::Html);
      [[fallthrough]];
    case Phase::BeforeHead:
      push(E::Head);
      [[fallthrough]];
    case Phase::InHead:
      if (top() != E::Head) {
        m_reliable = false;
        return;
      }
      pop();
      [[fallthrough]];
    case Phase::AfterHead:
      push(E::Body);
      m_phase = Phase::InBody;
      return;
    case Phase::AfterBody:
    case Phase::AfterAfterBody:
      m_phase = Phase::InBody;
      [[fallthrough]];
    case Phase::InBody: {
      const Mode current = mode();
      if (current == Mode::Table || current == Mode::ColumnGroup || current == Mode::Unknown) m_reliable = false;
      return;
    }
  }
}

void OpenElements::startTag(const TagName& name, bool selfClosing) {
  if (!m_reliable) return;
  m_eatsLineFeed = name.id == E::Pre || name.id == E::Listing;
  if (inRawText()) {
    m_reliable = false;
    return;
  }
  m_sectionEndOmitted = m_columnGroupEndOmitted = m_rawTextEnded = false;
  if (name.id == E::Other && !isPlainName(name.text)) {
    m_reliable = false;
    return;
  }
  const ElementId id = name.id;
  startAtBlockEdge(id);
  if (!m_foreign.empty()) {
    startInForeign(name, selfClosing);
    return;
  }
  // Another html start tag only lends the html element attributes it
  // lacks, in every phase: it opens and closes nothing.
  if (id == E::Html && m_phase != Phase::BeforeHtml) return;
  if (hasTrait(id, Trait::ForeignRoot) && m_phase == Phase::InBody) {
    const Mode current = mode();
    if (current != Mode::Body && current != Mode::Cell && current != Mode::Caption) {
      m_reliable = false;
      return;
    }
    if (!selfClosing) m_foreign.push(name);
    return;
  }
  switch (m_phase) {
    case Phase::BeforeHtml:
      push(E::Html);
      m_phase = Phase::BeforeHead;
      if (id == E::Html) return;
      [[fallthrough]];
    case Phase::BeforeHead:
      if (id == E::Html) break;
      push(E::Head);
      m_phase = Phase::InHead;
      if (id == E::Head) return;
      [[fallthrough]];
    case Phase::InHead:
      if (top() != E::Head) break;
      if (isOneOf(id, {E::Base, E::Basefont, E::Bgsound, E::Link, E::Meta})) return;
      if (isOneOf(id, {E::Title, E::Style, E::Script, E::Noframes, E::Noscript})) {
        if (id == E::Noscript) m_noscript = {{}, E::Other, E::Other, false, true, false};
        push(name);
        m_rawText = id;
        return;
      }
      if (isOneOf(id, {E::Template, E::Head, E::Html})) break;
      pop();
      m_phase = Phase::AfterHead;
      [[fallthrough]];
    case Phase::AfterHead:
      if (id == E::Body) {
        push(E::Body);
        m_phase = Phase::InBody;
        return;
      }
      if (id == E::Frameset || id == E::Head || id == E::Html || hasTrait(id, Trait::HeadContent)) break;
      push(E::Body);
      m_phase = Phase::InBody;
      startInBody(name);
      return;
    case Phase::AfterBody:
    case Phase::AfterAfterBody:
      m_phase = Phase::InBody;
      [[fallthrough]];
    case Phase::InBody:
      startInBody(name);
      return;
  }
  m_reliable = false;
}

bool OpenElements::paragraphInButtonScope() const {
  if (m_paragraphs == 0) return false;
  for (std::size_t i = m_stack.size(); i-- > 0;) {
    const ElementId node = m_stack[i];
    if (node == E::P) return true;
    if (hasTrait(node, Trait::ButtonScope)) return false;
  }
  return false;
}

void OpenElements::closeParagraph() {
  if (paragraphInButtonScope()) popThrough(E::P, false);
}

void OpenElements::startInForeign(const TagName& name, bool selfClosing) {
  if (hasTrait(name.id, Trait::LeavesForeign) || hasTrait(m_foreign.back(), Trait::IntegrationPoint)) {
    m_reliable = false;
    return;
  }
  if (!selfClosing) m_foreign.push(name);
}

void OpenElements::startInBody(const TagName& name) {
  const ElementId id = name.id;
  const std::uint32_t traits = traitsOf(id);
  if (traits & (Trait::StopsModel | Trait::ForeignRoot)) {
    // Foreign content is followed only from inside the body.
    m_reliable = false;
    return;
  }
  switch (mode()) {
    case Mode::Unknown:
      m_reliable = false;
      return;
    case Mode::Select:
      if (id == E::Option) {
        if (top() == E::Option) pop();
        push(name);
      } else if (id == E::Optgroup && top() == E::Option && below(1) == E::Select) {
        pop();
        push(name);
      } else if (id == E::Optgroup && top() == E::Select) {
        push(name);
      } else {
        m_reliable = false;
      }
      return;
    case Mode::ColumnGroup:
      if (id == E::Col) return;
      pop();
      startInTable(name);
      return;
    case Mode::Table:
      startInTable(name);
      return;
    case Mode::Cell:
      if (traits & Trait::TableStructure) {
        while (top() != E::Td && top() != E::Th) pop();
        pop();
        startInTable(name);
        return;
      }
      break;
    case Mode::Caption:
      if (traits & Trait::TableStructure) {
        popThrough(E::Caption, true);
        if (m_reliable) startInTable(name);
        return;
      }
      break;
    case Mode::Body:
      break;
  }

  if (traits & Trait::TableStructure) {
    // Ignored outside tables.
    m_reliable = false;
    return;
  }
  if (traits & Trait::Void) {
    if (id == E::Hr) closeParagraph();
    return;
  }
  if (traits & kReadAsRawText) {
    if (id == E::Xmp) closeParagraph();
    if (id == E::Noscript) m_noscript = {{}, E::Other, E::Other, false, false, paragraphInButtonScope()};
    push(name);
    m_rawText = id;
    return;
  }
  if (id == E::Li || id == E::Dd || id == E::Dt) {
    for (std::size_t i = m_stack.size(); i-- > 0;) {
      const ElementId node = m_stack[i];
      const bool matches = id == E::Li ? node == E::Li : (node == E::Dd || node == E::Dt);
      if (matches) {
        popThrough(node, false);
        break;
      }
      if (hasTrait(node, Trait::Special) && !isOneOf(node, {E::Address, E::Div, E::P})) break;
    }
    if (!m_reliable) return;
  }
  if (traits & Trait::ClosesParagraph) {
    if ((id == E::Search || id == E::Dialog) && paragraphInButtonScope()) {
      // Parsers written before these elements leave the paragraph open.
      m_reliable = false;
      return;
    }
    if (id == E::Table && !m_html5Doctype && m_paragraphs != 0) {
      // Whether the table closes the paragraph depends on quirks mode.
      m_reliable = false;
      return;
    }
    if (id == E::Form) {
      // While the parser points at a form, another form start tag is
      // ignored: it closes no paragraph.
      if (m_formPointer) return;
      m_formPointer = true;
    }
    closeParagraph();
    if (!m_reliable) return;
    if ((traits & Trait::Heading) && hasTrait(top(), Trait::Heading)) pop();
    push(name);
    return;
  }
  if (id == E::A || id == E::Nobr || id == E::Button || id == E::Select) {
    if (top() == id && id != E::Select) {
      // Left open right before another of its kind, it is closed by it
      // and nothing else is (a cell's end clears the formatting elements
      // opened inside it).
      pop();
    } else if (holds(id)) {
      m_reliable = false;
      return;
    }
    push(name);
    return;
  }
  if (id == E::Option || id == E::Optgroup) {
    if (top() == E::Option) pop();
    push(name);
    return;
  }
  if (id == E::Rt || id == E::Rp) {
    if (top() == E::Rt || top() == E::Rp) pop();
    if (top() != E::Ruby) {
      m_reliable = false;
      return;
    }
    push(name);
    return;
  }
  push(name);
}

void OpenElements::startInTable(const TagName& name) {
  const ElementId id = name.id;
  auto clearToTable = [this] {
    while (top() == E::Tr || hasTrait(top(), Trait::TableSection)) pop();
  };
  if (id == E::Caption || id == E::Colgroup || hasTrait(id, Trait::TableSection)) {
    clearToTable();
    push(name);
  } else if (id == E::Col) {
    clearToTable();
    push(E::Colgroup);
  } else if (id == E::Tr) {
    if (top() == E::Tr) pop();
    if (top() == E::Table) push(E::Tbody);
    push(name);
  } else if (id == E::Td || id == E::Th) {
    if (top() == E::Table) push(E::Tbody);
    if (top() != E::Tr) push(E::Tr);
    push(name);
  } else if (id == E::Script || id == E::Style) {
    push(name);
    m_rawText = id;
  } else {
    // Anything else is moved out of the table by the parser.
    m_reliable = false;
    return;
  }
  const ElementId now = top();
  if (!isOneOf(now, {E::Table, E::Caption, E::Colgroup, E::Tr, E::Td, E::Th}) && !hasTrait(now, Trait::TableSection) &&
      !inRawText()) {
    m_reliable = false;
  }
}

void OpenElements::endTag(const TagName& name, bool omitted) {
  if (!m_reliable) return;
  m_eatsLineFeed = false;
  const ElementId id = name.id;
  if (inRawText()) {
    textInRaw("</" + trimlet::asciiLower(name.text) + ">");
    return;
  }
  m_sectionEndOmitted = m_columnGroupEndOmitted = m_rawTextEnded = false;
  if (name.id == E::Other && !isPlainName(name.text)) {
    m_reliable = false;
    return;
  }
  // The end of a block-level element is an edge, any other end is not (one
  // that renders nothing may have held anything).
  m_atBlockEdge = m_foreign.empty() && hasTrait(id, Trait::BlockLevel);
  if (!m_foreign.empty()) {
    if (m_foreign.backIs(name)) {
      m_foreign.pop_back();
    } else {
      m_reliable = false;
    }
    return;
  }
  switch (m_phase) {
    case Phase::BeforeHtml:
    case Phase::BeforeHead:
      m_reliable = false;
      return;
    case Phase::InHead:
      if (top() != E::Head) break;
      if (id == E::Head) {
        pop();
        m_phase = Phase::AfterHead;
        return;
      }
      if (id != E::Body && id != E::Html) break;
      pop();
      [[fallthrough]];
    case Phase::AfterHead:
      if (id != E::Body && id != E::Html) break;
      push(E::Body);
      m_phase = Phase::InBody;
      endInBody(name);
      return;
    case Phase::AfterBody:
      if (id == E::Html) {
        m_phase = Phase::AfterAfterBody;
        return;
      }
      [[fallthrough]];
    case Phase::AfterAfterBody:
      m_phase = Phase::InBody;
      [[fallthrough]];
    case Phase::InBody:
      endInBody(name);
      if (m_reliable) {
        m_sectionEndOmitted = omitted && hasTrait(id, Trait::TableSection);
        m_columnGroupEndOmitted = omitted && id == E::Colgroup;
      }
      return;
  }
  m_reliable = false;
}

void OpenElements::endInBody(const TagName& name) {
  const ElementId id = name.id;
  const Mode current = mode();
  if (current == Mode::Unknown) {
    m_reliable = false;
    return;
  }
  if (id == E::Body || id == E::Html) {
    if (current != Mode::Body || !holds(E::Body)) {
      m_reliable = false;
      return;
    }
    m_phase = id == E::Body ? Phase::AfterBody : Phase::AfterAfterBody;
    return;
  }
  if (id == E::Form && current != Mode::ColumnGroup) {
    // The end tag clears the form pointer and closes the form it pointed
    // at; it is ignored where a table cell closed that form already.
    const bool pointed = std::exchange(m_formPointer, false);
    if (pointed && top() == E::Form && current != Mode::Select) {
      pop();
    } else if (current == Mode::Select || holds(E::Form)) {
      m_reliable = false;
    }
    return;
  }
  if (belowIs(0, name)) {
    pop();
    return;
  }
  // The parser ignores the end tag of an element without content. The
  // model stops at "</br>", which the parser reads as "<br>", and at
  // "</col>" and "</frame>", as it always has.
  if (hasTrait(id, Trait::Void) && !isOneOf(id, {E::Br, E::Col, E::Frame}) &&
      (current == Mode::Body || current == Mode::Cell || current == Mode::Caption)) {
    return;
  }
  if (current == Mode::ColumnGroup) {
    // Anything but "</colgroup>" closes the group and goes on in the table.
    pop();
    endInBody(name);
    return;
  }
  if (isOneOf(id, {E::Table, E::Tr, E::Td, E::Th, E::Caption}) || hasTrait(id, Trait::TableSection)) {
    for (std::size_t i = m_stack.size(); i-- > 0;) {
      if (m_stack[i] == id) {
        while (m_stack.size() > i) popBack();
        return;
      }
      if (m_stack[i] == E::Table) break;
    }
    m_reliable = false;
    return;
  }
  if (current == Mode::Select && (id == E::Select || id == E::Optgroup)) {
    while (top() == E::Option || (id == E::Select && top() == E::Optgroup)) pop();
    if (top() == id) {
      pop();
      return;
    }
    m_reliable = false;
    return;
  }
  if (hasTrait(id, Trait::ClosesImplied | Trait::Heading) || id == E::P) {
    while (top() != id && hasTrait(top(), Trait::Implied)) pop();
    if (top() == id) {
      pop();
      return;
    }
  }
  if (current != Mode::Select &&
      (hasTrait(id, Trait::Formatting) || !hasTrait(id, Trait::Special | Trait::ClosesImplied | Trait::Heading))) {
    endOther(name);
    return;
  }
  m_reliable = false;
}

void OpenElements::startAtBlockEdge(ElementId id) {
  const std::uint32_t traits = traitsOf(id);
  if (!m_foreign.empty() || (traits & Trait::ForeignRoot)) {
    m_atBlockEdge = false;
  } else if (((id == E::Html || id == E::Body) && m_phase == Phase::InBody) || (id == E::Form && m_formPointer)) {
    // Lends the open element attributes, or is ignored: nothing opens.
  } else if (traits & Trait::Void) {
    // An hr is a block; a void element that renders nothing is looked
    // through; any other is content on a line.
    if (!(traits & Trait::RendersNothing)) m_atBlockEdge = (traits & Trait::BlockLevel) != 0;
  } else {
    // A raw-text element's end decides from what held before it.
    if (traits & kReadAsRawText) m_blockEdgeBeforeRawText = m_atBlockEdge;
    // The start of the element it opens.
    m_atBlockEdge = true;
  }
}

bool OpenElements::blockSpaceMayGo() const {
  if (!m_dropsBlockSpace || !m_atBlockEdge || !m_reliable || m_phase != Phase::InBody || !m_foreign.empty() ||
      inRawText())
    return false;
  const Mode current = mode();
  if (current != Mode::Body && current != Mode::Cell && current != Mode::Caption) return false;
  // A block container: a block-level element that holds content whose
  // white space folds. Inside one that keeps white space nothing goes.
  const ElementId container = top();
  if (!hasTrait(container, Trait::BlockLevel) || hasTrait(container, Trait::Void | Trait::KeepsWhiteSpace) ||
      container == E::Table || container == E::Html)
    return false;
  for (std::size_t i = 0; i < m_stack.size(); ++i)
    if (hasTrait(m_stack[i], Trait::KeepsWhiteSpace)) return false;
  return true;
}

bool OpenElements::dropsBlockSpace(const NextToken& next) const {
  switch (next.kind) {
    case NextToken::Kind::StartTag:
      // A block-level sibling, or one that renders nothing; a second html
      // or body start tag opens nothing.
      if (!hasTrait(next.id, Trait::BlockLevel | Trait::RendersNothing) || next.id == E::Html || next.id == E::Body)
        return false;
      break;
    case NextToken::Kind::EndTag:
      // The end of the container.
      if (!belowIs(0, next.tagName())) return false;
      break;
    default:
      return false;
  }
  return blockSpaceMayGo();
}

void OpenElements::endOther(const TagName& name) {
  const bool formatting = hasTrait(name.id, Trait::Formatting);
  bool specialAbove = false;
  bool formattingAbove = false;
  for (std::size_t depth = 0; depth < m_stack.size(); ++depth) {
    if (belowIs(depth, name)) {
      // The elements above it close with it; a formatting one among them
      // the parser would open again, and past a special one a formatting
      // element's end tag moves elements around.
      if (specialAbove || formattingAbove) {
        m_reliable = false;
        return;
      }
      for (std::size_t i = 0; i <= depth; ++i) popBack();
      return;
    }
    const ElementId node = below(depth);
    // Parsers disagree on whether these are special.
    if (node == E::Search || (node == E::Other && belowIs(depth, TagName("menuitem")))) {
      m_reliable = false;
      return;
    }
    if (hasTrait(node, Trait::Special)) {
      // Any other end tag is ignored at the first special element; a
      // formatting element's at the cell, caption or object that holds it,
      // outside which the parser looks for none.
      if (!formatting || isOneOf(node, {E::Td, E::Th, E::Caption, E::Applet, E::Object, E::Marquee, E::Html})) return;
      specialAbove = true;
    }
    if (hasTrait(node, Trait::Formatting)) formattingAbove = true;
  }
}

bool OpenElements::dropsWhiteSpaceAfterTag(const TagName& name, bool endTag, const NextToken& next) const {
  if (!next.afterWhiteSpace) return true;
  if (!m_dropsWhiteSpace && !m_dropsBlockSpace) return false;
  // Inside the body, white space after the end tag of an element whose end
  // is implied stands in its parent, which never drops it: known without a
  // copy of the model. (Of these, rb and rtc never come here: the model
  // stops at them.)
  // Between blocks the parent may drop it.
  if (endTag && m_phase == Phase::InBody && hasTrait(name.id, Trait::Implied) && !m_dropsBlockSpace) return false;
  // The model as it stands after the tag, where the white space comes.
  OpenElements after(*this);
  if (endTag) {
    after.endTag(name, true);
  } else {
    after.startTag(name);
  }
  return after.m_reliable && after.canDropWhiteSpace(next);
}

bool OpenElements::canOmitEndTag(const TagName& name, const NextToken& next) const {
  if (!m_reliable || inRawText() || inForeignContent()) return false;
  using K = NextToken::Kind;
  if (next.kind == K::Other || (m_fragment && next.kind == K::EndOfInput)) return false;
  const ElementId id = name.id;
  const ElementId nextId = next.id;
  const bool start = next.kind == K::StartTag, end = next.kind == K::EndTag, eof = next.kind == K::EndOfInput;
  const Mode current = mode();

  if (id == E::Html || id == E::Body) {
    // Neither closes an element: only a comment after them lands elsewhere.
    // White space after them goes to the same open element either way.
    return !m_eatsLineFeed && (m_phase == Phase::InBody || m_phase == Phase::AfterBody) && current == Mode::Body &&
           holds(E::Body) && next.kind != K::Comment;
  }
  if (id == E::Head) {
    if (m_phase != Phase::InHead || top() != E::Head) return false;
    if (!dropsWhiteSpaceAfterTag(name, true, next)) return false;
    if (start) return !hasTrait(nextId, Trait::HeadContent) && !isOneOf(nextId, {E::Frameset, E::Head, E::Html});
    if (end) return nextId == E::Body || nextId == E::Html;
    if (next.kind == K::Text) return startsWithoutWhiteSpace(next.name);
    return eof;
  }

  if (m_phase != Phase::InBody || !mayOmitEndTag(id)) return false;
  // How far below the top the element stands: a cell's end closes what is
  // still open inside it as the next cell's start or the row's end does.
  const std::size_t depth = id == E::Td || id == E::Th ? cellDepth() : 0;
  if (below(depth) != id) return false;
  if (!dropsWhiteSpaceAfterTag(name, true, next)) return false;
  const ElementId parent = below(depth + 1);
  // The end tag closes `parent` (or the element `up` above the element).
  const auto closes = [&](std::size_t up) { return end && belowIs(depth + up, next.tagName()); };
  // At the end of the input every open element stays open as it is.
  if (eof) return hasTrait(id, Trait::OmitsEndAtEnd);

  if (id == E::Li) return (start && nextId == E::Li) || (closes(1) && isOneOf(parent, {E::Ul, E::Ol, E::Menu}));
  if (id == E::Dt) return start && (nextId == E::Dt || nextId == E::Dd);
  if (id == E::Dd)
    return (start && (nextId == E::Dt || nextId == E::Dd)) || (closes(1) && isOneOf(parent, {E::Dl, E::Div}));
  if (id == E::P) {
    if (start) {
      if (!hasTrait(nextId, Trait::EndsParagraph)) return false;
      if (nextId == E::Table && !m_html5Doctype) return false;
      if (nextId == E::Form && (m_fragment || m_formPointer)) return false;
      return true;
    }
    return closes(1) && (hasTrait(parent, Trait::ClosesImplied) || isOneOf(parent, {E::Td, E::Th, E::Caption}));
  }
  if (id == E::Rt || id == E::Rp)
    return (start && (nextId == E::Rt || nextId == E::Rp)) || (end && nextId == E::Ruby && parent == E::Ruby);
  if (id == E::Optgroup)
    return current == Mode::Select &&
           ((start && (nextId == E::Optgroup || nextId == E::Hr)) || (closes(1) && parent == E::Select));
  if (id == E::Option) {
    const bool inSelect = current == Mode::Select;
    return (start && (nextId == E::Option || (inSelect && (nextId == E::Optgroup || nextId == E::Hr)))) ||
           (closes(1) && isOneOf(parent, {E::Select, E::Datalist, E::Optgroup}));
  }
  if (current != Mode::Table && current != Mode::Cell && current != Mode::Caption && current != Mode::ColumnGroup)
    return false;
  if (id == E::Colgroup)
    return (start && isOneOf(nextId, {E::Caption, E::Colgroup, E::Thead, E::Tbody, E::Tfoot, E::Tr})) ||
           (end && nextId == E::Table);
  if (id == E::Caption) return (start && hasTrait(nextId, Trait::TableStructure)) || (end && nextId == E::Table);
  if (id == E::Thead) return start && (nextId == E::Tbody || nextId == E::Tfoot);
  if (id == E::Tbody) return (start && (nextId == E::Tbody || nextId == E::Tfoot)) || (end && nextId == E::Table);
  if (id == E::Tfoot) return end && nextId == E::Table;
  if (id == E::Tr)
    return (start && nextId == E::Tr) || closes(1) || (end && nextId == E::Table && below(2) == E::Table);
  if (id == E::Td || id == E::Th)
    return (start && (nextId == E::Td || nextId == E::Th)) || closes(1) || closes(2) ||
           (end && nextId == E::Table && below(depth + 3) == E::Table);
  return false;
}

std::size_t OpenElements::cellDepth() const {
  if (mode() != Mode::Cell) return 0;
  std::size_t depth = 0;
  while (depth + 1 < m_stack.size() && below(depth) != E::Td && below(depth) != E::Th) ++depth;
  return depth;
}

bool OpenElements::canOmitStartTag(const TagName& name, bool hasAttributes, const NextToken& next) const {
  if (hasAttributes || !m_reliable || inRawText() || inForeignContent()) return false;
  using K = NextToken::Kind;
  if (next.kind == K::Other || next.kind == K::Comment || (m_fragment && next.kind == K::EndOfInput)) return false;
  const ElementId id = name.id;
  const ElementId nextId = next.id;
  const bool start = next.kind == K::StartTag, end = next.kind == K::EndTag, eof = next.kind == K::EndOfInput;
  if (!mayOmitStartTag(id) || !dropsWhiteSpaceAfterTag(name, false, next)) return false;

  if (id == E::Html) {
    // A second one without attributes does nothing.
    if (m_phase != Phase::BeforeHtml) return true;
    // Another end tag is ignored before the html element, and would leave
    // a comment after it outside the element.
    return m_phase == Phase::BeforeHtml && (start || eof || (end && isOneOf(nextId, {E::Head, E::Body, E::Html})) ||
                                            (next.kind == K::Text && startsWithoutWhiteSpace(next.name)));
  }
  if (id == E::Head)
    return (m_phase == Phase::BeforeHtml || m_phase == Phase::BeforeHead) &&
           ((start && nextId != E::Html) || (end && nextId == E::Head) || eof);
  if (id == E::Body) {
    const bool beforeBody = m_phase == Phase::BeforeHtml || m_phase == Phase::BeforeHead ||
                            (m_phase == Phase::InHead && top() == E::Head) || m_phase == Phase::AfterHead;
    // White space after it stays in the body only where it goes as white
    // space between blocks (see dropsWhiteSpaceAfterTag() above).
    if (!beforeBody || (next.afterWhiteSpace && !m_dropsBlockSpace)) return false;
    if (start)
      return !hasTrait(nextId, Trait::HeadContent) && !isOneOf(nextId, {E::Frameset, E::Head, E::Html, E::Body});
    // An empty body is kept: the end tags after it may be left out too,
    // and nothing would be left to open it.
    if (next.kind == K::Text) return startsWithoutWhiteSpace(next.name);
    return eof;
  }
  if (m_phase != Phase::InBody || mode() != Mode::Table || top() != E::Table) return false;
  if (id == E::Tbody) return !m_sectionEndOmitted && start && nextId == E::Tr;
  if (id == E::Colgroup) return !m_columnGroupEndOmitted && start && nextId == E::Col;
  return false;
}

bool OpenElements::inSvgGraphics() const {
  if (!m_reliable || m_foreign.empty() || m_foreign[0] != E::Svg) return false;
  for (std::size_t i = 0; i < m_foreign.size(); ++i) {
    const ElementId id = m_foreign[i];
    if (id == E::Svg) continue;
    if (id != E::Other || hasTrait(id, Trait::IntegrationPoint)) return false;
    const std::string_view name = m_foreign.name(i);
    if (name == "text" || name == "tspan" || name == "textpath" || name == "metadata") return false;
  }
  return true;
}

bool OpenElements::mayDropWhiteSpace() const {
  if (!m_reliable || inRawText() || inForeignContent()) return false;
  // Outside the body a fragment's white space may stand in a page's body.
  if (m_fragment && m_phase != Phase::InBody) return false;
  switch (m_phase) {
    case Phase::InHead:
      return top() == E::Head;
    case Phase::AfterBody:
    case Phase::AfterAfterBody:
      return top() == E::Body;
    case Phase::InBody: {
      const Mode current = mode();
      return current == Mode::Table || current == Mode::ColumnGroup || blockSpaceMayGo();
    }
    default:
      return true;
  }
}

bool OpenElements::canDropWhiteSpace(const NextToken& next) const {
  if (dropsBlockSpace(next)) return true;
  // With only the white space between blocks dropped, nothing else goes.
  if (m_dropsBlockSpace && !m_dropsWhiteSpace) return false;
  if (!m_reliable || inRawText() || inForeignContent() || next.kind == NextToken::Kind::Other) return false;
  if (m_fragment && (m_phase != Phase::InBody || next.kind == NextToken::Kind::EndOfInput)) return false;
  switch (m_phase) {
    case Phase::BeforeHtml:
    case Phase::BeforeHead:
    case Phase::AfterHead:
      return true;
    case Phase::InHead:
      return top() == E::Head;
    case Phase::AfterBody:
    case Phase::AfterAfterBody:
      // Trailing white space of the body, where nothing follows it.
      return top() == E::Body &&
             (next.kind == NextToken::Kind::EndOfInput ||
              (m_phase == Phase::AfterBody && next.kind == NextToken::Kind::EndTag && next.id == E::Html));
    case Phase::InBody:
      switch (mode()) {
        case Mode::Table:
          // White space next to other text is moved out of the table with
          // it. Between two scripts or style sheets it is text of its own,
          // next to no part of the table.
          return next.kind != NextToken::Kind::Text &&
                 !(m_rawTextEnded && next.kind == NextToken::Kind::StartTag && isOneOf(next.id, {E::Script, E::Style}));
        case Mode::ColumnGroup:
          return true;
        default:
          return false;
      }
  }
  return false;
}

}  // namespace HTML
