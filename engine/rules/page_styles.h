// Styles in a page on their way to their shortest form: the text of a style
// element, gathered from the end of its opening tag to its closing tag and
// minified as a whole, and style attributes, minified one by one. Also what
// a style attribute says about white space: one that keeps it makes its
// element a verbatim region.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ascii.h"
#include "io/output.h"
#include "rules/css_minifier.h"
#include "rules/element_traits.h"
#include "rules/template_fragments.h"

namespace HTML {

// Elements without content: a style on them starts no region. basefont
// and bgsound, void as they are, have always had their style read, and
// keep it.
inline bool isVoidElement(ElementId id) {
  return hasTrait(id, Trait::Void) && id != ElementId::Basefont && id != ElementId::Bgsound;
}

// Whether a style attribute value (quotes included) makes the browser keep
// white space: white-space (or white-space-collapse) set to a pre form,
// preserve or break-spaces. Any such setting counts, wherever it stands.
inline bool styleKeepsWhiteSpace(std::string_view value, std::string& scratch) {
  const std::string_view lower = trimlet::asciiLowerInto(value, scratch);
  constexpr std::string_view kProperty = "white-space";
  for (std::size_t at = lower.find(kProperty); at != std::string_view::npos; at = lower.find(kProperty, at + 1)) {
    std::string_view rest = lower.substr(at + kProperty.size());
    constexpr std::string_view kCollapse = "-collapse";
    if (rest.starts_with(kCollapse)) rest.remove_prefix(kCollapse.size());
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\n' || rest[0] == '\r'))
      rest.remove_prefix(1);
    if (!rest.starts_with(':')) continue;
    rest.remove_prefix(1);
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\n' || rest[0] == '\r'))
      rest.remove_prefix(1);
    if (rest.starts_with("pre") || rest.starts_with("break-spaces")) return true;
  }
  return false;
}

class PageStyles {
 public:
  // Template fragments in style sheets and style attributes go out as they
  // came, found by `finder` (which outlives this); none are looked for
  // without one.
  void setFragments(const TemplateFragmentFinder* finder) { m_fragments = finder; }
  // Whether values are written in their shortest form too.
  void setValues(CssValues values) { m_values = values; }

  // Whether the opening tag of a style element is in progress: its text is
  // gathered from the tag's end.
  bool sheetNext() const { return m_sheetNext; }
  void setSheetNext(bool next) { m_sheetNext = next; }
  // Whether the text of a style element is being gathered.
  bool inSheet() const { return m_inSheet; }

  // From the end of a style element's opening tag, its text is gathered as
  // it came, up to its closing tag.
  void beginSheet() {
    m_sheetNext = false;
    m_inSheet = true;
    m_sheet.clear();
  }
  void gather(std::string_view text) { m_sheet.append(text); }

  // A style sheet in its shortest form; one that holds what could have ended
  // the element earlier than the tag that ends it here is written as it came.
  void endSheet(lib::Output& output) {
    m_inSheet = false;
    if (containsStyleEnd(m_sheet)) {
      output.write(m_sheet);
      return;
    }
    m_scratch.clear();
    minifyStyleSheet(m_sheet, m_scratch, m_fragments, m_values);
    output.write(m_scratch);
  }

  // A style sheet cut off by the end of input goes out as it came.
  void endCutOff(lib::Output& output) {
    if (m_inSheet) output.write(m_sheet);
    m_inSheet = false;
  }

  // The declarations of a style attribute (inside its quotes) in their
  // shortest form, or `value` itself where they stay as they are. Valid up
  // to the next call.
  std::string_view minifiedDeclarations(std::string_view value) {
    m_scratch.clear();
    if (minifyDeclarationList(value, m_scratch, m_fragments, m_values)) return m_scratch;
    return value;
  }

 private:
  static bool containsStyleEnd(std::string_view text) {
    for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 2)) {
      if (trimlet::startsWithIgnoringCase(text.substr(at + 2), "style")) return true;
    }
    return false;
  }

  const TemplateFragmentFinder* m_fragments = nullptr;
  CssValues m_values = CssValues::AsWritten;
  bool m_sheetNext = false;
  bool m_inSheet = false;
  std::string m_sheet;
  std::string m_scratch;
};

}  // namespace HTML
