// Template fragments, found by their delimiters.
#include "rules/template_fragments.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ascii.h"

namespace HTML {

namespace {

using trimlet::isHtmlSpace;

// Strips HTML white space from both ends and returns a view into the same text, so "  {{ }} "
// gives "{{ }}"; all-space text gives an empty view.
std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && isHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isHtmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// The same text Trimcore's default constructor reads with parseFragmentDelimiters.
const std::string_view kDefaultFragmentDelimiters = "<? ?>;<% %>;{{ }};{% %};{# #}";

bool parseFragmentDelimiters(std::string_view text, std::vector<FragmentDelimiters>& pairs, std::string& error) {
  pairs.clear();
  std::size_t start = 0;
  // The loop runs while start <= size so that the piece after the last ";", or the whole text when
  // there is none, is read too. For "a b;c d" the pieces are "a b" (0 to 3) and "c d" (4 to 7),
  // and start then becomes 8, which ends the loop.
  while (start <= text.size()) {
    // find gives npos past the last ";", and min turns that into the text's end, so substr takes
    // the rest.
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view pair = trimSpaces(text.substr(start, end - start));
    start = end + 1;
    // Empty pieces, as from ";;", a trailing ";" or an empty text, are skipped rather than
    // refused.
    if (pair.empty()) continue;
    // The piece is trimmed and not empty, so the opening delimiter is the non-empty run before the
    // first white space.
    std::size_t split = 0;
    while (split < pair.size() && !isHtmlSpace(pair[split])) ++split;
    const std::string_view open = pair.substr(0, split);
    const std::string_view close = trimSpaces(pair.substr(split));
    // The closing delimiter must be present and one word: "{{" alone and "{{ }} x" both fail.
    if (close.empty() || std::any_of(close.begin(), close.end(), isHtmlSpace)) {
      error = "\"" + std::string(pair) + "\" is not an opening and a closing delimiter separated by white space";
      // Clearing here means a failed parse returns none of the pairs read before the bad one.
      pairs.clear();
      return false;
    }
    pairs.push_back({std::string(open), std::string(close)});
  }
  return true;
}

// Writes the form parseFragmentDelimiters reads: one space inside a pair, ";" between pairs, and
// empty text for no pairs.
std::string formatFragmentDelimiters(const std::vector<FragmentDelimiters>& pairs) {
  std::string text;
  for (const FragmentDelimiters& pair : pairs) {
    if (!text.empty()) text += ';';
    text += pair.open;
    text += ' ';
    text += pair.close;
  }
  return text;
}

// The stable sort puts longer opening delimiters first, so at a given byte "<?php" is tried before
// "<?", while pairs of equal length keep the order they were given in.
TemplateFragmentFinder::TemplateFragmentFinder(std::vector<FragmentDelimiters> pairs) : m_pairs(std::move(pairs)) {
  std::stable_sort(m_pairs.begin(), m_pairs.end(), [](const FragmentDelimiters& a, const FragmentDelimiters& b) {
    return a.open.size() > b.open.size();
  });
  for (const FragmentDelimiters& pair : m_pairs) {
    m_firstBytes[static_cast<unsigned char>(pair.open[0])] = true;
    if (pair.open.size() > 1) {
      m_secondBytes[static_cast<unsigned char>(pair.open[1])] = true;
    } else {
      // A one-byte opening delimiter may be followed by anything, so it marks every second byte
      // and the second-byte test then lets every candidate through.
      std::fill(std::begin(m_secondBytes), std::end(m_secondBytes), true);
    }
  }
  // "<" is looked for by the bytes after it when every delimiter it starts
  // has one.
  const auto lt = static_cast<unsigned char>('<');
  // This stays true only if "<" starts some delimiter and each delimiter it starts has a second
  // byte.
  bool ltByFollowing = m_firstBytes[lt];
  bool followsLt[256] = {};
  for (const FragmentDelimiters& pair : m_pairs) {
    if (static_cast<unsigned char>(pair.open[0]) != lt) continue;
    if (pair.open.size() < 2) {
      ltByFollowing = false;
    } else {
      followsLt[static_cast<unsigned char>(pair.open[1])] = true;
    }
  }
  // With followLt, each byte that follows "<" in a delimiter is listed at offset 1 in place of "<"
  // itself. The other first bytes are listed at offset 0 either way.
  const auto scanBytes = [&](bool followLt) {
    std::vector<ScanByte> bytes;
    for (unsigned c = 0; c < 256; ++c) {
      if (followLt && followsLt[c]) bytes.push_back({static_cast<unsigned char>(c), 1});
      if (m_firstBytes[c] && !(followLt && c == lt)) bytes.push_back({static_cast<unsigned char>(c), 0});
    }
    return bytes;
  };
  // Too many bytes after "<" to look for: the first bytes may do.
  for (const bool followLt : {ltByFollowing, false}) {
    // For the default pairs, with "<" found by its followers, the list is "%" at 1, "?" at 1 and
    // "{" at 0: three entries, so it is kept. If both tries exceed kMaxScanBytes, m_scanBytes
    // stays empty and next() reads every byte.
    std::vector<ScanByte> bytes = scanBytes(followLt);
    if (bytes.size() <= kMaxScanBytes) {
      m_scanBytes = std::move(bytes);
      break;
    }
  }
}

// A fresh cache holds kUnknown for every pair, so each closing delimiter is searched for anew on
// this call.
FragmentSpan TemplateFragmentFinder::next(std::string_view text, std::size_t from) const {
  std::vector<std::size_t> closes(m_pairs.size(), kUnknown);
  return next(text, from, closes);
}

// `closes` remembers, per pair, where the last search found its closing
// delimiter (npos: nowhere further), so that many opening delimiters
// without a closing one cost one search, not one each.
FragmentSpan TemplateFragmentFinder::next(std::string_view text, std::size_t from,
                                          std::vector<std::size_t>& closes) const {
  // Bytes are read as unsigned char so that they can index the 256-entry tables.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  // The fragment that starts at `i`, if one does.
  const auto startingAt = [&](std::size_t i) -> FragmentSpan {
    // A scan byte found at its offset may stand after a byte that starts
    // no delimiter ("100%"): most candidates end here.
    if (!m_firstBytes[byte(i)] || (i + 1 < text.size() && !m_secondBytes[byte(i + 1)]))
      return {std::string_view::npos, std::string_view::npos};
    const std::string_view rest = text.substr(i);
    for (std::size_t p = 0; p < m_pairs.size(); ++p) {
      const FragmentDelimiters& pair = m_pairs[p];
      if (pair.open[0] != rest[0] || !rest.starts_with(pair.open)) continue;
      const std::size_t searchFrom = i + pair.open.size();
      // A cached close at or after searchFrom is still the first one after this opening. A cached
      // npos means none lies further on, because searches only move forward.
      if (closes[p] == kUnknown || (closes[p] != std::string_view::npos && closes[p] < searchFrom))
        closes[p] = text.find(pair.close, searchFrom);
      // With no close, a shorter opening delimiter at the same byte may still match.
      if (closes[p] == std::string_view::npos) continue;
      // The span runs through the closing delimiter: "{{ a }}" at 0 gives {0, 7}.
      return {i, closes[p] + pair.close.size()};
    }
    return {std::string_view::npos, std::string_view::npos};
  };

  if (!m_scanBytes.empty()) {
    // Where a delimiter may start next, by each scan byte; the nearest is
    // tried, then looked for again past it.
    std::array<std::size_t, kMaxScanBytes> at{};
    // Searches for the scan byte from start + offset and returns where its delimiter would begin.
    // For example, "?" found at 10 at offset 1 gives a candidate at 9.
    const auto find = [&](const ScanByte& scan, std::size_t start) {
      start += scan.offset;
      if (start >= text.size()) return std::string_view::npos;
      const void* found = std::memchr(text.data() + start, scan.byte, text.size() - start);
      return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) - scan.offset
                   : std::string_view::npos;
    };
    for (std::size_t k = 0; k < m_scanBytes.size(); ++k) at[k] = find(m_scanBytes[k], from);
    for (;;) {
      std::size_t nearest = 0;
      for (std::size_t k = 1; k < m_scanBytes.size(); ++k)
        if (at[k] < at[nearest]) nearest = k;
      const std::size_t i = at[nearest];
      // npos is the largest size_t, so the nearest candidate is npos only when every scan byte is
      // exhausted.
      if (i == std::string_view::npos) return {std::string_view::npos, std::string_view::npos};
      const FragmentSpan span = startingAt(i);
      if (span.begin != std::string_view::npos) return span;
      // Only the scan byte whose candidate failed is searched again, from just past it, while the
      // others keep their positions.
      at[nearest] = find(m_scanBytes[nearest], i + 1);
    }
  }

  // This path is used when no scan list fits; it reads every byte and filters it through
  // m_firstBytes.
  for (std::size_t i = from; i < text.size(); ++i) {
    if (!m_firstBytes[byte(i)]) continue;
    const FragmentSpan span = startingAt(i);
    if (span.begin != std::string_view::npos) return span;
  }
  return {std::string_view::npos, std::string_view::npos};
}

std::vector<FragmentSpan> TemplateFragmentFinder::findAll(std::string_view text) const {
  std::vector<FragmentSpan> spans;
  if (m_pairs.empty()) return spans;
  // One cache for the whole text: an opening delimiter that has no close costs a single search for
  // the close across all the calls.
  std::vector<std::size_t> closes(m_pairs.size(), kUnknown);
  for (std::size_t from = 0;;) {
    const FragmentSpan span = next(text, from, closes);
    if (span.begin == std::string_view::npos) return spans;
    spans.push_back(span);
    // Resuming at the span's end keeps fragments from overlapping. An opening delimiter is never
    // empty, so each span is at least one byte long and the loop always moves forward.
    from = span.end;
  }
}

}  // namespace HTML
