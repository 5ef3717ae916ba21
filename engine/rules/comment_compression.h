// Comments as the pass writes them: kept, left out, or compressed by a pass
// of their own over their inside (Trimcore::writeComment()).
#pragma once

#include <string_view>

namespace HTML {

// Whether a tag the scanner read from "<!--" is one whole comment to a
// parser too, ending at its only "-->".
inline bool isWholeComment(std::string_view tag) {
  return tag.size() >= 7 && tag.starts_with("<!--") && tag.find("-->") == tag.size() - 3 && tag[4] != '>' &&
         !tag.substr(4).starts_with("->") && tag.find("--!>") == std::string_view::npos;
}

}  // namespace HTML
