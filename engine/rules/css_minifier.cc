#include "rules/css_minifier.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ascii.h"
#include "css/css_tokenizer.h"
#include "rules/css_values.h"
#include "rules/template_fragments.h"

namespace HTML {

namespace {

using trimlet::css::endsWithoutLookahead;
using trimlet::css::isCssSpace;
using trimlet::css::Token;
using trimlet::css::Tokenizer;
using trimlet::css::TokenType;

// A token that is neither white space nor a comment, with what stood
// between it and the one before.
struct Item {
  TokenType type;
  std::uint32_t begin;
  std::uint32_t size;
  bool spaceBefore;
  bool commentBefore;
  // Whether it holds a template fragment.
  bool fragment;
};

// A value written shorter: `span` items from `item` on become one token of
// `type`, whose text stands in the minifier's own buffer.
struct Rewrite {
  std::uint32_t item;
  std::uint32_t span;
  TokenType type;
  std::uint32_t begin;
  std::uint32_t size;
  // Whether it touches a token whose end or start may read into it: then
  // the result is read back.
  bool touches;
};

// What a block holds: rules (a style sheet, @media at the top) or
// declarations, among which nested rules may stand.
enum class BlockKind : unsigned char { Rules, Declarations };

// What the item in hand is, decided at its first token.
enum class Mode : unsigned char { Start, Selector, AtRule, DeclarationName, Value, Other };

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Room past the input's size for a rewritten value tried and found no
// shorter.
constexpr std::size_t kRewriteSlack = 16;

// What a template fragment reads as: a run of name characters, so that it
// joins the name or number it touches as what the template writes there may.
constexpr char kFragmentMask = '_';

// The text with each fragment's bytes masked.
std::string maskFragments(std::string_view text, const std::vector<FragmentSpan>& spans) {
  std::string masked(text);
  for (const FragmentSpan& span : spans)
    masked.replace(span.begin, span.end - span.begin, span.end - span.begin, kFragmentMask);
  return masked;
}

// Walks a text's fragments along its tokens, which come in order.
class FragmentCursor {
 public:
  explicit FragmentCursor(const std::vector<FragmentSpan>& spans) : m_spans(spans) {}
  // Whether [begin, end) overlaps a fragment.
  bool overlaps(std::size_t begin, std::size_t end) {
    while (m_next < m_spans.size() && m_spans[m_next].end <= begin) ++m_next;
    return m_next < m_spans.size() && m_spans[m_next].begin < end;
  }

 private:
  const std::vector<FragmentSpan>& m_spans;
  std::size_t m_next = 0;
};

using trimlet::asciiLower;
using trimlet::equalsIgnoringCase;

std::size_t countStyleEndTags(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find("</"); at != std::string_view::npos; at = text.find("</", at + 2)) {
    if (equalsIgnoringCase(text.substr(at + 2, 5), "style")) ++count;
  }
  return count;
}

// Characters no token's look-ahead reads past.
bool stopsLookahead(char c) {
  switch (c) {
    case '{':
    case '}':
    case '(':
    case ')':
    case '[':
    case ']':
    case ';':
    case ':':
    case ',':
    case '"':
    case '\'':
      return true;
    default:
      return isCssSpace(c);
  }
}

bool opens(TokenType type) {
  return type == TokenType::LeftParen || type == TokenType::Function || type == TokenType::LeftSquare ||
         type == TokenType::LeftCurly;
}

// The closer an opening token waits for; 'f' is a function's ")", kept
// apart from a plain "(" block's.
char closerOf(TokenType type) {
  switch (type) {
    case TokenType::Function:
      return 'f';
    case TokenType::LeftSquare:
      return ']';
    case TokenType::LeftCurly:
      return '}';
    default:
      return ')';
  }
}

bool closes(TokenType type, char closer) {
  switch (type) {
    case TokenType::RightParen:
      return closer == ')' || closer == 'f';
    case TokenType::RightSquare:
      return closer == ']';
    case TokenType::RightCurly:
      return closer == '}';
    default:
      return false;
  }
}

// The kind of block an at-rule's "{" opens: conditional group rules hold
// what their parent holds, @keyframes holds rules, the rest declarations.
BlockKind atRuleBlockKind(std::string_view atKeyword, BlockKind parent) {
  std::string_view name = atKeyword.substr(1);
  if (name.size() > 1 && name[0] == '-') {
    const std::size_t dash = name.find('-', 1);
    if (dash != std::string_view::npos) name = name.substr(dash + 1);
  }
  if (equalsIgnoringCase(name, "keyframes")) return BlockKind::Rules;
  for (std::string_view group : {"media", "supports", "container", "layer", "document", "scope", "starting-style"}) {
    if (equalsIgnoringCase(name, group)) return parent;
  }
  return BlockKind::Declarations;
}

class Minifier {
 public:
  Minifier(std::string_view css, BlockKind root, std::string& out, const TemplateFragmentFinder* fragments,
           CssValues values)
      : m_source(css),
        m_css(css),
        m_out(out),
        m_blocks{root},
        m_finder(fragments && !fragments->empty() ? fragments : nullptr),
        m_values(values == CssValues::Shortened) {}

