// Fuzzes the HTML scanner and the whole optimizing pass, with a rule set
// drawn from the end of each input and the rest of it as the page.
//
// Checked on every input:
// - Scanning loses nothing and never fails: the token texts (all kept, as
//   in a verbatim region) joined are the input up to its first byte 0, and
//   scanning in place and byte by byte gives the same tokens.
// - The pass ends with a result or with its one documented failure, a byte
//   0 in the input (code 1). The store flag is as it was before the pass.
// - No text is lost. For a rule set that removes and renames no tag and
//   converts no colour (every other switch and list drawn freely), the pass
//   drops only white space, comments and quotes around values, so
//       significant(output) == significant(input)
//   where significant() scans a text, leaves out its white-space and comment
//   tokens and the single quotes around values, joins the texts of the
//   others and removes every blank, TAB, CR, LF and double quote from the
//   result. A comment that the pass rewrites
//   must still scan as a comment, and no text may turn into one. (Input
//   where a script's or a style's text is cut by the automaton otherwise
//   than by a parser is left out: the pass reads on from the parser's end
//   of that text, this check from the automaton's.)
// - The later rules (optional tags, invisible white space, character
//   references, empty values, style sheets, boolean and redundant
//   attributes, template fragments), each switched on at random, keep the
//   document: for input whose tags the scanner reads as a parser does, and
//   with the shipped list of elements copied verbatim, the output parses
//   (Gumbo) to the same document as the output of the same rule set with
//   the later rules off, wherever that output keeps the input's; boolean
//   attributes compare by presence and redundant attributes may go when
//   those rules are on. Where only the rules that drop white space or copy
//   fragments are on, the text check above holds too.
// - The page keeps its document: for a rule set that changes no text on
//   purpose, keeps the shipped elements' text and the comments that hold
//   script or style, and input whose tags the scanner reads as a parser
//   does, the output parses (Gumbo) to the same document as the input, as
//   --verify compares them.
// - The output is a fixed point: with the shipped settings, and with those
//   and every later rule on, a second run over the output of a first
//   changes no byte.
// - The classic rules (the same rule set with the later rules off) keep
//   every attribute, as a parser reads the input whose tags the scanner
//   reads as it does, and the fallback text of iframe, noembed and
//   noframes byte for byte: a parser reads that text as text.
#include <fuzzer/FuzzedDataProvider.h>
#include <gumbo.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scanner/token_dump.h"
#include "fuzz_support.h"
#include "rules/element_traits.h"
#include "rules/markup_ends.h"
#include "rules/page_charset.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"
#include "scanner/html_scanner.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"
#include "verify/html_equivalence.h"

