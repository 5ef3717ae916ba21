// The optimizing pass: pulls tokens from the HTML scanner and writes each
// one, a shorter replacement, one blank or line feed for a white-space run,
// or nothing. Each kind of token has a handler of its own in
// OptimizingPass; a new rule for a kind of token goes into its handler.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ascii.h"
#include "rules/attribute_plan.h"
#include "rules/attribute_rules.h"
#include "rules/block_space_proof.h"
#include "rules/char_refs.h"
#include "rules/comment_compression.h"
#include "rules/css_minifier.h"
#include "rules/element_traits.h"
#include "rules/followed_tag.h"
#include "rules/look_ahead.h"
#include "rules/markup_ends.h"
#include "rules/markup_joins.h"
#include "rules/name_buffer.h"
#include "rules/open_elements.h"
#include "rules/page_charset.h"
#include "rules/page_styles.h"
#include "rules/script_tag.h"
#include "rules/space_outline.h"
#include "rules/svg_path.h"
#include "rules/tag_states.h"
#include "rules/template_fragments.h"
#include "rules/text_context.h"
#include "rules/token_text.h"
#include "rules/trimcore.h"
#include "scanner/buffered_scanner_templ.h"
#include "scanner/exception.h"
#include "scanner/file_string_provider_full_read.h"
#include "scanner/html_scanner_templ.h"
#include "scanner/simple_string_provider.h"

namespace HTML {

namespace {

using cpp_ptk::Token;
using S = HTMLScanner;
using trimlet::Rule;

constexpr unsigned kHistorySize = 5;
// Whether an empty value may go is told by this many bytes after it.
constexpr std::size_t kFollowingBytes = 4;

// A pass leaves the scanner's store flag as it found it.
class StoreFlagGuard {
 public:
  StoreFlagGuard() : m_saved(S::f_spaceCRLFStore) {}
  ~StoreFlagGuard() { S::f_spaceCRLFStore = m_saved; }

 private:
  bool m_saved;
};

using trimlet::isAsciiLetter;

// Elements whose inside a parser reads as text up to their end tag, apart
// from noscript (markup without scripts) and plaintext (text to the end).
bool holdsTextOnly(ElementId id) {
  return hasTrait(id, Trait::RawText | Trait::EscapableRawText) && id != ElementId::Noscript &&
         id != ElementId::Plaintext;
}

// Whether a comment's text is closed, not cut off by the end of input.
bool endsComment(std::string_view text) { return text.ends_with("-->") || text.ends_with("--!>"); }

// Sends the output to a sink for one pass. A pass that ends normally calls
// end(), which reports a failed write; one that leaves by exception lets
// the sink go without a word, as its own failure is reported already.
class SinkScope {
 public:
  SinkScope(lib::Output& output, lib::OutputSink& sink) : m_output(output) { m_output.begin(&sink); }
  ~SinkScope() {
    if (!m_ended) m_output.begin(nullptr);
  }
  SinkScope(const SinkScope&) = delete;
  SinkScope& operator=(const SinkScope&) = delete;

  void end() {
    m_ended = true;
    m_output.end();
  }

 private:
  lib::Output& m_output;
  bool m_ended = false;
};

}  // namespace

// An svg element whose shape an attribute holds: a path's d, or the points
// of a polygon or polyline.
enum class SvgShape : unsigned char { None, Path, Points };

// One run of the pass over a token stream. Every handler writes the token
// it is given (and any it consumes on the way) and returns the token to go
// on with.
template <class TTokens>
class OptimizingPass {
 public:
  // `input` is the whole text the tokens come from.
  OptimizingPass(Trimcore& rules, TTokens& tokens, std::string_view input)
      : m_rules(rules),
        m_output(rules.output),
        m_tokens(tokens),
        m_input(input),
        m_attributes(input, rules.isOn(Rule::kBooleanAttributes), rules.isOn(Rule::kRedundantAttributes)),
        m_tagStates(input),
        // Comments compressed by a nested pass are no part of the
        // document's tree: only the outermost pass follows it.
        // The SVG rule reads where a drawing stands from the model too.
        m_track(rules.commentDepth == 0 && (rules.isOn(Rule::kOptionalTags) || rules.isOn(Rule::kInvisibleWhiteSpace) ||
                                            rules.isOn(Rule::kSvgData))),
        m_omitTags(rules.isOn(Rule::kOptionalTags)),
        m_dropWhiteSpace(rules.isOn(Rule::kInvisibleWhiteSpace)),
        // The inside of a comment is no file of its own.
        m_fragment(rules.commentDepth == 0 && rules.readsAsFragment(input)),
        m_mergeSpace(rules.isOn(Rule::kMergedWhiteSpace)),
        m_preMarkup(rules.isOn(Rule::kPreformattedMarkup)),
        m_svgData(rules.commentDepth == 0 && rules.isOn(Rule::kSvgData)),
        m_valueRules((rules.isOn(Rule::kStyleSheets) ? kStyleValues : 0) | (m_svgData ? kShapeValues : 0)) {
    // White space between blocks goes where the page's style sheets prove
    // it invisible; a fragment's page, whose sheets are unknown, proves
    // nothing, and the inside of a comment is no page.
    if (rules.isOn(Rule::kBlockWhiteSpace) && rules.commentDepth == 0 &&
        (rules.isBlockSpaceAlways() ||
         (!m_fragment && proveBlockSpace(input, rules.pageFile) == BlockSpaceVerdict::Invisible))) {
      m_open.setDropsBlockSpace(true);
      m_dropWhiteSpace = true;
      m_track = true;
    }
    m_open.setDropsWhiteSpace(rules.isOn(Rule::kInvisibleWhiteSpace));
    m_open.setFragment(m_fragment);
    // The inside of a comment is no text a reader sees, nor read with
    // references.
    m_charRefs = rules.isOn(Rule::kCharacterReferences) && rules.commentDepth == 0;
    m_valueRefs = rules.isOn(Rule::kAttributeValues) && rules.commentDepth == 0;
    if (m_charRefs || m_valueRefs) {
      const PageCharset charset = sniffPageCharset(input);
      m_charRefs = m_charRefs && charset != PageCharset::Unsafe;
      m_valueRefs = m_valueRefs && charset != PageCharset::Unsafe;
      m_utf8 = charset == PageCharset::Utf8;
    }
    m_readsRefs = m_charRefs || m_valueRefs;
    m_voidSlashes = rules.isOn(Rule::kVoidSlashes) && rules.commentDepth == 0;
    m_context.setFollowsRawText(m_charRefs || m_valueRefs || rules.isOn(Rule::kEmptyValues) ||
                                rules.isOn(Rule::kStyleSheets) || rules.isOn(Rule::kBooleanAttributes) ||
                                rules.isOn(Rule::kRedundantAttributes));
    if (rules.isOn(Rule::kCssValues)) m_styles.setValues(CssValues::Shortened);
    if (rules.isOn(Rule::kTemplateFragments) && !rules.templateDelimiters.empty()) {
      m_finder.emplace(rules.templateDelimiters);
      m_fragments = m_finder->findAll(input);
      m_styles.setFragments(&*m_finder);
    }
    // Template fragments go out unread, so the model of open elements
    // cannot follow a page that has any: it keeps every tag there.
    if (!m_fragments.empty()) m_track = false;
    m_watchTokens = !m_fragments.empty();
  }

  void run() {
    Token* token = m_tokens.nextToken();
    while (token->getId() != S::EndOfInput) {
      m_afterWhiteSpace = std::exchange(m_nextAfterWhiteSpace, false);
      // The end of a start tag whose element holds text only.
      const bool opensText = m_textElement != ElementId::Other && isTagEnd(token->getId());
      const std::size_t textAt = opensText ? positionOf(token) + (token->getId() == S::TagEnd ? 1 : 2) : 0;
      ++m_tokenCount;
      if (m_context.inVerbatim()) {
        if (m_pendingSpace != 0) writePendingSpace(token);
        token = passVerbatim(token);
      } else if (m_watchTokens) [[unlikely]] {
        token = passWatchedToken(token);
      } else {
        token = passContentToken(token);
      }
      if (opensText) token = passTextElement(token, textAt);
      m_atStart = false;
    }
    // A run still waiting goes, as white space at the end of input does.
    // A style sheet cut off by the end of input goes out as it came.
    m_styles.endCutOff(m_output);
  }

 private:
  static bool isTagEnd(unsigned id) { return id == S::TagEnd || id == S::EmptyTagEnd; }

  // A token outside verbatim regions. `kWatched`: one of passWatchedToken().
  template <bool kWatched = false>
  TRIMLET_ALWAYS_INLINE Token* passContentToken(Token* token) {
    // The outline's word on a waiting run, before the token is told to
    // it.
    if (m_pendingSpace != 0)
      m_pendingOutlineKeeps = m_pendingRebuilds || (m_pendingInContent && outlineKeepsBefore(token));
    // Comments and tags settle a run that waits for them themselves.
    if (m_pendingSpace != 0 && !waitsForSpaceDecision(token->getId())) writePendingSpace(token);
    return passToken<kWatched>(token);
  }

  // A token while template fragments lie ahead or a preformatted region is
  // open (m_watchTokens): tokens that reach into a fragment, and the tags
  // and white space of the region, need a look of their own. Apart from the
  // loop, which most pages never leave.
  [[gnu::noinline]] Token* passWatchedToken(Token* token) {
    if (m_nextFragment < m_fragments.size() && startsFragment(token)) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      token = passFragment(token);
    } else {
      if (m_context.inPreformatted()) followPreformatted(token);
      token = passContentToken<true>(token);
    }
    m_watchTokens = m_nextFragment < m_fragments.size() || m_context.inPreformatted();
    return token;
  }

  // Where a token starts in the input; tokens without text keep where
  // their bytes lie.
  std::size_t positionOf(const Token* token) const {
    return static_cast<std::size_t>(token->getView().data() - m_input.data());
  }