  bool run() {
    const std::size_t start = m_out.size();
    if (m_source.size() > UINT32_MAX) return copyInput(start);
    if (m_finder) {
      m_fragments = m_finder->findAll(m_source);
      if (!m_fragments.empty()) {
        m_masked = maskFragments(m_source, m_fragments);
        m_css = m_masked;
        m_reread = true;
      }
    }
    if (!tokenize()) return copyInput(start);
    m_out.reserve(start + m_css.size());
    for (std::size_t i = 0; i < m_items.size(); ++i) i = step(i);
    flushSemicolons(m_blocks.size() == 1 && m_blocks[0] == BlockKind::Declarations);
    flushCopy();
    const std::string_view result = std::string_view(m_out).substr(start);
    if (result.size() >= m_source.size() || !sameFragments(result) || (m_reread && !readsAsInput(result)) ||
        countStyleEndTags(result) > countStyleEndTags(m_source)) {
      return copyInput(start);
    }
    return true;
  }

 private:
  bool copyInput(std::size_t start) {
    m_out.resize(start);
    m_out.append(m_source);
    return false;
  }

  // Splits the input into items; false when a browser would read some of
  // it only by error recovery, where the safe course is to keep it as it is.
  bool tokenize() {
    m_items.reserve(m_css.size() / 4);
    Tokenizer tokenizer(m_css);
    bool space = false;
    bool comment = false;
    FragmentCursor fragments(m_fragments);
    for (Token token = tokenizer.next(); token.type != TokenType::End; token = tokenizer.next()) {
      if (token.type == TokenType::Bad) return false;
      const auto begin = static_cast<std::size_t>(token.text.data() - m_css.data());
      if (fragments.overlaps(begin, begin + token.text.size())) {
        // A comment that holds a fragment stays, as the template's code.
        m_items.push_back(Item{token.type, static_cast<std::uint32_t>(begin),
                               static_cast<std::uint32_t>(token.text.size()), space, comment, true});
        space = comment = false;
      } else if (token.type == TokenType::Whitespace) {
        space = true;
      } else if (token.type == TokenType::Comment) {
        comment = true;
      } else {
        m_items.push_back(Item{token.type, static_cast<std::uint32_t>(begin),
                               static_cast<std::uint32_t>(token.text.size()), space, comment, false});
        space = comment = false;
      }
    }
    return true;
  }

  // The result must hold the input's fragments, in the same order, and no
  // other: a "{ {" closed up would open one.
  bool sameFragments(std::string_view result) {
    if (!m_finder) return true;
    m_resultFragments = m_finder->findAll(result);
    if (m_resultFragments.size() != m_fragments.size()) return false;
    for (std::size_t k = 0; k < m_fragments.size(); ++k) {
      const FragmentSpan& a = m_fragments[k];
      const FragmentSpan& b = m_resultFragments[k];
      if (m_source.substr(a.begin, a.end - a.begin) != result.substr(b.begin, b.end - b.begin)) return false;
    }
    return true;
  }

