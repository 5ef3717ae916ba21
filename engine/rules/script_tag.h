// What a script element's start tag says its text is: its type and
// language attributes read as an HTML parser reads them.
#pragma once

#include <string>
#include <string_view>

#include "js/script_minifier.h"

namespace HTML {

// The kind of script the start tag `tag` ("<script ...>", as written)
// opens. A script with a src attribute runs the file, not its text, and a
// type or language read with character references is not read here: both
// count as no script, and their text stays as it came.
trimlet::js::ScriptKind scriptKindOfTag(std::string_view tag);

// The text of the script element that `tag` opens in its shortest form,
// written to `out`; false where it stays as it came.
bool minifyScriptElement(std::string_view tag, std::string_view text, std::string& out);

}  // namespace HTML
