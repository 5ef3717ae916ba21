// A quick, exact-negative test for small sets of names: most tag and
// attribute names on a page are in no rule list, and this answers for them
// without a lookup.
#pragma once

#include <bitset>
#include <cstdint>
#include <string_view>

#include "ascii.h"

namespace HTML {

class NameFilter {
 public:
  void add(std::string_view name) { m_bits.set(key(name)); }
  void clear() { m_bits.reset(); }
  // False when no name of that first byte and length was added; the first
  // byte is taken lower-cased when `lowerFirst` is set.
  bool mayContain(std::string_view name, bool lowerFirst) const { return m_bits.test(key(name, lowerFirst)); }

 private:
  static constexpr std::size_t kLengthBuckets = 16;

  static std::size_t key(std::string_view name, bool lowerFirst = false) {
    if (name.empty()) return 0;
    const auto first = static_cast<unsigned char>(lowerFirst ? trimlet::asciiLower(name[0]) : name[0]);
    const std::size_t length = name.size() < kLengthBuckets ? name.size() : kLengthBuckets - 1;
    return first * kLengthBuckets + length;
  }

  std::bitset<256 * kLengthBuckets> m_bits;
};

}  // namespace HTML
