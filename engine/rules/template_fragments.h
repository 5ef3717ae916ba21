// Template fragments: spans such as "{{ name }}" or "<?php … ?>" that a
// template engine fills in later and that the pass copies untouched.
//
// The lexer knows nothing of fragments and cuts one into several tokens, in
// text or inside a tag; so the spans are found on the raw input first, and
// every token that overlaps a span goes out as the raw bytes from the first
// such token's start to the span's end (or to the end of a token reaching
// past it), while the tokens inside are consumed without being written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "trimlet_export.h"

namespace HTML {

struct FragmentDelimiters {
  std::string open;
  std::string close;
  bool operator==(const FragmentDelimiters&) const = default;
};

// "<? ?>;<% %>;{{ }};{% %};{# #}": pairs separated by ";", each an opening
// and a closing delimiter separated by white space.
TRIMLET_API extern const std::string_view kDefaultFragmentDelimiters;

// Reads the text form above. Returns false and says why in `error` (leaving
// `pairs` empty) for a pair without two delimiters; white space around pairs
// and an empty text (no fragments) are fine.
TRIMLET_API bool parseFragmentDelimiters(std::string_view text, std::vector<FragmentDelimiters>& pairs,
                                         std::string& error);
TRIMLET_API std::string formatFragmentDelimiters(const std::vector<FragmentDelimiters>& pairs);

// A fragment's bytes: [begin, end) of the text searched.
struct FragmentSpan {
  std::size_t begin;
  std::size_t end;
  bool operator==(const FragmentSpan&) const = default;
};

// Finds fragments from left to right: at each byte the longest opening
// delimiter that starts there opens a fragment, which the first following
// closing delimiter of its pair ends. An opening delimiter without its
// closing one opens nothing.
class TRIMLET_API TemplateFragmentFinder {
 public:
  explicit TemplateFragmentFinder(std::vector<FragmentDelimiters> pairs);

  bool empty() const { return m_pairs.empty(); }
  // The first fragment that begins at or after `from`, or {npos, npos}.
  FragmentSpan next(std::string_view text, std::size_t from) const;
  // Every fragment in `text`, in order, none overlapping.
  std::vector<FragmentSpan> findAll(std::string_view text) const;

 private:
  static constexpr std::size_t kUnknown = std::string_view::npos - 1;
  FragmentSpan next(std::string_view text, std::size_t from, std::vector<std::size_t>& closes) const;

  std::vector<FragmentDelimiters> m_pairs;  // longest opening delimiters first
  bool m_firstBytes[256] = {};
  // The second bytes of the opening delimiters (every byte when one is a
  // single byte): most first bytes in a page ("<" of a tag) fail here.
  bool m_secondBytes[256] = {};
  // The bytes the search jumps to with memchr instead of reading every
  // byte, when they are few, each with its distance from the start of the
  // delimiter: the distinct first bytes, except that "<", which every tag of
  // a page holds, is found by the second bytes of the delimiters it starts.
  struct ScanByte {
    unsigned char byte;
    unsigned char offset;
  };
  static constexpr std::size_t kMaxScanBytes = 4;
  std::vector<ScanByte> m_scanBytes;
};

}  // namespace HTML
