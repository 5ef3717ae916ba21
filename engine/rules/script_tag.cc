/*
 * Reads a script start tag's type and language attributes the way an HTML tokenizer splits
 * attributes, then lets the script minifier pick the kind from them. minifyScriptElement minifies
 * the element's text with that kind.
 */
#include "rules/script_tag.h"

#include <optional>

#include "ascii.h"

namespace HTML {

trimlet::js::ScriptKind scriptKindOfTag(std::string_view tag) {
  using trimlet::isHtmlSpace;
  const std::size_t size = tag.size();
  // Starts at 1 to pass the "<", then skips the tag name.
  std::size_t i = 1;
  while (i < size && !isHtmlSpace(tag[i]) && tag[i] != '/' && tag[i] != '>') ++i;
  std::optional<std::string_view> type, language;
  for (;;) {
    while (i < size && (isHtmlSpace(tag[i]) || tag[i] == '/')) ++i;
    if (i >= size || tag[i] == '>') break;
    // A name; its first character may be "=".
    const std::size_t nameAt = i++;
    while (i < size && !isHtmlSpace(tag[i]) && tag[i] != '/' && tag[i] != '>' && tag[i] != '=') ++i;
    const std::string_view name = std::string_view(tag.data() + nameAt, i - nameAt);
    while (i < size && isHtmlSpace(tag[i])) ++i;
    std::string_view value;
    if (i < size && tag[i] == '=') {
      ++i;
      while (i < size && isHtmlSpace(tag[i])) ++i;
      if (i < size && (tag[i] == '"' || tag[i] == '\'')) {
        const char quote = tag[i++];
        const std::size_t valueAt = i;
        while (i < size && tag[i] != quote) ++i;
        value = std::string_view(tag.data() + valueAt, i - valueAt);
        // With no closing quote the value runs to the end of the tag.
        if (i < size) ++i;
      } else {
        const std::size_t valueAt = i;
        while (i < size && !isHtmlSpace(tag[i]) && tag[i] != '>') ++i;
        value = std::string_view(tag.data() + valueAt, i - valueAt);
      }
    }
    // The first of two attributes of one name counts.
    if (trimlet::equalsLowerName(name, "src")) return trimlet::js::ScriptKind::Other;
    const bool isType = trimlet::equalsLowerName(name, "type");
    const bool isLanguage = trimlet::equalsLowerName(name, "language");
    // A character reference could change the value, so the kind is not guessed.
    if ((isType || isLanguage) && value.find('&') != std::string_view::npos) return trimlet::js::ScriptKind::Other;
    // The optional tells an absent attribute from an empty value.
    if (isType && !type) type = value;
    if (isLanguage && !language) language = value;
  }
  return trimlet::js::scriptKindOf(type, language);
}

bool minifyScriptElement(std::string_view tag, std::string_view text, std::string& out) {
  return trimlet::js::minifyScript(text, scriptKindOfTag(tag), out);
}

}  // namespace HTML
