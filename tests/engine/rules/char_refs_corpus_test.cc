// Character references in their shortest form, checked by an HTML5 parser:
// crafted and random fragments, and every text and attribute value of the
// corpus pages, read back the same after rewriting.
#include <gtest/gtest.h>
#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ascii.h"
#include "corpus.h"
#include "rules/char_refs.h"
#include "rules/page_charset.h"
#include "scanner/buffered_scanner_templ.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"
#include "temp_dir.h"
#include "verify/html_equivalence.h"

namespace {

namespace fs = std::filesystem;
using HTML::CharRefContext;
using HTML::CharRefPlace;

// Shortens one whole run as it would sit in a page of the given charset. beforeUnknown and openEnd
// are both false, the settings tokenEdits gives attribute values, while text tokens there get
// openEnd true. The fragment tests and collectEdits always pass complete runs through here.
std::string rewrite(std::string_view run, CharRefPlace place, bool utf8) {
  CharRefContext context;
  context.place = place;
  context.utf8 = utf8;
  context.beforeUnknown = false;
  context.openEnd = false;
  std::string out;
  HTML::shortenCharRefs(run, context, out);
  return out;
}

// One place a fragment can go: the markup before it, the markup after it, and the CharRefPlace the
// shortener is told.
struct Wrapper {
  CharRefPlace place;
  const char* head;
  const char* tail;
};

// Every page declares UTF-8, matching the utf8 flag checkFragment passes. Text goes both in a p,
// where tags can open, and in a title, whose text the HTML standard reads as RCDATA: references
// are decoded there but no tag opens. Each attribute form wraps the title attribute of a p.
const Wrapper kWrappers[] = {
    {CharRefPlace::Text, "<!DOCTYPE html><meta charset=utf-8><body><p>", "</p>"},
    {CharRefPlace::Text, "<!DOCTYPE html><meta charset=utf-8><title>", "</title>"},
    {CharRefPlace::DoubleQuotedValue, "<!DOCTYPE html><meta charset=utf-8><body><p title=\"", "\">x</p>"},
    {CharRefPlace::SingleQuotedValue, "<!DOCTYPE html><meta charset=utf-8><body><p title='", "'>x</p>"},
    {CharRefPlace::UnquotedValue, "<!DOCTYPE html><meta charset=utf-8><body><p title=", ">x</p>"},
};

// Text runs hold no markup: no "<" that opens a tag or comment.
bool isTextRun(std::string_view fragment) {
  // A "<" opens markup only when a letter, "!", "/" or "?" follows it. A "<" at the very end is
  // taken as followed by a space and allowed. So "1<2" passes and "a<b" is rejected.
  for (std::size_t i = fragment.find('<'); i != std::string_view::npos; i = fragment.find('<', i + 1)) {
    const char next = i + 1 < fragment.size() ? fragment[i + 1] : ' ';
    if (std::isalpha(static_cast<unsigned char>(next)) || next == '!' || next == '/' || next == '?') return false;
  }
  return true;
}

// Rejects the empty fragment and any with white space, a quote, "=", "<", ">" or a backtick; white
// space or ">" would end the unquoted value before the fragment does.
bool fitsUnquoted(std::string_view fragment) {
  return !fragment.empty() && fragment.find_first_of(" \t\n\f\r\"'=<>`") == std::string_view::npos;
}

// The decoded value of the first attribute or the text of the first
// element with one text child, below `node`.
const char* firstReading(const GumboNode* node, bool attribute) {
  // Searches depth first in document order and returns the first hit, with only p and title
  // elements as targets. With attribute true it returns such an element's first attribute. With
  // false it needs exactly one child, a text node, and otherwise returns null, which turns the
  // decoder check off for that fragment.
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_DOCUMENT) return nullptr;
  if (node->type == GUMBO_NODE_ELEMENT) {
    const GumboElement& element = node->v.element;
    const bool target = element.tag == GUMBO_TAG_P || element.tag == GUMBO_TAG_TITLE;
    if (target && attribute && element.attributes.length > 0)
      return static_cast<const GumboAttribute*>(element.attributes.data[0])->value;
    if (target && !attribute && element.children.length == 1) {
      const auto* child = static_cast<const GumboNode*>(element.children.data[0]);
      if (child->type == GUMBO_NODE_TEXT) return child->v.text.text;
    }
  }
  const GumboVector& children =
      node->type == GUMBO_NODE_DOCUMENT ? node->v.document.children : node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i)
    if (const char* found = firstReading(static_cast<const GumboNode*>(children.data[i]), attribute)) return found;
  return nullptr;
}

