// CSS as the meaning check compares it: the tokens a browser reads, without
// comments, without the white space CSS ignores and without the ";" that
// ends a block or a style attribute. Two texts with the same token sequence
// style a page alike: only the comparison of their bytes has changed.
//
//   if (cssTokens(before, CssText::StyleSheet) != cssTokens(after, CssText::StyleSheet)) ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "css/css_tokenizer.h"

namespace trimlet::verify {

// Where the text comes from: a <style> element, or a style attribute.
enum class CssText { StyleSheet, DeclarationList };

struct CssToken {
  css::TokenType type = css::TokenType::End;
  // A slice of the text given; white space that counts reads " ".
  std::string_view text;
  // A value read as what it computes to (CssValues::Computed), with an
  // empty text: the colour's eight hexadecimal digits, the number without
  // needless zeros, the address of a url().
  std::string value;

  bool operator==(const CssToken&) const = default;
};

// A kind of template fragment: text from `open` to the first `close` after
// it, which a template engine fills in before a browser reads the page.
struct TemplateDelimiters {
  std::string open;
  std::string close;
};

// How declaration values compare: token by token as written, or by what
// they compute to, so that "rgb(0,0,0)", "#000000" and "black" in a colour
// property, "0px" and "0" in a property that takes lengths, "0.50" and ".5",
// url("a") and url(a) are the same. Custom properties, selectors, at-rule
// preludes, strings and calls other than rgb() and the gradients compare as
// written either way.
enum class CssValues { AsWritten, Computed };

// The normalised token sequence; it refers into css. White space stays, as
// one blank, where CSS reads it: between two words, in a selector outside
// its combinators, around "+" and "-", in custom property values. Text a
// browser reads by error recovery yields Bad tokens holding it.
//
// A template fragment is one opaque run of name characters: the token that
// holds it (a comment too) compares by its bytes, and white space next to
// it always counts. Fragments are found from left to right, each at the
// longest opening delimiter that has a closing one after it.
std::vector<CssToken> cssTokens(std::string_view css, CssText kind,
                                const std::vector<TemplateDelimiters>& fragments = {},
                                CssValues values = CssValues::AsWritten);

// Whether both texts give the same token sequence.
bool sameCss(std::string_view a, std::string_view b, CssText kind,
             const std::vector<TemplateDelimiters>& fragments = {}, CssValues values = CssValues::AsWritten);

}  // namespace trimlet::verify
