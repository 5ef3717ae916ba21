// What becomes of the attributes of the opening tag in progress: which are
// left out and which lose their value, as the rules for boolean and
// redundant attributes decide, read from the input when the tag's name
// comes (or, where only a boolean attribute can change, when the first name
// of one does). The pass asks for each attribute name it passes; inline, as
// it asks for most words inside tags.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "io/output.h"
#include "rules/attribute_rules.h"
#include "rules/element_traits.h"
#include "rules/token_text.h"
#include "scanner/html_scanner.h"
#include "scanner/token.h"
#include "trimlet_export.h"

namespace HTML {

// An HTML parser reads an unquoted value back unchanged only when it is not
// empty and holds none of these bytes.
constexpr std::array<bool, 256> kEndsUnquotedValue = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view(" \t\n\f\r\"'=<>`")) table[c] = true;
  return table;
}();

// An attribute name, as a parser reads it, ends before these bytes.
constexpr std::array<bool, 256> kEndsAttributeName = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view(" \t\n\f\r/>=")) table[c] = true;
  return table;
}();

// Whether a value may go without its quotes.
inline bool canStandUnquoted(std::string_view value) {
  if (value.empty()) return false;
  for (char c : value)
    if (kEndsUnquotedValue[static_cast<unsigned char>(c)]) return false;
  return true;
}

class AttributePlan {
 public:
  // `input` is the whole text the tokens come from; `booleans` and
  // `redundant` tell which of the two rules are on.
  AttributePlan(std::string_view input, bool booleans, bool redundant)
      : m_input(input), m_booleans(booleans), m_redundant(redundant) {}

  // Whether no attribute of the tag in progress is planned to change.
  bool empty() const { return m_planned.empty(); }
  // Whether the tag is planned once a name of a boolean attribute comes.
  bool waitsForBooleanName() const { return m_onBooleanName; }
  // Whether the attribute whose name is this token is left out.
  bool drops(const cpp_ptk::Token* token) const { return !empty() && actionFor(token) == AttributeAction::Drop; }
  // Whether the output ends in a blank written before an attribute that is
  // left out.
  void setBlankBeforeDropped(bool blank) { m_blankBeforeDropped = blank; }
  // Whether the attribute named by this token and every one after it in its
  // tag are left out, and ">" ends the tag: then nothing follows the value
  // before them that a blank would have to keep apart. ("/>" would join a
  // bare value.)
  bool dropsToTagEnd(const cpp_ptk::Token* token) const {
    if (!drops(token)) return false;
    const char* name = token->getView().data();
    std::size_t i = 0;
    while (i < m_tagAttributes.size() && m_tagAttributes[i].name.data() != name) ++i;
    if (i == m_tagAttributes.size() || m_tagActions.size() < m_tagAttributes.size()) return false;
    for (std::size_t j = i; j < m_tagAttributes.size(); ++j)
      if (m_tagActions[j] != AttributeAction::Drop) return false;
    const TagAttribute& last = m_tagAttributes.back();
    const char* end = last.hasValue ? last.value.data() + last.value.size() + (last.quote != 0 ? 1 : 0)
                                    : last.name.data() + last.name.size();
    if (end < m_input.data() || end > m_input.data() + m_input.size()) return false;
    std::size_t at = static_cast<std::size_t>(end - m_input.data());
    while (at < m_input.size() && trimlet::isHtmlSpace(m_input[at])) ++at;
    return at < m_input.size() && m_input[at] == '>';
  }

  // Reads the attributes of the opening tag whose name is `token` and keeps
  // what the rules for boolean and redundant attributes decide for them. An
  // element of svg or math (`foreign`) has no boolean attributes: its
  // attributes are SVG's and MathML's, whose values count as written.
  void plan(const cpp_ptk::Token* token, ElementId element, bool tagInRawText, bool foreign) {
    m_planned.clear();
    m_onBooleanName = false;
    m_tagBooleans = m_booleans && !foreign;
    if ((!m_tagBooleans && !m_redundant) || tagInRawText) return;
    const std::size_t at = offsetIn(m_input, token);
    if (at == std::string_view::npos) return;
    const std::string_view name = token->getView().substr(1);
    const std::size_t attributesAt = at + token->getView().size();
    // Elsewhere only a boolean attribute can change: the tag is read when
    // the first name that is one comes, if any does.
    if (!m_redundant || !hasTrait(element, Trait::RedundantAttributes)) {
      m_onBooleanName = m_tagBooleans;
      m_planElement = name;
      m_planAttributesAt = attributesAt;
      return;
    }
    planAttributesAt(name, attributesAt);
  }