// For each place the fragment fits unchanged, the wrapped page and its shortened copy must parse
// to the same tree under compareHtml. Then decodeCharRefs must read the original fragment as Gumbo
// did.
void checkFragment(const std::string& fragment) {
  for (const Wrapper& wrapper : kWrappers) {
    if (wrapper.place == CharRefPlace::Text && !isTextRun(fragment)) continue;
    if (wrapper.place == CharRefPlace::UnquotedValue && !fitsUnquoted(fragment)) continue;
    // A quote of the attribute's own kind would close it inside the fragment.
    if (wrapper.place == CharRefPlace::DoubleQuotedValue && fragment.find('"') != std::string::npos) continue;
    if (wrapper.place == CharRefPlace::SingleQuotedValue && fragment.find('\'') != std::string::npos) continue;
    SCOPED_TRACE("«" + fragment + "» in «" + wrapper.head + "»");
    const std::string shortened = rewrite(fragment, wrapper.place, true);
    const std::string original = wrapper.head + fragment + wrapper.tail;
    const std::string optimized = wrapper.head + shortened + wrapper.tail;
    const auto result = trimlet::verify::compareHtml(original, optimized);
    // The message after EXPECT_TRUE is built only when the check fails, so result.difference is
    // read only when the pages differ.
    EXPECT_TRUE(result.equal()) << "shortened to «" << shortened
                                << "»: " << trimlet::verify::describe(*result.difference);

    // The decoder the rewriting checks itself with reads as the parser.
    const bool attribute = wrapper.place != CharRefPlace::Text;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, original.data(), original.size());
    const char* reading = firstReading(output->document, attribute);
    // HTML input preprocessing turns a raw CR, alone or before LF, into one LF before any
    // reference is read, so Gumbo's reading would not hold it. Such fragments, and those with "<",
    // skip the comparison.
    if (reading && fragment.find('<') == std::string::npos && fragment.find('\r') == std::string::npos) {
      EXPECT_EQ(HTML::decodeCharRefs(fragment, wrapper.place), reading);
    }
    // reading points into Gumbo's tree, so it is used before the tree is freed.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
}

// The fragments try references with and without ";", and names read without a semicolon, whole or
// as a shorter prefix. They also try numeric references the parser replaces or remaps, text that a
// shortened "&amp;" would join into a new reference, and references next to "<" that must not
// become markup.
TEST(CharRefsCorpusTest, CraftedFragmentsReadTheSame) {
  const char* fragments[] = {
      "&#39;",
      "&#x27;",
      "&apos;",
      "&quot;",
      "&gt;",
      "&lt;",
      "&amp;",
      "a&amp;b",
      "&amp;copy",
      "&amp;copy=1",
      "?a=1&amp;copy=2",
      "&amp;copyx",
      "&amp;&#97;mp;",
      "&amp;#39;",
      "&amp;am",
      "&amp;notit",
      "&notin",
      "&notit;",
      "&copy",
      "&copy=",
      "&copy&#61;",
      "&#150;",
      "&#128;",
      "&#129;",
      "&#0;",
      "&#x110000;",
      "&#xD800;",
      "&#xFFFE;",
      "&#xFEFF;",
      "&#1;",
      "&#13;",
      "&#10;",
      "&#x000041;",
      "&fjlig;",
      "&NotEqualTilde;",
      "&nbsp;",
      "&#8212;",
      "&#x1F600;",
      "<&#33;--",
      "<&#x2F;p>",
      "<&#97;>",
      "&lt&#59;",
      "&#39",
      "&#39x",
      "&gt",
      "&AMP;",
      "&ampx",
      "&amp",
      "&#x3D;",
      "&#96;",
      "&#x2F;",
      "&amp;;",
      "&amp;=",
      "&#38;x",
      "&#38;amp;",
      "x&amp;&amp;y",
      "&#99999999999999999999;",
      "&#x;",
      "&#",
      "&",
      "&;",
      "&#x26;lt;",
  };
  for (const char* fragment : fragments) checkFragment(fragment);
}

