// The model of open elements follows the tree construction of HTML for the
// well-formed cases that pages use, and stops everywhere else.
#include "rules/optional_tags.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace HTML {

namespace {

using Names = std::initializer_list<std::string_view>;

// Lengths and first letters rule out most candidates before any compare.
bool isOneOf(std::string_view name, Names names) {
  // An empty name is turned away first, so the first-letter test can read name[0]. A candidate
  // reaches that test only when its size equals the name's, so it is never empty either.
  if (name.empty()) return false;
  for (std::string_view candidate : names)
    if (candidate.size() == name.size() && candidate[0] == name[0] && candidate == name) return true;
  return false;
}

// A fixed set of lower-case names in a small open-addressed table: most
// names that are not in it meet an empty slot without a compare.
class NameSet {
 public:
  // Each name goes to the first free slot at or after its hash, wrapping at kSlots. For "br": 2*31
  // + 'b'*7 + 'r'*13 + 'r' = 62 + 686 + 1482 + 114 = 2344, and 2344 % 256 = 40, so it takes slot
  // 40 unless an earlier name already holds it.
  NameSet(Names names) {
    for (std::string_view name : names) {
      std::size_t slot = hash(name);
      while (!m_slots[slot].empty()) slot = (slot + 1) % kSlots;
      m_slots[slot] = name;
    }
  }
  // Empty is rejected before hashing, because the hash reads the first byte. Names are only ever
  // added, never removed, so a name that is present lies before the first free slot on its probe
  // path, and stopping there is exact. Matching is case-sensitive, so callers pass lower-case
  // names.
  bool contains(std::string_view name) const {
    if (name.empty()) return false;
    for (std::size_t slot = hash(name); !m_slots[slot].empty(); slot = (slot + 1) % kSlots)
      if (m_slots[slot] == name) return true;
    return false;
  }

 private:
  static constexpr std::size_t kSlots = 256;
  // Mixes the length with the first, last and middle bytes, so the name must not be empty. Names
  // that share these four inputs collide and are told apart by the probe.
  static std::size_t hash(std::string_view name) {
    const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(name[i])); };
    return (name.size() * 31 + at(0) * 7 + at(name.size() - 1) * 13 + at(name.size() / 2)) % kSlots;
  }
  // A default, empty view marks a free slot. The views come from the initializer lists of the
  // static sets below, which are built from string literals.
  std::array<std::string_view, kSlots> m_slots{};
};

// Folds only ASCII A to Z. Every other byte, including those above 127, is returned as it is.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view name) {
  std::string result(name);
  for (char& c : result) c = lowerAscii(c);
  return result;
}

// A name in lower case, copied only when it holds an upper-case letter:
// names in pages mostly come in lower case already.
class Lowered {
 public:
  // Starts by viewing the caller's text, which must outlive this object. At the first upper-case
  // letter it folds the whole name into m_copy and views that instead. "Li" becomes a view of the
  // copy "li", while "li" stays a view of the input with no allocation.
  explicit Lowered(std::string_view name) : m_view(name) {
    for (char c : name) {
      if (c >= 'A' && c <= 'Z') {
        m_copy = lowered(name);
        m_view = m_copy;
        return;
      }
    }
  }
  // Copying is deleted because m_view may point into this object's own m_copy, and a member-wise
  // copy would leave the new view on the old buffer.
  Lowered(const Lowered&) = delete;
  Lowered& operator=(const Lowered&) = delete;
  std::string_view view() const { return m_view; }

 private:
  std::string m_copy;
  std::string_view m_view;
};