  // The result read back must give the input's tokens, less the dropped
  // semicolons: a last guard against tokens that run together.
  bool readsAsInput(std::string_view result) const {
    std::string masked;
    if (!m_resultFragments.empty()) {
      masked = maskFragments(result, m_resultFragments);
      result = masked;
    }
    Tokenizer tokenizer(result);
    FragmentCursor fragments(m_resultFragments);
    std::size_t next = 0;
    std::size_t dropped = 0;
    std::size_t rewrite = 0;
    for (Token token = tokenizer.next(); token.type != TokenType::End; token = tokenizer.next()) {
      if (token.type == TokenType::Whitespace) continue;
      if (token.type == TokenType::Comment) {
        const auto begin = static_cast<std::size_t>(token.text.data() - result.data());
        if (!fragments.overlaps(begin, begin + token.text.size())) continue;
      }
      while (dropped < m_dropped.size() && m_dropped[dropped] == next) {
        ++dropped;
        ++next;
      }
      while (rewrite < m_rewrites.size() && m_rewrites[rewrite].item < next) ++rewrite;
      if (rewrite < m_rewrites.size() && m_rewrites[rewrite].item == next) {
        const Rewrite& written = m_rewrites[rewrite];
        if (token.type != written.type || token.text != rewrittenText(written)) return false;
        next += written.span;
        continue;
      }
      if (next >= m_items.size() || token.type != m_items[next].type || token.text != text(next)) return false;
      ++next;
    }
    while (dropped < m_dropped.size() && m_dropped[dropped] == next) {
      ++dropped;
      ++next;
    }
    return next == m_items.size();
  }

  // Input copied to the output goes in runs, as long as nothing was left
  // out between its pieces.
  void copy(std::size_t begin, std::size_t end) {
    if (begin != m_copyEnd) {
      flushCopy();
      m_copyBegin = begin;
    }
    m_copyEnd = end;
  }
  void flushCopy() {
    m_out.append(m_source.substr(m_copyBegin, m_copyEnd - m_copyBegin));
    m_copyBegin = m_copyEnd = 0;
  }
  void write(std::string_view text) {
    flushCopy();
    m_out.append(text);
  }

  std::string_view text(std::size_t i) const { return m_css.substr(m_items[i].begin, m_items[i].size); }
  std::string_view rewrittenText(const Rewrite& rewrite) const {
    return std::string_view(m_rewritten).substr(rewrite.begin, rewrite.size);
  }

  // Semicolons that end a block, or a declaration list, go; others are
  // written before what follows them.
  void flushSemicolons(bool drop) {
    for (const std::size_t i : m_pendingSemicolons) {
      // The blank after a template fragment stays, and so does what it
      // stands before.
      if (drop && !(i > 0 && m_items[i - 1].fragment)) {
        m_dropped.push_back(i);
      } else {
        emit(i);
      }
    }
    m_pendingSemicolons.clear();
  }