// A fixed seed gives the same 3000 fragments on every run, so a failure repeats. Each fragment
// glues one to seven pieces, so "&", "amp" and ";" from separate pieces still combine into
// references.
TEST(CharRefsCorpusTest, RandomFragmentsReadTheSame) {
  const char* pieces[] = {"&",      "amp",    ";",      "#",     "x",     "39",    "copy",   "=",   "a",
                          "&#39;",  "&quot;", "&lt;",   "&gt",   "<",     "!",     "/",      "not", "in",
                          "&nbsp;", "&#x2F;", "&#150;", "&amp;", "&#61;", "&#97;", "&#x26;", "lt",  "9"};
  std::mt19937 random(15);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(1, 7);
  for (int i = 0; i < 3000; ++i) {
    std::string fragment;
    for (int n = length(random); n > 0; --n) fragment += pieces[pick(random)];
    checkFragment(fragment);
  }
}

// A byte range of the original page and the text that replaces it.
struct Edit {
  std::size_t offset;
  std::size_t length;
  std::string replacement;
};

// Rewrites every text node and attribute value of a page in place.
void collectEdits(const GumboNode* node, const std::string& page, bool utf8, bool rawParent, std::vector<Edit>& edits) {
  // Gumbo's original_text and original_value point into the buffer it parsed, which is page
  // itself, so their offsets are page offsets. A piece with no data, or one outside page, is
  // skipped.
  const auto offsetOf = [&](const char* data) { return static_cast<std::size_t>(data - page.data()); };
  const auto inPage = [&](const GumboStringPiece& piece) {
    return piece.data && piece.data >= page.data() && piece.data + piece.length <= page.data() + page.size();
  };
  if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
    const GumboStringPiece& text = node->v.text.original_text;
    const std::string_view source(text.data, text.length);
    // Text under an element that does not decode references is left as it is, and so is any text
    // whose source holds a "<". A run the shortener leaves unchanged gives no edit.
    if (rawParent || !inPage(text) || source.find('<') != std::string_view::npos) return;
    std::string out = rewrite(source, CharRefPlace::Text, utf8);
    if (out != source) edits.push_back({offsetOf(text.data), text.length, std::move(out)});
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
  const GumboElement& element = node->v.element;
  for (unsigned i = 0; i < element.attributes.length; ++i) {
    const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
    const GumboStringPiece& value = attribute->original_value;
    if (!inPage(value) || value.length == 0) continue;
    std::string_view source(value.data, value.length);
    CharRefPlace place = CharRefPlace::UnquotedValue;
    std::size_t offset = offsetOf(value.data);
    // original_value keeps its quotes: for title="&#39;" it is seven characters, so the five
    // inside are shortened and the edit starts one byte later.
    if (source.size() >= 2 && (source[0] == '"' || source[0] == '\'') && source.back() == source[0]) {
      place = source[0] == '"' ? CharRefPlace::DoubleQuotedValue : CharRefPlace::SingleQuotedValue;
      source = source.substr(1, source.size() - 2);
      ++offset;
    } else if (source[0] == '"' || source[0] == '\'') {
      continue;
    }
    std::string out = rewrite(source, place, utf8);
    if (out != source) edits.push_back({offset, source.size(), std::move(out)});
  }
  const char* name = gumbo_normalized_tagname(element.tag);
  // Whether children are raw is decided by each element's own name, and an unknown tag counts as
  // decoding.
  const bool raw = element.tag != GUMBO_TAG_UNKNOWN && !HTML::decodesCharRefsInside(name);
  for (unsigned i = 0; i < element.children.length; ++i)
    collectEdits(static_cast<const GumboNode*>(element.children.data[i]), page, utf8, raw, edits);
}

