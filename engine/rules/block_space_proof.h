// The proof that white space between blocks is invisible on a page: the
// rule for that white space drops it only where no style sheet of the page
// can show it. Every sheet the page uses is read once with the CSS
// tokenizer: its <style> elements (whatever their media), its style=""
// attributes, and the linked style sheets that are local files, with the
// local sheets they @import. Reading is conservative: text that merely
// looks like a style element or attribute (in a script, a comment) counts
// as one, and whatever cannot be read is no proof.
//
//   if (proveBlockSpace(page, &pagePath) == BlockSpaceVerdict::Invisible) ...
#pragma once

#include <string>
#include <string_view>

#include "trimlet_export.h"

namespace HTML {

// Invisible, or the first reason found why a page's sheets cannot prove it.
enum class BlockSpaceVerdict : unsigned char {
  Invisible,
  // display: anything but a block-level value (inline, inline-block,
  // contents, table-cell, inherit, var()...).
  InlineDisplay,
  // white-space or white-space-collapse keeping spaces or line ends.
  KeptWhiteSpace,
  // content on ::before, ::after or ::marker; list markers inside.
  GeneratedContent,
  // :empty and its kin, which white space inside an element changes.
  EmptySelector,
  // all: ..., which may set any of them.
  AllProperty,
  // CSS the tokenizer reads with recovery, or a name written with escapes;
  // a style attribute with character references.
  UnreadableCss,
  // A linked or imported sheet that is remote, missing, or found from the
  // site's root or a <base>.
  UnreadableSheet,
  // A linked or imported sheet of a text that comes from no file.
  NoFolder,
};

// A short name for each verdict, for tests and reports ("inline display").
TRIMLET_API const char* describe(BlockSpaceVerdict verdict);

// One style sheet, or the declarations of one style attribute, on their
// own: @import is no proof here.
TRIMLET_API BlockSpaceVerdict checkStyleSheet(std::string_view css);
TRIMLET_API BlockSpaceVerdict checkDeclarations(std::string_view css);

// The whole page; `pageFile` is the file it was read from, whose folder
// linked sheets are found from, or null.
TRIMLET_API BlockSpaceVerdict proveBlockSpace(std::string_view page, const std::string* pageFile);

}  // namespace HTML
