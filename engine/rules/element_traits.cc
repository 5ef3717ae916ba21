// The look-up from a tag name to its row: the name's length and first
// letter pick a function made at compile time from the rows of that length
// and letter, which compares the rest of the name with each of them, byte by
// byte against constants. Any letter case is read as it is, without a copy.
#include "rules/element_traits.h"

#include <utility>

namespace HTML {

namespace {

using element_table::kCount;
using element_table::kMaxNameLength;
using element_table::kRows;

static_assert(kCount < 256, "ids are single bytes");

constexpr std::size_t kLetters = 26;

constexpr bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

// The rows of one length whose name starts with one letter, in table order.
struct Bucket {
  std::array<std::uint8_t, kCount> ids{};
  std::size_t size = 0;
};

constexpr Bucket bucketOf(std::size_t length, char letter) {
  Bucket bucket;
  for (std::size_t id = 1; id < kCount; ++id)
    if (kRows[id].name.size() == length && kRows[id].name[0] == letter)
      bucket.ids[bucket.size++] = static_cast<std::uint8_t>(id);
  return bucket;
}

// Whether the bytes of `p` after the first are those of row `Id` in any
// letter case: a letter matches either case of itself (setting 0x20 lowers
// exactly A to Z onto a to z), any other byte only itself.
template <std::size_t Id>
bool sameRest(const char* p) {
  return [p]<std::size_t... I>(std::index_sequence<I...>) {
    constexpr std::string_view name = kRows[Id].name;
    return (((isLowerLetter(name[I + 1]) ? static_cast<char>(p[I + 1] | 0x20) : p[I + 1]) == name[I + 1]) && ...);
  }
  (std::make_index_sequence<kRows[Id].name.size() - 1>{});
}

// The row of `Length` bytes starting with `Letter` that `p` names, if any.
template <std::size_t Length, char Letter>
ElementId matchBucket(const char* p) {
  static constexpr Bucket kBucket = bucketOf(Length, Letter);
  return [p]<std::size_t... I>(std::index_sequence<I...>) {
    ElementId found = ElementId::Other;
    static_cast<void>(
        ((sameRest<kBucket.ids[I]>(p) ? (found = static_cast<ElementId>(kBucket.ids[I]), true) : false) || ...));
    return found;
  }
  (std::make_index_sequence<kBucket.size>{});
}

using Matcher = ElementId (*)(const char*);

// A matcher for each length from 1 to the longest name's, and each letter.
constexpr auto kMatchers = []<std::size_t... L>(std::index_sequence<L...>) {
  return std::array<std::array<Matcher, kLetters>, sizeof...(L)>{
      []<std::size_t Length, std::size_t... C>(std::index_sequence<C...>){
          return std::array<Matcher, kLetters>{&matchBucket<Length, static_cast<char>('a' + C)>...};
}
.template operator()<L + 1>(std::make_index_sequence<kLetters>{})...
};  // namespace
}  // namespace HTML
(std::make_index_sequence<kMaxNameLength>{});

}  // namespace

ElementId elementId(std::string_view name) {
  // An empty name wraps around to a size past every row's.
  if (name.size() - 1 >= kMaxNameLength) return ElementId::Other;
  // Every row starts with a letter; a byte from 0x80 up stays past 'z'.
  const unsigned letter = (static_cast<unsigned char>(name[0]) | 0x20u) - 'a';
  if (letter >= kLetters) return ElementId::Other;
  return kMatchers[name.size() - 1][letter](name.data());
}

}  // namespace HTML
