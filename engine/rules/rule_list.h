// The rules beyond white space, comments, quotes and colours, one row each.
// The settings document's reader and writer, the rule set's switches, the
// command line's --rule and the options dialog's Rules tab follow this list
// in its order; the README's table of rules follows it with the shipped
// rules first. Adding a rule means an enumerator, a row here and its code;
// the tests (rule_list_test) then ask for its line in the README's table,
// its name in the manual's --rule and its element in the shipped cfg.xml.
//
// Plain data and no engine types: the desktop program includes it and still
// links nothing of the engine.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace trimlet {

// A rule's switch: its row's place in kRules and its place in RuleSwitches.
enum class Rule : unsigned char {
  kOptionalTags,
  kInvisibleWhiteSpace,
  kCharacterReferences,
  kEmptyValues,
  kStyleSheets,
  kBooleanAttributes,
  kRedundantAttributes,
  kTemplateFragments,
  kPartials,
  kMergedWhiteSpace,
  kPreformattedMarkup,
  kBlockWhiteSpace,
  kAttributeValues,
  kVoidSlashes,
  kSvgData,
  kCssValues,
  kScripts,
};

// Texts are C strings, for the XML writers and Qt that take them.
struct RuleRow {
  Rule rule;
  // The NAME of --rule NAME=on|off.
  const char* name;
  // The settings document's element (<OptionalTags value="true"/>). A
  // document without it leaves the rule off, as documents written before
  // the rule meant.
  const char* element;
  // Whether the shipped settings (cfg.xml, and the built-in defaults made
  // from it) turn the rule on.
  bool shipped;
  // The options dialog's check box, and the sentence under it (UTF-8): what
  // the rule does, then what it risks.
  const char* caption;
  const char* sentence;
  // The same two in short, as the README's table words them (Markdown).
  const char* does;
  const char* risks;
};