// Only text is folded, so lowerName must already be lower case: "LI" matches "li", but "li" never
// matches "LI".
bool equalsLowerName(std::string_view text, std::string_view lowerName) {
  if (text.size() != lowerName.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (lowerAscii(text[i]) != lowerName[i]) return false;
  return true;
}

// Whether `text` holds "</" and `lowerName` in any letter case.
bool containsEndTagOf(std::string_view text, std::string_view lowerName) {
  // needed counts "</" plus the name, so for "noscript" it is 10. The loop visits each '<' and
  // stops once fewer than needed bytes follow it, which also keeps text[i + 1] in range.
  const std::size_t needed = lowerName.size() + 2;
  for (std::size_t i = text.find('<'); i != std::string_view::npos && i + needed <= text.size();
       i = text.find('<', i + 1)) {
    // Bytes after the name are not looked at, so "</SCRIPTX" counts as an end tag of "script".
    if (text[i + 1] == '/' && equalsLowerName(text.substr(i + 2, lowerName.size()), lowerName)) return true;
  }
  return false;
}

// The set is a function-local static, built on the first call and reused after.
bool isVoid(std::string_view name) {
  static const NameSet kNames{"area",  "base",   "basefont", "bgsound", "br",    "embed",  "hr",    "img",
                              "input", "keygen", "link",     "meta",    "param", "source", "track", "wbr"};

  return kNames.contains(name);
}

// Elements whose inside the tokenizer reads as text up to their end tag.
bool isRawText(std::string_view name) {
  // noscript is listed here, but textInRaw hands its content to tokenInNoscript, which follows it
  // token by token.
  static const NameSet kNames{"script", "style",   "title",    "textarea", "xmp",
                              "iframe", "noembed", "noframes", "noscript"};

  return kNames.contains(name);
}

// The formatting elements that popThrough stops at unless formattingAllowed is set.
bool isFormatting(std::string_view name) {
  static const NameSet kNames{"a",    "b", "big",   "code",   "em",     "font", "i",
                              "nobr", "s", "small", "strike", "strong", "tt",   "u"};

  return kNames.contains(name);
}

// The "special" elements that stop the search for an open li, dd or dt.
bool isSpecial(std::string_view name) {
  // Only the li, dd and dt search in startInBody asks this set, and that search lets address, div
  // and p through.
  static const NameSet kNames{
      "address",  "applet",   "area",     "article", "aside",   "base",     "basefont",   "bgsound", "blockquote",
      "body",     "br",       "button",   "caption", "center",  "col",      "colgroup",   "dd",      "details",
      "dir",      "div",      "dl",       "dt",      "embed",   "fieldset", "figcaption", "figure",  "footer",
      "form",     "frame",    "frameset", "h1",      "h2",      "h3",       "h4",         "h5",      "h6",
      "head",     "header",   "hgroup",   "hr",      "html",    "iframe",   "img",        "input",   "keygen",
      "li",       "link",     "listing",  "main",    "marquee", "menu",     "meta",       "nav",     "noembed",
      "noframes", "noscript", "object",   "ol",      "p",       "param",    "plaintext",  "pre",     "script",
      "search",   "section",  "select",   "source",  "style",   "summary",  "table",      "tbody",   "td",
      "template", "textarea", "tfoot",    "th",      "thead",   "title",    "tr",         "track",   "ul",
      "wbr",      "xmp"};

  return kNames.contains(name);
}

bool isHeading(std::string_view name) {
  // Used on its own and inside closesParagraph, endsParagraphForOmission and leavesForeignContent,
  // which is why those sets leave the six names out.
  static const NameSet kNames{"h1", "h2", "h3", "h4", "h5", "h6"};
  return kNames.contains(name);
}

// Start tags that close an open p element first ("table" only outside
// quirks mode).
bool closesParagraph(std::string_view name) {
  // Compared with endsParagraphForOmission, this set also holds center, dialog, dir, listing,
  // search, summary, li, dd, dt and xmp. These close an open p when they are parsed, but a "</p>"
  // before them is not offered for omission.
  static const NameSet kNames{"address", "article", "aside",  "blockquote", "center",     "details", "dialog",
                              "dir",     "div",     "dl",     "fieldset",   "figcaption", "figure",  "footer",
                              "form",    "header",  "hgroup", "hr",         "listing",    "main",    "menu",
                              "nav",     "ol",      "p",      "pre",        "search",     "section", "summary",
                              "table",   "ul",      "li",     "dd",         "dt",         "xmp"};

  return isHeading(name) || kNames.contains(name);
}

// The start tags after which the HTML standard lets "</p>" be left out.
bool endsParagraphForOmission(std::string_view name) {
  static const NameSet kNames{"address", "article",  "aside",      "blockquote", "details", "div",
                              "dl",      "fieldset", "figcaption", "figure",     "footer",  "form",
                              "header",  "hgroup",   "hr",         "main",       "menu",    "nav",
                              "ol",      "p",        "pre",        "section",    "table",   "ul"};

  return isHeading(name) || kNames.contains(name);
}

// End tags that close the elements whose end tags are implied, and then
// their own element: the parents whose end lets such an end tag go.
bool closesImplied(std::string_view name) {
  // endInBody pops implied elements before these end tags. canOmitEndTag lets "</p>" go before the
  // end tag of a parent in this set.
  static const NameSet kNames{"address", "article", "aside", "blockquote", "button",     "center", "details", "dialog",
                              "dir",     "div",     "dl",    "fieldset",   "figcaption", "figure", "footer",  "header",
                              "hgroup",  "listing", "main",  "menu",       "nav",        "ol",     "pre",     "section",
                              "summary", "ul",      "li",    "dd",         "dt"};

  return kNames.contains(name);
}

bool isImplied(std::string_view name) {
  // These are the elements endInBody pops on its way to a matching end tag from closesImplied, p
  // or a heading. rb and rtc are included, although stopsModel refuses their start tags.
  static const NameSet kNames{"dd", "dt", "li", "optgroup", "option", "p", "rb", "rp", "rt", "rtc"};

  return kNames.contains(name);
}

bool isTableSection(std::string_view name) {
  static const NameSet kNames{"tbody", "thead", "tfoot"};
  return kNames.contains(name);
}

bool isTableStructure(std::string_view name) {
  // Inside a cell or caption, a start tag from this set closes that cell or caption first. Outside
  // any table, startInBody gives up on it.
  static const NameSet kNames{"caption", "col", "colgroup", "tbody", "td", "tfoot", "th", "thead", "tr"};

  return kNames.contains(name);
}

// Elements that belong in head: after the head closed, their start tag
// reopens it, and a body start tag before them cannot be left out.
bool isHeadContent(std::string_view name) {
  static const NameSet kNames{"base",     "basefont", "bgsound", "link",     "meta", "noframes",
                              "noscript", "script",   "style",   "template", "title"};

  return kNames.contains(name);
}

// Elements the model does not follow at all.
bool stopsModel(std::string_view name) {
  // startInBody reads this set through kStopsModelKind, so any of these start tags met in the body
  // marks the model unreliable.
  static const NameSet kNames{"html",      "body",  "head",    "frameset", "frame", "template",
                              "plaintext", "image", "isindex", "rb",       "rtc"};

  return kNames.contains(name);
}

// HTML start tags that break out of svg and math.
bool leavesForeignContent(std::string_view name) {
  // startInForeign gives up at any of these, and at any tag under an integration point, instead of
  // following the return to HTML.
  static const NameSet kNames{
      "b",    "big",  "blockquote", "body", "br",     "center", "code",    "dd",   "div",   "dl",   "dt", "em", "embed",
      "font", "head", "hr",         "i",    "img",    "li",     "listing", "menu", "meta",  "nobr", "ol", "p",  "pre",
      "ruby", "s",    "small",      "span", "strong", "strike", "sub",     "sup",  "table", "tt",   "u",  "ul", "var"};

  return isHeading(name) || kNames.contains(name);
}

// Foreign elements whose content is read as HTML again.
bool isIntegrationPoint(std::string_view name) {
  // Matched against the innermost foreign element, whose name was lower-cased when it was pushed,
  // hence "foreignobject".
  static const NameSet kNames{"foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext", "annotation-xml"};

  return kNames.contains(name);
}

// What the lists above say about a name, from one lookup: a start tag asks
// several of them in turn.
constexpr std::uint32_t kVoidKind = 1u << 0;
constexpr std::uint32_t kRawTextKind = 1u << 1;
constexpr std::uint32_t kHeadingKind = 1u << 2;
constexpr std::uint32_t kClosesParagraphKind = 1u << 3;
constexpr std::uint32_t kTableStructureKind = 1u << 4;
constexpr std::uint32_t kStopsModelKind = 1u << 5;

// Every name in the lists above, separated by blanks.
constexpr std::string_view kListedNames =
    "a address annotation-xml applet area article aside b base basefont bgsound big blockquote body br "
    "button caption center code col colgroup dd desc details dialog dir div dl dt em embed fieldset "
    "figcaption figure font footer foreignobject form frame frameset h1 h2 h3 h4 h5 h6 head header "
    "hgroup hr html i iframe image img input isindex keygen li link listing main marquee menu meta mi mn "
    "mo ms mtext nav nobr noembed noframes noscript object ol optgroup option p param plaintext pre rb "
    "rp rt rtc ruby s script search section select small source span strike strong style sub summary sup "
    "table tbody td template textarea tfoot th thead title tr track tt u ul var wbr xmp ";

// Built once by kindsOf. Probing works as in NameSet, with m_kinds kept parallel to m_names slot
// for slot.
class NameKinds {
 public:
  NameKinds() {
    // Every name of every list: a name in none of them is of no kind.
    for (std::size_t start = 0, end; start < kListedNames.size(); start = end + 1) {
      // The trailing blank in kListedNames lets find end every name at a blank, the last one
      // included. For the first name, start 0 gives end 1 and the name "a", and the next start is
      // 2.
      end = kListedNames.find(' ', start);
      const std::string_view name = kListedNames.substr(start, end - start);
      // The bits are taken from the predicates themselves, so the table agrees with the sets. "h1"
      // gets kHeadingKind | kClosesParagraphKind, while listed names found in none of these six
      // sets, such as "desc", get 0.
      const std::uint32_t kinds =
          (isVoid(name) ? kVoidKind : 0) | (isRawText(name) ? kRawTextKind : 0) | (isHeading(name) ? kHeadingKind : 0) |
          (closesParagraph(name) ? kClosesParagraphKind : 0) | (isTableStructure(name) ? kTableStructureKind : 0) |
          (stopsModel(name) ? kStopsModelKind : 0);
      std::size_t slot = hash(name);
      while (!m_names[slot].empty()) slot = (slot + 1) % kSlots;
      m_names[slot] = name;
      m_kinds[slot] = kinds;
    }
  }
  // An unlisted name falls through to 0, the same answer as a listed name that has no kind.
  std::uint32_t of(std::string_view name) const {
    if (name.empty()) return 0;
    for (std::size_t slot = hash(name); !m_names[slot].empty(); slot = (slot + 1) % kSlots)
      if (m_names[slot] == name) return m_kinds[slot];
    return 0;
  }

 private:
  // 512 slots, twice NameSet's, keep the probe chains short for the longer list.
  static constexpr std::size_t kSlots = 512;
  static std::size_t hash(std::string_view name) {
    const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(name[i])); };
    return (name.size() * 31 + at(0) * 7 + at(name.size() - 1) * 13 + at(name.size() / 2)) % kSlots;
  }
  std::array<std::string_view, kSlots> m_names{};
  std::array<std::uint32_t, kSlots> m_kinds{};
};