  // The text of an element that holds text only (a script, a style, a
  // title...) from `start`, right after its start tag; `token` is the first
  // one after that tag. Where the automaton would cut that text otherwise
  // than a parser (a "<!--" in a script, a "<b" in "a<b"), it goes out as it
  // came and the scanner goes on from the end tag that ends it.
  Token* passTextElement(Token* token, std::size_t start) {
    const ElementId element = std::exchange(m_textElement, ElementId::Other);
    // The tag's end came through a template fragment: the text is past.
    if (token->getId() == S::EndOfInput ? start != m_input.size() : positionOf(token) != start) return token;
    const std::size_t end = rawTextEnd(m_input, start, elementName(element));
    m_textEnd = end;
    if (element == ElementId::Script && m_scriptTagAt != std::string_view::npos) {
      if (Token* next = passScript(std::exchange(m_scriptTagAt, std::string_view::npos), start, end)) return next;
    }
    if (tokensMeetAt(m_input, start, end)) return token;
    m_tokens.discardCurrentToken();
    const std::string_view text = m_input.substr(start, end - start);
    if (m_track && m_open.isReliable()) {
      if (m_open.inRawText()) {
        m_open.textInRawText(text);
      } else {
        m_open.unknown();
      }
    }
    // A style sheet begun here stays empty: its text is written now.
    m_output.write(text);
    m_tokens.getScanner().restartAt(end, S::ContentModeStart);
    return m_tokens.nextToken();
  }

  // The text of a script from `start` to `end` in its shortest form, its
  // start tag at `tagAt`; the scanner goes on from its end tag. nullptr
  // where the text goes on as it came: a kind of script the rule leaves, a
  // text the minifier cannot read, a template fragment in the element, or
  // a script cut off by the end of input.
  [[gnu::noinline]] Token* passScript(std::size_t tagAt, std::size_t start, std::size_t end) {
    // A script cut off by the end of input, or whose end tag is, never runs.
    if (start == end || end == m_input.size()) return nullptr;
    if (markupEnd(m_input, end) == m_input.size() && !m_input.ends_with('>')) return nullptr;
    for (std::size_t i = m_nextFragment; i < m_fragments.size() && m_fragments[i].begin < end; ++i)
      if (m_fragments[i].end > tagAt) return nullptr;
    const std::string_view text(m_input.data() + start, end - start);
    if (!minifyScriptElement(std::string_view(m_input.data() + tagAt, start - tagAt), text, m_scriptText))
      return nullptr;
    m_tokens.discardCurrentToken();
    if (m_track && m_open.isReliable()) {
      if (m_open.inRawText()) {
        m_open.textInRawText(text);
      } else {
        m_open.unknown();
      }
    }
    // The outline hears of the text as written, as it would of its tokens.
    if (!m_scriptText.empty()) m_outline.text();
    m_output.write(m_scriptText);
    m_tokens.getScanner().restartAt(end, S::ContentModeStart);
    return m_tokens.nextToken();
  }

  // Starts the region of an end tag or a bogus comment at `at` (its "</",
  // "<!" or "<?"), in which no character reference is read.
  void startMarkup(std::size_t at) {
    if (m_readsRefs && at >= m_markupEnd) m_markupEnd = markupEnd(m_input, at);
  }
  // Whether the token starts inside such a region.
  bool inMarkup(const Token* token) const { return m_markupEnd != 0 && positionOf(token) < m_markupEnd; }

  // Inlined into the loop above: most tokens take a few steps here, and a
  // call would cost as much.
  template <bool kWatched>
  TRIMLET_ALWAYS_INLINE Token* passToken(Token* token) {
    m_content = false;
    // A model that stopped keeps every tag: it need not be fed any more.
    if (m_track && !m_open.isReliable()) m_track = false;
    if (m_track) {
      if (m_tag.inside || m_open.inRawText()) {
        followInsideTagOrRawText(token);
      } else {
        m_content = true;
      }
    }
    if (m_inOpenTag) watchOpenTag(token);
    switch (token->getId()) {
      case S::Blanks:
      case S::LineBreaks:
        if constexpr (kWatched) {
          if (m_context.inPreformatted() && !inTagInPreformatted(token)) return passPreformattedSpace(token);
        }
        return passWhiteSpace(token);
      case S::Word:
      case S::Quoted:
        if (m_tokens.getPrevToken(0)->getId() == S::Equals) return passAttributeValue(token);
        if (m_attributes.waitsForBooleanName() && token->getId() == S::Word) m_attributes.planOnBooleanName(token);
        if (!m_attributes.empty()) {
          const AttributeAction action = m_attributes.actionFor(token);
          if (action != AttributeAction::Keep) return m_attributes.pass(m_tokens, m_output, token, action);
        }
        if (m_content) followText(token->getView());
        m_output.write(token->getView());
        return m_tokens.nextToken();
      case S::QuotedSpaced:
        // Content the model does not read: it stops.
        if (m_content) m_open.unknown();
        if (m_tokens.getPrevToken(0)->getId() == S::Equals &&
            (isClosedSingleQuoted(token->getView()) ||
             (m_rules.isOn(Rule::kStyleSheets) && !m_tagInRawText && !m_inDeclaration &&
              trimlet::equalsLowerName(m_tokens.getPrevToken(1)->getView(), "style")))) {
          return passAttributeValue(token);
        }
        return passSpacedValue(token);
      case S::Equals:
        if (m_content) followText("=");
        if (m_rules.isOn(Rule::kEmptyValues) && !m_tagInRawText && !m_inDeclaration &&
            m_tokens.getPrevToken(0)->getId() == S::Word && !wordIsValue())
          return passEquals();
        if (m_pendingSpace != 0) writePendingSpace(token);
        m_output.write('=');
        return m_tokens.nextToken();
      case S::Text:
        if (m_content) followText(token->getView());
        m_outline.text();
        return passText(token);
      case S::TagEnd:
      case S::EmptyTagEnd:
        if (m_content) m_open.unknown();
        m_inDeclaration = false;
        if (token->getId() == S::EmptyTagEnd) m_outline.selfClosed();
        if (token->getId() == S::EmptyTagEnd && m_voidTag && dropsSlash(token)) {
          m_output.write('>');
        } else {
          writeAsItCame(m_output, token);
        }
        if (m_styles.sheetNext()) {
          beginStyleSheet();
        } else if (m_verbatimAtTagEnd) {
          m_verbatimAtTagEnd = false;
          const TagName name(m_verbatimAtTagEndId, m_verbatimAtTagEndName);
          if (std::exchange(m_preformattedAtTagEnd, false)) {
            startPreformatted(name, token);
          } else {
            startVerbatim(name);
          }
        } else if (m_rawTextNext != ElementId::Other)
          startVerbatim(TagName(m_rawTextNext, elementName(m_rawTextNext)));
        return m_tokens.nextToken();
      case S::TagOpen:
        return passTagOpen(token);
      case S::TagClose:
        return passTagClose(token);
      case S::Comment:
        return passComment(token);
      default:
        if (m_content) {
          if (token->getId() == S::Text || token->getId() == S::Equals) {
            followText(writtenText(token));
          } else {
            m_open.unknown();
          }
        }
        writeAsItCame(m_output, token);
        return m_tokens.nextToken();
    }
  }

  // Inside a verbatim region every token goes out exactly as it came, up to
  // the closing tag that matches the region's opening tag. Opening tags of
  // the same name nest, except in raw text; an end tag that may be left out
  // is waited for all the same, as keeping white space is always safe.
  TRIMLET_ALWAYS_INLINE Token* passVerbatim(Token* token) {
    if (m_track && !m_open.isReliable()) m_track = false;
    if (m_track) {
      if (m_tag.inside || m_open.inRawText()) {
        followInsideTagOrRawText(token);
      } else {
        followContent(token);
      }
    }
    const unsigned id = token->getId();
    outlineVerbatim(token);
    if (id == S::TagOpen && m_context.nestsInVerbatim(token->getView().substr(1))) {
      // Its own end tag ends it, not the region.
    } else if (id == S::TagClose && m_context.endsVerbatim(closeTagName(token->getView()))) {
      // A script or style copied as it came ends its raw text here too.
      m_context.endRawText(TagName(closeTagName(token->getView())));
      // A preformatted region around it goes on, unless this tag ends it
      // too.
      S::f_spaceCRLFStore =
          m_context.inPreformatted() && !m_context.endsPreformatted(TagName(closeTagName(token->getView())));
      if (m_styles.inSheet()) {
        // An end tag that the end of input cuts off before its ">" is text
        // of the sheet to a parser.
        const std::size_t end = markupEnd(m_input, positionOf(token));
        if (end == m_input.size() && !m_input.ends_with('>'))
          m_styles.endCutOff(m_output);
        else
          m_styles.endSheet(m_output);
      }
    } else if (m_styles.inSheet()) {
      // The style sheet is gathered whole and written at its closing tag.
      const std::string_view punctuation = punctuationText(token->getId());
      m_styles.gather(punctuation.empty() ? token->getView() : punctuation);
      return m_tokens.nextToken();
    }
    writeAsItCame(m_output, token);
    return m_tokens.nextToken();
  }

  // A token copied as it came, for the outline of open elements.
  void outlineVerbatim(Token* token) {
    switch (token->getId()) {
      case S::TagOpen:
        m_outline.startTag(TagName(token->getView().substr(1)));
        return;
      case S::TagClose:
        m_outline.endTag(TagName(closeTagName(token->getView())));
        return;
      case S::EmptyTagEnd:
        m_outline.selfClosed();
        return;
      case S::Text:
        m_outline.text();
        return;
      case S::Blanks:
      case S::LineBreaks:
        m_outline.whiteSpace();
        return;
      default:
        return;
    }
  }

  // From the end of a style element's opening tag, its text is gathered as
  // it came, up to its closing tag.
  void beginStyleSheet() {
    m_styles.beginSheet();
    startVerbatim(TagName(ElementId::Style, "style"));
  }

  // Starts a verbatim region for the element `name`; the current token
  // belongs to it already.
  void startVerbatim(const TagName& name) {
    m_context.startVerbatim(name);
    m_inOpenTag = false;
    m_rawTextNext = ElementId::Other;
    S::f_spaceCRLFStore = true;
  }

  // At the end of the start tag `token` of the element `name`, whose white
  // space is kept and whose markup goes through the rules: starts its
  // preformatted region, unless one is open around it. A parser drops a
  // line feed right after the start tag of pre and listing: from here the
  // pass sees that none comes to stand there.
  void startPreformatted(const TagName& name, Token* token) {
    if (!m_context.inPreformatted()) {
      m_context.startPreformatted(name);
      m_inOpenTag = false;
      m_rawTextNext = ElementId::Other;
      S::f_spaceCRLFStore = true;
      m_watchTokens = true;
    }
    if (name.id == ElementId::Pre || name.id == ElementId::Listing) {
      m_contentStart = positionOf(token) + (token->getId() == S::TagEnd ? 1 : 2);
      m_contentStartWritten = m_output.written();
    }
  }