inline constexpr RuleRow kRules[] = {
    {Rule::kOptionalTags, "optional-tags", "OptionalTags", true, "Leave out optional tags",
     "Leaves out end tags such as </li>, </p> and </td>, and start tags such as <tbody>, where browsers add "
     "them back. The page builds the same document; only tools that read it as XML miss the tags.",
     "leaves out `</li>`, `</p>`, `</td>`, `<tbody>`... where a parser adds them back",
     "tools that read the page as XML"},
    {Rule::kInvisibleWhiteSpace, "invisible-space", "InvisibleWhiteSpace", true, "Remove white space no one sees",
     "Removes white space in the head, around the body and between table rows, where browsers draw nothing. "
     "Spaces between words stay; a script that walks the page's text nodes finds fewer.",
     "drops white space in the head, around the body and between table rows", "scripts that count text nodes"},
    {Rule::kCharacterReferences, "char-refs", "CharacterReferences", true, "Shorten character references",
     "Writes &eacute; as \u00E9 (in pages declared UTF-8) and &#39; as ', where they read the same. If a server "
     "sends the page as another encoding, those characters show wrongly.",
     "`&eacute;` \u2192 `\u00E9` in UTF-8 pages, `&#39;` \u2192 `'` where it reads the same",
     "a server that sends the page as another encoding"},
    {Rule::kEmptyValues, "empty-values", "EmptyValues", true, "Shorten empty values",
     "Writes alt=\"\" as alt; browsers read both as an empty value. Tools that read the page as XML refuse the "
     "short form.",
     "`alt=\"\"` \u2192 `alt`", "XML tools"},
    {Rule::kStyleSheets, "style-sheets", "StyleSheets", true, "Compress style sheets",
     "Removes comments and spaces that CSS ignores in <style> elements and style attributes. Comments go, with "
     "any licence text or old browser hacks in them.",
     "CSS comments and white space in `<style>` and `style=\"\"`", "licence comments and comment hacks in CSS"},
    {Rule::kBooleanAttributes, "boolean-attributes", "BooleanAttributes", false, "Shorten boolean attributes",
     "Writes checked=\"checked\" as checked. The value becomes empty, so a style sheet or script that selects "
     "[checked=checked] no longer matches.",
     "`checked=\"checked\"` \u2192 `checked`", "`[checked=checked]` selectors"},
    {Rule::kRedundantAttributes, "redundant-attributes", "RedundantAttributes", false, "Remove default attributes",
     "Removes type=\"text/javascript\" and language from scripts, type=\"text/css\" from style sheets and "
     "method=\"get\" from forms, which browsers assume anyway. A style sheet or script that looks for them no "
     "longer finds them.",
     "drops `type=\"text/javascript\"`, `type=\"text/css\"`, `method=\"get\"`",
     "selectors and scripts that look for them"},
    {Rule::kTemplateFragments, "template-fragments", "TemplateFragments", true, "Keep template fragments whole",
     "Copies fragments such as {{\u00A0name\u00A0}} and <?php\u00A0\u2026\u00A0?> untouched, so the template still "
     "works; what is inside them is not shrunk. Turned off, they are shrunk as HTML and may break.",
     "copies `{{ }}`, `{% %}`, `<? ?>`... untouched", "nothing; fragments are not shrunk"},
    {Rule::kPartials, "partials", "Partials", true, "Keep partials whole",
     "Reads a file with no doctype and no <html>, <head> or <body> tag as a partial that a template includes in a "
     "page: the end tags at its end and the white space at its two ends stay. Turned off, every file is read as a "
     "whole page.",
     "keeps the last end tags and the white space at both ends of a file without a doctype, `<html>`, `<head>` or "
     "`<body>`",
     "nothing; a partial keeps a few bytes"},
    {Rule::kMergedWhiteSpace, "merged-space", "MergedWhiteSpace", true, "Merge white space that removals leave",
     "Where a comment or tag goes, the white space on its two sides becomes one blank or line feed, kept only "
     "where what now follows needs it, so that a second run changes nothing. A style sheet that shows every "
     "blank (white-space: pre-wrap) outside <pre> then shows one where two stood.",
     "white space on both sides of a removed comment or tag \u2192 one blank; a second run changes nothing",
     "`white-space: pre-wrap` outside `<pre>`, as for any run of white space"},
    {Rule::kPreformattedMarkup, "pre-markup", "PreformattedMarkup", true, "Shrink markup in preformatted text",
     "Inside <pre>, <listing> and the other elements whose white space is kept, shrinks the tags, character "
     "references and comments as elsewhere, while every blank and line break of the text stays as it came. "
     "Turned off, such elements are copied untouched.",
     "tags, references and comments inside `<pre>` shrunk; its white space stays as it came",
     "nothing; the page builds the same document"},
    {Rule::kBlockWhiteSpace, "block-space", "BlockWhiteSpace", true, "Remove white space between blocks",
     "Removes white space between blocks such as <div>, <p> and <li> and at their starts and ends, with the end "
     "tags that then become optional, only where the page's own style sheets (<style>, style=\"\" and local "
     "linked sheets) cannot make it visible. A script that makes a block inline, or keeps white space, shows the "
     "difference.",
     "white space between blocks and at their edges, and the end tags that frees, where the page's style sheets "
     "prove it invisible",
     "scripts that restyle blocks as inline or keep white space"},
    {Rule::kAttributeValues, "attribute-values", "AttributeValues", true, "Shorten attribute values",
     "Writes the character references of attribute values as the characters they stand for where a browser "
     "reads the same value, and puts each value in the quotes that need the fewest references "
     "(title=\"&#34;a&#34;\" becomes title='\"a\"'). If a server sends the page as another encoding, "
     "characters beyond ASCII show wrongly.",
     "`value=\"{&#34;a&#34;:1}\"` \u2192 `value='{\"a\":1}'`: references decoded, the quotes that need the fewest",
     "a server that sends the page as another encoding"},
    {Rule::kVoidSlashes, "void-slashes", "VoidSlashes", true, "Remove the slash of void elements",
     "Writes <br/> and <img src=a.png /> as <br> and <img src=a.png>: HTML ignores that slash on elements that "
     "never have content. It stays inside svg and math. Tools that read the page as XML refuse the short form.",
     "`<br/>` \u2192 `<br>`, `<link \u2026 />` \u2192 `<link \u2026>` on HTML's void elements", "XML tools"},
    {Rule::kSvgData, "svg-data", "SvgData", true, "Shrink inline SVG",
     "Writes the path data of inline SVG drawings in its shortest form with the same numbers (M10 20L30 40 as "
     "M10 20 30 40, 0.5 as .5), and removes the white space between their shapes, which draws nothing; text, "
     "titles, styles and scripts keep theirs. A script that reads a path's d as text, or counts a drawing's text "
     "nodes, finds them shorter.",
     "shortest path data with the same numbers (`M10 20L30 40` \u2192 `M10 20 30 40`), white space between SVG "
     "shapes",
     "scripts that read `d` as text or count text nodes"},
    {Rule::kCssValues, "css-values", "CssValues", true, "Shorten CSS values",
     "Where style sheets are compressed, writes colours, numbers and lengths in their shortest exact form "
     "(rgb(0,0,0) as #000, #c0c0c0 as silver, 0.50 as .5, 0px as 0) and url(\"a.png\") as url(a.png). Custom "
     "properties, selectors and calc() stay as they are. A script that reads a style's text back, rather than "
     "its value, sees the shorter form.",
     "`rgb(0,0,0)` \u2192 `#000`, `#c0c0c0` \u2192 `silver`, `0.50` \u2192 `.5`, `0px` \u2192 `0`, quotes off "
     "`url()`",
     "scripts that read a style's text, not its value"},
    {Rule::kScripts, "scripts", "Scripts", true, "Compress scripts",
     "Removes white space and comments from scripts and JSON data in <script> elements where every token reads "
     "as it did, and writes escaped slashes and ampersands in strings plain; licence comments stay, and a script "
     "it cannot read stays as it came. A script that reads its own text (Function.prototype.toString) sees the "
     "shorter one.",
     "JavaScript white space and comments in `<script>`, `\\/` and `\\u002F` in strings, JSON white space",
     "scripts that read their own source text"},
};