// Built on the first call, then shared by every later call.
std::uint32_t kindsOf(std::string_view name) {
  static const NameKinds kKinds;
  return kKinds.of(name);
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An empty text counts as blank.
bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\n\f\r") == std::string_view::npos; }

// Whether a token's text is the end tag of `name`: "</name>" or "</name".
bool isEndTagOf(std::string_view text, std::string_view name) {
  // Needs "</" plus at least one more byte, so after the prefix is dropped back() has a byte to
  // read. "</LI>" with name "li" reduces to "LI" and matches. A token cut before '>', such as
  // "</li", matches as well.
  if (text.size() < 3 || text[0] != '<' || text[1] != '/') return false;
  text.remove_prefix(2);
  if (text.back() == '>') text.remove_suffix(1);
  return equalsLowerName(text, name);
}

// A tag name as the scanner and a parser both end it: a name holding
// other bytes, such as "a/b", is cut elsewhere by the parser.
constexpr std::array<bool, 256> kNameBytes = [] {
  // Marks a-z, A-Z, 0-9 and "-_:." as name bytes. Every other byte, including non-ASCII ones, ends
  // the name.
  std::array<bool, 256> table{};
  for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = true;
  for (int c = '0'; c <= '9'; ++c) table[c] = true;
  for (unsigned char c : std::string_view("-_:.")) table[c] = true;
  return table;
}();

bool isPlainName(std::string_view name) {
  // The name must start with a letter and hold only kNameBytes: "h1" and "my-el" pass, while "1a"
  // and "a/b" fail. startTag and endTag give up on a name that fails.
  if (name.empty() || !isLetter(name[0])) return false;
  for (char c : name)
    if (!kNameBytes[static_cast<unsigned char>(c)]) return false;
  return true;
}

// Text whose first character is surely no white space to a parser: a
// character reference could stand for some, and the scanner may leave a
// form feed or carriage return in text.
bool startsWithoutWhiteSpace(std::string_view text) {
  // Empty text is refused. '&' is refused too, because a reference could expand to white space.
  return !text.empty() && std::string_view(" \t\n\f\r&").find(text.front()) == std::string_view::npos;
}

// Text that holds what a parser would read as markup.
bool holdsMarkup(std::string_view text) {
  // A '<' counts only when a letter, '/', '!' or '?' follows it. "a < b" holds no markup, "x<b"
  // does, and a '<' as the last byte is not counted.
  for (std::size_t i = text.find('<'); i != std::string_view::npos && i + 1 < text.size(); i = text.find('<', i + 1)) {
    const char c = text[i + 1];
    if (isLetter(c) || c == '/' || c == '!' || c == '?') return true;
  }
  return false;
}

// This is what top and below return past the end of the stack. Comparing it with any name fails,
// so callers need no emptiness check.
const std::string kNone;

}  // namespace

const std::string& OpenElements::top() const { return m_stack.empty() ? kNone : m_stack.back(); }

const std::string& OpenElements::below(std::size_t depth) const {
  // depth 0 is the current element and 1 is its parent. With the stack [html, body, ul, li],
  // below(1) is "ul" and below(4) is kNone.
  return depth < m_stack.size() ? m_stack[m_stack.size() - 1 - depth] : kNone;
}

bool OpenElements::holds(std::string_view name) const {
  // Searches the whole stack, ignoring scope, so an a open anywhere counts.
  return std::find(m_stack.begin(), m_stack.end(), name) != m_stack.end();
}

void OpenElements::popBack() {
  // Keeps m_paragraphs equal to the number of open p elements, which lets the paragraph searches
  // return at once when it is 0. It needs a non-empty stack and leaves m_modes alone, so callers
  // trim m_modes themselves.
  if (m_stack.back() == "p") --m_paragraphs;
  m_stack.pop_back();
}

void OpenElements::pop() {
  if (!m_stack.empty()) popBack();
  // Resizing m_modes to the stack keeps one mode per open element, so mode() reads the mode of the
  // new top.
  m_modes.resize(m_stack.size());
}

// Pops up to and including the nearest element with this name. When formattingAllowed is false, a
// formatting element on the way stops the walk. That case, and emptying the stack without a match,
// both leave the model unreliable. With [body, p, b], popThrough("p", false) stops at b and gives
// up. With [body, p, span], it pops span and p.
void OpenElements::popThrough(std::string_view name, bool formattingAllowed) {
  while (!m_stack.empty()) {
    const std::string& current = m_stack.back();
    if (current == name) {
      popBack();
      m_modes.resize(m_stack.size());
      return;
    }
    if (!formattingAllowed && isFormatting(current)) break;
    popBack();
  }
  m_modes.resize(m_stack.size());
  m_reliable = false;
}

namespace {

// What an open element says about the mode, told by its length first: the
// mode is asked for at every piece of text.
enum class ModeNode : std::uint8_t { Cell, Caption, Table, ColumnGroup, Select, Html, Other };

// Sorted by length, so most names are settled by one size test and at most one compare. "td" and
// "th" give Cell. "tr" gives Table, as do "table", "tbody", "thead" and "tfoot". Names of length
// 3, or longer than 8, always give Other.
ModeNode modeNode(std::string_view node) {
  switch (node.size()) {
    case 2:
      if (node[0] != 't') return ModeNode::Other;
      if (node[1] == 'd' || node[1] == 'h') return ModeNode::Cell;
      return node[1] == 'r' ? ModeNode::Table : ModeNode::Other;
    case 4:
      return node == "html" ? ModeNode::Html : ModeNode::Other;
    case 5:
      return node == "table" || isTableSection(node) ? ModeNode::Table : ModeNode::Other;
    case 6:
      return node == "select" ? ModeNode::Select : ModeNode::Other;
    case 7:
      return node == "caption" ? ModeNode::Caption : ModeNode::Other;
    case 8:
      return node == "colgroup" ? ModeNode::ColumnGroup : ModeNode::Other;
    default:
      return ModeNode::Other;
  }
}

}  // namespace