  // Follows the attributes of an opening tag: a style that keeps white
  // space makes the element a verbatim region from there on.
  void watchOpenTag(Token* token) {
    const unsigned id = token->getId();
    if (id == S::Word || id == S::Quoted || id == S::QuotedSpaced) {
      if (m_tokens.getPrevToken(0)->getId() == S::Equals &&
          trimlet::equalsLowerName(m_tokens.getPrevToken(1)->getView(), "style") &&
          styleKeepsWhiteSpace(token->getView(), m_scratch)) {
        startVerbatim(TagName(
            m_openTagId, m_openTagId == ElementId::Other ? std::string_view(m_openTagName) : elementName(m_openTagId)));
      }
    } else if (!isWhiteSpace(id) && id != S::Equals) {
      m_inOpenTag = false;
    }
  }

  // A white-space run becomes one blank or line feed where it keeps two
  // tokens apart, and nothing elsewhere.
  Token* passWhiteSpace(Token* token) {
    char space = whiteSpaceChar(token->getId());
    // A run kept before a comment or tag that went on is one run with this
    // one in the output.
    if (m_pendingSpace != 0) space = mergedSpace(std::exchange(m_pendingSpace, 0), space);
    Token* prev = m_tokens.getPrevToken(0);
    Token* next = skipWhiteSpace();
    // An attribute left out takes the white space before it along.
    const bool dropped = m_attributes.drops(next);
    bool keep = !dropped && (needsSpace(m_rules, prev, space, next) || keepsAlso(prev, next));
    // So does a "/>" that becomes ">".
    if (keep && m_voidTag && next->getId() == S::EmptyTagEnd && dropsSlash(next)) keep = false;
    if (!keep && !dropped && (prev->getId() == S::Equals || next->getId() == S::Equals))
      keep = keepsAttributesApart(prev->getId() == S::Equals);
    if (keep && m_content) keep = keepsWhiteSpaceRun(next) && !(m_svgData && dropsSvgSpace(prev, next));
    // "</" and white space open a bogus comment; "</" at the end is text.
    if (next->getId() == S::EndOfInput && prev->getId() == S::Text && prev->getView() == "</") keep = true;
    // A byte order mark after white space at the start is text: without
    // the run it would be no content.
    if (prev->getId() == S::EndOfInput && next->getView().starts_with("\xEF\xBB\xBF")) keep = true;
    if (m_inDeclaration && next->getId() != S::EndOfInput) {
      m_wroteSpace = true;
      m_output.write(space);
      m_nextAfterWhiteSpace = true;
      return next;
    }
    m_wroteSpace = keep;
    if (keep) writeSpace(space, next, isContentBefore(prev));
    m_nextAfterWhiteSpace = true;
    return next;
  }

  // A token in a preformatted region, before it is passed: a start tag of
  // the region's name opens one more, an end tag may end it.
  void followPreformatted(Token* token) {
    const unsigned id = token->getId();
    if (id != S::TagOpen && id != S::TagClose) return;
    const std::string_view text = token->getView();
    m_tagInPreformatted = positionOf(token);
    m_tagEndInPreformatted = 0;
    // The states of a start tag are followed anyway; a parser reads "<!"
    // and "<?" up to the first ">", and an end tag as markupEnd() does.
    m_tagReadByStates = id == S::TagOpen && text.size() > 1 && isAsciiLetter(text[1]);
    if (id == S::TagOpen) {
      m_context.startTagInPreformatted(TagName(text.substr(1)));
    } else if (!insideTag() && m_context.endsPreformatted(TagName(closeTagName(token->getView())))) {
      // Inside a tag "</name" is an attribute's name, which ends nothing.
      S::f_spaceCRLFStore = false;
    }
  }

  // White space in the content of a preformatted region goes out as it
  // came. Where tags or comments that went would bring a line break right
  // after the start tag of a pre or listing, which a parser drops, one more
  // line break stands in for it.
  // Whether a white-space run in a preformatted region stands inside a
  // tag, where it may shrink, rather than in text: where the scanner reads
  // it inside a tag, up to the tag's end as a parser reads it.
  bool inTagInPreformatted(Token* token) {
    const Token* prev = m_tokens.getPrevToken(0);
    switch (prev->getId()) {
      case S::Word:
      case S::Quoted:
      case S::QuotedSpaced:
      case S::Equals:
        break;
      default:
        if (!endsInOpenTagName(prev)) return false;
    }
    const std::size_t at = positionOf(token);
    if (m_tagReadByStates) return m_tagStates.stateAt(at) != TagState::Outside;
    if (m_tagEndInPreformatted == 0) m_tagEndInPreformatted = anyTagEnd(m_input, m_tagInPreformatted);
    return at < m_tagEndInPreformatted;
  }

  [[gnu::noinline]] Token* passPreformattedSpace(Token* token) {
    if (m_pendingSpace != 0) writePendingSpace(token);
    if (m_output.written() == m_contentStartWritten && positionOf(token) != m_contentStart &&
        (token->getView().starts_with('\n') || token->getView().starts_with('\r')))
      m_output.write('\n');
    m_output.write(token->getView());
    if (m_content) m_open.whiteSpace();
    m_outline.whiteSpace();
    m_wroteSpace = true;
    m_nextAfterWhiteSpace = true;
    return m_tokens.nextToken();
  }

  // Whether a white-space run in content between `prev` and `next` is a
  // text node of its own inside an svg drawing, outside its text content,
  // where it draws nothing.
  // Apart, so that the common path of the loop stays as small as without it.
  [[gnu::noinline, gnu::cold]] bool dropsSvgSpace(const Token* prev, const Token* next) const {
    if (!m_open.inSvgGraphics()) return false;
    const unsigned nextId = next->getId();
    return isContentBefore(prev) && prev->getId() != S::Text &&
           (nextId == S::TagOpen || nextId == S::TagClose || nextId == S::Comment);
  }

  // The svg shape element whose shape data the attribute value that comes
  // now holds (the d of a path, the points of a polygon or polyline), read
  // from the start tag the model follows, where the model knows the tag
  // stands in an svg drawing's graphics; None elsewhere.
  [[gnu::noinline, gnu::cold]] SvgShape shapeHere() {
    if (!m_track || !m_tag.inside || m_tagInRawText || m_tokens.getPrevToken(0)->getId() != S::Equals ||
        m_tokens.getPrevToken(1)->getId() != S::Word || m_tokens.getPrevToken(2)->getId() == S::Equals ||
        !m_open.inSvgGraphics())
      return SvgShape::None;
    const std::size_t at = m_tagStates.start();
    if (at == std::string_view::npos || at >= m_input.size() || m_input[at] != '<') return SvgShape::None;
    std::size_t end = at + 1;
    while (end < m_input.size() && isAsciiLetter(m_input[end])) ++end;
    const std::string_view name = m_input.substr(at + 1, end - at - 1);
    const std::string_view attribute = m_tokens.getPrevToken(1)->getView();
    if (trimlet::equalsLowerName(name, "path"))
      return trimlet::equalsLowerName(attribute, "d") ? SvgShape::Path : SvgShape::None;
    if (trimlet::equalsLowerName(name, "polygon") || trimlet::equalsLowerName(name, "polyline"))
      return trimlet::equalsLowerName(attribute, "points") ? SvgShape::Points : SvgShape::None;
    return SvgShape::None;
  }

  // The one character that two runs of white space side by side become: a
  // run that holds a line break is a line break.
  static char mergedSpace(char first, char second) { return first == '\n' || second == '\n' ? '\n' : ' '; }

  // Comments and tags may go: a run kept before one waits for it, and for
  // what follows where it goes.
  static bool waitsForSpaceDecision(unsigned id) {
    return id == S::Comment || id == S::TagOpen || id == S::TagClose || id == S::Equals || isWhiteSpace(id);
  }

  // Writes a kept white-space run before `next`, or, where the rule merges
  // white space and `next` may go, keeps it waiting: the output's run is
  // then settled by what is written after it, as a second run reads it.
  void writeSpace(char space, Token* next, bool inContent) {
    if (m_mergeSpace && waitsForSpaceDecision(next->getId())) {
      m_pendingSpace = space;
      m_pendingFor = m_tokenCount + 1;
      m_pendingInContent = inContent;
      // The outline hears of the run where it stands, before the tag after
      // it: a run it needs (one that rebuilds formatting elements) is never
      // dropped later, as it keeps the run before that tag.
      m_pendingRebuilds = inContent && m_outline.keepsSpace();
      if (inContent) m_outline.whiteSpace();
      return;
    }
    m_output.write(space);
    if (inContent) m_outline.whiteSpace();
  }

  // Settles the waiting run before `next`, the token that is written after
  // it (null for a comment kept for the texts it keeps apart): the run was
  // judged against the token after it, and is judged again where comments
  // or tags between them went.
  void writePendingSpace(Token* next) {
    const char space = std::exchange(m_pendingSpace, 0);
    if (m_pendingFor != m_tokenCount && next != nullptr) {
      Token* prev = m_tokens.getPrevToken(0);
      const bool keepsToo = keepsEqualsApart(prev, next) || keepsFragmentEdge(prev, next) || m_pendingOutlineKeeps;
      if ((!needsSpace(m_rules, prev, space, next) && !keepsToo) || modelDropsWhiteSpace(next)) return;
    }
    m_output.write(space);
    m_afterWhiteSpace = m_wroteSpace = true;
  }

  // Whether the model of open elements lets a white-space run go before
  // `next`, without telling it of the run: keepsWhiteSpaceRun() did.
  bool modelDropsWhiteSpace(Token* next) {
    // A start tag after the run is begun already, but not yet told to the
    // model.
    const bool inTag = m_tag.inside && !(m_pendingInContent && next->getId() == S::TagOpen);
    if (!m_track || !m_dropWhiteSpace || inTag || !m_open.isReliable() || m_open.inRawText() ||
        !m_open.mayDropWhiteSpace())
      return false;
    NextToken described = describe(next, false, false);
    return m_open.canDropWhiteSpace(described) && (!applyTagRules(described) || m_open.canDropWhiteSpace(described));
  }

