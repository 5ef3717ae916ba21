// The file names a folder scan picks when the user names no masks: the
// command-line tool, Trimdesk's folder scan and its select-folder dialog all
// start from this list. Header only, so that programs which load the engine
// at run time can use it without linking anything.
#pragma once

namespace lib {

// Patterns separated by ";", in the order the programs show them.
inline constexpr const char* kDefaultMasks = "*.html;*.htm;*.shtml";

}  // namespace lib
