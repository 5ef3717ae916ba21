/*
 * Decides whether an optimized page is the same document as its original, and if not, describes
 * the first place where they differ. compareHtml checks both texts against the size and nesting
 * limits, then parses both with the same byte mapping. A Comparison compares the document types
 * and then walks both trees side by side with DocumentWalker. Text is matched byte by byte even
 * where the two sides split it into different pieces, style sheets are matched by CSS tokens and
 * scripts by script tokens, and attributes are matched as sets whose values may be equal in
 * meaning. The first mismatch becomes a Difference carrying excerpts, lines and the original's
 * element path, and describe turns it into one sentence.
 */
#include "verify/html_equivalence.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ascii.h"
#include "js/script_minifier.h"
#include "verify/attribute_reading.h"
#include "verify/css_tokens.h"
#include "verify/document_walker.h"
#include "verify/html_document.h"
#include "verify/path_data.h"

namespace trimlet::verify {
namespace {

constexpr std::size_t kExcerptBytes = 60;  // longest excerpt before it is cut
constexpr std::size_t kContextBytes = 20;  // shown before the place that differs
constexpr std::string_view kCut = "…";
constexpr std::string_view kNone = "(none)";
constexpr std::string_view kEndOfDocument = "(end of document)";

// Moves a cut back to the start of a UTF-8 character.
std::size_t characterStart(std::string_view text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  // At 0, or at or past the end, `at` is returned unchanged; otherwise it steps back over
  // continuation bytes (10xxxxxx).
  return at;
}

// A text of up to 60 bytes comes back whole. A longer one is cut at the start of the character
// that holds byte 60 and gets the three-byte ellipsis added.
std::string shorten(std::string text) {
  if (text.size() <= kExcerptBytes) return text;
  text.resize(characterStart(text, kExcerptBytes));
  return text += kCut;
}

// The text around `at`: white space folded as compared, or shown escaped
// where it counts exactly.
std::string window(const HtmlDocument& document, std::string_view text, std::size_t at, bool exact) {
  // The excerpt starts up to 20 bytes before `at` and spans at most 60 bytes, with both ends moved
  // back to character starts. For example, at = 100 gives bytes 80 to 140.
  const std::size_t begin = characterStart(text, at > kContextBytes ? at - kContextBytes : 0);
  const std::size_t end = characterStart(text, std::min(text.size(), begin + kExcerptBytes));
  std::string shown(begin > 0 ? kCut : "");
  // Mapped characters are turned back into the bytes they stand for, so the excerpt shows the
  // page's own bytes.
  for (const char c : document.sourceBytes(text.substr(begin, end - begin))) {
    if (!isHtmlSpace(c)) {
      shown += c;
    } else if (!exact) {
      // A run of white space is shown as one blank, matching how it was compared.
      if (!shown.ends_with(' ')) shown += ' ';
    } else {
      // Indexed by c - '\t', covering tab, newline, 0x0B, form feed and carriage return; the empty
      // entry only fills the gap at 0x0B.
      static constexpr std::string_view kEscapes[] = {"\\t", "\\n", "", "\\f", "\\r"};
      shown += c == ' ' ? " " : kEscapes[c - '\t'];
    }
  }
  if (end < text.size()) shown += kCut;
  return shown;
}

// An attribute as name="value", the value shown around `at`.
std::string attributeExcerpt(const HtmlDocument& document, const GumboAttribute* attribute, std::size_t at = 0) {
  // An attribute that is absent on this side is shown as (none).
  if (!attribute) return std::string(kNone);
  return std::string(attribute->name) + "=\"" + window(document, attribute->value, at, true) + '"';
}

// Attributes are added only while the tag is at most 60 bytes long, since shorten cuts the result
// anyway; each value is shown from its start.
std::string startTagExcerpt(const HtmlDocument& document, const GumboElement& element) {
  std::string tag = "<" + elementName(element);
  for (unsigned i = 0; i < element.attributes.length && tag.size() <= kExcerptBytes; ++i)
    tag += ' ' + attributeExcerpt(document, static_cast<const GumboAttribute*>(element.attributes.data[i]));
  return shorten(tag + '>');
}

std::string excerpt(const HtmlDocument& document, const Event& event, std::size_t at) {
  switch (event.kind) {
    case EventKind::Open:
      return startTagExcerpt(document, event.node->v.element);
    case EventKind::Close: {
      // An end the parser implied is no "</name>" of the page's.
      const GumboElement& element = event.node->v.element;
      if (element.original_end_tag.length == 0) return "(end of " + elementName(element) + ')';
      return "</" + elementName(element) + '>';
    }
    case EventKind::Text:
      // Text is shown around `at`, folded or escaped just as the piece was compared.
      return window(document, event.node->v.text.text, at, event.exact);
    case EventKind::End:
      break;
  }
  return std::string(kEndOfDocument);
}

unsigned lineOf(const Event& event, std::size_t at) {
  switch (event.kind) {
    case EventKind::Open:
      return event.node->v.element.start_pos.line;
    case EventKind::Close:
      return event.node->v.element.end_pos.line;
    case EventKind::Text: {
      const std::string_view before = std::string_view(event.node->v.text.text).substr(0, at);
      return event.node->v.text.start_pos.line + static_cast<unsigned>(std::ranges::count(before, '\n'));
    }
    case EventKind::End:
      break;
  }
  return 0;
}

// Each open element is named, with :nth(k) added when its parent has more than one child element
// of that name, where k counts such siblings from 1. For example: html > body > div:nth(2) > p.
std::string elementPath(const std::vector<const GumboNode*>& elements) {
  std::string path;
  for (const GumboNode* node : elements) {
    if (!path.empty()) path += " > ";
    path += elementName(node->v.element);
    const GumboVector& siblings = childrenOf(*node->parent);
    unsigned index = 0, count = 0;
    for (unsigned i = 0; i < siblings.length; ++i) {
      const auto& sibling = *static_cast<const GumboNode*>(siblings.data[i]);
      if (!isElement(sibling) || !sameElementName(sibling.v.element, node->v.element)) continue;
      ++count;
      if (&sibling == node) index = count;
    }
    if (count > 1) path += ":nth(" + std::to_string(index) + ')';
  }
  return path;
}

// Matches both name and namespace exactly. Returns nullptr when the attribute is absent.
const GumboAttribute* findAttribute(const GumboVector& attributes, const GumboAttribute& wanted) {
  for (unsigned i = 0; i < attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
    if (attribute->attr_namespace == wanted.attr_namespace && std::strcmp(attribute->name, wanted.name) == 0)
      return attribute;
  }
  return nullptr;
}

// The byte order mark is shown as well, because compareDocumentTypes counts it as part of the
// document type. Absent identifiers are empty strings, which is why they are tested through their
// first character.
std::string doctypeExcerpt(const HtmlDocument& document) {
  const GumboDocument& doctype = document.document();
  std::string text = document.hasByteOrderMark() ? "byte order mark, " : "";
  if (!doctype.has_doctype) return text + "no doctype";
  text += std::string("<!DOCTYPE ") + doctype.name;
  if (*doctype.public_identifier) text += std::string(" PUBLIC \"") + doctype.public_identifier + '"';
  // SYSTEM is written only when there is no public identifier before the system one.
  if (*doctype.system_identifier)
    text += std::string(*doctype.public_identifier ? " \"" : " SYSTEM \"") + doctype.system_identifier + '"';
  return shorten(text + '>');
}

// Whether the event is the text of an HTML style element, or the end of one:
// a style sheet compares by its CSS tokens.
bool isStyleSheetText(const Event& event) {
  return event.kind == EventKind::Text && event.node->parent && isElement(*event.node->parent) &&
         event.node->parent->v.element.tag == GUMBO_TAG_STYLE &&
         event.node->parent->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

bool isStyleEnd(const Event& event) {
  return event.kind == EventKind::Close && event.node->v.element.tag == GUMBO_TAG_STYLE &&
         event.node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

// The HTML script element whose text or end the event is, or nullptr: a
// script compares by its JavaScript (or JSON) tokens.
const GumboNode* scriptOf(const Event& event) {
  const GumboNode* node = nullptr;
  if (event.kind == EventKind::Text) {
    node = event.node->parent;
  } else if (event.kind == EventKind::Close) {
    node = event.node;
  }
  if (!node || !isElement(*node) || node->v.element.tag != GUMBO_TAG_SCRIPT ||
      node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML)
    return nullptr;
  return node;
}

// What the script element holds, by its type and language; one with a src
// runs the file, and its text is compared byte for byte.
trimlet::js::ScriptKind scriptKindOf(const GumboNode& script) {
  const GumboVector& attributes = script.v.element.attributes;
  if (gumbo_get_attribute(&attributes, "src")) return trimlet::js::ScriptKind::Other;
  const GumboAttribute* type = gumbo_get_attribute(&attributes, "type");
  const GumboAttribute* language = gumbo_get_attribute(&attributes, "language");
  return trimlet::js::scriptKindOf(type ? std::optional<std::string_view>(type->value) : std::nullopt,
                                   language ? std::optional<std::string_view>(language->value) : std::nullopt);
}

// A Difference that says only that the check was stopped; describe gives it a sentence of its own.
Difference stoppedHere() {
  Difference stopped;
  stopped.kind = DifferenceKind::Stopped;
  return stopped;
}

// How many steps of the walk go by between looks at the stop flag.
constexpr std::size_t kStepsBetweenStopChecks = 4096;

// Holds the two walkers. Their default initializers read m_options, so they must stay declared
// after it, because members are initialized in declaration order. Each walker only moves forward,
// and once done it gives End on every later call.
class Comparison {
 public:
  Comparison(const HtmlDocument& original, const HtmlDocument& optimized, const CompareOptions& options)
      : m_original(original), m_optimized(optimized), m_options(options) {}

  std::optional<Difference> run();

 private:
  // The relaxed load only polls the flag; it orders no other memory.
  bool stopped() const { return m_options.stop && m_options.stop->load(std::memory_order_relaxed); }
  std::optional<Difference> compareDocumentTypes() const;
  std::optional<Difference> compareElements(const Event& x, const Event& y) const;
  bool sameValue(const GumboElement& element, const GumboAttribute& a, const GumboAttribute& b) const;
  // A difference of a kind at the original's current element path.
  Difference located(DifferenceKind kind) const;
  Difference difference(DifferenceKind kind, const Event& x, std::size_t xAt, const Event& y, std::size_t yAt) const;
  Difference attributeDifference(const Event& x, const GumboAttribute* a, const Event& y,
                                 const GumboAttribute* b) const;

  const HtmlDocument& m_original;
  const HtmlDocument& m_optimized;
  const CompareOptions& m_options;
  DocumentWalker m_a{m_original.root(), m_options.blockSpaceMayGo, m_options.svgData};
  DocumentWalker m_b{m_optimized.root(), m_options.blockSpaceMayGo, m_options.svgData};
};

std::optional<Difference> Comparison::run() {
  if (auto different = compareDocumentTypes()) return different;
  Event x = m_a.next(), y = m_b.next();
  // Bytes of the current text pieces already matched: pieces of the two sides
  // need not end at the same places.
  std::size_t xUsed = 0, yUsed = 0;
  for (std::size_t steps = 1;; ++steps) {
    if (steps % kStepsBetweenStopChecks == 0 && stopped()) return stoppedHere();
    // Runs only when neither side is part-way through a text piece, so a style sheet is compared
    // whole. A sheet that minified to nothing leaves its walker already at the style's Close, so
    // Text on one side may pair with that Close on the other.
    if (xUsed == 0 && yUsed == 0 && (isStyleSheetText(x) || isStyleSheetText(y))) {
      // A style sheet that minified to nothing leaves no text at all.
      const bool xText = isStyleSheetText(x), yText = isStyleSheetText(y);
      if ((xText || isStyleEnd(x)) && (yText || isStyleEnd(y))) {
        if (!sameCss(xText ? x.text : std::string_view(), yText ? y.text : std::string_view(), CssText::StyleSheet,
                     m_options.templateDelimiters, m_options.cssValues))
          return difference(DifferenceKind::Text, x, x.offset, y, y.offset);
        // Only a side that had text moves on; the two Close events then meet in the ordinary
        // comparison below.
        if (xText) x = m_a.next();
        if (yText) y = m_b.next();
        continue;
      }
    }
    if (xUsed == 0 && yUsed == 0 && (x.kind == EventKind::Text || y.kind == EventKind::Text)) {
      // A script that minified to nothing leaves no text at all.
      const GumboNode* xScript = scriptOf(x);
      const GumboNode* yScript = scriptOf(y);
      if (xScript && yScript && (x.kind == EventKind::Text || y.kind == EventKind::Text)) {
        const trimlet::js::ScriptKind kind = scriptKindOf(*xScript);
        const bool xText = x.kind == EventKind::Text, yText = y.kind == EventKind::Text;
        // Scripts compare by tokens only when both sides are of the same kind and that kind is not
        // Other. Anything else, such as a script with src, falls through to byte comparison.
        if (kind != trimlet::js::ScriptKind::Other && kind == scriptKindOf(*yScript)) {
          if (!trimlet::js::sameScriptTokens(xText ? x.text : std::string_view(), yText ? y.text : std::string_view(),
                                             kind))
            return difference(DifferenceKind::Text, x, x.offset, y, y.offset);
          if (xText) x = m_a.next();
          if (yText) y = m_b.next();
          continue;
        }
      }
    }
    // Each side advances on its own after the common length matches. For example, "ab" against the
    // pieces "a" and "b" matches 1 byte, moves y on, and then matches x's remaining "b".
    if (x.kind == EventKind::Text && y.kind == EventKind::Text) {
      const std::string_view xs = x.text.substr(xUsed), ys = y.text.substr(yUsed);
      const std::size_t length = std::min(xs.size(), ys.size());
      if (xs.substr(0, length) != ys.substr(0, length)) {
        // The reported place is the piece's offset plus the bytes already used plus the bytes that
        // matched before the mismatch.
        const auto same = static_cast<std::size_t>(std::ranges::mismatch(xs, ys).in1 - xs.begin());
        return difference(DifferenceKind::Text, x, x.offset + xUsed + same, y, y.offset + yUsed + same);
      }
      xUsed += length;
      yUsed += length;
      if (xUsed == x.text.size()) {
        x = m_a.next();
        xUsed = 0;
      }
      if (yUsed == y.text.size()) {
        y = m_b.next();
        yUsed = 0;
      }
      continue;
    }
    // For example, an original Close against an optimized Open means the optimized added an
    // element, so the kind is Element. An original Text against an optimized Close means text is
    // missing, so the kind is Text.
    if (x.kind != y.kind) {
      // What the original has at this place decides the kind; where its
      // element ends, what the optimized adds decides.
      const bool ended = x.kind == EventKind::Close || x.kind == EventKind::End;
      const EventKind decisive = ended ? y.kind : x.kind;
      return difference(decisive == EventKind::Open ? DifferenceKind::Element : DifferenceKind::Text, x,
                        x.offset + xUsed, y, y.offset + yUsed);
    }
    // Both walks ended in step, so the documents are equivalent.
    if (x.kind == EventKind::End) return std::nullopt;
    // Only Open events need their names and attributes compared. Equal Text and Close events need
    // no further check.
    if (x.kind == EventKind::Open)
      if (auto different = compareElements(x, y)) return different;
    x = m_a.next();
    y = m_b.next();
  }
}

std::optional<Difference> Comparison::compareDocumentTypes() const {
  const GumboDocument& a = m_original.document();
  const GumboDocument& b = m_optimized.document();
  const bool same = m_original.hasByteOrderMark() == m_optimized.hasByteOrderMark() && a.has_doctype == b.has_doctype &&
                    a.doc_type_quirks_mode == b.doc_type_quirks_mode && std::strcmp(a.name, b.name) == 0 &&
                    std::strcmp(a.public_identifier, b.public_identifier) == 0 &&
                    std::strcmp(a.system_identifier, b.system_identifier) == 0;
  if (same) return std::nullopt;
  Difference different;
  different.kind = DifferenceKind::DocumentType;
  different.original = doctypeExcerpt(m_original);
  different.optimized = doctypeExcerpt(m_optimized);
  return different;
}

std::optional<Difference> Comparison::compareElements(const Event& x, const Event& y) const {
  const GumboElement& a = x.node->v.element;
  const GumboElement& b = y.node->v.element;
  if (!sameElementName(a, b)) return difference(DifferenceKind::Element, x, 0, y, 0);
  // Gumbo keeps one attribute per name, so equal counts and every attribute
  // of one side found on the other make equal sets.
  std::vector<bool> mayGo;
  // mayBeLeftOut returns one flag per original attribute, by index, telling whether that attribute
  // may be absent from the optimized; only HTML elements are asked.
  if (m_options.redundantAttributesMayGo && a.tag_namespace == GUMBO_NAMESPACE_HTML) {
    std::vector<ReadAttribute> attributes;
    for (unsigned i = 0; i < a.attributes.length; ++i) {
      const auto& attribute = *static_cast<const GumboAttribute*>(a.attributes.data[i]);
      attributes.push_back({attribute.name, attribute.value});
    }
    mayGo = mayBeLeftOut(elementName(a), attributes);
  }
  unsigned dropped = 0;
  for (unsigned i = 0; i < a.attributes.length; ++i) {
    const auto& attribute = *static_cast<const GumboAttribute*>(a.attributes.data[i]);
    const GumboAttribute* other = findAttribute(b.attributes, attribute);
    // A missing attribute that may go is counted, not reported. One that is present must still
    // have an equal value.
    if (!other && i < mayGo.size() && mayGo[i]) {
      ++dropped;
      continue;
    }
    if (!other || !sameValue(a, attribute, *other)) return attributeDifference(x, &attribute, y, other);
  }
  // This reverse pass runs only when the counts do not balance. Once every original attribute has
  // been found or dropped, equal counts leave no room for extras; otherwise the first optimized
  // attribute missing from the original is reported.
  for (unsigned i = 0; a.attributes.length != b.attributes.length + dropped && i < b.attributes.length; ++i) {
    const auto& attribute = *static_cast<const GumboAttribute*>(b.attributes.data[i]);
    if (!findAttribute(a.attributes, attribute)) return attributeDifference(x, nullptr, y, &attribute);
  }
  return std::nullopt;
}

// Tries these in order: identical bytes; namespaced attributes, which must be identical; style,
// compared as CSS declarations; svg path d and polygon or polyline points, compared by their
// numbers when svgData is set; HTML attributes read only by their presence, where any values
// match; and listed color attributes, compared by the color they parse to.
bool Comparison::sameValue(const GumboElement& element, const GumboAttribute& a, const GumboAttribute& b) const {
  if (std::strcmp(a.value, b.value) == 0) return true;
  if (a.attr_namespace != GUMBO_ATTR_NAMESPACE_NONE) return false;
  if (std::strcmp(a.name, "style") == 0)
    return sameCss(a.value, b.value, CssText::DeclarationList, m_options.templateDelimiters, m_options.cssValues);
  if (m_options.svgData && element.tag_namespace == GUMBO_NAMESPACE_SVG) {
    const std::string name = elementName(element);
    if (name == "path" && std::strcmp(a.name, "d") == 0) return samePathData(a.value, b.value);
    if ((name == "polygon" || name == "polyline") && std::strcmp(a.name, "points") == 0)
      return samePoints(a.value, b.value);
  }
  if (m_options.booleanAttributesByPresence && element.tag_namespace == GUMBO_NAMESPACE_HTML &&
      readByPresence(elementName(element), a.name))
    return true;
  if (!m_options.colorAttributes.contains(a.name)) return false;
  const auto x = colorValue(a.value, m_options.colorNames);
  // The original's value must parse; an unparsable color matches only byte for byte.
  return x && x == colorValue(b.value, m_options.colorNames);
}

// The path comes from the original's walker as it stands at the difference. The element of a Close
// is still included in it.
Difference Comparison::located(DifferenceKind kind) const {
  Difference different;
  different.kind = kind;
  different.path = elementPath(m_a.openElements());
  return different;
}

Difference Comparison::difference(DifferenceKind kind, const Event& x, std::size_t xAt, const Event& y,
                                  std::size_t yAt) const {
  Difference different = located(kind);
  // Names the element that an Open starts, taking the original's Open first.
  if (kind == DifferenceKind::Element)
    different.name = elementName((x.kind == EventKind::Open ? x : y).node->v.element);
  different.original = excerpt(m_original, x, xAt);
  different.optimized = excerpt(m_optimized, y, yAt);
  different.originalLine = lineOf(x, xAt);
  different.optimizedLine = lineOf(y, yAt);
  return different;
}

Difference Comparison::attributeDifference(const Event& x, const GumboAttribute* a, const Event& y,
                                           const GumboAttribute* b) const {
  Difference different = located(DifferenceKind::Attribute);
  // Every call passes at least one of a and b.
  different.name = (a ? a : b)->name;
  // Both values are shown around the first byte where they differ.
  std::size_t at = 0;
  if (a && b) {
    const std::string_view va = a->value, vb = b->value;
    // For example, "abcd" against "abxd" gives at = 2, so both excerpts are shown around the c and
    // the x.
    at = static_cast<std::size_t>(std::ranges::mismatch(va, vb).in1 - va.begin());
  }
  different.original = attributeExcerpt(m_original, a, at);
  different.optimized = attributeExcerpt(m_optimized, b, at);
  // A missing attribute takes the line of its element's start tag.
  different.originalLine = a ? a->name_start.line : x.node->v.element.start_pos.line;
  different.optimizedLine = b ? b->name_start.line : y.node->v.element.start_pos.line;
  return different;
}

std::string linesText(const Difference& difference) {
  std::string lines;
  if (difference.originalLine) lines = "line " + std::to_string(difference.originalLine);
  if (difference.optimizedLine) {
    if (!lines.empty()) lines += ", ";
    lines += "optimized line " + std::to_string(difference.optimizedLine);
  }
  return lines.empty() ? lines : " (" + lines + ')';
}

// The limit a text goes past, the size first, as measuring the nesting reads
// the whole text.
std::optional<Difference> pastLimits(std::string_view text, const char* side, const PageLimits& limits) {
  Difference past;
  past.kind = DifferenceKind::PastLimits;
  past.side = side;
  if (text.size() > limits.maxBytes) {
    past.name = "size";
    past.measured = text.size();
    past.limit = limits.maxBytes;
    return past;
  }
  const std::size_t depth = estimateNestingDepth(text, limits.maxDepth);
  // A depth above maxDepth means the text is nested too deeply to check.
  if (depth <= limits.maxDepth) return std::nullopt;
  past.name = "nesting";
  past.measured = depth;
  past.limit = limits.maxDepth;
  return past;
}

}  // namespace

EquivalenceResult compareHtml(std::string_view original, std::string_view optimized, const CompareOptions& options) {
  // This lambda uses the default sequentially consistent load. It is checked between the costly
  // stages: the limits, each parse and the walk.
  const auto stopped = [&] { return options.stop && options.stop->load(); };
  const EquivalenceResult stop{stoppedHere()};
  if (stopped()) return stop;
  if (auto past = pastLimits(original, "original", options.limits)) return {std::move(past)};
  if (auto past = pastLimits(optimized, "optimized", options.limits)) return {std::move(past)};
  if (stopped()) return stop;
  // Both sides are mapped whenever either one needs it, because both documents must be parsed the
  // same way to compare.
  const bool mapBytes = !gumboKeepsEveryCharacter(original) || !gumboKeepsEveryCharacter(optimized);
  const HtmlDocument a(original, mapBytes);
  if (stopped()) return stop;
  const HtmlDocument b(optimized, mapBytes);
  if (stopped()) return stop;
  return {Comparison(a, b, options).run()};
}

std::string describe(const Difference& difference) {
  if (difference.kind == DifferenceKind::Stopped) return "stopped before the check was through";
  if (difference.kind == DifferenceKind::PastLimits) {
    // name records which limit was passed, size or nesting.
    if (difference.name == "size") {
      return "too large to check: the " + difference.side + " is " + std::to_string(difference.measured) +
             " bytes, more than the limit of " + std::to_string(difference.limit);
    }
    return "nested too deeply to check: the " + difference.side + " has elements more than " +
           std::to_string(difference.limit) + " deep, the limit";
  }
  std::string text;
  // PastLimits and Stopped have already returned above; they are listed so that the switch covers
  // every kind.
  switch (difference.kind) {
    case DifferenceKind::DocumentType:
      text = "document type";
      break;
    case DifferenceKind::Element:
      text = "element <" + difference.name + '>';
      break;
    case DifferenceKind::Attribute:
      text = "attribute \"" + difference.name + '"';
      break;
    case DifferenceKind::Text:
    case DifferenceKind::PastLimits:
    case DifferenceKind::Stopped:
      text = "text";
      break;
  }
  text += " differs";
  if (!difference.path.empty()) text += " at " + difference.path;
  return text + linesText(difference) + ": original «" + difference.original + "», optimized «" + difference.optimized +
         "»";
}

}  // namespace trimlet::verify