  // Whether a white-space run next to a "=" inside a tag, which would go
  // as white space around an attribute's "=" does, is a boundary to a
  // parser: after a "=" that belongs to a bare value (`title=a= hidden`) or
  // starts a name, and between a bare value or a tag name and a "=" after
  // it. Where the place is not known the run stays; before the first tag
  // (the inside of a comment, read from tag mode) it goes as it always did.
  bool keepsAttributesApart(bool afterEquals) {
    if (!m_tagStates.sawTag()) return false;
    const std::size_t at = endOfLastToken();
    if (at == std::string_view::npos) return true;
    const TagState state = m_tagStates.stateAt(at);
    if (afterEquals) return state != TagState::BeforeValue;
    switch (state) {
      case TagState::BeforeName:
      case TagState::Name:
      case TagState::AfterName:
      case TagState::BeforeValue:
      case TagState::AfterQuoted:
      case TagState::SelfClosing:
        return false;
      default:
        return true;
    }
  }

  // Where the newest token of the history ends in the input: "=" comes
  // without its text, so it is found past the last token with one, over
  // white space; npos where that does not add up.
  std::size_t endOfLastToken() {
    unsigned equals = 0;
    for (unsigned i = 0; i < kHistorySize; ++i) {
      const Token* prev = m_tokens.getPrevToken(i);
      if (prev->getId() == S::Equals) {
        ++equals;
        continue;
      }
      std::size_t at = offsetIn(m_input, prev);
      if (at == std::string_view::npos) return at;
      at += prev->getView().size();
      for (; equals > 0; --equals) {
        while (at < m_input.size() && trimlet::isHtmlSpace(m_input[at])) ++at;
        if (at >= m_input.size() || m_input[at] != '=') return std::string_view::npos;
        ++at;
      }
      return at;
    }
    return std::string_view::npos;
  }

  // Whether the token reaches into the next template fragment; fragments
  // that lay in regions copied as they came are passed by.
  bool startsFragment(const Token* token) {
    const std::size_t begin = offsetIn(m_input, token);
    if (begin == std::string_view::npos) return false;
    while (m_nextFragment < m_fragments.size() && m_fragments[m_nextFragment].end <= begin) ++m_nextFragment;
    return m_nextFragment < m_fragments.size() && begin + token->getView().size() > m_fragments[m_nextFragment].begin;
  }

  // A template fragment goes out as the input's bytes: from the start of
  // the first token it touches up to the start of the first token that
  // begins after it (and after any token or fragment reaching past it).
  Token* passFragment(Token* token) {
    const std::size_t begin = offsetIn(m_input, token);
    // The end of the last token taken whose place is known.
    std::size_t reached = begin + token->getView().size();
    std::size_t end = std::max(reached, m_fragments[m_nextFragment].end);
    Token* next = m_tokens.nextToken();
    for (;;) {
      while (m_nextFragment < m_fragments.size() && m_fragments[m_nextFragment].begin < end) {
        end = std::max(end, m_fragments[m_nextFragment].end);
        ++m_nextFragment;
      }
      if (next->getId() == S::EndOfInput) {
        // What is left after the fragment goes out as it came.
        end = reached >= end ? reached : m_input.size();
        break;
      }
      const std::size_t at = offsetIn(m_input, next);
      if (at == std::string_view::npos) {
        // A token without a view starts where the last one ended: past the
        // fragment, it goes on as usual.
        if (reached >= end) {
          end = reached;
          break;
        }
      } else {
        if (at >= end) {
          end = at;
          break;
        }
        reached = at + next->getView().size();
        end = std::max(end, reached);
      }
      next = m_tokens.nextToken();
    }
    m_output.write(m_input.substr(begin, end - begin));
    m_nextAfterWhiteSpace = false;
    return next;
  }

  // Text between tags, its character references in their shortest form
  // where an HTML parser reads them.
  Token* passText(Token* token) {
    std::string_view text = token->getView();
    // Inside an end tag or a bogus comment no reference is read: that part
    // goes out as it came.
    bool afterMarkup = false;
    if (m_charRefs && !m_context.inRawText()) {
      if (text.starts_with("</")) startMarkup(positionOf(token));
      if (inMarkup(token)) {
        const std::size_t inside = std::min(text.size(), m_markupEnd - positionOf(token));
        m_output.write(text.substr(0, inside));
        text.remove_prefix(inside);
        afterMarkup = true;
      }
    }
    if (!m_charRefs || m_context.inRawText() || text.find('&') == std::string_view::npos) {
      m_output.write(text);
      return m_tokens.nextToken();
    }
    CharRefContext context;
    context.place = CharRefPlace::Text;
    context.utf8 = m_utf8;
    const unsigned prev = m_tokens.getPrevToken(0)->getId();
    // After white space or a tag nothing written can join the run.
    context.beforeUnknown =
        !(afterMarkup || m_afterWhiteSpace || prev == S::TagEnd || prev == S::EmptyTagEnd || prev == S::TagClose);
    m_refScratch.clear();
    shortenCharRefs(text, context, m_refScratch);
    m_output.write(m_refScratch);
    return m_tokens.nextToken();
  }

  // `value` (inside its quotes, if any) with its references shortened, in
  // m_refScratch, or `value` itself when the rule is off.
  std::string_view shortenedValue(std::string_view value, CharRefPlace place) {
    if (!m_charRefs || m_tagInRawText || m_inDeclaration || value.find('&') == std::string_view::npos ||
        inMarkup(m_tokens.getCurrentToken()))
      return value;
    CharRefContext context;
    context.place = place;
    context.utf8 = m_utf8;
    context.beforeUnknown = false;
    context.openEnd = place == CharRefPlace::UnquotedValue;
    m_refScratch.clear();
    shortenCharRefs(value, context, m_refScratch);
    return m_refScratch;
  }

  // A quoted value that holds white space, or one in single quotes.
  Token* passSpacedValue(Token* token) {
    const std::string_view text = token->getView();
    // Path data goes the way of other values, to its shortest form.
    if (m_svgData && text.starts_with('"') && shapeHere() != SvgShape::None) return passAttributeValue(token);
    const char quote = text.empty() ? 0 : text[0];
    if (m_tokens.getPrevToken(0)->getId() != S::Equals || text.size() < 2 || (quote != '"' && quote != '\'') ||
        text.back() != quote) {
      m_output.write(text);
      return m_tokens.nextToken();
    }
    const CharRefPlace place = quote == '"' ? CharRefPlace::DoubleQuotedValue : CharRefPlace::SingleQuotedValue;
    std::string_view value = shortenedValue(text.substr(1, text.size() - 2), place);
    // A value with white space keeps quotes, the ones that need the fewest
    // references.
    char written = quote;
    if (m_valueRefs && !m_tagInRawText && !m_inDeclaration && m_tokens.getPrevToken(1)->getId() == S::Word &&
        m_tokens.getPrevToken(2)->getId() != S::Equals && mayRequote(value) && !inMarkup(token)) {
      written = shortestQuoting(value, place, false, m_utf8, m_valueScratch);
      value = m_valueScratch;
    }
    m_output.write(written);
    m_output.write(value);
    m_output.write(written);
    return m_tokens.nextToken();
  }

  // The "=" of an attribute: an empty value goes with it where the bytes
  // after it cannot join the bare name; any other value goes on as usual.
  Token* passEquals() {
    Token* value = m_tokens.nextToken();
    // White space after "=" goes in any case.
    if (isWhiteSpace(value->getId())) value = skipWhiteSpace();
    std::string_view text = value->getView();
    // A style attribute whose declarations minify to nothing is empty too.
    if (minifiesToNothing(value)) text = "\"\"";
    if ((value->getId() != S::Quoted && value->getId() != S::QuotedSpaced) || (text != "\"\"" && text != "''")) {
      if (m_pendingSpace != 0) writePendingSpace(nullptr);
      m_output.write('=');
      return value;
    }
    // A value in single quotes is no quoted value to the scanner.
    const LookAhead ahead =
        readPastWhiteSpace([&](Token*, Token* after) { return text == "''" && after->getId() == S::Equals; });
    Token* next = ahead.next;
    const char space = ahead.spaceKept ? ahead.space : 0;
    std::string following;
    if (space != 0) following += space;
    const std::string_view punctuation = punctuationText(next->getId());
    following += punctuation.empty() ? next->getView().substr(0, kFollowingBytes) : punctuation;
    if (!mayDropEmptyValue(text, following)) {
      if (m_pendingSpace != 0) writePendingSpace(nullptr);
      m_output.write('=');
      m_output.write(text);
    }
    // Where the "=" went, the white space kept before it for its sake and
    // the run after the value are one run.
    if (space != 0) m_output.write(m_pendingSpace != 0 ? mergedSpace(std::exchange(m_pendingSpace, 0), space) : space);
    return next;
  }

  // Whether `value`, just after a "=", is a style attribute's value that
  // passAttributeValue() would minify to nothing.
  bool minifiesToNothing(Token* value) {
    const std::string_view text = value->getView();
    if (!m_rules.isOn(Rule::kStyleSheets) || m_tagInRawText || text.size() <= 2 ||
        (text.front() != '"' && text.front() != '\'') || text.back() != text.front() ||
        (value->getId() != S::Quoted && value->getId() != S::QuotedSpaced) ||
        text.find('&') != std::string_view::npos ||
        !trimlet::equalsLowerName(m_tokens.getPrevToken(1)->getView(), "style"))
      return false;
    return m_styles.minifiedDeclarations(text.substr(1, text.size() - 2)).empty();
  }

  // Whether a white-space run in content that the rules above keep must
  // stay before `next`, or no box renders it; tells the model of open
  // elements about it.
  bool keepsWhiteSpaceRun(Token* next) {
    // The kind of the next token settles most runs; only a tag that may go
    // or be renamed needs the lookup.
    // The run goes only where it may go before the tag as written and as
    // the rules leave it.
    bool drop = false;
    if (m_dropWhiteSpace && m_open.mayDropWhiteSpace()) {
      NextToken described = describe(next, false, false);
      drop = m_open.canDropWhiteSpace(described) && (!applyTagRules(described) || m_open.canDropWhiteSpace(described));
    }
    m_open.whiteSpace();
    return !drop;
  }