  // Handles item i and returns the index of the last item it consumed.
  std::size_t step(std::size_t i) {
    const Item& item = m_items[i];
    if (!m_pendingSemicolons.empty() && item.type != TokenType::Semicolon) {
      flushSemicolons(m_brackets.empty() && item.type == TokenType::RightCurly && m_blocks.size() > 1);
    }
    if (i == m_nextRewriteItem) [[unlikely]]
      return emitRewrite(i);
    if (!m_brackets.empty()) {
      emit(i);
      if (closes(item.type, m_brackets.back())) {
        m_brackets.pop_back();
      } else if (opens(item.type)) {
        m_brackets.push_back(closerOf(item.type));
      }
      return i;
    }
    if (m_mode == Mode::Start && item.type != TokenType::Semicolon && item.type != TokenType::RightCurly) {
      const std::size_t custom = classify(i);
      if (custom != kNone) return custom;
    }
    switch (item.type) {
      case TokenType::LeftCurly:
        emit(i);
        if (m_mode == Mode::Selector || m_mode == Mode::AtRule || m_mode == Mode::Other) {
          m_blocks.push_back(m_mode == Mode::AtRule ? atRuleBlockKind(m_atKeyword, m_blocks.back())
                                                    : BlockKind::Declarations);
          m_mode = Mode::Start;
        } else {
          m_brackets.push_back('}');
        }
        return i;
      case TokenType::RightCurly:
        // A stray "}" at the top spoils the item it stands in; what follows
        // is read afresh.
        emit(i);
        if (m_blocks.size() > 1) m_blocks.pop_back();
        m_mode = Mode::Start;
        return i;
      case TokenType::Semicolon:
        // In a list of rules a ";" is part of a selector, which it spoils;
        // what follows is read afresh, as a new item.
        if (m_blocks.size() > 1 || m_blocks.back() == BlockKind::Declarations) {
          m_pendingSemicolons.push_back(i);
          m_mode = Mode::Start;
        } else {
          emit(i);
          m_mode = Mode::Start;
        }
        return i;
      case TokenType::Colon:
        emit(i);
        if (m_mode == Mode::DeclarationName) {
          m_mode = Mode::Value;
          m_colon = i;
        }
        return i;
      default:
        emit(i);
        if (opens(item.type)) m_brackets.push_back(closerOf(item.type));
        return i;
    }
  }

  // Writes the next rewrite, which starts at item i; returns the index of
  // its last item.
  [[gnu::noinline]] std::size_t emitRewrite(std::size_t i) {
    const Rewrite& rewrite = m_rewrites[m_nextRewrite++];
    m_nextRewriteItem = m_nextRewrite < m_rewrites.size() ? m_rewrites[m_nextRewrite].item : kNone;
    emit<true>(i, &rewrite);
    return i + rewrite.span - 1;
  }

  // Decides what the item starting at i is. A custom property is copied
  // here whole; then the index of its value's last item comes back.
  std::size_t classify(std::size_t i) {
    const Item& item = m_items[i];
    if (item.type == TokenType::AtKeyword) {
      m_mode = Mode::AtRule;
      m_atKeyword = text(i);
      return kNone;
    }
    if (m_blocks.back() == BlockKind::Rules) {
      m_mode = Mode::Selector;
      return kNone;
    }
    const bool nameAndColon =
        item.type == TokenType::Ident && i + 1 < m_items.size() && m_items[i + 1].type == TokenType::Colon;
    if (nameAndColon && text(i).starts_with("--")) return copyCustomProperty(i);
    // A declaration ends at ";" or "}"; a nested rule's selector at "{".
    m_lookahead.clear();
    bool rule = false;
    std::size_t j = i;
    for (; j < m_items.size(); ++j) {
      const TokenType type = m_items[j].type;
      if (m_lookahead.empty()) {
        if (type == TokenType::LeftCurly) {
          rule = true;
          break;
        }
        if (type == TokenType::Semicolon || type == TokenType::RightCurly) break;
      } else if (closes(type, m_lookahead.back())) {
        m_lookahead.pop_back();
        continue;
      }
      if (opens(type)) m_lookahead.push_back(closerOf(type));
    }
    m_mode = rule ? Mode::Selector : nameAndColon ? Mode::DeclarationName : Mode::Other;
    if (m_values && m_mode == Mode::DeclarationName) [[unlikely]]
      planValues(i, j);
    return kNone;
  }

