// Where an HTML parser's tokenizer stands inside a start tag, followed over
// the input's bytes from the tag's "<". The scanner's tokens do not say
// whether a "=" opens a value, belongs to one or starts a name; the pass
// asks here before it drops white space next to one.
//
//   TagStates states(input);
//   states.startTag(offsetOfLessThan);
//   if (states.stateAt(offset) == TagState::BeforeValue) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ascii.h"

namespace HTML {

enum class TagState : std::uint8_t {
  TagName,       // in the tag's name
  BeforeName,    // white space before an attribute name
  Name,          // in an attribute name (which may start with "=")
  AfterName,     // white space after an attribute name
  BeforeValue,   // after the "=" that opens a value, and white space
  DoubleQuoted,  // in a value in double quotes
  SingleQuoted,  // in a value in single quotes
  Unquoted,      // in a bare value ("=" and "/" are part of it)
  AfterQuoted,   // right after a quoted value's closing quote
  SelfClosing,   // after a "/" outside a value
  Outside,       // past the tag's ">", or no tag followed
};

class TagStates {
 public:
  explicit TagStates(std::string_view input) : m_input(input) {}

  // A start tag whose "<" is at `at` in the input; npos for one whose place
  // is not known.
  void startTag(std::size_t at) {
    m_start = at;
    restart();
  }

  // Whether a start tag has been seen since the input's start.
  bool sawTag() const { return m_sawTag; }
  // Where the latest start tag's "<" is, or npos.
  std::size_t start() const { return m_start; }

  // The state right before the byte at `offset`, for an offset after the
  // tag's "<". Offsets asked in increasing order cost one step per byte in
  // all.
  TagState stateAt(std::size_t offset) {
    if (m_start == std::string_view::npos || offset <= m_start || offset > m_input.size()) return TagState::Outside;
    if (offset < m_at) restart();
    while (m_at < offset && m_state != TagState::Outside) step(m_input[m_at++]);
    return m_state;
  }

 private:
  void restart() {
    m_sawTag = true;
    m_at = m_start == std::string_view::npos ? 0 : m_start + 1;
    m_state = TagState::TagName;
  }

  // One byte, as HTML's tokenizer reads it in each state.
  void step(char c) {
    const bool space = trimlet::isHtmlSpace(c);
    switch (m_state) {
      case TagState::TagName:
        if (space)
          m_state = TagState::BeforeName;
        else if (c == '/')
          m_state = TagState::SelfClosing;
        else if (c == '>')
          m_state = TagState::Outside;
        return;
      case TagState::BeforeName:
      case TagState::AfterName:
        if (space) return;
        if (c == '/')
          m_state = TagState::SelfClosing;
        else if (c == '>')
          m_state = TagState::Outside;
        else if (c == '=' && m_state == TagState::AfterName)
          m_state = TagState::BeforeValue;
        else
          m_state = TagState::Name;  // a "=" here starts a name
        return;
      case TagState::Name:
        if (space)
          m_state = TagState::AfterName;
        else if (c == '/')
          m_state = TagState::SelfClosing;
        else if (c == '>')
          m_state = TagState::Outside;
        else if (c == '=')
          m_state = TagState::BeforeValue;
        return;
      case TagState::BeforeValue:
        if (space) return;
        if (c == '"')
          m_state = TagState::DoubleQuoted;
        else if (c == '\'')
          m_state = TagState::SingleQuoted;
        else if (c == '>')
          m_state = TagState::Outside;
        else
          m_state = TagState::Unquoted;
        return;
      case TagState::DoubleQuoted:
        if (c == '"') m_state = TagState::AfterQuoted;
        return;
      case TagState::SingleQuoted:
        if (c == '\'') m_state = TagState::AfterQuoted;
        return;
      case TagState::Unquoted:
        if (space)
          m_state = TagState::BeforeName;
        else if (c == '>')
          m_state = TagState::Outside;
        return;
      case TagState::AfterQuoted:
      case TagState::SelfClosing:
        // Without white space the byte starts the next attribute's name.
        if (space)
          m_state = TagState::BeforeName;
        else if (c == '/')
          m_state = TagState::SelfClosing;
        else if (c == '>')
          m_state = TagState::Outside;
        else
          m_state = TagState::Name;
        return;
      case TagState::Outside:
        return;
    }
  }

  std::string_view m_input;
  std::size_t m_start = std::string_view::npos;
  // The next byte to read, and the state before it.
  std::size_t m_at = 0;
  TagState m_state = TagState::Outside;
  bool m_sawTag = false;
};

}  // namespace HTML
