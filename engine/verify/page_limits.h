// How large and how deeply nested a page the check takes on. Parsing needs
// some twenty times a page's size in memory, for each of the two texts, and
// time that grows with the square of how deeply its elements nest, so both are
// measured before anything is parsed.
#pragma once

#include <cstddef>
#include <string_view>

namespace trimlet::verify {

struct PageLimits {
  // 32 MiB: larger than the largest single-page documents on the web, and
  // about 1.5 GB of memory for the two parse trees.
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{32} << 20;
  // Real pages nest some tens of elements deep, pages that never close their
  // font or table elements a few thousand; parsing 10,000 takes a second.
  static constexpr std::size_t kDefaultMaxDepth = 10'000;

  std::size_t maxBytes = kDefaultMaxBytes;
  std::size_t maxDepth = kDefaultMaxDepth;
};

// How deeply the elements of `html` nest, estimated in one pass over its tags
// without parsing it: start tags open an element except void and
// self-closing foreign ones, end tags close the innermost open element of
// their name and those inside it, and a start tag of an element whose end tag
// may be left out (p, li, td, option...) first closes an open one in its
// place. Text of script, style and the other raw-text elements and comments
// hold no tags. Content is foreign (svg, MathML) as a parser reads it: inside
// foreignObject and MathML's text elements tags are HTML again, and an HTML
// tag such as <div> ends foreign content. Counting stops once the depth
// passes `stopAbove`.
std::size_t estimateNestingDepth(std::string_view html, std::size_t stopAbove);

}  // namespace trimlet::verify
