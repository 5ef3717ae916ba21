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
  void add(std::string_view name) {
    m_first.set(key(name, 0));
    m_last.set(key(name, name.empty() ? 0 : name.size() - 1));
  }
  void clear() {
    m_first.reset();
    m_last.reset();
  }
  // False when no name of that length, first byte and last byte was added
  // (each byte taken lower-cased when `lower` is set).
  bool mayContain(std::string_view name, bool lower) const {
    return m_first.test(key(name, 0, lower)) && m_last.test(key(name, name.empty() ? 0 : name.size() - 1, lower));
  }

 private:
  static constexpr std::size_t kLengthBuckets = 16;

  // The length and the byte at `at`.
  static std::size_t key(std::string_view name, std::size_t at, bool lower = false) {
    if (name.empty()) return 0;
    const auto byte = static_cast<unsigned char>(lower ? trimlet::asciiLower(name[at]) : name[at]);
    const std::size_t length = name.size() < kLengthBuckets ? name.size() : kLengthBuckets - 1;
    return byte * kLengthBuckets + length;
  }

  std::bitset<256 * kLengthBuckets> m_first;
  std::bitset<256 * kLengthBuckets> m_last;
};

}  // namespace HTML