namespace {

using S = HTML::HTMLScanner;

// Elements whose text the shipped settings copy as it is.
const char* const kVerbatimTags[] = {"pre", "textarea", "title", "script", "style"};
// The same in the masks over kTagNames, and script and style among the
// elements whose comments stay.
constexpr std::uint16_t kVerbatimMask = 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6 | 1u << 10;
constexpr std::uint16_t kScriptAndStyleMask = 1u << 4 | 1u << 5;

// The later rules, one bit each in the byte that switches them, in the order
// of kRules (the seeds keep their meaning while new rules go at its end);
// the rules past the eighth take the spare high bits of the byte of
// switches (5 and 6), then of the colours' byte and of the renaming's byte
// (4 to 7 each: those bytes use their low four bits).
constexpr unsigned kRulesInByte = 8;
constexpr unsigned kRulesInSwitches = 2;
constexpr unsigned kRulesInSpareNibble = 4;
static_assert(trimlet::kRuleCount <= kRulesInByte + kRulesInSwitches + 2 * kRulesInSpareNibble,
              "the later rules fit in their bits");
constexpr std::uint8_t bitOf(trimlet::Rule rule) {
  return trimlet::ruleIndex(rule) < kRulesInByte ? std::uint8_t(1u << trimlet::ruleIndex(rule)) : 0;
}
constexpr std::uint8_t kBooleanAttributes = bitOf(trimlet::Rule::kBooleanAttributes);
constexpr std::uint8_t kRedundantAttributes = bitOf(trimlet::Rule::kRedundantAttributes);
// Rules that leave the significant text as it is: they drop white space or
// copy text untouched.
constexpr std::uint8_t kTextKeepingRules =
    bitOf(trimlet::Rule::kInvisibleWhiteSpace) | bitOf(trimlet::Rule::kTemplateFragments);

// Bytes of text shown on each side of a difference.
constexpr std::size_t kExcerptBytes = 40;

// The rules past the eighth leave the significant text as it is (they merge
// white space, keep partials whole, shrink markup in pre while its text
// reads the same, drop white space between svg shapes, or shorten CSS
// values only where style-sheets, a rule of the first byte, minifies), as
// kTextKeepingRules asks; those that do not, laterRulesKeepText() names.
struct RuleBytes {
  std::uint8_t laterRules, switches, colours, renameTo;
};
void switchLaterRules(HTML::Trimcore& rules, const RuleBytes& bytes) {
  for (const trimlet::RuleRow& row : trimlet::kRules) {
    const std::size_t index = trimlet::ruleIndex(row.rule);
    bool on;
    if (index < kRulesInByte) {
      on = bytes.laterRules & bitOf(row.rule);
    } else if (index < kRulesInByte + kRulesInSwitches) {
      on = bytes.switches & (1u << (5 + index - kRulesInByte));
    } else {
      const std::size_t spare = index - kRulesInByte - kRulesInSwitches;
      const std::uint8_t byte = spare < kRulesInSpareNibble ? bytes.colours : bytes.renameTo;
      on = byte & (1u << (4 + spare % kRulesInSpareNibble));
    }
    rules.setOn(row.rule, on);
  }
}

// Whether the rules past the eighth that are on leave the significant text
// as it is, as kTextKeepingRules asks: partials and merged white space do;
// attribute values (references, quotes) and void slashes change it.
bool laterRulesKeepText(const HTML::Trimcore& rules) {
  // Scripts lose comments and escapes that read the same: their tokens are
  // the script fuzzer's to check.
  return !rules.isOn(trimlet::Rule::kAttributeValues) && !rules.isOn(trimlet::Rule::kVoidSlashes) &&
         !rules.isOn(trimlet::Rule::kScripts);
}

// A second run over the output of a first changes nothing, with the shipped
// settings, or with those and every later rule on.
void checkFixedPoint(const std::string& html, bool everyRule) {
  HTML::Trimcore rules;
  rules.loadDefaults();
  if (everyRule)
    for (const trimlet::RuleRow& row : trimlet::kRules) rules.setOn(row.rule, true);
  std::string once, twice;
  try {
    rules.processInto(html, once);
    // A browser reads the encoding a page declares in its first 1,024
    // bytes; where the shorter output brings a declaration into them, a
    // browser reads the output otherwise than the input, and a second run
    // rightly writes characters the first kept as references.
    if (HTML::sniffPageCharset(once) != HTML::sniffPageCharset(html)) return;
    rules.processInto(once, twice);
  } catch (const cpp_ptk::Exception&) {
    // Input that does not scan, or an output that does not scan again: the
    // checks above report the latter.
    return;
  }
  if (once == twice) return;
  const auto at = std::mismatch(once.begin(), once.end(), twice.begin(), twice.end());
  const std::size_t from = static_cast<std::size_t>(at.first - once.begin());
  const std::size_t start = from < kExcerptBytes ? 0 : from - kExcerptBytes;
  trimlet_fuzz::fail(std::string("a second run changed the output (") + (everyRule ? "every rule" : "shipped") +
                     ") at byte " + std::to_string(from) +
                     ":\n  first:  " + trimlet_fuzz::printable(once.substr(start, 2 * kExcerptBytes)) +
                     "\n  second: " + trimlet_fuzz::printable(twice.substr(start, 2 * kExcerptBytes)));
}

// Names the rule lists draw from: common tags, the ones the pass treats
// specially, and odd names a settings document may hold.
const char* const kTagNames[] = {"p",  "b", "font",  "pre", "script",   "style", "textarea", "br",
                                 "td", "a", "title", "!--", "!doctype", "x",     "",         "P"};
constexpr unsigned kTagNameCount = sizeof kTagNames / sizeof kTagNames[0];
const char* const kColorAttributes[] = {"color", "bgcolor", "text", "COLOR"};
struct ColorDef {
  const char* name;
  unsigned long value;
};
const ColorDef kColorDefs[] = {{"red", 0xFF0000},     {"tan", 0xD2B48C}, {"black", 0},
                               {"fuchsia", 0xFF00FF}, {"Navy", 0x80},    {"big", 0x1FF0000}};

struct Token {
  unsigned id;
  std::string text;
  bool operator==(const Token&) const = default;
};

struct Scan {
  std::vector<Token> tokens;
  int errorCode = 0;  // 0 when the whole input was scanned
  bool operator==(const Scan&) const = default;
};

// Every token with its text, from content mode as a pass starts.
template <class Provider>
Scan scan(const std::string& text) {
  const bool saved = S::f_spaceCRLFStore;
  S::f_spaceCRLFStore = true;
  Scan result;
  Provider source(text);
  HTML::HTMLScannerTempl<Provider> scanner;
  try {
    scanner.setFirstStartState(S::ContentModeStart);
    scanner.init(source);
    for (;;) {
      cpp_ptk::Token* token = scanner.nextToken();
      if (token->getId() == S::EndOfInput) break;
      result.tokens.push_back({token->getId(), token->getText()});
      scanner.releaseToken(token);
    }
  } catch (const cpp_ptk::ScannerException& e) {
    result.errorCode = e.getCode();
  }
  S::f_spaceCRLFStore = saved;
  return result;
}

std::string significant(const Scan& scanned) {
  std::string out;
  for (const Token& token : scanned.tokens) {
    if (token.id == S::Blanks || token.id == S::LineBreaks || token.id == S::Comment) continue;
    // Quote removal takes single quotes off a value as it takes double ones.
    std::string_view text = token.text;
    if (token.id == S::QuotedSpaced && text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
      text = text.substr(1, text.size() - 2);
    for (char c : text)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '"') out += c;
  }
  return out;
}

void checkScanner(const std::string& html, const Scan& inPlace) {
  const Scan byteByByte = scan<trimlet_test::ByteByByteProvider>(html);
  if (!(byteByByte == inPlace)) trimlet_fuzz::fail("scanning in place and byte by byte differ");
  std::string joined;
  for (const Token& token : inPlace.tokens) joined += token.text;
  const std::string_view untilZero(html.data(), html.find('\0') == std::string::npos ? html.size() : html.find('\0'));
  if (inPlace.errorCode != 0) trimlet_fuzz::fail("the scanner failed");
  if (joined != untilZero) trimlet_fuzz::fail("the tokens do not add up to the input");
}

// Whether the page ends in "</" (read between tags) and white space: a
// bogus comment to a parser, while "</" at the end is text.
bool endsInLessThanSlashAndWhiteSpace(const Scan& scanned) {
  const std::size_t n = scanned.tokens.size();
  if (n < 2) return false;
  const unsigned last = scanned.tokens[n - 1].id;
  return (last == S::Blanks || last == S::LineBreaks) && scanned.tokens[n - 2].id == S::Text &&
         scanned.tokens[n - 2].text == "</";
}

// Whether the automaton cuts the text of every element that holds text only
// (script, style, title...) where a parser ends it, so that the pass and a
// plain scan read on from the same place.
bool textElementsReadAsAParserDoes(const std::string& html, const Scan& scanned) {
  std::size_t at = 0;  // where the current token starts
  HTML::ElementId pending = HTML::ElementId::Other;
  std::size_t readUpTo = 0;
  for (const Token& token : scanned.tokens) {
    const std::size_t next = at + token.text.size();
    if (token.id == S::TagOpen && at >= readUpTo) {
      // A "<name" inside the tag in progress does not end it.
      const HTML::ElementId id = HTML::elementId(std::string_view(token.text).substr(1));
      if (HTML::hasTrait(id, HTML::Trait::RawText | HTML::Trait::EscapableRawText)) pending = id;
    } else if ((token.id == S::TagEnd || token.id == S::EmptyTagEnd) && pending != HTML::ElementId::Other) {
      const std::size_t end = HTML::rawTextEnd(html, next, HTML::elementName(pending));
      if (!HTML::tokensMeetAt(html, next, end)) return false;
      readUpTo = end;
      pending = HTML::ElementId::Other;
    }
    at = next;
  }
  return true;
}

// Whether the scanner reads every tag as a parser does: inside a tag, a
// quote opens only a value after "=", names hold no quote, "<" or "`", and
// no "<name" starts before the tag's end. Where they part ways the pass
// rewrites what a parser reads as other markup, with or without the later
// rules; the meaning check (--verify) is what catches that.
bool tagsReadAsAParserDoes(const Scan& scanned) {
  bool inTag = false;
  unsigned last = 0;  // the last token in the tag other than white space
  for (const Token& token : scanned.tokens) {
    const unsigned id = token.id;
    if (id == S::Blanks || id == S::LineBreaks) continue;
    if (!inTag) {
      if (id == S::TagOpen || (id == S::TagClose && !token.text.ends_with('>'))) inTag = true;
      last = id;
      continue;
    }
    switch (id) {
      case S::TagEnd:
      case S::EmptyTagEnd:
        inTag = false;
        break;
      case S::Quoted:
      case S::QuotedSpaced:
        if (last != S::Equals) return false;
        break;
      case S::Word:
        if (token.text.find_first_of("\"'<`") != std::string::npos) return false;
        break;
      case S::Equals:
        if (last == S::Equals) return false;
        break;
      default:
        return false;
    }
    last = id;
  }
  return true;
}

// The meaning check's options for the later rules in force, as --verify
// sets them; `cssValues` tells whether CSS values were shortened.
trimlet::verify::CompareOptions compareOptionsFor(const HTML::Trimcore& rules, std::uint8_t laterRules, bool blockSpace,
                                                  bool svgData, bool cssValues) {
  trimlet::verify::CompareOptions options;
  options.blockSpaceMayGo = blockSpace;
  options.booleanAttributesByPresence = laterRules & kBooleanAttributes;
  options.redundantAttributesMayGo = laterRules & kRedundantAttributes;
  options.svgData = svgData;
  if (cssValues) options.cssValues = trimlet::verify::CssValues::Computed;
  if (laterRules & bitOf(trimlet::Rule::kTemplateFragments)) {
    for (const auto& pair : rules.getTemplateDelimiters())
      options.templateDelimiters.push_back({pair.open, pair.close});
  }
  return options;
}

// The output parses to the input's document, as --verify compares them.
void checkSameDocument(const HTML::Trimcore& rules, const std::string& html, const std::string& output,
                       std::uint8_t laterRules) {
  const auto result = trimlet::verify::compareHtml(
      html, output,
      compareOptionsFor(rules, laterRules, rules.isOn(trimlet::Rule::kBlockWhiteSpace),
                        rules.isOn(trimlet::Rule::kSvgData), rules.isOn(trimlet::Rule::kCssValues)));
  if (!result.equal() && result.difference->kind != trimlet::verify::DifferenceKind::PastLimits)
    trimlet_fuzz::fail("the page changed its document: " + trimlet::verify::describe(*result.difference));
}

// The text of every iframe, noembed and noframes element of the document
// that `html` parses to, in document order, one line each.
std::string fallbackTexts(const std::string& html) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
  std::string texts;
  std::vector<const GumboNode*> stack{output->root};
  while (!stack.empty()) {
    const GumboNode* node = stack.back();
    stack.pop_back();
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) continue;
    const GumboElement& element = node->v.element;
    const GumboTag tag = element.tag;
    if (element.tag_namespace == GUMBO_NAMESPACE_HTML &&
        (tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_NOEMBED || tag == GUMBO_TAG_NOFRAMES)) {
      texts += gumbo_normalized_tagname(tag);
      texts += ": ";
      for (unsigned i = 0; i < element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
        if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) texts += child->v.text.text;
      }
      texts += '\n';
    }
    for (unsigned i = element.children.length; i-- > 0;)
      stack.push_back(static_cast<const GumboNode*>(element.children.data[i]));
  }
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return texts;
}