// Edits are applied in offset order. One that starts inside the range of an edit already applied
// is dropped, so overlapping ranges cannot garble the page; of two at the same offset, only the
// first after sorting is kept. The bytes between edits and after the last one are copied
// unchanged.
std::string applyEdits(const std::string& page, std::vector<Edit>& edits) {
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.offset < b.offset; });
  std::string rewritten;
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    if (edit.offset < copied) continue;
    rewritten.append(page, copied, edit.offset - copied);
    rewritten += edit.replacement;
    copied = edit.offset + edit.length;
  }
  rewritten.append(page, copied);
  return rewritten;
}

// Lowers ASCII letters only, so tag names in any case compare equal.
std::string lowerName(std::string_view name) { return trimlet::asciiLower(name); }

// Rewrites the page token by token, as the optimizing pass sees it: Text
// tokens (cut at white space) and attribute values, outside raw text.
std::vector<Edit> tokenEdits(const std::string& page, bool utf8) {
  using S = HTML::HTMLScanner;
  // The scanner reads the page through the string provider. The buffered scanner in front of it
  // keeps earlier tokens, so a value can be recognised by the token before it.
  std::vector<Edit> edits;
  cpp_ptk::SimpleStringProvider source(page);
  HTML::HTMLScannerTempl<cpp_ptk::SimpleStringProvider> scanner;
  scanner.init(source);
  cpp_ptk::BufferedScannerTempl<HTML::HTMLScannerTempl<cpp_ptk::SimpleStringProvider>> tokens(scanner, 5);
  std::string rawTag;
  // Starting as TagEnd makes text at the very start of the page count as following a tag, not as
  // following unknown text.
  unsigned id = S::TagEnd;
  for (cpp_ptk::Token* token = tokens.nextToken(); token->getId() != S::EndOfInput; token = tokens.nextToken()) {
    // exchange stores the new id and hands back the old one, which the text context below needs.
    const unsigned previous = std::exchange(id, token->getId());
    std::string_view view = token->getView();
    // The open view holds "<" and the name, so substr(1) gives the name. Only the first
    // non-decoding element opened is remembered. Until its own close tag every other token is
    // skipped, and tags opened meanwhile change nothing.
    if (id == S::TagOpen) {
      const std::string name = lowerName(view.substr(1));
      if (rawTag.empty() && !HTML::decodesCharRefsInside(name)) rawTag = name;
      continue;
    }
    if (id == S::TagClose) {
      // A close view is "</name>" or "</name" with no ">". Dropping "</" and a trailing ">" leaves
      // the name, so "</SCRIPT>" ends a raw "script".
      std::string_view name = view.substr(2);
      if (!name.empty() && name.back() == '>') name.remove_suffix(1);
      if (lowerName(name) == rawTag) rawTag.clear();
      continue;
    }
    // The provider scans its own copy of the page.
    const char* base = source.data();
    // Offsets are taken against the provider's buffer, so a view outside it cannot be placed and
    // is skipped.
    if (!rawTag.empty() || view.empty() || view.data() < base || view.data() >= base + source.size()) continue;
    const bool value =
        (id == S::Word || id == S::Quoted || id == S::QuotedSpaced) && tokens.getPrevToken(0)->getId() == S::Equals;
    if (id != S::Text && !value) continue;
    CharRefContext context;
    context.utf8 = utf8;
    if (value) {
      if (view[0] == '"' || view[0] == '\'') {
        // A quoted value needs the same quote at both ends, so "'a" or a lone quote is left alone.
        if (view.size() < 2 || view.back() != view[0]) continue;
        context.place = view[0] == '"' ? CharRefPlace::DoubleQuotedValue : CharRefPlace::SingleQuotedValue;
        view = view.substr(1, view.size() - 2);
      } else {
        context.place = CharRefPlace::UnquotedValue;
      }
      context.beforeUnknown = false;
      context.openEnd = false;
    } else {
      // Right after white space, a tag or a comment nothing is open; text
      // that follows other text (a lone "<") is treated as unknown.
      context.beforeUnknown = !(previous == S::Blanks || previous == S::LineBreaks || previous == S::TagEnd ||
                                previous == S::EmptyTagEnd || previous == S::Comment || previous == S::TagClose);
      context.openEnd = true;
    }
    std::string out;
    // Only runs the shortener reports as changed become edits, placed by the view's offset in the
    // provider's copy, which is the same as in page.
    if (HTML::shortenCharRefs(view, context, out))
      edits.push_back({static_cast<std::size_t>(view.data() - source.data()), view.size(), std::move(out)});
  }
  return edits;
}

