// Shrinks CSS without changing what it means: comments go, white space that
// CSS ignores goes, and the last ";" of a block goes. A blank that CSS reads
// (a descendant combinator, between two words of a value, around "+" and "-"
// in calc(), before "(" after "and") stays as one blank; strings, url()
// addresses, escapes and the values of custom properties are copied as they
// are. Text that a browser reads only with error recovery (an unterminated
// comment or string, a malformed url(), a backslash at the very end) is
// copied unchanged.
//
// With CssValues::Shortened, values shrink as well where the computed value
// stays the same: colours in their shortest exact form ("rgb(0,0,0)" and
// "#000000" as "#000", "#c0c0c0" as "silver"), lengths of zero without a
// unit, numbers without needless zeros (".5"), url() addresses without
// quotes where none are needed. Custom properties, selectors, at-rule
// preludes, strings and calls the minifier does not know stay as they are.
//
// The text is CSS as the browser sees it: the contents of an HTML <style>
// element, or a style attribute's value after its character references are
// decoded. The result never contains "</style" where the input did not.
//
//   std::string out;
//   if (HTML::minifyStyleSheet(css, out)) ...  // out holds the smaller text
#pragma once

#include <string>
#include <string_view>

#include "trimlet_export.h"

namespace HTML {

class TemplateFragmentFinder;

// Whether values are copied as they came or written in their shortest form.
enum class CssValues : bool { AsWritten, Shortened };

// Appends the minified style sheet to out, or the input itself when nothing
// shorter is safe; returns whether what it appended differs from the input.
// Linear in the input's length; never throws.
TRIMLET_API bool minifyStyleSheet(std::string_view css, std::string& out,
                                  const TemplateFragmentFinder* fragments = nullptr,
                                  CssValues values = CssValues::AsWritten);

// The same for a declaration list, the value of a style attribute; its last
// ";" goes as well.
TRIMLET_API bool minifyDeclarationList(std::string_view css, std::string& out,
                                       const TemplateFragmentFinder* fragments = nullptr,
                                       CssValues values = CssValues::AsWritten);

}  // namespace HTML
