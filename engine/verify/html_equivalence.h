// Whether an optimized page still means what its original meant: both texts
// are parsed as a browser parses HTML (Gumbo) and compared as documents. The
// first difference is described in words a user understands.
//
//   const auto result = trimlet::verify::compareHtml(original, optimized);
//   if (!result.equal()) std::cerr << describe(*result.difference) << '\n';
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "verify/color_names.h"
#include "verify/css_tokens.h"
#include "verify/page_limits.h"

namespace trimlet::verify {

struct CompareOptions {
  // Attributes whose values are colours (lower case): a value that is a
  // colour on both sides compares by its RGB value, so "#FF0000", "#f00" and
  // "red" are equal there. Every other attribute compares byte for byte.
  std::set<std::string, std::less<>> colorAttributes{"alink", "bgcolor", "bordercolor", "color",
                                                     "link",  "text",    "vlink"};
  // Colour names beyond, or instead of, those browsers know, so that a rule
  // set with colour definitions of its own can be checked against them.
  ColorNames colorNames;
  // Texts past these are not parsed, and not compared.
  PageLimits limits;
  // HTML's boolean attributes compare as present or absent, whatever their
  // values: for a rule set that drops those values.
  bool booleanAttributesByPresence = false;
  // An attribute whose value only repeats what a browser assumes (a
  // script's JavaScript type, type="text/css", method="get") may be missing
  // from the optimized side: for a rule set that leaves those out.
  bool redundantAttributesMayGo = false;
  // White space between block-level siblings and at the edges of a block
  // container counts for nothing, with the engine's lists of what is
  // block-level and of what renders nothing (looked through): for a rule
  // set that drops it.
  bool blockSpaceMayGo = false;
  // Inside inline svg, outside its text content (text, tspan, textPath,
  // title, desc, metadata, style, script, foreignObject and what they hold),
  // white space next to an element's start or end may go, as it draws
  // nothing; and a path's d and a polygon's or polyline's points compare as
  // the shapes they draw: for a rule set that shrinks inline SVG.
  bool svgData = false;
  // Values in style sheets and style attributes compare by what they
  // compute to ("#000000" and "black" alike in a colour): for a rule set
  // that shortens them.
  CssValues cssValues = CssValues::AsWritten;
  // Template fragments that the rule set copies as they came: in style
  // sheets and style attributes each is one opaque token, and the white
  // space next to it counts.
  std::vector<TemplateDelimiters> templateDelimiters;
  // Set: once it reads true the check gives up, between its steps and
  // while it walks the documents (a parse under way runs to its end), with
  // a Stopped result.
  const std::atomic<bool>* stop = nullptr;
};

enum class DifferenceKind {
  DocumentType,  // the doctype, or a byte order mark on one side only
  Element,       // an element missing, added, renamed or nested differently
  Attribute,     // an attribute missing, added or with another value
  Text,          // text that differs after white space is folded
  // Not a difference: a text is too large or too deeply nested to compare
  // within the limits, so nothing was compared.
  PastLimits,
  // Not a difference: the options' stop flag ended the check before it
  // found one.
  Stopped,
};

struct Difference {
  DifferenceKind kind = DifferenceKind::Text;
  // Where, as the original's element path, e.g. "html > body > div:nth(3) > p";
  // ":nth(k)" counts elements of the same name among their siblings, from 1,
  // and appears only where there are several. Empty for the document type.
  std::string path;
  // The element or attribute concerned; empty for text and the document type.
  std::string name;
  // Short excerpts of both sides at the difference.
  std::string original;
  std::string optimized;
  // Lines in the two texts, from 1; 0 where none applies.
  unsigned originalLine = 0;
  unsigned optimizedLine = 0;
  // PastLimits: what went past its limit ("size" or "nesting") and in which
  // text ("original" or "optimized"), what was measured (bytes, or a nesting
  // depth counted no further than one past the limit) and the limit.
  std::string side;
  std::size_t measured = 0;
  std::size_t limit = 0;
};

struct EquivalenceResult {
  // The first difference in document order; empty when the documents are equal.
  std::optional<Difference> difference;

  bool equal() const { return !difference; }
};

// Measures both texts against the options' limits first: a text past them
// gives a PastLimits result unparsed. Otherwise parses both texts once and
// walks them side by side. Equal means: the same
// document type, the same elements in the same nesting, the same attributes
// with the same values (colour attributes equal as colours), and the same
// text in the same order, with white space folded as a browser renders it;
// comments are ignored.
EquivalenceResult compareHtml(std::string_view original, std::string_view optimized,
                              const CompareOptions& options = {});

// One line for users, e.g. "too large to check: the original is 41943040
// bytes, more than the limit of 33554432", or `attribute "src" differs at html > body > img
// (line 4, optimized line 1): original «src="a.png"», optimized «src="a.png/"»`.
std::string describe(const Difference& difference);

}  // namespace trimlet::verify