// Unknown when the stack is empty, as it is before the html element is pushed.
OpenElements::Mode OpenElements::mode() const { return m_modes.empty() ? Mode::Unknown : m_modes.back(); }

void OpenElements::push(std::string_view name) {
  // The first element from the top that says something decides the mode;
  // a table row or section, or a column group, decides it only on top.
  const Mode below = mode();
  Mode now = below;
  switch (modeNode(name)) {
    case ModeNode::Cell:
      now = Mode::Cell;
      break;
    case ModeNode::Caption:
      now = Mode::Caption;
      break;
    case ModeNode::Table:
      now = Mode::Table;
      break;
    case ModeNode::ColumnGroup:
      now = Mode::ColumnGroup;
      break;
    case ModeNode::Select:
      now = Mode::Select;
      break;
    case ModeNode::Html:
      now = Mode::Body;
      break;
    case ModeNode::Other:
      // With [table] on top, pushing "div" yields Unknown. Pushing "span" inside a Cell leaves the
      // mode at Cell.
      if (below == Mode::Table || below == Mode::ColumnGroup) now = Mode::Unknown;
      break;
  }
  m_stack.emplace_back(name);
  // Counted here and uncounted in popBack, so the count follows every p that enters or leaves the
  // stack.
  if (name == "p") ++m_paragraphs;
  m_modes.push_back(now);
}

void OpenElements::doctype(bool html5) {
  // Only a doctype seen before any element counts. html5 is later read by startInBody and
  // canOmitEndTag to decide whether a table start closes an open p.
  if (!m_reliable) return;
  if (m_phase != Phase::BeforeHtml || !m_stack.empty()) {
    // A doctype anywhere else is ignored by the parser.
    return;
  }
  m_html5Doctype = html5;
}

// White space changes nothing in the model. Whether it may be dropped is asked through
// mayDropWhiteSpace and canDropWhiteSpace instead.
void OpenElements::whiteSpace() {}

void OpenElements::comment(std::string_view text) {
  if (!m_reliable) return;
  // Inside raw text a comment token is plain content, so it goes through textInRaw, where it can
  // end the element.
  if (inRawText()) {
    textInRaw(text);
    return;
  }
  // The parser ends a comment at "--!>" too; the scanner reads on.
  if (text.find("--!>") != std::string_view::npos) m_reliable = false;
}

void OpenElements::textInRaw(std::string_view text) {
  // Inside other raw text elements, only a token that is exactly the end tag closes the element.
  if (m_rawText == "noscript") {
    tokenInNoscript(text);
    return;
  }
  if (isEndTagOf(text, m_rawText)) {
    m_rawText.clear();
    pop();
    return;
  }
  // The end of the raw text hides inside another token.
  if (containsEndTagOf(text, m_rawText)) m_reliable = false;
}

// m_noscript.open stacks the elements opened inside the noscript, and rawText names an inner raw
// text element being read. inTag is set by a start or end tag token and stays set until its
// closing ">" or "/>" token. pendingRawText waits until the tag closes before it becomes rawText,
// so attribute tokens are not taken for raw content.
void OpenElements::tokenInNoscript(std::string_view text) {
  Noscript& inside = m_noscript;
  if (isEndTagOf(text, "noscript")) {
    // The noscript may end only when nothing is open inside it and no tag is half read.
    if (!inside.open.empty() || !inside.rawText.empty() || inside.inTag) {
      m_reliable = false;
      return;
    }
    m_rawText.clear();
    pop();
    return;
  }
  if (containsEndTagOf(text, "noscript")) {
    m_reliable = false;
    return;
  }
  if (!inside.rawText.empty()) {
    if (isEndTagOf(text, inside.rawText)) {
      inside.rawText.clear();
      inside.open.pop_back();
      // An end tag token without its '>' leaves the tag open, so the tokens that follow are
      // skipped until ">".
      inside.inTag = text.back() != '>';
    } else if (containsEndTagOf(text, inside.rawText)) {
      m_reliable = false;
    }
    return;
  }
  if (inside.inTag) {
    if (text == ">" || text == "/>") {
      inside.inTag = false;
      // std::exchange moves the waiting raw text name into rawText and empties pendingRawText in
      // one step.
      inside.rawText = std::exchange(inside.pendingRawText, std::string());
    }
    return;
  }
  if (text.size() >= 2 && text[0] == '<' && isLetter(text[1])) {
    // A start tag token is '<' followed by the name, as in "<style". Attributes come as later
    // tokens while inTag is set.
    const std::string lowerName = lowered(text.substr(1));
    const std::string_view name = lowerName;
    inside.inTag = true;
    // In the head part of a noscript, only link, meta and style are followed. Any other element
    // stops the model.
    if (inside.inHead) {
      if (name == "link" || name == "meta") return;
      if (name == "style") {
        inside.open.emplace_back(name);
        inside.pendingRawText = name;
        return;
      }
      m_reliable = false;
      return;
    }
    // nested asks only about elements opened inside this noscript, while holds(name) below also
    // asks the outer stack.
    const bool nested = std::find(inside.open.begin(), inside.open.end(), name) != inside.open.end();
    // Each of these stops the model: a table or table part, svg, math, noscript, or a block that
    // would close a paragraph open at the noscript. So does an li, dd or dt inside one of the same
    // name, a heading directly on a heading, or a repeated a, nobr, button, form or select.
    if (stopsModel(name) || isTableStructure(name) || name == "table" || name == "svg" || name == "math" ||
        name == "noscript" || (closesParagraph(name) && inside.paragraphInScope) ||
        ((name == "li" || name == "dd" || name == "dt") && nested) ||
        (isHeading(name) && !inside.open.empty() && isHeading(inside.open.back())) ||
        (isOneOf(name, {"a", "nobr", "button", "form", "select"}) && (nested || holds(name)))) {
      m_reliable = false;
      return;
    }
    // Void elements are not stacked, but their tag still sets inTag until its '>'.
    if (isVoid(name)) return;
    inside.open.emplace_back(name);
    if (isRawText(name)) inside.pendingRawText = name;
    return;
  }
  if (text.size() >= 3 && text[0] == '<' && text[1] == '/' && isLetter(text[2])) {
    inside.inTag = text.back() != '>';
    std::string_view name = text.substr(2);
    if (name.back() == '>') name.remove_suffix(1);
    // An end tag must close the innermost inner element by name, and the head part allows none.
    if (inside.inHead || inside.open.empty() || inside.open.back() != lowered(name)) {
      m_reliable = false;
      return;
    }
    inside.open.pop_back();
    return;
  }
  // For any other token: in the head part only white space or a comment passes. In the body part,
  // text passes unless it holds markup, with comments let through.
  if (inside.inHead ? !isBlank(text) && !text.starts_with("<!--") : !text.starts_with("<!--") && holdsMarkup(text))
    m_reliable = false;
}