  // Plans the rewrites of the value of the declaration whose name is item
  // `name` and which ends before item `end`.
  [[gnu::noinline]] void planValues(std::size_t name, std::size_t end) {
    const unsigned allowed = cssvalues::propertyRewrites(text(name));
    if (allowed == 0) return;
    for (std::size_t k = name; k < end; ++k) {
      // Template code, and old IE filters and expressions, stay as they are.
      if (m_items[k].fragment || (k > name + 1 && m_items[k].type == TokenType::Colon) ||
          (m_items[k].type == TokenType::Function && equalsIgnoringCase(text(k), "expression(")))
        return;
    }
    // Rewrites are shorter than what they replace, so their texts fit in a
    // buffer as large as the input (and the few bytes a candidate may take
    // before it is found no shorter), which then never moves: the last
    // tokens written refer into it.
    if (m_rewritten.capacity() < m_css.size() + kRewriteSlack) m_rewritten.reserve(m_css.size() + kRewriteSlack);
    // For each bracket open in the value, whether colours inside it are
    // colours as at the top, and the closer it waits for.
    m_colorContexts.clear();
    m_valueClosers.clear();
    for (std::size_t k = name + 2; k < end; ++k) {
      const TokenType type = m_items[k].type;
      const bool top = m_colorContexts.empty();
      const bool colors = (allowed & cssvalues::kColors) && (top || m_colorContexts.back() != '\0');
      switch (type) {
        case TokenType::Function: {
          const std::size_t close = closingParenthesis(k, end);
          if (k != m_keptItem && close != kNone && ((colors && planRgb(k, close)) || planUrl(k, close))) {
            k = close;
            break;
          }
          m_colorContexts.push_back(colors && cssvalues::passesColors(text(k)) ? '\1' : '\0');
          m_valueClosers.push_back(closerOf(type));
          break;
        }
        case TokenType::LeftParen:
        case TokenType::LeftSquare:
        case TokenType::LeftCurly:
          m_colorContexts.push_back('\0');
          m_valueClosers.push_back(closerOf(type));
          break;
        case TokenType::RightParen:
        case TokenType::RightSquare:
        case TokenType::RightCurly:
          // A closer that closes nothing open is a token like any other:
          // "}" inside url( does not end it.
          if (!m_valueClosers.empty() && closes(type, m_valueClosers.back())) {
            m_colorContexts.pop_back();
            m_valueClosers.pop_back();
          }
          break;
        case TokenType::Hash:
          if (colors && k != m_keptItem) {
            if (const auto rgba = cssvalues::hashColor(text(k))) planColor(k, 1, *rgba);
          }
          break;
        case TokenType::Ident:
          if (colors && k != m_keptItem) {
            if (const auto rgba = cssvalues::namedColor(text(k))) planColor(k, 1, *rgba);
          }
          break;
        case TokenType::Dimension:
          if (k == m_keptItem) break;
          if (top && (allowed & cssvalues::kZeroLengths) && cssvalues::isZeroLength(text(k))) {
            const std::size_t begin = m_rewritten.size();
            m_rewritten.push_back('0');
            addRewrite(k, 1, TokenType::Number, begin);
            break;
          }
          [[fallthrough]];
        case TokenType::Number:
        case TokenType::Percentage: {
          const std::size_t begin = m_rewritten.size();
          if (k != m_keptItem && cssvalues::appendShortestNumber(type, text(k), m_rewritten))
            addRewrite(k, 1, type, begin);
          break;
        }
        default:
          break;
      }
    }
  }

  // The item that closes the function at `open`, before `end`; none when
  // it stays open.
  std::size_t closingParenthesis(std::size_t open, std::size_t end) {
    m_lookahead.clear();
    m_lookahead.push_back('f');
    for (std::size_t k = open + 1; k < end; ++k) {
      const TokenType type = m_items[k].type;
      if (closes(type, m_lookahead.back())) {
        m_lookahead.pop_back();
        if (m_lookahead.empty()) return k;
      } else if (opens(type)) {
        m_lookahead.push_back(closerOf(type));
      }
    }
    return kNone;
  }

  // rgb() or rgba() from `open` to `close` as a shorter colour.
  bool planRgb(std::size_t open, std::size_t close) {
    constexpr std::size_t kMostArguments = 7;
    const std::size_t count = close - open - 1;
    if (count > kMostArguments) return false;
    Token arguments[kMostArguments];
    for (std::size_t k = 0; k < count; ++k) arguments[k] = Token{m_items[open + 1 + k].type, text(open + 1 + k)};
    const auto rgba = cssvalues::rgbColor(text(open), arguments, count);
    return rgba && planColor(open, close - open + 1, *rgba);
  }