inline constexpr std::size_t kRuleCount = std::size(kRules);

constexpr std::size_t ruleIndex(Rule rule) { return static_cast<std::size_t>(rule); }

// Each row stands at its enumerator's place, so a switch is found by its
// rule without a search.
static_assert(
    [] {
      for (std::size_t i = 0; i < kRuleCount; ++i)
        if (ruleIndex(kRules[i].rule) != i) return false;
      return true;
    }(),
    "the rows of kRules follow the enumerators of Rule");

// The row whose --rule name is `name`, or none.
constexpr const RuleRow* findRule(std::string_view name) {
  for (const RuleRow& row : kRules)
    if (std::string_view(row.name) == name) return &row;
  return nullptr;
}

// How a file is read: as a whole page, or as a fragment (a partial that a
// template includes in a page), whose end stays as it is. By default the
// partials rule decides: a file with no doctype and no html, head or body
// tag is a fragment where it is on, and every file a page where it is off.
enum class FileReading : unsigned char { ByRule, Fragment, Document };

// One switch per rule, every one off until set.
struct RuleSwitches {
  std::array<bool, kRuleCount> on{};

  constexpr bool operator[](Rule rule) const { return on[ruleIndex(rule)]; }
  constexpr bool& operator[](Rule rule) { return on[ruleIndex(rule)]; }
  friend constexpr bool operator==(const RuleSwitches&, const RuleSwitches&) = default;
};

}  // namespace trimlet