void OpenElements::text(std::string_view text) {
  if (!m_reliable) return;
  // Any text clears the record of an omitted section or column group end tag, which would
  // otherwise keep canOmitStartTag from dropping the next tbody or colgroup start tag.
  m_sectionEndOmitted = m_columnGroupEndOmitted = false;
  if (inRawText()) {
    textInRaw(text);
    return;
  }
  if (text.empty()) return;
  if (holdsMarkup(text)) {
    // The scanner read a tag into another token.
    m_reliable = false;
    return;
  }
  // Text inside svg or math changes nothing the model follows.
  if (!m_foreign.empty()) return;
  // A character reference could stand for white space, which the parser
  // places differently outside the body.
  if (m_phase != Phase::InBody && text.find_first_of("&\f\r") != std::string_view::npos) {
    m_reliable = false;
    return;
  }
  // Text before the body opens the implied elements. From BeforeHtml, "Hi" pushes html and head,
  // pops head and pushes body, leaving [html, body] in phase InBody.
  switch (m_phase) {
    case Phase::BeforeHtml:
      push("html");
      [[fallthrough]];
    case Phase::BeforeHead:
      push("head");
      [[fallthrough]];
    case Phase::InHead:
      // Only a head on top can be closed implicitly here.
      if (top() != "head") {
        m_reliable = false;
        return;
      }
      pop();
      [[fallthrough]];
    case Phase::AfterHead:
      push("body");
      m_phase = Phase::InBody;
      return;
    // Text after the body's end tag returns to the body phase.
    case Phase::AfterBody:
    case Phase::AfterAfterBody:
      m_phase = Phase::InBody;
      [[fallthrough]];
    case Phase::InBody: {
      const Mode current = mode();
      // The parser moves text out of a table, and Unknown means the place is not known, so both
      // stop the model.
      if (current == Mode::Table || current == Mode::ColumnGroup || current == Mode::Unknown) m_reliable = false;
      return;
    }
  }
}