  // Whether a tag that may be left out stays for the token after it: in a
  // preformatted region, white space or a comment after it would move into
  // another element, or to the start of a pre, where it did not stand.
  bool keepsTagBefore(const Token* next) const {
    return m_context.inPreformatted() && (isWhiteSpace(next->getId()) || next->getId() == S::Comment);
  }

  // Reads ahead from the token after a tag that may be left out.
  LookAhead readAhead() {
    LookAhead ahead = readPastWhiteSpace([this](Token* prev, Token* next) { return keepsAlso(prev, next); });
    // Merging white space, comments that go right after a tag are passed
    // by here, so that the tag is decided by what the output holds after
    // it. After a tag no comment keeps texts apart: passComment() would
    // remove each of them too.
    // So is a second "<html>", which does nothing.
    while (m_mergeSpace && (ahead.next->getId() == S::Comment || isIdleHtmlTag(ahead.next))) {
      if (ahead.next->getId() == S::TagOpen) {
        m_tokens.discardCurrentToken();
        m_tokens.nextToken();
      } else {
        m_commentText.assign(ahead.next->getView());
        // A comment cut off by the end of the page goes out as it came.
        if (!m_rules.removesComment(m_commentText) || !endsComment(m_commentText)) break;
      }
      m_tokens.discardCurrentToken();
      const LookAhead after = readPastWhiteSpace([this](Token* prev, Token* next) { return keepsAlso(prev, next); });
      if (ahead.space != 0 || after.space != 0) {
        ahead.space = ahead.space == 0   ? after.space
                      : after.space == 0 ? ahead.space
                                         : mergedSpace(ahead.space, after.space);
        Token* prev = m_tokens.getPrevToken(0);
        ahead.spaceKept = needsSpace(m_rules, prev, ahead.space, after.next) || keepsAlso(prev, after.next);
      }
      ahead.next = after.next;
    }
    return ahead;
  }

