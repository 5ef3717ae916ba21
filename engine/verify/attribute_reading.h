// How a browser reads an HTML element's attributes, as far as the meaning
// check needs it: which attributes count by their presence alone, and which
// may be missing because a browser assumes their value or never reads them.
// The check's own tables, kept apart from the rules it checks, so that a
// mistake in a rule is not the check's mistake too.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace trimlet::verify {

// One attribute as an HTML parser reads it: its name, and its value with
// the character references decoded.
struct ReadAttribute {
  std::string_view name;
  std::string_view value;
};

// Whether the attribute counts by its presence alone on this HTML element
// (HTML's boolean attributes, with the old presentational ones browsers
// still read that way): its value says nothing. Names in any case.
bool readByPresence(std::string_view element, std::string_view name);

// For each attribute of one HTML element, one per name as the parser keeps
// them: whether the element means the same without it. A script's type
// that names JavaScript (or is empty), its language beside a type (never
// read) or naming JavaScript, type="text/css" on a style or on a link to a
// style sheet, and method="get" on a form.
std::vector<bool> mayBeLeftOut(std::string_view element, std::span<const ReadAttribute> attributes);

}  // namespace trimlet::verify
