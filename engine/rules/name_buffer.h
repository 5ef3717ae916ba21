// A name that the pass assigns over and over, once a tag or more: short
// names live in the object itself, so assigning one copies a few bytes
// without a call or an allocation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ascii.h"

namespace HTML {

class NameBuffer {
 public:
  NameBuffer() = default;
  NameBuffer(const NameBuffer&) = delete;
  NameBuffer& operator=(const NameBuffer&) = delete;

  // Returns the name as held; the view is valid until the next assign.
  std::string_view assign(std::string_view name) { return store(name, false); }
  // The same, lower-cased (ASCII letters only).
  std::string_view assignLower(std::string_view name) { return store(name, true); }
  void clear() { m_name = {}; }

  bool empty() const { return m_name.empty(); }
  std::string_view view() const { return m_name; }
  operator std::string_view() const { return m_name; }

 private:
  static constexpr std::size_t kInlineBytes = 32;

  std::string_view store(std::string_view name, bool lower) {
    char* to = m_inline;
    if (name.size() > kInlineBytes) {
      m_long.resize(name.size());
      to = m_long.data();
    }
    for (std::size_t i = 0; i < name.size(); ++i) to[i] = lower ? trimlet::asciiLower(name[i]) : name[i];
    m_name = std::string_view(to, name.size());
    return m_name;
  }

  char m_inline[kInlineBytes];
  std::string m_long;
  std::string_view m_name;
};

}  // namespace HTML
