// Scripts in their shortest form with the same tokens: white space and
// comments out of JavaScript, white space out of JSON. And what a script
// element's type says its text is, and whether two script texts hold the
// same tokens, for the meaning check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trimlet::js {

enum class ScriptKind : unsigned char {
  Other,    // a data block or a type no browser runs: left as it is
  Classic,  // a classic script
  Module,   // a module script
  Json,     // JSON: import maps, speculation rules, application/json, ld+json
};

// What a script element holds, by its type and language attributes (each
// absent or its value), as a browser reads them.
ScriptKind scriptKindOf(std::optional<std::string_view> type, std::optional<std::string_view> language);

// Whether a comment stays: "/*!" comments and those that hold @license,
// @preserve or @cc_on.
bool keepsComment(std::string_view comment);

// Writes `text` with its white space and comments left out where that reads
// the same to `out` and returns true; returns false (with `out` in any
// state) where the script is to stay as it came: a text the lexer cannot
// read, one that an HTML parser could end elsewhere ("</script", or "<!--"
// with "<script"), one with a NUL, or a kind that is no script.
bool minifyScript(std::string_view text, ScriptKind kind, std::string& out);

// Whether two script texts of the kind hold the same tokens, white space
// and the comments that go aside, with a line break between the same two
// wherever a semicolon may be inserted at it.
bool sameScriptTokens(std::string_view a, std::string_view b, ScriptKind kind);

}  // namespace trimlet::js
