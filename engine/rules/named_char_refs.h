// HTML's table of named character references, generated from a copy of the
// standard's list (see scripts/gen_named_char_refs.py).
#pragma once

#include <cstddef>
#include <string_view>

namespace HTML::charrefs {

// A name as written after "&" (with its ";" where the name has one) and the
// one or two characters it stands for (`second` is 0 for one).
struct NamedCharRef {
  std::string_view name;
  char32_t first;
  char32_t second;
};

struct ShortestName {
  char32_t codePoint;
  std::string_view name;  // with its ";"
};

// Sorted by name, in byte order.
extern const NamedCharRef kNamedCharRefs[];
extern const std::size_t kNamedCharRefCount;
// Sorted by code point.
extern const ShortestName kShortestNames[];
extern const std::size_t kShortestNameCount;

}  // namespace HTML::charrefs
