// Whether a file is a whole page or a fragment of one: a partial that a
// template includes in a page, whose end the page around it continues.
#pragma once

#include <string_view>

#include "trimlet_export.h"

namespace HTML {

// Whether `input` holds no doctype and no html, head or body tag (start or
// end tag) as an HTML parser reads it: such a file is a fragment. Doctypes
// and tags inside comments, bogus comments, other tags' attribute values
// and raw text (script, style, textarea, title...) do not count. Where the
// reading is in doubt (a script that holds "<!--", a tag or raw text that
// the input cuts off) it stops and says fragment, which leaves more of the
// file as it is, never less.
TRIMLET_API bool isFragment(std::string_view input);

}  // namespace HTML
