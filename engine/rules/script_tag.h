// What a script element's start tag says its text is: its type and
// language attributes read as an HTML parser reads them.
#pragma once

#include <optional>
#include <string_view>

#include "ascii.h"
#include "js/script_minifier.h"

namespace HTML {

// The kind of script the start tag `tag` ("<script ...>", as written)
// opens. A script with a src attribute runs the file, not its text, and a
// type or language read with character references is not read here: both
// count as no script, and their text stays as it came.
inline trimlet::js::ScriptKind scriptKindOfTag(std::string_view tag) {
  using trimlet::isHtmlSpace;
  const std::size_t size = tag.size();
  std::size_t i = 1;
  while (i < size && !isHtmlSpace(tag[i]) && tag[i] != '/' && tag[i] != '>') ++i;
  std::optional<std::string_view> type, language;
  for (;;) {
    while (i < size && (isHtmlSpace(tag[i]) || tag[i] == '/')) ++i;
    if (i >= size || tag[i] == '>') break;
    // A name; its first character may be "=".
    const std::size_t nameAt = i++;
    while (i < size && !isHtmlSpace(tag[i]) && tag[i] != '/' && tag[i] != '>' && tag[i] != '=') ++i;
    const std::string_view name = tag.substr(nameAt, i - nameAt);
    while (i < size && isHtmlSpace(tag[i])) ++i;
    std::string_view value;
    if (i < size && tag[i] == '=') {
      ++i;
      while (i < size && isHtmlSpace(tag[i])) ++i;
      if (i < size && (tag[i] == '"' || tag[i] == '\'')) {
        const char quote = tag[i++];
        const std::size_t valueAt = i;
        while (i < size && tag[i] != quote) ++i;
        value = tag.substr(valueAt, i - valueAt);
        if (i < size) ++i;
      } else {
        const std::size_t valueAt = i;
        while (i < size && !isHtmlSpace(tag[i]) && tag[i] != '>') ++i;
        value = tag.substr(valueAt, i - valueAt);
      }
    }
    // The first of two attributes of one name counts.
    if (trimlet::equalsLowerName(name, "src")) return trimlet::js::ScriptKind::Other;
    const bool isType = trimlet::equalsLowerName(name, "type");
    const bool isLanguage = trimlet::equalsLowerName(name, "language");
    if ((isType || isLanguage) && value.find('&') != std::string_view::npos) return trimlet::js::ScriptKind::Other;
    if (isType && !type) type = value;
    if (isLanguage && !language) language = value;
  }
  return trimlet::js::scriptKindOf(type, language);
}

}  // namespace HTML
