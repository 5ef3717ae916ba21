// A stack of open elements by their ids. The names of elements in no row of
// the table are kept, lower-cased, in one buffer beside it, so that pushing
// and popping known elements never allocates, and a name in no row still
// matches only its own end tag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "rules/element_traits.h"

namespace HTML {

class ElementStack {
 public:
  bool empty() const { return m_entries.empty(); }
  std::size_t size() const { return m_entries.size(); }
  // The element `i` from the bottom.
  ElementId operator[](std::size_t i) const { return m_entries[i].id; }
  ElementId back() const { return m_entries.back().id; }
  // The byte its owner keeps with the element on top, given to push().
  std::uint8_t backMark() const { return m_entries.back().mark; }
  // The byte kept with the element `i` from the bottom.
  std::uint8_t mark(std::size_t i) const { return m_entries[i].mark; }
  // The lower-case name of the element `i` from the bottom.
  std::string_view name(std::size_t i) const {
    return m_entries[i].id == ElementId::Other ? otherName(i) : elementName(m_entries[i].id);
  }

  // Whether the element `i` from the bottom is `name`, in any letter case.
  bool is(std::size_t i, const TagName& name) const {
    const Entry& entry = m_entries[i];
    if (entry.id != name.id) return false;
    return entry.id != ElementId::Other || trimlet::equalsLowerName(name.text, otherName(i));
  }
  bool backIs(const TagName& name) const { return !empty() && is(size() - 1, name); }
  bool contains(const TagName& name) const {
    for (std::size_t i = 0; i < size(); ++i)
      if (is(i, name)) return true;
    return false;
  }

  // Pushes `name` with a byte of its owner's (see backMark()).
  void push(const TagName& name, std::uint8_t mark = 0) {
    if (name.id == ElementId::Other) [[unlikely]] {
      pushOther(name.text, mark);
      return;
    }
    m_entries.push_back({name.id, mark, namesEnd()});
  }
  void pop_back() { m_entries.pop_back(); }
  // Keeps the `count` elements from the bottom.
  void resize(std::size_t count) {
    if (count < m_entries.size())
      m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(count), m_entries.end());
  }

 private:
  struct Entry {
    ElementId id;
    std::uint8_t mark;
    // Where the names in no row up to this element end in m_names.
    std::uint32_t namesEnd;
  };

  [[gnu::noinline]] void pushOther(std::string_view text, std::uint8_t mark) {
    m_names.resize(namesEnd());
    for (char c : text) m_names += trimlet::asciiLower(c);
    m_entries.push_back({ElementId::Other, mark, static_cast<std::uint32_t>(m_names.size())});
  }
  std::uint32_t namesEnd() const { return empty() ? 0 : m_entries.back().namesEnd; }
  std::string_view otherName(std::size_t i) const {
    const std::uint32_t begin = i == 0 ? 0 : m_entries[i - 1].namesEnd;
    return std::string_view(m_names).substr(begin, m_entries[i].namesEnd - begin);
  }

  std::vector<Entry> m_entries;
  std::string m_names;
};

}  // namespace HTML