  // url("…") from `open` to `close` without its quotes.
  bool planUrl(std::size_t open, std::size_t close) {
    if (close != open + 2 || m_items[open + 1].type != TokenType::String || !equalsIgnoringCase(text(open), "url("))
      return false;
    const std::string_view string = text(open + 1);
    const std::string_view contents = string.substr(1, string.size() - 2);
    if (!cssvalues::fitsUnquotedUrl(contents)) return false;
    const std::size_t begin = m_rewritten.size();
    m_rewritten.append(text(open)).append(contents).push_back(')');
    return addRewrite(open, 3, TokenType::Url, begin);
  }

  // The colour of the `span` items from `first` on, where its shortest
  // form is shorter than they are; a hash where a name would run together
  // with what stands next to it.
  bool planColor(std::size_t first, std::size_t span, std::uint32_t rgba, bool names = true) {
    const std::size_t begin = m_rewritten.size();
    cssvalues::appendShortestColor(rgba, m_rewritten, names);
    const Item& last = m_items[first + span - 1];
    if (m_rewritten.size() - begin >= last.begin + last.size - m_items[first].begin) {
      m_rewritten.resize(begin);
      return false;
    }
    const bool name = m_rewritten[begin] != '#';
    return addRewrite(first, span, name ? TokenType::Ident : TokenType::Hash, begin) ||
           (name && planColor(first, span, rgba, false));
  }

  // Records the rewrite whose text starts at `begin` of the buffer, unless
  // it would run together with the item right before it (as that is
  // written) or after it (as it stands): "1px#f00" must not become
  // "1pxred", nor "0px.5em" "0.5em". Then the text goes, and in the second
  // case the item after it stays as it is too, so that a second pass meets
  // the same pair and decides alike. Blanks and comments between them are
  // emit()'s business.
  bool addRewrite(std::size_t item, std::size_t span, TokenType type, std::size_t begin) {
    const std::size_t after = item + span;
    const Token written{type, std::string_view(m_rewritten).substr(begin)};
    Token before{};
    if (item > 0) {
      before = Token{m_items[item - 1].type, text(item - 1)};
      if (!m_rewrites.empty() && m_rewrites.back().item + m_rewrites.back().span == item)
        before = Token{m_rewrites.back().type, rewrittenText(m_rewrites.back())};
    }
    const bool touchesBefore =
        item > 0 && !m_items[item].spaceBefore && !m_items[item].commentBefore && !endsWithoutLookahead(before.type);
    const bool touchesAfter = after < m_items.size() && !m_items[after].spaceBefore && !m_items[after].commentBefore &&
                              !stopsLookahead(m_css[m_items[after].begin]);
    const bool joinsAfter =
        touchesAfter && !trimlet::css::tokensStaySeparate(written, m_css.substr(m_items[after].begin));
    if (joinsAfter || (touchesBefore && !trimlet::css::tokensStaySeparate(before, written.text))) {
      if (joinsAfter) m_keptItem = after;
      m_rewritten.resize(begin);
      return false;
    }
    m_rewrites.push_back(Rewrite{static_cast<std::uint32_t>(item), static_cast<std::uint32_t>(span), type,
                                 static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(written.text.size()),
                                 touchesBefore || touchesAfter});
    if (m_nextRewrite + 1 == m_rewrites.size()) m_nextRewriteItem = item;
    return true;
  }

  // A custom property's value is the page's own data: it keeps everything
  // but the white space around it.
  std::size_t copyCustomProperty(std::size_t i) {
    m_mode = Mode::DeclarationName;
    emit(i);
    emit(i + 1);
    m_mode = Mode::Value;
    std::string brackets;
    std::size_t end = i + 2;
    for (; end < m_items.size(); ++end) {
      const TokenType type = m_items[end].type;
      if (brackets.empty() && (type == TokenType::Semicolon || type == TokenType::RightCurly)) break;
      if (!brackets.empty() && closes(type, brackets.back())) {
        brackets.pop_back();
      } else if (opens(type)) {
        brackets.push_back(closerOf(type));
      }
    }
    const std::size_t afterColon = m_items[i + 1].begin + 1;
    const std::size_t beforeEnd = end < m_items.size() ? m_items[end].begin : m_css.size();
    std::size_t from = afterColon;
    std::size_t to = beforeEnd;
    // The last token's own end: a hex escape there may end in a blank.
    const std::size_t lastEnd = end > i + 2 ? m_items[end - 1].begin + m_items[end - 1].size : from;
    // White space before a template fragment stays; after one, it goes
    // with what follows.
    while (to > lastEnd && isCssSpace(m_css[to - 1])) --to;
    if (end == i + 2 || !m_items[i + 2].fragment) {
      while (from < to && isCssSpace(m_css[from])) ++from;
    }
    if (from == to) {
      // An empty value keeps one blank: older browsers reject "--x:;".
      if (beforeEnd > afterColon) write(" ");
    } else {
      copy(from, to);
    }
    if (end > i + 2) {
      m_last = Token{m_items[end - 1].type, text(end - 1)};
      m_lastIndex = end - 1;
    }
    return end - 1;
  }

