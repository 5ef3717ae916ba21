// Where markup ends, read as an HTML parser reads it: the text of a script,
// a style or another element whose inside is text; an end tag; a bogus
// comment. And whether the scanner's automaton would cut its tokens there
// too.
#pragma once

#include <cstddef>
#include <string_view>

namespace HTML {

// The offset of the end tag that ends the text of the element `name` (in
// lower case) starting at `from`: the first "</name" followed by white
// space, "/" or ">". A script's text follows the parser's escaped states:
// after "<!--", a "<script" opens a part that only "</script" (or "-->")
// leaves, and a "</script" inside it ends nothing. input.size() when no
// end tag comes.
std::size_t rawTextEnd(std::string_view input, std::size_t from, std::string_view name);

// Whether the automaton, started between tags at `from`, cuts a token
// boundary at `to` and stands between tags there again, so that the tokens
// of the bytes in between end where a parser ends them.
bool tokensMeetAt(std::string_view input, std::size_t from, std::size_t to);

// The offset right after the end tag or bogus comment that starts at `at`
// with "</", "<!" or "<?" outside raw text: its closing ">", or input.size()
// when none comes. An end tag's attributes are read as a start tag's, so a
// ">" inside a quoted value does not close it; "</" before anything but a
// letter, "<!" and "<?" open a bogus comment (or a doctype) that the first
// ">" closes. Character references are never read inside either.
std::size_t markupEnd(std::string_view input, std::size_t at);

// The same for any tag at `at`: a start tag ("<" and a letter) ends at the
// ">" that closes it as its attributes are read, like an end tag.
std::size_t anyTagEnd(std::string_view input, std::size_t at);

}  // namespace HTML