  // Whether the input from `at` holds nothing but white space, "</body>"
  // and "</html>".
  bool onlyDocumentEndsFrom(std::size_t at) const {
    while (at < m_input.size()) {
      const char c = m_input[at];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        ++at;
        continue;
      }
      const std::string_view rest = m_input.substr(at);
      if (rest.size() < 7 || rest[0] != '<' || rest[1] != '/' || rest[6] != '>' ||
          (!trimlet::equalsLowerName(rest.substr(2, 4), "body") &&
           !trimlet::equalsLowerName(rest.substr(2, 4), "html")))
        return false;
      at += 7;
    }
    return true;
  }

  // Whether `token` opens "<html>", without attributes, where the parser
  // has its html element already: it only lends that element attributes,
  // so it opens and closes nothing. The optional-tag rule leaves it out.
  bool isIdleHtmlTag(Token* token) {
    if (token->getId() != S::TagOpen || !m_track || !m_open.isReliable() || m_open.inRawText() ||
        m_open.inForeignContent() || m_open.phase() == OpenElements::Phase::BeforeHtml || m_context.inVerbatim() ||
        m_context.inRawText() || !trimlet::equalsLowerName(token->getView().substr(1), "html"))
      return false;
    const std::size_t end = positionOf(token) + token->getView().size();
    if (end >= m_input.size() || m_input[end] != '>') return false;
    const Trimcore::TagInfo& info = m_rules.findTag(TagName(ElementId::Html, "html"), m_lookScratch);
    return !info.deleting && !info.change && !info.notCompress;
  }

  // White space kept for what the parser does beside it, beyond the rules
  // of needsSpace().
  bool keepsAlso(Token* prev, Token* next) {
    return keepsEqualsApart(prev, next) || keepsFragmentEdge(prev, next) || outlineKeeps(prev, next);
  }

  // Whether a white-space run stands at the start or the end of a fragment:
  // the page around it may need it there, so it stays.
  bool keepsFragmentEdge(const Token* prev, const Token* next) const {
    return m_fragment && (prev->getId() == S::EndOfInput || next->getId() == S::EndOfInput);
  }

  // Whether white space after this token stands in content, not in a tag.
  static bool isContentBefore(const Token* prev) {
    switch (prev->getId()) {
      case S::TagEnd:
      case S::EmptyTagEnd:
      case S::Text:
      case S::Comment:
        return true;
      case S::TagClose:
        return prev->getView().ends_with('>');
      default:
        return false;
    }
  }

  // Whether a white-space run in content between `prev` and `next`, which
  // the classic rules drop, stays for what the parser does with it: it
  // rebuilds formatting elements, or the tag after it is ignored there or
  // has text from a table beside it.
  bool outlineKeeps(Token* prev, Token* next) { return isContentBefore(prev) && outlineKeepsBefore(next); }

  // Whether the outline keeps a white-space run in content before `next`.
  bool outlineKeepsBefore(Token* next) {
    const unsigned id = next->getId();
    if (id != S::TagOpen && id != S::TagClose) return m_outline.keepsSpace();
    const std::string_view name = id == S::TagOpen ? next->getView().substr(1) : closeTagName(next->getView());
    return m_outline.keepsSpaceBefore(TagName(name), id == S::TagClose);
  }

  // The token after the current one, past a white-space run kept as the
  // rules and `keepsToo` say.
  template <class KeepsToo>
  TRIMLET_ALWAYS_INLINE LookAhead readPastWhiteSpace(KeepsToo keepsToo) {
    return HTML::readPastWhiteSpace(m_tokens, m_rules, keepsToo);
  }

  // Writes the white-space run read ahead, once the tag before it is
  // decided and told to the model; returns the token to go on with.
  Token* finishAhead(const LookAhead& ahead) {
    if (ahead.space != 0) {
      char space = ahead.space;
      bool kept = ahead.spaceKept;
      if (m_pendingSpace != 0) {
        space = mergedSpace(std::exchange(m_pendingSpace, 0), space);
        Token* prev = m_tokens.getPrevToken(0);
        kept = needsSpace(m_rules, prev, space, ahead.next) || keepsAlso(prev, ahead.next);
      }
      if (kept && keepsWhiteSpaceRun(ahead.next)) writeSpace(space, ahead.next, true);
      m_nextAfterWhiteSpace = true;
    }
    return ahead.next;
  }

  // The token a decision reads ahead, as the output will hold it (see
  // applyTagRules()) or, without `applyRules`, as written.
  NextToken describe(Token* token, bool afterWhiteSpace, bool applyRules = true) {
    const std::string_view text = token->getView();
    switch (token->getId()) {
      case S::TagOpen:
      case S::TagClose: {
        const bool start = token->getId() == S::TagOpen;
        const std::string_view name = start ? text.substr(text.empty() ? 0 : 1) : closedTagName(text);
        if (name.empty() || !isAsciiLetter(name[0])) return NextToken::other(afterWhiteSpace);
        NextToken next{start ? NextToken::Kind::StartTag : NextToken::Kind::EndTag, name, afterWhiteSpace,
                       elementId(name)};
        if (applyRules) applyTagRules(next);
        return next;
      }
      case S::Comment:
        return NextToken::comment(afterWhiteSpace);
      case S::EndOfInput:
        return NextToken::endOfInput(afterWhiteSpace);
      case S::Text:
      case S::Word:
      case S::Quoted:
      case S::Equals:
        return NextToken::text(writtenText(token), afterWhiteSpace);
      default:
        return NextToken::other(afterWhiteSpace);
    }
  }

  // Turns a tag described as written into the tag the output will hold:
  // one under its new name when renamed, and an unknown token when it is
  // deleted. False where the rules leave it as it is.
  bool applyTagRules(NextToken& next) {
    if (next.kind != NextToken::Kind::StartTag && next.kind != NextToken::Kind::EndTag) return false;
    const Trimcore::TagInfo& info = m_rules.findTag(next.tagName(), m_lookScratch);
    if (info.deleting) {
      next = NextToken::other(next.afterWhiteSpace);
    } else if (info.change) {
      next = next.kind == NextToken::Kind::StartTag
                 ? NextToken::startTag(info.tagTo, next.afterWhiteSpace)
                 : NextToken::endTag(closedTagName(info.closeTagTo), next.afterWhiteSpace);
    } else {
      return false;
    }
    return true;
  }

  // Text in content, as written; a byte order mark at the very start is no
  // content to a parser.
  void followText(std::string_view text) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (m_atStart && text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
      if (text.empty()) return;
    }
    m_open.text(text);
  }

  // Starts following a tag from its "<name" as written.
  void beginTag(const TagName& tag) {
    if (!m_tag.begin(tag)) m_open.unknown();
  }

  // A token inside a followed tag, or inside raw text. Inside a start tag
  // only its end, or a tag that cuts it off, tells the model anything: the
  // attributes of most tags leave at once.
  void followInsideTagOrRawText(Token* token) {
    const unsigned id = token->getId();
    if (m_tag.inside && m_tag.kind == FollowedTag::Kind::StartTag) {
      switch (id) {
        case S::TagEnd:
        case S::EmptyTagEnd:
        case S::TagOpen:
        case S::TagClose:
          break;
        default:
          return;
      }
    }
    followTokenInside(token);
  }

  // The tokens of followInsideTagOrRawText() that tell the model something;
  // apart, so that the others take no stack frame.
  [[gnu::noinline]] void followTokenInside(Token* token) {
    const unsigned id = token->getId();
    if (!m_tag.inside) {
      // Raw text: a tag inside that the rules delete or rename is no longer
      // the text the model reads.
      if (id == S::TagOpen || id == S::TagClose) {
        const std::string_view text = token->getView();
        const Trimcore::TagInfo& info =
            m_rules.findTag(TagName(id == S::TagOpen ? text.substr(1) : closeTagName(text)), m_lookScratch);
        if (info.deleting || info.change) m_open.unknown();
      }
      m_open.textInRawText(writtenText(token));
      return;
    }
    switch (id) {
      case S::TagEnd:
      case S::EmptyTagEnd:
        m_tag.inside = false;
        switch (m_tag.kind) {
          case FollowedTag::Kind::StartTag:
            m_open.startTag(m_tag.startTag(), id == S::EmptyTagEnd);
            break;
          case FollowedTag::Kind::Doctype:
            m_open.doctype(m_tag.doctype == FollowedTag::Doctype::AfterHtml && id == S::TagEnd);
            break;
          case FollowedTag::Kind::Instruction:
            // A parser reads "<?" as a comment up to its first ">".
            if (m_tag.instructionHoldsEnd) {
              m_open.unknown();
            } else {
              m_open.comment({});
            }
            break;
          case FollowedTag::Kind::Other:
            break;
        }
        return;
      case S::TagOpen:
      case S::TagClose:
        // A tag without its end: the parser and the scanner part ways.
        m_tag.inside = false;
        m_open.unknown();
        return;
      case S::Blanks:
      case S::LineBreaks:
        m_tag.whiteSpace();
        return;
      default:
        m_tag.token(id == S::Word, token->getView());
    }
  }

  // A token of content that goes out as it came, in a verbatim region.
  void followContent(Token* token) {
    switch (token->getId()) {
      case S::TagOpen:
        beginTag(TagName(token->getView().substr(1)));
        return;
      case S::TagClose: {
        const std::string_view name = closedTagName(token->getView());
        if (name.empty() || !isAsciiLetter(name[0])) {
          m_open.unknown();
        } else {
          m_open.endTag(name, false);
        }
        return;
      }
      case S::Comment:
        if (isWholeComment(token->getView())) {
          m_open.comment(token->getView());
        } else {
          m_open.unknown();
        }
        return;
      case S::Blanks:
      case S::LineBreaks:
        m_open.whiteSpace();
        return;
      default:
        followText(writtenText(token));
    }
  }

  // An attribute value after "=". Quotes come off only where an HTML parser
  // reads the bare value back as the same value: so the decision waits for
  // the token after the value, and for the white space after it. Values in
  // single quotes go the same way as those in double quotes.
  Token* passAttributeValue(Token* token) {
    const std::string_view text = token->getView();
    const char quote = !text.empty() && (text[0] == '"' || text[0] == '\'') ? text[0] : 0;
    if (m_inDeclaration || (quote != 0 && (text.size() < 2 || text.back() != quote))) {
      // A word of a doctype or a bogus comment, or a value cut off by the end
      // of input: written as it came.
      if (m_content) followText(text);
      m_output.write(text);
      return m_tokens.nextToken();
    }

    // After a "=" in content, the value is text.
    if (m_content) followText(text);
    std::string_view value = text;
    if (quote != 0) value = value.substr(1, value.size() - 2);
    const CharRefPlace place = quote == '"'    ? CharRefPlace::DoubleQuotedValue
                               : quote == '\'' ? CharRefPlace::SingleQuotedValue
                                               : CharRefPlace::UnquotedValue;
    // A style attribute is minified as written; one with character
    // references would be read differently as CSS than as written.
    if (quote != 0 && m_valueRules != 0) {
      if ((m_valueRules & kStyleValues) && !m_tagInRawText && value.find('&') == std::string_view::npos &&
          trimlet::equalsLowerName(m_tokens.getPrevToken(1)->getView(), "style")) {
        const std::string_view minified = m_styles.minifiedDeclarations(value);
        if (minified.find(quote) == std::string_view::npos) value = minified;
      } else if (m_valueRules & kShapeValues) {
        value = shapeData(value);
      }
    }
    value = shortenedValue(value, place);
    if (m_rules.convertColors && m_rules.isColorAttributeLowering(m_tokens.getPrevToken(1)->getView(), m_scratch)) {
      value = m_rules.shortenColor(value, m_scratch);
    }
    // After a second "=" the quotes belong to a bare value that starts with
    // "=" (href=="x" is the value ="x"), so they stay.
    const bool afterSecondEquals = m_tokens.getPrevToken(1)->getId() == S::Equals;
    // Likewise a "=" after a tag name or a quoted value starts a name, and
    // one after a bare value belongs to it: only a "=" after an attribute's
    // name opens a value whose quotes may go.
    const bool afterName =
        m_tokens.getPrevToken(1)->getId() == S::Word && m_tokens.getPrevToken(2)->getId() != S::Equals;
    const bool opensValue = afterName && !afterSecondEquals;

    // The value token now sits in the history, so `value` stays valid. An
    // unquoted value would run on into a "=" after the white space.
    const LookAhead ahead =
        readPastWhiteSpace([&](Token*, Token* after) { return quote == 0 && after->getId() == S::Equals; });
    Token* next = ahead.next;
    // A "/>" that becomes ">" ends a bare value, and needs no blank before it.
    const bool slashGoes = m_voidTag && dropsSlash(next);
    const char space = ahead.spaceKept && !slashGoes ? ahead.space : 0;
    // Whether a bare value would end where the value ends now.
    bool endsBare = slashGoes || next->getId() == S::EndOfInput;
    if (!endsBare) endsBare = ahead.space != 0 ? space != 0 : next->getId() == S::TagEnd;
    char written = quote;
    if (quote != 0 && opensValue && endsBare && m_rules.deleteQuotesFromValues && canStandUnquoted(value)) written = 0;
    // The quotes that need the fewest references, or none. A bare value
    // stays bare: the white space after it was judged for one.
    if (m_valueRefs && quote != 0 && opensValue && !m_tagInRawText && mayRequote(value) && !inMarkup(token)) {
      const bool mayUnquote = endsBare && m_rules.deleteQuotesFromValues;
      written = shortestQuoting(value, place, mayUnquote, m_utf8, m_valueScratch);
      value = m_valueScratch;
    }

    if (written != 0) {
      m_output.write(written);
      m_output.write(value);
      m_output.write(written);
    } else {
      m_output.write(value);
    }
    // No blank is owed to attributes that all go before the tag's ">".
    const bool blank = space != 0 && !m_attributes.dropsToTagEnd(next);
    if (blank) m_output.write(space);
    m_attributes.setBlankBeforeDropped(blank && m_attributes.drops(next));
    return next;
  }

  // Whether a quoted value's references leave a choice of quotes: with
  // its references shortened already (the char-refs rule), only one that
  // stands for a quote does (&#34; &#x27; &quot; &apos;...).
  bool mayRequote(std::string_view value) const {
    const char* at = static_cast<const char*>(std::memchr(value.data(), '&', value.size()));
    if (at == nullptr || !m_charRefs) return at != nullptr;
    const char* const end = value.data() + value.size();
    while (at != nullptr) {
      const std::string_view rest(at + 1, static_cast<std::size_t>(end - at - 1));
      if (rest.starts_with("quot") || rest.starts_with("QUOT") || rest.starts_with("apos")) return true;
      if (rest.starts_with('#')) {
        const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
        unsigned number = 0;
        for (std::size_t i = hex ? 2 : 1; i < rest.size() && number < 0x100; ++i) {
          const char c = rest[i];
          const int digit = c >= '0' && c <= '9'                            ? c - '0'
                            : hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                            : -1;
          if (digit < 0) break;
          number = number * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        }
        if (number == '"' || number == '\'') return true;
      }
      at = static_cast<const char*>(std::memchr(at + 1, '&', static_cast<std::size_t>(end - at - 1)));
    }
    return false;
  }

  // Whether a value token is one in single quotes, with its closing quote.
  static bool isClosedSingleQuoted(std::string_view text) {
    return text.size() >= 2 && text.front() == '\'' && text.back() == '\'';
  }

  // Whether `token`, a "/>" that ends the start tag of a void element of
  // HTML, is written as ">": where the parser reads its "/" as no part of a
  // bare value (`<img src=a/>` has the value "a/").
  bool dropsSlash(Token* token) {
    if (token->getId() != S::EmptyTagEnd) return false;
    // The token comes without its text, where its bytes lie.
    const char* const slash = token->getView().data();
    if (slash < m_input.data() || slash >= m_input.data() + m_input.size() || *slash != '/') return false;
    const auto at = static_cast<std::size_t>(slash - m_input.data());
    switch (m_tagStates.stateAt(at)) {
      case TagState::TagName:
      case TagState::BeforeName:
      case TagState::Name:
      case TagState::AfterName:
      case TagState::AfterQuoted:
      case TagState::SelfClosing:
        return true;
      default:
        return false;
    }
  }

  // A quoted value of an svg shape element in its shortest form, where it
  // is the element's shape data and holds no character reference.
  [[gnu::noinline, gnu::cold]] std::string_view shapeData(std::string_view value) {
    if (value.find('&') != std::string_view::npos) return value;
    const SvgShape shape = shapeHere();
    if (shape == SvgShape::None) return value;
    m_svgScratch.clear();
    const bool shorter =
        shape == SvgShape::Path ? shortenPathData(value, m_svgScratch) : shortenPoints(value, m_svgScratch);
    return shorter ? std::string_view(m_svgScratch) : value;
  }

  // Whether the word before the token just taken follows a "=": then it is
  // the start of a bare value, and a "=" after it is still part of it.
  bool wordIsValue() { return significantBefore(1)->getId() == S::Equals; }

  // The n-th newest token of the history, or the one before it where that
  // is a white-space run.
  Token* significantBefore(unsigned n) {
    Token* prev = m_tokens.getPrevToken(n);
    return isWhiteSpace(prev->getId()) ? m_tokens.getPrevToken(n + 1) : prev;
  }

  // Whether the token just taken comes after a tag's "<name" and before its
  // end, going by the token before it (past one white-space run).
  bool insideTag() {
    const Token* prev = significantBefore(0);
    switch (prev->getId()) {
      case S::Word:
      case S::Quoted:
      case S::QuotedSpaced:
      case S::Equals:
        return true;
      default:
        return endsInOpenTagName(prev);
    }
  }

  Token* passTagOpen(Token* token) {
    const std::string_view text = token->getView();
    const TagName tag(text.substr(1));
    const Trimcore::TagInfo& info = m_rules.findTag(tag, m_scratch);
    // In raw text (iframe, xmp, script...) a tag is text to a parser: the
    // later rules leave it and its attributes as they are.
    // A noscript's inside is markup to a page read without scripts, as the
    // check reads it, and never shown to one read with them.
    m_tagInRawText = m_context.inRawText() && m_context.rawText() != ElementId::Noscript;
    m_context.startTag(tag);
    // Inside a tag, "<name" is an attribute name to a parser: it starts no
    // element, so the rules that read elements leave it alone.
    const bool nested = insideTag();
    if (!nested) {
      // A doctype or a bogus comment holds words, not attributes: a parser
      // reads it up to the first ">", and only the white space between its
      // words may shrink.
      m_inDeclaration = !tag.text.empty() && (tag.text[0] == '!' || tag.text[0] == '?');
      m_attributes.plan(token, tag.id, m_tagInRawText || m_inDeclaration, m_context.inForeignContent());
      if (m_voidSlashes)
        m_voidTag = !m_tagInRawText && !m_inDeclaration && !m_context.inForeignContent() && !info.deleting &&
                    hasTrait(info.change ? TagName(info.tagTo).id : tag.id, Trait::Void);
      const std::size_t at = positionOf(token);
      m_textElement =
          at >= m_textEnd && holdsTextOnly(tag.id) && !m_context.inForeignContent() ? tag.id : ElementId::Other;
      // A script's text is read in the outermost pass only: inside a
      // comment it is no script. Only a script's text reads the place.
      if (m_textElement == ElementId::Script) {
        const bool script = m_rules.isOn(Rule::kScripts) && m_rules.commentDepth == 0 && !info.deleting && !info.change;
        m_scriptTagAt = script ? at : std::string_view::npos;
      }
      if (!tag.text.empty() && (tag.text[0] == '!' || tag.text[0] == '?')) startMarkup(at);
      m_tagStates.startTag(offsetIn(m_input, token));
    }
    m_styles.setSheetNext(false);
    if (m_rules.isOn(Rule::kStyleSheets) && !nested && !m_tagInRawText && !m_context.inForeignContent() &&
        !info.deleting && tag.id == ElementId::Style) {
      // Its attributes go through the pass; its text is minified.
      m_styles.setSheetNext(true);
    } else if (info.notCompress || hasTrait(tag.id, Trait::KeepsWhiteSpace)) {
      if (m_preMarkup && !nested && !info.deleting && !info.change && !m_tagInRawText &&
          !hasTrait(tag.id, Trait::RawText | Trait::EscapableRawText)) {
        // Its markup goes through the rules, its own start tag's too: the
        // region starts at the tag's end.
        m_verbatimAtTagEnd = true;
        m_preformattedAtTagEnd = true;
        m_verbatimAtTagEndId = tag.id;
        m_verbatimAtTagEndName.assign(tag.text);
      } else if (!nested && !info.deleting && !m_attributes.empty()) {
        // An attribute left out stands in the start tag, not in the content
        // copied as it came: the region starts at the tag's end.
        m_verbatimAtTagEnd = true;
        m_verbatimAtTagEndId = tag.id;
        m_verbatimAtTagEndName.assign(tag.text);
      } else {
        startVerbatim(tag);
      }
    } else if (!info.deleting && !isVoidElement(tag.id)) {
      // Only a name that is no element's is needed as written.
      m_inOpenTag = !tag.text.empty();
      m_openTagId = tag.id;
      if (tag.id == ElementId::Other) m_openTagName.assignLower(tag.text);
    }
    // The fallback markup of an iframe is text to a parser: from the end of
    // the start tag, whose attributes go through the rules, it is copied
    // as it came. A "<name" inside the tag is an attribute to a parser.
    if (!nested) {
      const bool rawTextNext = !m_tagInRawText && !info.deleting && !info.change && !m_context.inVerbatim() &&
                               hasTrait(tag.id, Trait::KeepsRawText);
      m_rawTextNext = rawTextNext ? tag.id : ElementId::Other;
    }
    if (info.deleting) return skipRemovedOpeningTag();
    const std::string_view written = info.change ? std::string_view(info.tagWithLTTo) : text;
    if (!nested) m_outline.startTag(info.change ? TagName(written.substr(1)) : tag);
    if (!m_content) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_output.write(written);
      return m_tokens.nextToken();
    }
    beginTag(info.change ? TagName(written.substr(1)) : tag);
    if (m_tag.kind != FollowedTag::Kind::StartTag || !m_omitTags || info.notCompress ||
        !OpenElements::mayOmitStartTag(m_tag.startId)) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_output.write(written);
      return m_tokens.nextToken();
    }
    // A start tag the parser may infer: only one without attributes, and
    // only by what follows its ">".
    Token* next = m_tokens.nextToken();
    if (next->getId() != S::TagEnd) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_output.write(written);
      return next;
    }
    m_tag.inside = false;
    const LookAhead ahead = m_context.inPreformatted() ? LookAhead{m_tokens.nextToken()} : readAhead();
    if (keepsTagBefore(ahead.next) ||
        !m_open.canOmitStartTag(m_tag.startTag(), false, describe(ahead.next, ahead.spaceKept))) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_output.write(written);
      m_output.write(">");
    }
    m_open.startTag(m_tag.startTag());
    return finishAhead(ahead);
  }

  Token* passTagClose(Token* token) {
    const std::string_view text = token->getView();
    if (m_readsRefs && !m_context.inRawText() && !insideTag()) startMarkup(positionOf(token));
    const TagName tag(closeTagName(text));
    const Trimcore::TagInfo& info = m_rules.findTag(tag, m_scratch);
    m_context.endTag(tag);
    if (info.deleting) {
      // A removed tag leaves no trace in the history; it stays where the
      // text on its two sides would run together into markup.
      const std::string removed(text);
      Token* next = discardAndFetch();
      if (joinsWithOutput(writtenText(next))) {
        if (m_track) m_open.unknown();
        if (m_pendingSpace != 0) writePendingSpace(nullptr);
        m_output.write(removed);
      }
      return next;
    }
    const std::string_view written = info.change ? std::string_view(info.closeTagTo) : text;
    m_outline.endTag(info.change ? TagName(closeTagName(written)) : tag);
    if (!m_content) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_output.write(written);
      return m_tokens.nextToken();
    }
    const std::string_view closedName = closedTagName(written);
    if (closedName.empty() || !isAsciiLetter(closedName[0])) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_open.unknown();
      m_output.write(written);
      return m_tokens.nextToken();
    }
    // Unrenamed, the name is the tag's, as the tag is closed by ">".
    const TagName name = info.change ? TagName(closedName) : TagName(tag.id, closedName);
    if (!m_omitTags || !OpenElements::mayOmitEndTag(name.id)) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_open.endTag(name, false);
      m_output.write(written);
      return m_tokens.nextToken();
    }
    // The closing tag stays in the history while the decision reads ahead.
    const LookAhead ahead = m_context.inPreformatted() ? LookAhead{m_tokens.nextToken()} : readAhead();
    NextToken next = describe(ahead.next, ahead.spaceKept);
    // "</body>" and "</html>" with nothing after them but white space and
    // each other leave every element open as the end of the input does, and
    // go themselves where the body's end goes: the tag is decided as at the
    // end. The white space before them goes too where runs merge.
    if (m_mergeSpace && next.kind == NextToken::Kind::EndTag &&
        (next.id == ElementId::Body || next.id == ElementId::Html) && m_open.phase() == OpenElements::Phase::InBody &&
        onlyDocumentEndsFrom(positionOf(ahead.next))) {
      OpenElements after(m_open);
      after.endTag(name, true);
      if (after.canOmitEndTag(TagName(ElementId::Body, "body"), NextToken::endOfInput(false)))
        next = NextToken::endOfInput(false);
    }
    const bool omit = !keepsTagBefore(ahead.next) && m_open.canOmitEndTag(name, next);
    if (!omit) {
      if (m_pendingSpace != 0) writePendingSpace(token);
      m_output.write(written);
    }
    m_open.endTag(name, omit);
    return finishAhead(ahead);
  }

  Token* passComment(Token* token) {
    // The text is copied first: fetching the next token may reuse the
    // scanner's buffer behind it.
    const std::string text(token->getText());
    const bool whole = isWholeComment(token->getView());
    // Merging white space, a comment that goes leaves no trace in the
    // history, so that the white space after it is judged by what was
    // written before it.
    const bool mayGo = m_mergeSpace && m_rules.removesComment(text);
    if (!mayGo && m_pendingSpace != 0) writePendingSpace(token);
    if (mayGo) m_tokens.discardCurrentToken();
    Token* next = m_tokens.nextToken();
    if (next->getId() == S::EndOfInput && m_rules.commentDepth == 0 && !endsComment(text)) {
      // Cut off by the end of the page: a parser reads the rest as a
      // comment. It goes out as it came.
      if (m_pendingSpace != 0) writePendingSpace(nullptr);
      if (m_content) m_open.unknown();
      m_output.write(text);
      return next;
    }
    const bool joins = joinsWithOutput(writtenText(next));
    if (mayGo && joins && m_pendingSpace != 0) writePendingSpace(nullptr);
    const bool written = m_rules.writeComment(text, joins);
    if (m_content && written) {
      if (whole) {
        m_open.comment(text);
      } else {
        m_open.unknown();
      }
    }
    return next;
  }

  // Whether the output so far and `after`, written right after it, would
  // run together into new markup. Comments in the history may have been
  // removed or not; either way the text before them counts, which keeps a
  // removed comment or tag more often than needed, never less.
  bool joinsWithOutput(std::string_view after) {
    if (m_afterWhiteSpace && m_wroteSpace) return false;
    for (unsigned i = 0; i < kHistorySize; ++i) {
      const Token* prev = m_tokens.getPrevToken(i);
      if (prev->getId() == S::EndOfInput) return false;
      if (prev->getId() != S::Comment) return joinsIntoMarkup(writtenText(prev), after);
    }
    return mayContinueMarkup(after);
  }

  // Skips a removed opening tag up to its end; returns the token to go on
  // with. A tag without an end keeps the tag that interrupts it, unchanged.
  // A tag whose removal would join the text on its two sides into markup
  // is written after all.
  Token* skipRemovedOpeningTag() {
    std::string removed(writtenText(m_tokens.getCurrentToken()));
    Token* token = discardAndFetch();
    for (;;) {
      switch (token->getId()) {
        case S::TagEnd:
        case S::EmptyTagEnd: {
          removed += writtenText(token);
          Token* next = discardAndFetch();
          if (joinsWithOutput(writtenText(next))) {
            // Written after all, past the rules: the model cannot follow.
            if (m_track) m_open.unknown();
            if (m_pendingSpace != 0) writePendingSpace(nullptr);
            m_output.write(removed);
          }
          return next;
        }
        case S::EndOfInput:
          return token;
        case S::TagOpen:
        case S::TagClose:
          // Written as it came, past the rules: the model cannot follow.
          if (m_track) m_open.unknown();
          if (m_pendingSpace != 0) writePendingSpace(token);
          m_output.write(token->getView());
          return m_tokens.nextToken();
        default:
          // White space comes without its text outside verbatim regions.
          if (isWhiteSpace(token->getId())) {
            removed += whiteSpaceChar(token->getId());
          } else {
            removed += writtenText(token);
          }
          token = discardAndFetch();
      }
    }
  }

  // Drops the current token without letting it into the history and
  // fetches the next one.
  Token* discardAndFetch() {
    m_tokens.discardCurrentToken();
    return m_tokens.nextToken();
  }

  // The first token after the current white-space run.
  Token* skipWhiteSpace() { return HTML::skipWhiteSpace(m_tokens); }

  Trimcore& m_rules;
  lib::Output& m_output;
  TTokens& m_tokens;
  std::string_view m_input;
  // What becomes of the attributes of the opening tag in progress.
  AttributePlan m_attributes;
  // How a parser reads the bytes of the latest start tag.
  TagStates m_tagStates;
  // The template fragments of the input, and the first one not yet passed.
  std::optional<TemplateFragmentFinder> m_finder;
  std::vector<FragmentSpan> m_fragments;
  std::size_t m_nextFragment = 0;
  // Whether the tokens go through passWatchedToken(): while fragments lie
  // ahead or a preformatted region is open.
  bool m_watchTokens = false;
  // Whether character references are shortened, and read as UTF-8.
  bool m_charRefs = false;
  bool m_utf8 = false;
  // Verbatim regions, raw text and foreign content as the tags go by.
  TextContext m_context;
  // The open elements as the classic white-space rules need them.
  SpaceOutline m_outline;
  // Whether the tag being passed stands in raw text.
  bool m_tagInRawText = false;
  // Whether the tag being passed is a doctype or a bogus comment.
  bool m_inDeclaration = false;
  // A verbatim region that starts at the end of the start tag in progress,
  // and its element.
  bool m_verbatimAtTagEnd = false;
  // That region is a preformatted one (see startPreformatted()).
  bool m_preformattedAtTagEnd = false;
  ElementId m_verbatimAtTagEndId = ElementId::Other;
  std::string m_verbatimAtTagEndName;
  // The element whose raw text starts at the end of the start tag in
  // progress, to be copied as it came; Other for none.
  ElementId m_rawTextNext = ElementId::Other;
  std::string m_refScratch;
  // Whether the attributes of an opening tag come now, and its element,
  // with its lower-case name where it names none.
  bool m_inOpenTag = false;
  ElementId m_openTagId = ElementId::Other;
  NameBuffer m_openTagName;
  // Whether white space came right before the current token, and before
  // the next one.
  bool m_afterWhiteSpace = false;
  bool m_nextAfterWhiteSpace = false;
  // Whether the last white-space run that the pass judged was written.
  bool m_wroteSpace = false;
  std::string m_scratch;
  // A comment read ahead.
  std::string m_commentText;
  // Style sheets and style attributes on their way to their shortest form.
  PageStyles m_styles;
  // Lower-cased names of tokens read ahead, apart from m_scratch, which may
  // hold the name of the tag being decided.
  std::string m_lookScratch;

  // The element whose start tag is in progress, when it holds text only,
  // and where the last such text read ended.
  ElementId m_textElement = ElementId::Other;
  std::size_t m_textEnd = 0;
  // Where the start tag of a script whose text the scripts rule reads
  // starts, while its text is next; npos otherwise.
  std::size_t m_scriptTagAt = std::string_view::npos;
  // A script's text in its shortest form.
  std::string m_scriptText;
  // Where the last end tag or bogus comment read for references ends.
  std::size_t m_markupEnd = 0;
  // Whether attribute values take the quotes that need the fewest
  // references, theirs shortened (the attribute-value rule, in a page whose
  // encoding is known well enough), and whether references are read in
  // values for either rule.
  bool m_valueRefs = false;
  bool m_readsRefs = false;
  std::string m_valueScratch;
  // Whether the "/" of "/>" goes from void elements of HTML, and whether
  // the last start tag is one whose "/" goes (after its ">", no "/>" is
  // read before the next start tag sets it again).
  bool m_voidSlashes = false;
  bool m_voidTag = false;

  // The open elements of the output, for the optional-tag and white-space
  // rules; followed only when one of them is on.
  OpenElements m_open;
  bool m_track;
  const bool m_omitTags;
  // Whether the model of open elements is asked which white space may go:
  // the invisible-space rule or the block-space rule is on.
  bool m_dropWhiteSpace;
  // The input is a fragment (see Trimcore::readsAsFragment()).
  const bool m_fragment;
  // Whether white-space runs that meet once a comment or tag between them
  // went are merged; the kept run that waits for the tokens after it, or
  // 0, and the count of the token it was judged against.
  const bool m_mergeSpace;
  // Whether elements whose white space is kept, and whose inside is
  // markup, are preformatted regions rather than verbatim ones; where the
  // content of the latest pre or listing starts in the input, and how much
  // output stood before it.
  const bool m_preMarkup;
  std::size_t m_contentStart = 0;
  std::size_t m_contentStartWritten = std::size_t(-1);
  // Where the latest tag read in a preformatted region starts, whether a
  // parser reads it as m_tagStates follows it, and else where it ends (0
  // until asked).
  std::size_t m_tagInPreformatted = 0;
  bool m_tagReadByStates = false;
  std::size_t m_tagEndInPreformatted = 0;
  char m_pendingSpace = 0;
  std::size_t m_pendingFor = 0;
  bool m_pendingInContent = false;
  bool m_pendingRebuilds = false;
  bool m_pendingOutlineKeeps = false;
  // The tokens the loop of run() has taken.
  std::size_t m_tokenCount = 0;
  // The current token is content that its handler tells the model about.
  bool m_content = false;
  // The first token of the input is being passed.
  bool m_atStart = true;
  // The tag the model follows, between its "<name" and its end.
  FollowedTag m_tag;
  // Whether the SVG rule is on; the rules that rewrite quoted values by
  // what they are (kStyleValues, kShapeValues), asked once per value.
  const bool m_svgData;
  static constexpr unsigned char kStyleValues = 1, kShapeValues = 2;
  const unsigned char m_valueRules;
  std::string m_svgScratch;
};