  // Writes item i, after a blank or an empty comment where dropping what
  // stood before it would change its meaning.
  // A rewritten item is written as its rewrite says.
  template <bool kRewritten = false>
  void emit(std::size_t i, const Rewrite* rewrite = nullptr) {
    const Item& item = m_items[i];
    const std::string_view itemText = kRewritten ? rewrittenText(*rewrite) : text(i);
    const TokenType itemType = kRewritten ? rewrite->type : item.type;
    if (m_lastIndex != kNone && m_lastIndex + 1 == i && (item.fragment || m_items[m_lastIndex].fragment)) {
      // Next to a template fragment, what stood between the two goes as
      // it came.
      copy(m_items[m_lastIndex].begin + m_items[m_lastIndex].size, item.begin + item.size);
      m_beforeLast = m_last;
      m_lastJoined = false;
      m_last = Token{item.type, itemText};
      m_lastIndex = i;
      return;
    }
    bool separated = false;
    if (m_lastIndex != kNone && (item.spaceBefore || item.commentBefore)) {
      separated = item.spaceBefore && !blankIsIgnored(item);
      if (!separated) {
        separated = !trimlet::css::tokensStaySeparate(m_last, kRewritten ? itemText : m_css.substr(item.begin)) ||
                    // Never build "</style" or "<!" for the HTML parser around the sheet.
                    (m_last.text.back() == '<' && (itemText[0] == '/' || itemText[0] == '!'));
      }
      if (separated) {
        if (!item.spaceBefore) {
          write("/**/");
        } else if (m_last.text.find('\\') != std::string_view::npos && !trimlet::css::tokensStaySeparate(m_last, " ")) {
          // A hex escape right before a comment would take the blank for
          // its own end: "\\31/**/ b" keeps the comment.
          write("/**/ ");
        } else {
          write(" ");
        }
      } else if (!stopsLookahead(itemText[0]) && lookaheadMayPassLast()) {
        m_reread = true;
      }
    }
    if constexpr (kRewritten) {
      write(itemText);
      m_reread = m_reread || rewrite->touches;
    } else {
      copy(item.begin, item.begin + item.size);
    }
    m_beforeLast = m_last;
    m_lastJoined = m_lastIndex != kNone && !separated;
    m_last = Token{itemType, itemText};
    m_lastIndex = kRewritten ? i + rewrite->span - 1 : i;
  }

  // Whether a token before the last written one may look past it, where a
  // separator went: "<" "!" then "--" reads as "<!--" though each pair is
  // safe. The tokenizer looks at most three characters past a token, and
  // never past white space or punctuation; then the result is read back.
  bool lookaheadMayPassLast() const {
    if (!m_lastJoined || m_last.text.size() >= 3 || stopsLookahead(m_last.text[0])) return false;
    if (!endsWithoutLookahead(m_beforeLast.type)) return true;
    return m_beforeLast.text.size() + m_last.text.size() < 3 && !stopsLookahead(m_beforeLast.text[0]);
  }