// The classic rules rewrite white space, comments and quotes, and never an
// attribute a parser reads or the fallback text of an iframe.
void checkClassicRules(const std::string& html, const std::string& classic) {
  const auto result = trimlet::verify::compareHtml(html, classic);
  if (!result.equal() && result.difference->kind == trimlet::verify::DifferenceKind::Attribute)
    trimlet_fuzz::fail("the classic rules changed an attribute: " + trimlet::verify::describe(*result.difference));
  const std::string before = fallbackTexts(html), after = fallbackTexts(classic);
  if (before != after) {
    trimlet_fuzz::fail("the classic rules changed fallback text:\n  input:  " + trimlet_fuzz::printable(before) +
                       "\n  output: " + trimlet_fuzz::printable(after));
  }
}

// Each list takes the names whose bit is set in its mask.
template <class Add>
void addNames(std::uint16_t mask, Add add) {
  for (unsigned i = 0; i < kTagNameCount; ++i)
    if (mask & (1u << i)) add(kTagNames[i]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto switches = provider.ConsumeIntegral<std::uint8_t>();
  const auto notCompress = provider.ConsumeIntegral<std::uint16_t>();
  const auto keepComments = provider.ConsumeIntegral<std::uint16_t>();
  const auto toDelete = provider.ConsumeIntegral<std::uint16_t>();
  const auto toRename = provider.ConsumeIntegral<std::uint16_t>();
  const auto renameTo = provider.ConsumeIntegral<std::uint8_t>();
  const auto colours = provider.ConsumeIntegral<std::uint8_t>();
  const auto laterRules = provider.ConsumeIntegral<std::uint8_t>();
  const std::string html = provider.ConsumeRemainingBytesAsString();

  const Scan scanned = scan<cpp_ptk::SimpleStringProvider>(html);
  checkScanner(html, scanned);

  HTML::Trimcore rules;
  rules.setCompressComments(switches & 1);
  rules.setDeleteComments(switches & 2);
  rules.setDeleteQuotes(switches & 4);
  // The shipped prefixes of comments that stay: includes, conditional
  // comments and ! comments.
  if (switches & 128) rules.setKeptCommentPrefixes({"#", "[if", "<![endif]", "!"});
  // Tags removed or renamed and colours rewritten change text on purpose:
  // such rule sets are run for crashes only.
  const bool changesText = switches & 8;
  rules.setConvertColors(changesText && (switches & 16));
  addNames(notCompress, [&](const char* name) { rules.addNotCompressTag(name, true); });
  addNames(keepComments, [&](const char* name) { rules.addSuppressedRemoveCommentTag(name, true); });
  if (changesText) {
    addNames(toDelete, [&](const char* name) { rules.addDeletingTag(name, true); });
    addNames(toRename, [&](const char* name) { rules.addChangeTag(name, kTagNames[renameTo % kTagNameCount], true); });
  }
  // The high four bits of these two bytes switch later rules.
  static_assert(sizeof kColorAttributes / sizeof kColorAttributes[0] <= 8 - kRulesInSpareNibble);
  static_assert(kTagNameCount <= 1u << (8 - kRulesInSpareNibble));
  for (unsigned i = 0; i < sizeof kColorAttributes / sizeof kColorAttributes[0]; ++i)
    if (colours & (1u << i)) rules.addColorAttribute(kColorAttributes[i], true);
  for (const ColorDef& def : kColorDefs) rules.addColorDef(def.name, def.value, true);
  if (laterRules != 0) {
    // The document check needs the shipped keeping of verbatim text: a rule
    // set that folds white space in pre or script changes the document on
    // purpose.
    for (const char* name : kVerbatimTags) rules.addNotCompressTag(name, true);
    for (const char* name : {"script", "style"}) rules.addSuppressedRemoveCommentTag(name, true);
  }
  switchLaterRules(rules, {laterRules, switches, colours, renameTo});
  const bool blockSpace = rules.isOn(trimlet::Rule::kBlockWhiteSpace);
  const bool svgData = rules.isOn(trimlet::Rule::kSvgData);
  const bool cssValues = rules.isOn(trimlet::Rule::kCssValues);

  const bool storeFlag = S::f_spaceCRLFStore;
  bool finished = true;
  try {
    rules.process(html, trimlet_fuzz::scratchFile());
  } catch (const cpp_ptk::ScannerException&) {
    trimlet_fuzz::fail("the scanner failed in the pass");
  } catch (const cpp_ptk::Exception& e) {
    if (e.getCode() != 1 || html.find('\0') == std::string::npos) trimlet_fuzz::fail("unexpected failure");
    finished = false;
  }
  if (S::f_spaceCRLFStore != storeFlag) trimlet_fuzz::fail("the pass left the store flag changed");
  if (!finished) return 0;
  if (html.find('\0') != std::string::npos) trimlet_fuzz::fail("a byte 0 was not refused");
  checkFixedPoint(html, laterRules & 1);

  if (changesText) return 0;
  const std::string output = trimlet_fuzz::readScratch();
  if (endsInLessThanSlashAndWhiteSpace(scanned)) {
    const std::size_t text = output.find_last_not_of(" \t\n\r\f");
    if (text == std::string::npos || text + 1 == output.size() || !output.substr(0, text + 1).ends_with("</"))
      trimlet_fuzz::fail("\"</\" and white space at the end lost the white space: \"</\" alone is text");
  }
  const Scan rescanned = scan<cpp_ptk::SimpleStringProvider>(output);
  if (rescanned.errorCode != 0) trimlet_fuzz::fail("the output does not scan");
  if ((laterRules & ~kTextKeepingRules) == 0 && laterRulesKeepText(rules) &&
      textElementsReadAsAParserDoes(html, scanned)) {
    const std::string before = significant(scanned), after = significant(rescanned);
    if (before != after) {
      const auto at = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
      const std::size_t from = static_cast<std::size_t>(at.first - before.begin());
      const std::size_t start = from < kExcerptBytes ? 0 : from - kExcerptBytes;
      trimlet_fuzz::fail("text lost or changed at byte " + std::to_string(from) + " of the text:\n  input:  " +
                         trimlet_fuzz::printable(before.substr(start, 2 * kExcerptBytes)) +
                         "\n  output: " + trimlet_fuzz::printable(after.substr(start, 2 * kExcerptBytes)));
    }
  }
  if (!tagsReadAsAParserDoes(scanned)) return 0;
  const bool keepsShippedText = laterRules != 0 || ((notCompress & kVerbatimMask) == kVerbatimMask &&
                                                    (keepComments & kScriptAndStyleMask) == kScriptAndStyleMask);
  if (keepsShippedText) checkSameDocument(rules, html, output, laterRules);
  bool anyLaterRule = false;
  for (const trimlet::RuleRow& row : trimlet::kRules) anyLaterRule = anyLaterRule || rules.isOn(row.rule);
  std::string without = output;
  if (anyLaterRule) {
    switchLaterRules(rules, {});
    rules.process(html, trimlet_fuzz::scratchFile());
    without = trimlet_fuzz::readScratch();
  }
  checkClassicRules(html, without);
  if (laterRules != 0) {
    // Against the same rule set without the later rules, where that keeps
    // the document: where it does not (a rule set that folds white space
    // in an element a script stands in, say), what follows is the
    // business of --verify, not of the later rules.
    if (!trimlet::verify::compareHtml(html, without).equal()) return 0;
    const auto result = trimlet::verify::compareHtml(
        without, output, compareOptionsFor(rules, laterRules, blockSpace, svgData, cssValues));
    if (!result.equal() && result.difference->kind != trimlet::verify::DifferenceKind::PastLimits) {
      trimlet_fuzz::fail("the later rules changed the document: " + trimlet::verify::describe(*result.difference));
    }
  }
  return 0;
}