bool Trimcore::isNeedSpace(Token* prev, char space, Token* next, bool lower) {
  const unsigned prevId = prev->getId(), nextId = next->getId();
  if (prevId == S::EndOfInput || nextId == S::EndOfInput || prevId == S::Equals || nextId == S::Equals) return false;
  std::string_view name;
  bool lowerName = lower;
  if (nextId == S::TagOpen) {
    name = next->getView().substr(next->getView().empty() ? 0 : 1);
  } else if (nextId == S::TagClose) {
    name = closeTagName(next->getView());
    lowerName = true;
  } else {
    return true;
  }
  // Inside a tag a "<" after a bare name or value would join it.
  if (prevId == S::Word || endsInOpenTagName(prev)) return true;
  ElementId id = elementId(name);
  // Without `lowerName` only a name in lower case is the element's.
  if (!lowerName && name != elementName(id)) id = ElementId::Other;
  // Before a br a line feed stays, and a blank before its end tag.
  if (id == ElementId::Br) return space == '\n' || nextId != S::TagOpen;
  return !hasTrait(id, Trait::SpaceBeforeGoes);
}

template <class TProvider>
void Trimcore::passOver(TProvider& source) {
  HTMLScannerTempl<TProvider> scanner;
  // A page starts between tags, as a browser reads it: text before the
  // first tag is text, not attributes. The inside of a comment is read
  // from tag mode, as comment compression always has.
  if (commentDepth == 0) scanner.setFirstStartState(HTMLScanner::ContentModeStart);
  scanner.init(source);
  cpp_ptk::BufferedScannerTempl<HTMLScannerTempl<TProvider>> tokens(scanner, kHistorySize);
  StoreFlagGuard storeFlag;
  // A comment's pass inside a preformatted region starts, as every pass
  // does, with white space handed out without its text.
  HTMLScanner::f_spaceCRLFStore = false;
  OptimizingPass(*this, tokens, std::string_view(source.data(), source.size())).run();
}