  // Whether CSS reads the blank between the last written token and this
  // one as nothing. When unsure, it does not.
  bool blankIsIgnored(const Item& item) const {
    const TokenType before = m_last.type;
    const TokenType after = item.type;
    const auto separates = [](TokenType type) {
      return type == TokenType::LeftCurly || type == TokenType::RightCurly || type == TokenType::Semicolon ||
             type == TokenType::Comma;
    };
    if (separates(before) || separates(after)) return true;
    if (before == TokenType::LeftParen || before == TokenType::Function || before == TokenType::LeftSquare) return true;
    if (after == TokenType::RightParen || after == TokenType::RightSquare) return true;
    const Token next{after, text(static_cast<std::size_t>(&item - m_items.data()))};
    switch (m_mode) {
      case Mode::DeclarationName:
        return after == TokenType::Colon;
      case Mode::Value:
        if (m_lastIndex == m_colon) return true;
        if (next.isDelim('!') && before != TokenType::Delim) return true;
        if (m_last.isDelim('!') && after == TokenType::Ident && equalsIgnoringCase(next.text, "important")) return true;
        return (m_last.isDelim('/') && after != TokenType::Delim) || (next.isDelim('/') && before != TokenType::Delim);
      case Mode::Selector: {
        // Combinators need no blanks around them; "+" only outside
        // parentheses, where :nth-child() reads An+B.
        if (!m_brackets.empty() && m_brackets.back() == ']') return false;
        const auto combinator = [this](const Token& token) {
          return token.isDelim('>') || token.isDelim('~') || (token.isDelim('+') && m_brackets.empty());
        };
        const auto simple = [](const Token& token) {
          return token.type != TokenType::Delim || token.isDelim('*') || token.isDelim('.') || token.isDelim('&');
        };
        return (combinator(m_last) && simple(next)) || (combinator(next) && simple(m_last));
      }
      case Mode::AtRule:
        // Inside a plain "(" a feature's name and value sit around ":".
        return !m_brackets.empty() && m_brackets.back() == ')' &&
               (before == TokenType::Colon || after == TokenType::Colon);
      default:
        return false;
    }
  }

  // The input, and the text read as CSS: the input with its template
  // fragments masked.
  std::string_view m_source;
  std::string_view m_css;
  std::string m_masked;
  std::string& m_out;
  // The run of input not yet copied to m_out.
  std::size_t m_copyBegin = 0;
  std::size_t m_copyEnd = 0;
  std::vector<Item> m_items;
  std::vector<BlockKind> m_blocks;
  // Closers awaited within the item in hand, innermost last.
  std::string m_brackets;
  std::string m_lookahead;
  Mode m_mode = Mode::Start;
  std::string_view m_atKeyword;
  std::size_t m_colon = kNone;
  std::vector<std::size_t> m_pendingSemicolons;
  std::vector<std::size_t> m_dropped;
  Token m_last;
  std::size_t m_lastIndex = kNone;
  // The token written before m_last, and whether nothing separates them.
  Token m_beforeLast;
  bool m_lastJoined = false;
  // Whether a dropped separator may have joined more than two tokens, or
  // template fragments make the result worth reading back.
  bool m_reread = false;
  const TemplateFragmentFinder* m_finder;
  std::vector<FragmentSpan> m_fragments;
  std::vector<FragmentSpan> m_resultFragments;
  // Whether values are written in their shortest form; the rewrites
  // planned, in the order of their items, and their texts.
  bool m_values;
  std::vector<Rewrite> m_rewrites;
  std::size_t m_nextRewrite = 0;
  // The item of the next rewrite to write, or none.
  std::size_t m_nextRewriteItem = kNone;
  std::string m_rewritten;
  std::string m_colorContexts;
  std::string m_valueClosers;
  // An item that stays as it is because the one before it could not be
  // rewritten beside it.
  std::size_t m_keptItem = kNone;
};

}  // namespace

bool minifyStyleSheet(std::string_view css, std::string& out, const TemplateFragmentFinder* fragments,
                      CssValues values) {
  return Minifier(css, BlockKind::Rules, out, fragments, values).run();
}

bool minifyDeclarationList(std::string_view css, std::string& out, const TemplateFragmentFinder* fragments,
                           CssValues values) {
  return Minifier(css, BlockKind::Declarations, out, fragments, values).run();
}

}  // namespace HTML