  // Plans the tag's attributes once a word names a boolean attribute of its
  // element where it stands: the name as the tag is read from there.
  TRIMLET_ALWAYS_INLINE void planOnBooleanName(const cpp_ptk::Token* token) {
    const std::size_t at = offsetIn(m_input, token);
    if (at == std::string_view::npos) return;
    std::size_t end = at + 1;
    while (end < m_input.size() && !kEndsAttributeName[static_cast<unsigned char>(m_input[end])]) ++end;
    if (!isBooleanAttribute(m_planElement, m_input.substr(at, end - at))) return;
    m_onBooleanName = false;
    planAttributesAt(m_planElement, m_planAttributesAt);
  }

  // What was decided for the attribute whose name is this token.
  AttributeAction actionFor(const cpp_ptk::Token* token) const {
    if (token->getId() != HTMLScanner::Word) return AttributeAction::Keep;
    const char* name = token->getView().data();
    for (const auto& [planned, action] : m_planned)
      if (planned == name) return action;
    return AttributeAction::Keep;
  }

  // An attribute left out, or written as its name alone. A value that the
  // bytes after it would join is kept.
  template <class TTokens>
  cpp_ptk::Token* pass(TTokens& tokens, lib::Output& output, cpp_ptk::Token* token, AttributeAction action) {
    const bool blankBefore = std::exchange(m_blankBeforeDropped, false);
    if (action == AttributeAction::DropValue) output.write(token->getView());
    cpp_ptk::Token* next = tokens.nextToken();
    if (isWhiteSpace(next->getId())) next = skipWhiteSpace(tokens);
    if (next->getId() != HTMLScanner::Equals) return next;
    cpp_ptk::Token* value = tokens.nextToken();
    if (isWhiteSpace(value->getId())) value = skipWhiteSpace(tokens);
    if (value->getId() == HTMLScanner::EndOfInput || value->getId() == HTMLScanner::TagEnd ||
        value->getId() == HTMLScanner::EmptyTagEnd) {
      if (action == AttributeAction::DropValue) output.write('=');
      return value;
    }
    cpp_ptk::Token* after = tokens.nextToken();
    const unsigned id = after->getId();
    const bool separated = isWhiteSpace(id) || id == HTMLScanner::TagEnd || id == HTMLScanner::EmptyTagEnd ||
                           id == HTMLScanner::EndOfInput;
    if (action == AttributeAction::DropValue && !separated) {
      output.write('=');
      output.write(value->getView());
    } else if (action == AttributeAction::Drop && !separated) {
      // Nothing may run on where the attribute was: it stays as written.
      output.write(' ');
      output.write(token->getView());
      output.write('=');
      output.write(value->getView());
    } else if (action == AttributeAction::Drop && blankBefore && isWhiteSpace(id)) {
      // The blank before the attribute separates what follows it as well.
      after = skipWhiteSpace(tokens);
      m_blankBeforeDropped = actionFor(after) == AttributeAction::Drop;
    }
    return after;
  }

 private:
  // Plans the attributes of the tag `element` whose attributes start at
  // `at` in the input.
  void planAttributesAt(std::string_view name, std::size_t at) {
    readTagAttributes(m_input.substr(at), m_tagAttributes);
    decideAttributes(name, m_tagAttributes, m_tagBooleans, m_redundant, m_tagActions);
    for (std::size_t i = 0; i < m_tagAttributes.size() && i < m_tagActions.size(); ++i)
      if (m_tagActions[i] != AttributeAction::Keep)
        m_planned.emplace_back(m_tagAttributes[i].name.data(), m_tagActions[i]);
  }

  // The attributes of the tag in progress that are left out or lose their
  // value, by the address of their name in the input.
  std::vector<std::pair<const char*, AttributeAction>> m_planned;
  // The attributes of that tag and what was decided for each, kept from tag
  // to tag so that reading them allocates once.
  std::vector<TagAttribute> m_tagAttributes;
  std::vector<AttributeAction> m_tagActions;
  // The tag whose attributes are planned when a name of a boolean attribute
  // comes: its element and where its attributes start.
  bool m_onBooleanName = false;
  std::string_view m_planElement;
  std::size_t m_planAttributesAt = 0;
  std::string_view m_input;
  const bool m_booleans;
  const bool m_redundant;
  // Whether the boolean rule applies to the tag in progress.
  bool m_tagBooleans = false;
  // The output ends in a blank written before an attribute that is left out.
  bool m_blankBeforeDropped = false;
};

}  // namespace HTML