template <class TProvider>
void Trimcore::passInto(TProvider& source, lib::OutputSink& sink) {
  SinkScope scope(output, sink);
  passOver(source);
  scope.end();
}

void Trimcore::passOverText(const std::string& text) {
  cpp_ptk::SimpleStringProvider source(text);
  passOver(source);
}

namespace {

// The file a pass reads, for the rules that look beside it, while the pass
// runs.
class PageFileScope {
 public:
  PageFileScope(const std::string*& pageFile, const std::string& name) : m_pageFile(pageFile) { m_pageFile = &name; }
  ~PageFileScope() { m_pageFile = nullptr; }
  PageFileScope(const PageFileScope&) = delete;
  PageFileScope& operator=(const PageFileScope&) = delete;

 private:
  const std::string*& m_pageFile;
};

}  // namespace

void Trimcore::process(cpp_ptk::FileStringProviderFullRead& source, const std::string& outputFileName) {
  refuseByteZero(source.data(), source.size());
  lib::FileSink file(outputFileName);
  file.open();
  PageFileScope page(pageFile, source.getFileName());
  passInto(source, file);
}

void Trimcore::process(const std::string& text) {
  refuseByteZero(text.data(), text.size());
  passOverText(text);
}

void Trimcore::process(const std::string& text, const std::string& outputFileName) {
  refuseByteZero(text.data(), text.size());
  lib::FileSink file(outputFileName);
  file.open();
  cpp_ptk::SimpleStringProvider source(text);
  passInto(source, file);
}

void Trimcore::process(const std::string& text, lib::OutputSink& sink) {
  refuseByteZero(text.data(), text.size());
  cpp_ptk::SimpleStringProvider source(text);
  passInto(source, sink);
}

}  // namespace HTML

namespace HTML {
void Trimcore::processInto(cpp_ptk::FileStringProviderFullRead& source, std::string& result) {
  refuseByteZero(source.data(), source.size());
  // The output is rarely longer than the input: room for that saves the
  // string from growing, and copying itself, block by block.
  result.reserve(result.size() + source.size());
  lib::StringSink sink(result);
  PageFileScope page(pageFile, source.getFileName());
  passInto(source, sink);
}

void Trimcore::processInto(const std::string& text, std::string& result) {
  result.reserve(result.size() + text.size());
  lib::StringSink sink(result);
  process(text, sink);
}

}  // namespace HTML