// Pages whose sniffed charset is PageCharset::Unsafe are skipped, and the UTF-8 flag is on only
// for pages sniffed as UTF-8.
TEST(CharRefsCorpusTest, EveryCorpusPageRewrittenTokenByTokenReadsTheSame) {
  TRIMLET_NEEDS_CORPUS();
  long long before = 0, after = 0;
  for (const auto& entry : fs::directory_iterator(TRIMLET_CORPUS_DIR)) {
    if (entry.path().extension() != ".html") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string page = trimlet_test::readFile(entry.path().string());
    const HTML::PageCharset charset = HTML::sniffPageCharset(page);
    if (charset == HTML::PageCharset::Unsafe) continue;
    std::vector<Edit> edits = tokenEdits(page, charset == HTML::PageCharset::Utf8);
    // applyEdits sorts the edits itself, so the order the scanner yields them in does not matter.
    const std::string rewritten = applyEdits(page, edits);
    const auto result = trimlet::verify::compareHtml(page, rewritten);
    EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
    before += static_cast<long long>(page.size());
    after += static_cast<long long>(rewritten.size());
  }
  // The corpus as a whole must shrink; a single page that saves nothing does not fail.
  EXPECT_GT(before - after, 0);
  std::cout << "character references alone, token by token: " << before - after << " bytes saved of " << before << '\n';
}

// The same check, with edits found on Gumbo's tree instead of scanner tokens, and savings printed
// per page.
TEST(CharRefsCorpusTest, EveryCorpusTextAndValueReadsTheSame) {
  TRIMLET_NEEDS_CORPUS();
  long long before = 0, after = 0;
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(TRIMLET_CORPUS_DIR)) {
    if (entry.path().extension() != ".html") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string page = trimlet_test::readFile(entry.path().string());
    const HTML::PageCharset charset = HTML::sniffPageCharset(page);
    if (charset == HTML::PageCharset::Unsafe) continue;
    const bool utf8 = charset == HTML::PageCharset::Utf8;

    std::vector<Edit> edits;
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    const GumboVector& children = output->document->v.document.children;
    // Each top-level node starts with no raw parent.
    for (unsigned i = 0; i < children.length; ++i)
      collectEdits(static_cast<const GumboNode*>(children.data[i]), page, utf8, false, edits);
    gumbo_destroy_output(&kGumboDefaultOptions, output);

    const std::string rewritten = applyEdits(page, edits);

    const auto result = trimlet::verify::compareHtml(page, rewritten);
    EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
    std::cout << entry.path().filename().string() << (utf8 ? " (UTF-8)" : " (not UTF-8)") << ": "
              << page.size() - rewritten.size() << " bytes saved of " << page.size() << '\n';
    before += static_cast<long long>(page.size());
    after += static_cast<long long>(rewritten.size());
    ++pages;
  }
  // Requires at least one checked page, so an empty corpus, or one with only PageCharset::Unsafe
  // pages, fails instead of passing with nothing checked.
  ASSERT_GT(pages, 0);
  // The share saved, in percent: 1000 bytes saved of 200000 prints 0.5 %.
  std::cout << "character references alone: " << before - after << " bytes saved of " << before << " ("
            << 100.0 * static_cast<double>(before - after) / static_cast<double>(before) << " %)\n";
}

}  // namespace