void OpenElements::startTag(std::string_view rawName, bool selfClosing) {
  if (!m_reliable) return;
  if (inRawText()) {
    m_reliable = false;
    return;
  }
  m_sectionEndOmitted = m_columnGroupEndOmitted = false;
  if (!isPlainName(rawName)) {
    m_reliable = false;
    return;
  }
  const Lowered lowerName(rawName);
  const std::string_view name = lowerName.view();
  if (!m_foreign.empty()) {
    startInForeign(name, selfClosing);
    return;
  }
  // svg and math are followed only in the body, cell and caption modes, and a self-closing one
  // opens nothing.
  if ((name == "svg" || name == "math") && m_phase == Phase::InBody) {
    const Mode current = mode();
    if (current != Mode::Body && current != Mode::Cell && current != Mode::Caption) {
      m_reliable = false;
      return;
    }
    if (!selfClosing) m_foreign.emplace_back(name);
    return;
  }
  // The phase cases fall through as each implied element is opened. A "<p>" first in the input
  // pushes html and head, pops head, pushes body and is then handled by startInBody. Every break
  // gives up at the end of the function.
  switch (m_phase) {
    case Phase::BeforeHtml:
      push("html");
      m_phase = Phase::BeforeHead;
      if (name == "html") return;
      [[fallthrough]];
    case Phase::BeforeHead:
      if (name == "html") break;
      push("head");
      m_phase = Phase::InHead;
      if (name == "head") return;
      [[fallthrough]];
    case Phase::InHead:
      if (top() != "head") break;
      // Void head elements leave no element open.
      if (isOneOf(name, {"base", "basefont", "bgsound", "link", "meta"})) return;
      if (isOneOf(name, {"title", "style", "script", "noframes", "noscript"})) {
        // Each noscript in the head starts with fresh nested state.
        if (name == "noscript") m_noscript = {{}, {}, {}, false, true, false};
        push(name);
        // These five are read as raw text up to their end tag, so the tokens that follow go to
        // textInRaw.
        m_rawText = name;
        return;
      }
      if (isOneOf(name, {"template", "head", "html"})) break;
      pop();
      m_phase = Phase::AfterHead;
      [[fallthrough]];
    case Phase::AfterHead:
      if (name == "body") {
        push("body");
        m_phase = Phase::InBody;
        return;
      }
      // After the head, a frameset, head or html start, or any head content, is not followed.
      if (name == "frameset" || name == "head" || name == "html" || isHeadContent(name)) break;
      push("body");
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
  // A count of 0 answers at once. Otherwise the walk from the top returns true at the nearest p,
  // or false at the first listed boundary. With [td, p] it is true; with [p, table, td] it is
  // false.
  if (m_paragraphs == 0) return false;
  for (std::size_t i = m_stack.size(); i-- > 0;) {
    const std::string& node = m_stack[i];
    if (node == "p") return true;
    if (isOneOf(node, {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template", "button"}))
      return false;
  }
  return false;
}

void OpenElements::closeParagraph() {
  // The same walk as paragraphInButtonScope, but a p found is popped with formatting elements
  // refused. So [p, b] with b on top stops the model.
  if (m_paragraphs == 0) return;
  // The nearest p in button scope, if any.
  for (std::size_t i = m_stack.size(); i-- > 0;) {
    const std::string& node = m_stack[i];
    if (node == "p") {
      popThrough("p", false);
      return;
    }
    if (isOneOf(node, {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template", "button"}))
      return;
  }
}

void OpenElements::startInForeign(std::string_view name, bool selfClosing) {
  // The caller has checked that m_foreign is not empty, so back() is the innermost foreign
  // element.
  if (leavesForeignContent(name) || isIntegrationPoint(m_foreign.back())) {
    m_reliable = false;
    return;
  }
  if (!selfClosing) m_foreign.emplace_back(name);
}

void OpenElements::startInBody(std::string_view name) {
  const std::uint32_t kinds = kindsOf(name);
  if ((kinds & kStopsModelKind) || name == "svg" || name == "math") {
    // Foreign content is followed only from inside the body.
    m_reliable = false;
    return;
  }
  // The mode decides first. Cases that break out of the switch fall to the body rules after it.
  switch (mode()) {
    case Mode::Unknown:
      m_reliable = false;
      return;
    case Mode::Select:
      // In a select, only option and optgroup are followed. A new option closes an option on top.
      // An optgroup is followed only directly in the select, or after an option that sits directly
      // in it.
      if (name == "option") {
        if (top() == "option") pop();
        push(name);
      } else if (name == "optgroup" && top() == "option" && below(1) == "select") {
        pop();
        push(name);
      } else if (name == "optgroup" && top() == "select") {
        push(name);
      } else {
        m_reliable = false;
      }
      return;
    case Mode::ColumnGroup:
      // A col inside an open column group adds nothing to the stack. Any other tag closes the
      // group and is handled as in a table.
      if (name == "col") return;
      pop();
      startInTable(name);
      return;
    case Mode::Table:
      startInTable(name);
      return;
    case Mode::Cell:
      // A table structure tag ends the cell: everything above the td or th is popped, then the
      // cell itself.
      if (kinds & kTableStructureKind) {
        while (top() != "td" && top() != "th") pop();
        pop();
        startInTable(name);
        return;
      }
      break;
    case Mode::Caption:
      if (kinds & kTableStructureKind) {
        // Formatting elements may be popped here. If the caption is not found, popThrough has
        // already marked the model unreliable.
        popThrough("caption", true);
        if (m_reliable) startInTable(name);
        return;
      }
      break;
    case Mode::Body:
      break;
  }

  if ((kinds & kTableStructureKind) || name == "col") {
    // Ignored outside tables.
    m_reliable = false;
    return;
  }
  if (kinds & kVoidKind) {
    // hr closes an open p, and other void elements leave the stack as it is.
    if (name == "hr") closeParagraph();
    return;
  }
  if (kinds & kRawTextKind) {
    if (name == "xmp") closeParagraph();
    // The noscript also records whether a p was in button scope, for the checks on blocks inside
    // it.
    if (name == "noscript") m_noscript = {{}, {}, {}, false, false, paragraphInButtonScope()};
    push(name);
    m_rawText = name;
    return;
  }
  if (name == "li" || name == "dd" || name == "dt") {
    // Walks from the top for an open li, or for a dd or dt when the name is either of those. A
    // special element other than address, div or p stops the walk. With [ul, li, p], a new li pops
    // p and li. With [ul, li, ul], the inner ul stops the walk and the new li opens inside it.
    for (std::size_t i = m_stack.size(); i-- > 0;) {
      const std::string& node = m_stack[i];
      const bool matches = name == "li" ? node == "li" : (node == "dd" || node == "dt");
      if (matches) {
        // A copy: popping ends the element the name lives in.
        const std::string found = node;
        popThrough(found, false);
        break;
      }
      if (isSpecial(node) && !isOneOf(node, {"address", "div", "p"})) break;
    }
    if (!m_reliable) return;
  }
  if (kinds & kClosesParagraphKind) {
    if ((name == "search" || name == "dialog") && paragraphInButtonScope()) {
      // Parsers written before these elements leave the paragraph open.
      m_reliable = false;
      return;
    }
    if (name == "table" && !m_html5Doctype && m_paragraphs != 0) {
      // Whether the table closes the paragraph depends on quirks mode.
      m_reliable = false;
      return;
    }
    // A form start while a form is open anywhere on the stack is not followed.
    if (name == "form" && holds("form")) {
      m_reliable = false;
      return;
    }
    closeParagraph();
    if (!m_reliable) return;
    // A heading directly on top of a heading closes the first one.
    if ((kinds & kHeadingKind) && isHeading(top())) pop();
    push(name);
    return;
  }
  if (name == "a" || name == "nobr" || name == "button" || name == "select") {
    // A second one while one is still open is not followed.
    if (holds(name)) {
      m_reliable = false;
      return;
    }
    push(name);
    return;
  }
  if (name == "option" || name == "optgroup") {
    // In the body, an option or optgroup closes an option on top, and neither needs a select.
    if (top() == "option") pop();
    push(name);
    return;
  }
  if (name == "rt" || name == "rp") {
    // rt and rp close a sibling rt or rp, and must then sit directly in a ruby. rtc and rb are
    // stopped earlier by stopsModel.
    if (top() == "rt" || top() == "rp") pop();
    if (top() != "ruby") {
      m_reliable = false;
      return;
    }
    push(name);
    return;
  }
  // Any other element is pushed, custom names included.
  push(name);
}

// Handles start tags in the table and column group modes, opening the implied tbody, tr or
// colgroup. With [table] on top, "td" pushes tbody and tr before the cell, giving [table, tbody,
// tr, td].
void OpenElements::startInTable(std::string_view name) {
  // Pops rows and sections until something else is on top.
  auto clearToTable = [this] {
    while (top() == "tr" || isTableSection(top())) pop();
  };
  if (name == "caption" || name == "colgroup" || isTableSection(name)) {
    clearToTable();
    push(name);
  } else if (name == "col") {
    // A col outside a group opens an implied colgroup but is not pushed itself, and mode() becomes
    // ColumnGroup.
    clearToTable();
    push("colgroup");
  } else if (name == "tr") {
    // A new row closes a row on top, and directly under a table it opens an implied tbody.
    if (top() == "tr") pop();
    if (top() == "table") push("tbody");
    push(name);
  } else if (name == "td" || name == "th") {
    if (top() == "table") push("tbody");
    if (top() != "tr") push("tr");
    push(name);
  } else if (name == "script" || name == "style") {
    // script and style stay in the table and are read as raw text.
    push(name);
    m_rawText = name;
  } else {
    // Anything else is moved out of the table by the parser.
    m_reliable = false;
    return;
  }
  // Unless raw text was opened, the top must now be an element of table context.
  if (top() != "table" && top() != "caption" && top() != "colgroup" && top() != "tr" && top() != "td" &&
      top() != "th" && !isTableSection(top()) && !inRawText()) {
    m_reliable = false;
  }
}

// omitted is remembered only for section and column group end tags, for canOmitStartTag. The tag
// is applied either way.
void OpenElements::endTag(std::string_view rawName, bool omitted) {
  if (!m_reliable) return;
  const Lowered lowerName(rawName);
  const std::string_view name = lowerName.view();
  if (inRawText()) {
    // In raw text the end tag is rebuilt as "</name>", so textInRaw sees it as a whole token.
    textInRaw("</" + std::string(name) + ">");
    return;
  }
  m_sectionEndOmitted = m_columnGroupEndOmitted = false;
  if (!isPlainName(name)) {
    m_reliable = false;
    return;
  }
  if (!m_foreign.empty()) {
    // Only the innermost foreign element may be closed.
    if (m_foreign.back() == name) {
      m_foreign.pop_back();
    } else {
      m_reliable = false;
    }
    return;
  }
  switch (m_phase) {
    // An end tag before the head has been opened is not followed.
    case Phase::BeforeHtml:
    case Phase::BeforeHead:
      m_reliable = false;
      return;
    case Phase::InHead:
      // "</head>" closes the head. "</body>" or "</html>" closes it, opens the implied body and is
      // then handled there. Other end tags give up.
      if (top() != "head") break;
      if (name == "head") {
        pop();
        m_phase = Phase::AfterHead;
        return;
      }
      if (name != "body" && name != "html") break;
      pop();
      [[fallthrough]];
    case Phase::AfterHead:
      if (name != "body" && name != "html") break;
      push("body");
      m_phase = Phase::InBody;
      endInBody(name);
      return;
    case Phase::AfterBody:
      // After "</body>", "</html>" moves on to the last phase, and any other end tag returns to
      // the body first.
      if (name == "html") {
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
        // Recorded only when the end tag was applied in the body without stopping the model.
        m_sectionEndOmitted = omitted && isTableSection(name);
        m_columnGroupEndOmitted = omitted && name == "colgroup";
      }
      return;
  }
  m_reliable = false;
}

void OpenElements::endInBody(std::string_view name) {
  const Mode current = mode();
  if (current == Mode::Unknown) {
    m_reliable = false;
    return;
  }
  // body and html end tags only change the phase, leaving every element open.
  if (name == "body" || name == "html") {
    if (current != Mode::Body || !holds("body")) {
      m_reliable = false;
      return;
    }
    m_phase = name == "body" ? Phase::AfterBody : Phase::AfterAfterBody;
    return;
  }
  // The common case: the end tag of the element on top.
  if (top() == name) {
    pop();
    return;
  }
  // Void end tags other than "</br>" are dropped by the parser in these modes.
  if (isVoid(name) && name != "br" && (current == Mode::Body || current == Mode::Cell || current == Mode::Caption)) {
    // The parser ignores the end tag of an element without content.
    return;
  }
  if (current == Mode::ColumnGroup) {
    // Anything but "</colgroup>" closes the group and goes on in the table.
    pop();
    // With [table, colgroup], "</table>" pops the group, then finds table on top on the retry.
    endInBody(name);
    return;
  }
  // A table element's end tag closes everything above the nearest element of that name, searching
  // no further than the nearest table. If none is found, the model stops.
  if (name == "table" || name == "tr" || name == "td" || name == "th" || name == "caption" || isTableSection(name)) {
    for (std::size_t i = m_stack.size(); i-- > 0;) {
      if (m_stack[i] == name) {
        while (m_stack.size() > i) popBack();
        // popBack leaves m_modes alone, so it is trimmed here to the i elements left.
        m_modes.resize(i);
        return;
      }
      if (m_stack[i] == "table") break;
    }
    m_reliable = false;
    return;
  }
  if (current == Mode::Select && (name == "select" || name == "optgroup")) {
    while (top() == "option" || (name == "select" && top() == "optgroup")) pop();
    if (top() == name) {
      pop();
      return;
    }
    m_reliable = false;
    return;
  }
  if (closesImplied(name) || name == "p" || isHeading(name)) {
    while (top() != name && isImplied(top())) pop();
    if (top() == name) {
      pop();
      return;
    }
  }
  m_reliable = false;
}

bool OpenElements::mayOmitEndTag(std::string_view name) {
  static const NameSet kNames{"li",    "dt",    "dd",    "p",  "rt", "rp", "optgroup", "option", "colgroup", "caption",
                              "thead", "tbody", "tfoot", "tr", "td", "th", "head",     "body",   "html"};
  // Rejects most names by length and first letter before the table lookup. 8 is the length of
  // "optgroup" and "colgroup", the longest names in the set.
  if (name.empty() || name.size() > 8) return false;
  // Every such name starts with one of these letters.
  switch (lowerAscii(name[0])) {
    case 'b':
    case 'c':
    case 'd':
    case 'h':
    case 'l':
    case 'o':
    case 'p':
    case 'r':
    case 't':
      return kNames.contains(Lowered(name).view());
    default:
      return false;
  }
}

bool OpenElements::mayOmitStartTag(std::string_view name) {
  static const NameSet kNames{"html", "head", "body", "tbody", "colgroup"};
  // 4 and 8 are the lengths of "html" and "colgroup", the shortest and longest names in the set.
  return name.size() >= 4 && name.size() <= 8 && kNames.contains(Lowered(name).view());
}

bool OpenElements::dropsWhiteSpaceAfterTag(std::string_view name, bool endTag, const NextToken& next) const {
  // Decides whether leaving the tag out keeps the white space after it where the parser would
  // place it anyway. With no white space after the tag, there is nothing to move.
  if (!next.afterWhiteSpace) return true;
  // When m_dropsWhiteSpace is off, a tag followed by white space is never offered for omission.
  if (!m_dropsWhiteSpace) return false;
  // Inside the body, white space after these end tags stands in their
  // parent, which never drops it: known without a copy of the model.
  if (endTag && m_phase == Phase::InBody) {
    static const NameSet kInBodyFlow{"li", "dt", "dd", "p", "rt", "rp", "option", "optgroup"};
    if (kInBodyFlow.contains(Lowered(name).view())) return false;
  }
  // The model as it stands after the tag, where the white space comes.
  OpenElements after(*this);
  if (endTag) {
    // Applied to a copy, so this model is left as it is.
    after.endTag(name, true);
  } else {
    after.startTag(name);
  }
  // The white space may go only where the parser would drop it in that state.
  return after.m_reliable && after.canDropWhiteSpace(next);
}

bool OpenElements::canOmitEndTag(std::string_view rawName, const NextToken& next) const {
  // The element must still be open: its end tag has not yet been applied to this model.
  if (!m_reliable || inRawText() || inForeignContent()) return false;
  using K = NextToken::Kind;
  if (next.kind == K::Other) return false;
  const Lowered lowerName(rawName);
  const std::string_view name = lowerName.view();
  const Lowered lowerNextName(next.name);
  const std::string_view nextName = lowerNextName.view();
  const bool start = next.kind == K::StartTag, end = next.kind == K::EndTag, eof = next.kind == K::EndOfInput;
  const Mode current = mode();

  if (name == "html" || name == "body") {
    // Neither closes an element: only a comment after them lands elsewhere.
    // White space after them goes to the same open element either way.
    return (m_phase == Phase::InBody || m_phase == Phase::AfterBody) && current == Mode::Body && holds("body") &&
           next.kind != K::Comment;
  }
  if (name == "head") {
    if (m_phase != Phase::InHead || top() != "head") return false;
    if (!dropsWhiteSpaceAfterTag(name, true, next)) return false;
    // The head may close silently before any start tag that is not head content or a frameset,
    // head or html start. The body then opens implicitly.
    if (start) return !isHeadContent(nextName) && !isOneOf(nextName, {"frameset", "head", "html"});
    if (end) return nextName == "body" || nextName == "html";
    // Text after it needs a non-blank first character, or the parser would keep leading white
    // space in the head.
    if (next.kind == K::Text) return startsWithoutWhiteSpace(next.name);
    return eof;
  }

  // Every other name is considered only in the body, with the element on top.
  if (m_phase != Phase::InBody || top() != name || !mayOmitEndTag(name)) return false;
  if (!dropsWhiteSpaceAfterTag(name, true, next)) return false;
  // parent is the element the closing one sits in. dt and thead are not in the end-of-input list
  // below, so their end tags stay at the end.
  const std::string& parent = below(1);
  // At the end of the input every open element stays open as it is.
  if (eof)
    return isOneOf(name, {"li", "dd", "p", "rt", "rp", "optgroup", "option", "colgroup", "caption", "tbody", "tfoot",
                          "tr", "td", "th"});

  // li ends before another li, or at the end tag of its ul, ol or menu parent.
  if (name == "li")
    return (start && nextName == "li") || (end && nextName == parent && isOneOf(parent, {"ul", "ol", "menu"}));
  if (name == "dt") return start && (nextName == "dt" || nextName == "dd");
  if (name == "dd")
    return (start && (nextName == "dt" || nextName == "dd")) ||
           (end && nextName == parent && isOneOf(parent, {"dl", "div"}));
  // Before a start tag, this follows endsParagraphForOmission, keeping the quirks and nested form
  // cases as startInBody does. At an end tag, the parent must be one that closes implied elements,
  // or a cell or caption.
  if (name == "p") {
    if (start) {
      if (!endsParagraphForOmission(nextName)) return false;
      if (nextName == "table" && !m_html5Doctype) return false;
      if (nextName == "form" && holds("form")) return false;
      return true;
    }
    return end && nextName == parent && (closesImplied(parent) || isOneOf(parent, {"td", "th", "caption"}));
  }
  if (name == "rt" || name == "rp")
    return (start && (nextName == "rt" || nextName == "rp")) || (end && nextName == "ruby" && parent == "ruby");
  // The optgroup rules, and the option rules on hr and optgroup, hold only in a select.
  if (name == "optgroup")
    return current == Mode::Select && ((start && (nextName == "optgroup" || nextName == "hr")) ||
                                       (end && nextName == parent && parent == "select"));
  if (name == "option") {
    const bool inSelect = current == Mode::Select;
    return (start && (nextName == "option" || (inSelect && (nextName == "optgroup" || nextName == "hr")))) ||
           (end && nextName == parent && isOneOf(parent, {"select", "datalist", "optgroup"}));
  }
  // The table names below are considered only in a table context.
  if (current != Mode::Table && current != Mode::Cell && current != Mode::Caption && current != Mode::ColumnGroup)
    return false;
  if (name == "colgroup")
    return (start && isOneOf(nextName, {"caption", "colgroup", "thead", "tbody", "tfoot", "tr"})) ||
           (end && nextName == "table");
  if (name == "caption") return (start && isTableStructure(nextName)) || (end && nextName == "table");
  if (name == "thead") return start && (nextName == "tbody" || nextName == "tfoot");
  if (name == "tbody") return (start && (nextName == "tbody" || nextName == "tfoot")) || (end && nextName == "table");
  if (name == "tfoot") return end && nextName == "table";
  // A tr may go at its parent section's end, or at "</table>" when its grandparent is the table,
  // as with [table, tbody, tr].
  if (name == "tr")
    return (start && nextName == "tr") || (end && (nextName == parent || (nextName == "table" && below(2) == "table")));
  // A cell may go before another cell, or at the end of its row or section. It may also go at
  // "</table>" three levels down: with [table, tbody, tr, td], below(3) is the table.
  if (name == "td" || name == "th")
    return (start && (nextName == "td" || nextName == "th")) ||
           (end && (nextName == parent || nextName == below(2) || (nextName == "table" && below(3) == "table")));
  return false;
}

bool OpenElements::canOmitStartTag(std::string_view rawName, bool hasAttributes, const NextToken& next) const {
  // A start tag with attributes must stay. A comment or unknown token next also rules out
  // omission.
  if (hasAttributes || !m_reliable || inRawText() || inForeignContent()) return false;
  using K = NextToken::Kind;
  if (next.kind == K::Other || next.kind == K::Comment) return false;
  const Lowered lowerName(rawName);
  const std::string_view name = lowerName.view();
  const Lowered lowerNextName(next.name);
  const std::string_view nextName = lowerNextName.view();
  const bool start = next.kind == K::StartTag, end = next.kind == K::EndTag, eof = next.kind == K::EndOfInput;
  if (!mayOmitStartTag(name) || !dropsWhiteSpaceAfterTag(name, false, next)) return false;

  if (name == "html") {
    // Another end tag is ignored before the html element, and would leave
    // a comment after it outside the element.
    return m_phase == Phase::BeforeHtml && (start || eof || (end && isOneOf(nextName, {"head", "body", "html"})) ||
                                            (next.kind == K::Text && startsWithoutWhiteSpace(next.name)));
  }
  // head may be implied before any start tag but html, before "</head>", or at the end of input.
  if (name == "head")
    return (m_phase == Phase::BeforeHtml || m_phase == Phase::BeforeHead) &&
           ((start && nextName != "html") || (end && nextName == "head") || eof);
  if (name == "body") {
    const bool beforeBody = m_phase == Phase::BeforeHtml || m_phase == Phase::BeforeHead ||
                            (m_phase == Phase::InHead && top() == "head") || m_phase == Phase::AfterHead;
    // Any white space right after the body start tag keeps that tag.
    if (!beforeBody || next.afterWhiteSpace) return false;
    if (start) return !isHeadContent(nextName) && !isOneOf(nextName, {"frameset", "head", "html", "body"});
    // An empty body is kept: the end tags after it may be left out too,
    // and nothing would be left to open it.
    if (next.kind == K::Text) return startsWithoutWhiteSpace(next.name);
    return eof;
  }
  // tbody and colgroup start tags are left out only directly inside a table.
  if (m_phase != Phase::InBody || mode() != Mode::Table || top() != "table") return false;
  // After an omitted section end tag, the new tbody start tag must stay, or the parser would put
  // its rows into the section still open. The same holds for colgroup and col.
  if (name == "tbody") return !m_sectionEndOmitted && start && nextName == "tr";
  if (name == "colgroup") return !m_columnGroupEndOmitted && start && nextName == "col";
  return false;
}

bool OpenElements::mayDropWhiteSpace() const {
  // A cheaper test than canDropWhiteSpace that ignores the next token. It is true before the body,
  // in the head with head on top, after the body with body on top, and in the table and column
  // group modes.
  if (!m_reliable || inRawText() || inForeignContent()) return false;
  switch (m_phase) {
    case Phase::InHead:
      return top() == "head";
    case Phase::AfterBody:
    case Phase::AfterAfterBody:
      return top() == "body";
    case Phase::InBody: {
      const Mode current = mode();
      return current == Mode::Table || current == Mode::ColumnGroup;
    }
    default:
      return true;
  }
}

bool OpenElements::canDropWhiteSpace(const NextToken& next) const {
  // In table mode, white space goes only when no text follows. Before and after the body, it
  // depends on the phase and on what follows.
  if (!m_reliable || inRawText() || inForeignContent() || next.kind == NextToken::Kind::Other) return false;
  switch (m_phase) {
    case Phase::BeforeHtml:
    case Phase::BeforeHead:
    case Phase::AfterHead:
      return true;
    case Phase::InHead:
      return top() == "head";
    case Phase::AfterBody:
    case Phase::AfterAfterBody:
      // Trailing white space of the body, where nothing follows it.
      return top() == "body" && (next.kind == NextToken::Kind::EndOfInput ||
                                 (m_phase == Phase::AfterBody && next.kind == NextToken::Kind::EndTag &&
                                  equalsLowerName(next.name, "html")));
    case Phase::InBody:
      switch (mode()) {
        case Mode::Table:
          // White space next to other text is moved out of the table with it.
          return next.kind != NextToken::Kind::Text;
        case Mode::ColumnGroup:
          return true;
        default:
          return false;
      }
  }
  return false;
}

}  // namespace HTML
