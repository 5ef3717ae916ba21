// The optimizing pass: pulls tokens from the HTML scanner and writes each
// one, a shorter replacement, one blank or line feed for a white-space run,
// or nothing. Each kind of token has a handler of its own in
// OptimizingPass; a new rule for a kind of token goes into its handler.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "ascii.h"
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

constexpr unsigned kHistorySize = 5;
// Comments inside comments are compressed up to this depth and copied as
// they are below it, so that hostile input cannot nest passes without end.
constexpr int kMaxCommentDepth = 16;

bool isWhiteSpace(unsigned id) { return id == S::Blanks || id == S::LineBreaks; }

// The one character a white-space run of this id becomes.
char whiteSpaceChar(unsigned id) { return id == S::Blanks ? ' ' : '\n'; }

// The name of a closing-tag text: without "</" and a final ">".
std::string_view closeTagName(std::string_view text) {
  if (text.size() < 2) return {};
  text.remove_prefix(2);
  if (!text.empty() && text.back() == '>') text.remove_suffix(1);
  return text;
}

// `lowerName` is lower case; `lower` lets `name` be in any letter case.
bool equalsName(std::string_view name, std::string_view lowerName, bool lower) {
  return lower ? trimlet::equalsLowerName(name, lowerName) : name == lowerName;
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names, bool lower) {
  for (std::string_view candidate : names)
    if (equalsName(name, candidate, lower)) return true;
  return false;
}

// An HTML parser reads an unquoted value back unchanged only when it is not
// empty and holds none of these bytes.
constexpr std::array<bool, 256> kEndsUnquotedValue = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : std::string_view(" \t\n\f\r\"'=<>`")) table[c] = true;
  return table;
}();

bool canStandUnquoted(std::string_view value) {
  if (value.empty()) return false;
  for (char c : value)
    if (kEndsUnquotedValue[static_cast<unsigned char>(c)]) return false;
  return true;
}

// Text is bytes, and a byte 0 is no text: such input is refused whole
// rather than cut short at the 0.
void refuseByteZero(const char* data, std::size_t size) {
  const void* zero = size ? std::memchr(data, 0, size) : nullptr;
  if (zero) {
    const auto offset = static_cast<const char*>(zero) - data;
    throw cpp_ptk::Exception(
        1, "the input holds a byte 0 at offset " + std::to_string(offset) + ": binary data, not text");
  }
}

// A pass leaves the scanner's store flag as it found it.
class StoreFlagGuard {
 public:
  StoreFlagGuard() : m_saved(S::f_spaceCRLFStore) {}
  ~StoreFlagGuard() { S::f_spaceCRLFStore = m_saved; }

 private:
  bool m_saved;
};

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isReferenceByte(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '#'; }

// Whether `before`, text that is written, and `after`, text that follows it
// at once, would run together into markup that neither holds: "<" and a
// letter into a tag ("<" + "b>"), "<!" and "--" into a comment, an
// unfinished character reference ("&am" + "p;") into a reference.
bool joinsIntoMarkup(std::string_view before, std::string_view after) {
  if (before.empty() || after.empty()) return false;
  const char c = after[0];
  if (before.ends_with('<')) return isAsciiLetter(c) || c == '!' || c == '?' || c == '/';
  if (before.ends_with("</")) return isAsciiLetter(c) || c == '>';
  if (before.ends_with("<!")) return true;
  if (before.ends_with("<!-")) return c == '-';
  const std::size_t ampersand = before.rfind('&');
  if (ampersand == std::string_view::npos) return false;
  for (char b : before.substr(ampersand + 1))
    if (!isReferenceByte(b)) return false;
  return isReferenceByte(c) || c == ';';
}

// Whether text that starts like this could end markup that earlier text
// began; used when that earlier text is not known any more.
bool mayContinueMarkup(std::string_view after) {
  return !after.empty() &&
         (isReferenceByte(after[0]) || std::string_view("!?/->;").find(after[0]) != std::string_view::npos);
}

// White space between a tag name (or a lone "<" or "</" in a tag) and "="
// keeps them apart: without it the "=" and what follows would read as part
// of the name.
bool keepsEqualsApart(const Token* prev, const Token* next) {
  if (next->getId() != S::Equals) return false;
  const unsigned id = prev->getId();
  return id == S::TagOpen || id == S::TagClose ||
         (id == S::Word && (prev->getView() == "<" || prev->getView() == "</"));
}

// Elements whose white space a browser keeps whatever the rule set says.
bool keepsWhiteSpace(std::string_view lowerName) {
  return lowerName == "pre" || lowerName == "xmp" || lowerName == "listing" || lowerName == "plaintext";
}

// Elements whose content is raw text: the first closing tag of the name
// ends them, so an opening tag inside does not nest.
bool hasRawTextContent(std::string_view lowerName) {
  for (std::string_view name :
       {"script", "style", "xmp", "textarea", "title", "iframe", "noembed", "noframes", "noscript", "plaintext"})
    if (lowerName == name) return true;
  return false;
}

// Elements without content: a style on them starts no region.
bool isVoidElement(std::string_view lowerName) {
  for (std::string_view name : {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                                "source", "track", "wbr", "frame", "keygen"})
    if (lowerName == name) return true;
  return false;
}

// Whether a style attribute value (quotes included) makes the browser keep
// white space: white-space (or white-space-collapse) set to a pre form,
// preserve or break-spaces. Any such setting counts, wherever it stands.
bool styleKeepsWhiteSpace(std::string_view value, std::string& scratch) {
  const std::string_view lower = trimlet::asciiLowerInto(value, scratch);
  constexpr std::string_view kProperty = "white-space";
  for (std::size_t at = lower.find(kProperty); at != std::string_view::npos; at = lower.find(kProperty, at + 1)) {
    std::string_view rest = lower.substr(at + kProperty.size());
    if (rest.starts_with("-collapse")) rest.remove_prefix(9);
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\n' || rest[0] == '\r'))
      rest.remove_prefix(1);
    if (!rest.starts_with(':')) continue;
    rest.remove_prefix(1);
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\n' || rest[0] == '\r'))
      rest.remove_prefix(1);
    if (rest.starts_with("pre") || rest.starts_with("break-spaces")) return true;
  }
  return false;
}

// Whether a token is a tag name not yet ended: white space after it ends
// the name, and without it a "<" that follows would become part of the name
// ("<div\n<p>" is a div with an attribute, "<div<p>" no div at all).
bool endsInOpenTagName(const Token* token) {
  switch (token->getId()) {
    case S::TagOpen:
      return true;
    case S::TagClose:
      return !token->getView().ends_with('>');
    default:
      return false;
  }
}

// Whether "<!--" + inside + "-->" is one comment, to the scanner and to an
// HTML parser: an inside that begins with ">" or "->" closes the comment at
// once, and one that holds "-->" or "--!>" closes it early.
bool staysOneComment(std::string_view inside) {
  return !inside.starts_with('>') && !inside.starts_with("->") && inside.find("-->") == std::string_view::npos &&
         inside.find("--!>") == std::string_view::npos;
}

// Sends the output of a nested comment pass into a string, and counts the
// nesting, until it goes out of scope.
class NestedCapture {
 public:
  NestedCapture(lib::Output& output, std::string& capture, int& depth)
      : m_output(output), m_outer(output.setCapture(&capture)), m_depth(depth) {
    ++m_depth;
  }
  ~NestedCapture() {
    m_output.setCapture(m_outer);
    --m_depth;
  }
  NestedCapture(const NestedCapture&) = delete;
  NestedCapture& operator=(const NestedCapture&) = delete;

 private:
  lib::Output& m_output;
  std::string* m_outer;
  int& m_depth;
};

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

// ">", "/>" and "=" come without text; their id says what to write.
// Returns false for every other id.
bool writePunctuation(lib::Output& output, unsigned id) {
  switch (id) {
    case S::TagEnd:
      output.write(">");
      return true;
    case S::EmptyTagEnd:
      output.write("/>");
      return true;
    case S::Equals:
      output.write('=');
      return true;
    default:
      return false;
  }
}

// A token as it came: punctuation by its id, everything else by its text.
void writeAsItCame(lib::Output& output, const Token* token) {
  if (!writePunctuation(output, token->getId())) output.write(token->getView());
}

// The text a token stands for when it is written as it came.
std::string_view writtenText(const Token* token) {
  switch (token->getId()) {
    case S::TagEnd:
      return ">";
    case S::EmptyTagEnd:
      return "/>";
    case S::Equals:
      return "=";
    default:
      return token->getView();
  }
}

}  // namespace

// One run of the pass over a token stream. Every handler writes the token
// it is given (and any it consumes on the way) and returns the token to go
// on with.
template <class TTokens>
class OptimizingPass {
 public:
  OptimizingPass(Trimcore& rules, TTokens& tokens) : m_rules(rules), m_output(rules.output), m_tokens(tokens) {}

  void run() {
    Token* token = m_tokens.nextToken();
    while (token->getId() != S::EndOfInput) {
      m_afterWhiteSpace = std::exchange(m_nextAfterWhiteSpace, false);
      token = m_verbatim ? passVerbatim(token) : passToken(token);
    }
  }

 private:
  Token* passToken(Token* token) {
    if (!m_openTag.empty()) watchOpenTag(token);
    switch (token->getId()) {
      case S::Blanks:
      case S::LineBreaks:
        return passWhiteSpace(token);
      case S::Word:
      case S::Quoted:
        if (m_tokens.getPrevToken(0)->getId() == S::Equals) return passAttributeValue(token);
        m_output.write(token->getView());
        return m_tokens.nextToken();
      case S::TagOpen:
        return passTagOpen(token);
      case S::TagClose:
        return passTagClose(token);
      case S::Comment:
        return passComment(token);
      default:
        writeAsItCame(m_output, token);
        return m_tokens.nextToken();
    }
  }

  // Inside a verbatim region every token goes out exactly as it came, up to
  // the closing tag that matches the region's opening tag. Opening tags of
  // the same name nest, except in raw text; an end tag that may be left out
  // is waited for all the same, as keeping white space is always safe.
  Token* passVerbatim(Token* token) {
    const unsigned id = token->getId();
    if (id == S::TagOpen && m_verbatimNests &&
        trimlet::asciiLowerInto(token->getView().substr(1), m_scratch) == m_verbatimTag) {
      ++m_verbatimDepth;
    } else if (id == S::TagClose && m_verbatimTag != "plaintext" &&
               trimlet::asciiLowerInto(closeTagName(token->getView()), m_scratch) == m_verbatimTag &&
               --m_verbatimDepth == 0) {
      m_verbatim = false;
      S::f_spaceCRLFStore = false;
    }
    writeAsItCame(m_output, token);
    return m_tokens.nextToken();
  }

  // Starts a verbatim region for the element `lowerName`; the current
  // token belongs to it already.
  void startVerbatim(std::string_view lowerName) {
    m_verbatim = true;
    m_verbatimTag.assign(lowerName);
    m_verbatimDepth = 1;
    m_verbatimNests = !hasRawTextContent(m_verbatimTag);
    m_openTag.clear();
    S::f_spaceCRLFStore = true;
  }

  // Follows the attributes of an opening tag: a style that keeps white
  // space makes the element a verbatim region from there on.
  void watchOpenTag(Token* token) {
    const unsigned id = token->getId();
    if (id == S::Word || id == S::Quoted || id == S::QuotedSpaced) {
      if (m_tokens.getPrevToken(0)->getId() == S::Equals &&
          trimlet::equalsLowerName(m_tokens.getPrevToken(1)->getView(), "style") &&
          styleKeepsWhiteSpace(token->getView(), m_scratch)) {
        startVerbatim(std::string(m_openTag));
      }
    } else if (!isWhiteSpace(id) && id != S::Equals) {
      m_openTag.clear();
    }
  }

  // A white-space run becomes one blank or line feed where it keeps two
  // tokens apart, and nothing elsewhere.
  Token* passWhiteSpace(Token* token) {
    const char space = whiteSpaceChar(token->getId());
    Token* prev = m_tokens.getPrevToken(0);
    Token* next = skipWhiteSpace();
    m_wroteSpace = m_rules.isNeedSpace(prev, space, next, true) || keepsEqualsApart(prev, next);
    if (m_wroteSpace) m_output.write(space);
    m_nextAfterWhiteSpace = true;
    return next;
  }

  // An attribute value after "=". Quotes come off only where an HTML parser
  // reads the bare value back as the same value: so the decision waits for
  // the token after the value, and for the white space after it.
  Token* passAttributeValue(Token* token) {
    const std::string_view text = token->getView();
    const bool quoted = !text.empty() && text[0] == '"';
    if (quoted && (text.size() < 2 || text.back() != '"')) {
      // Cut off by the end of input: written as it came.
      m_output.write(text);
      return m_tokens.nextToken();
    }

    std::string_view value = text;
    if (quoted) value = value.substr(1, value.size() - 2);
    if (m_rules.convertColors && m_rules.isColorAttributeLowering(m_tokens.getPrevToken(1)->getView(), m_scratch)) {
      value = m_rules.shortenColor(value, m_scratch);
    }
    // After a second "=" the quotes belong to a bare value that starts with
    // "=" (href=="x" is the value ="x"), so they stay.
    const bool afterSecondEquals = m_tokens.getPrevToken(1)->getId() == S::Equals;
    bool unquote = quoted && !afterSecondEquals && m_rules.deleteQuotesFromValues && canStandUnquoted(value);

    // The value token now sits in the history, so `value` stays valid.
    Token* next = m_tokens.nextToken();
    char space = 0;
    if (isWhiteSpace(next->getId())) {
      const char run = whiteSpaceChar(next->getId());
      Token* prev = m_tokens.getPrevToken(0);
      next = skipWhiteSpace();
      // An unquoted value would run on into the "=".
      if (m_rules.isNeedSpace(prev, run, next, true) || (!quoted && next->getId() == S::Equals)) space = run;
      unquote = unquote && (space != 0 || next->getId() == S::EndOfInput);
    } else {
      unquote = unquote && (next->getId() == S::TagEnd || next->getId() == S::EndOfInput);
    }

    if (quoted && !unquote) {
      m_output.write('"');
      m_output.write(value);
      m_output.write('"');
    } else {
      m_output.write(value);
    }
    if (space != 0) m_output.write(space);
    return next;
  }

  Token* passTagOpen(Token* token) {
    const std::string_view text = token->getView();
    const Trimcore::TagInfo& info = m_rules.findTagLowering(text.substr(1), m_scratch);
    const std::string_view name = trimlet::asciiLowerInto(text.substr(1), m_scratch);
    if (info.notCompress || keepsWhiteSpace(name)) {
      startVerbatim(name);
    } else if (!info.deleting && !isVoidElement(name)) {
      m_openTag.assign(name);
    }
    if (info.deleting) return skipRemovedOpeningTag();
    m_output.write(info.change ? std::string_view(info.tagWithLTTo) : text);
    return m_tokens.nextToken();
  }

  Token* passTagClose(Token* token) {
    const std::string_view text = token->getView();
    const Trimcore::TagInfo& info = m_rules.findTagLowering(closeTagName(text), m_scratch);
    if (info.deleting) {
      // A removed tag leaves no trace in the history; it stays where the
      // text on its two sides would run together into markup.
      const std::string removed(text);
      Token* next = discardAndFetch();
      if (joinsWithOutput(writtenText(next))) m_output.write(removed);
      return next;
    }
    m_output.write(info.change ? std::string_view(info.closeTagTo) : text);
    return m_tokens.nextToken();
  }

  Token* passComment(Token* token) {
    // The text is copied first: fetching the next token may reuse the
    // scanner's buffer behind it.
    const std::string text(token->getText());
    Token* next = m_tokens.nextToken();
    m_rules.writeComment(text, joinsWithOutput(writtenText(next)));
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
          if (joinsWithOutput(writtenText(next))) m_output.write(removed);
          return next;
        }
        case S::EndOfInput:
          return token;
        case S::TagOpen:
        case S::TagClose:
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
    Token* dropped = m_tokens.getCurrentToken();
    m_tokens.setCurrentToken(nullptr);
    m_tokens.getScanner().releaseToken(dropped);
    return m_tokens.nextToken();
  }

  // The first token after the current white-space run.
  Token* skipWhiteSpace() {
    Token* next;
    do next = m_tokens.nextToken();
    while (isWhiteSpace(next->getId()));
    return next;
  }

  Trimcore& m_rules;
  lib::Output& m_output;
  TTokens& m_tokens;
  // Inside an element whose content goes out unchanged, and its name.
  bool m_verbatim = false;
  std::string m_verbatimTag;
  // How many opening tags of the region's name are open in it, and whether
  // they nest at all.
  int m_verbatimDepth = 0;
  bool m_verbatimNests = true;
  // The lower-case name of the opening tag whose attributes come now, or
  // empty outside one.
  std::string m_openTag;
  // Whether white space came right before the current token, and before
  // the next one.
  bool m_afterWhiteSpace = false;
  bool m_nextAfterWhiteSpace = false;
  // Whether the last white-space run that the pass judged was written.
  bool m_wroteSpace = false;
  std::string m_scratch;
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
  if (endsInOpenTagName(prev)) return true;
  if (space == '\n' && equalsName(name, "br", lowerName)) return true;
  if (nextId == S::TagOpen) return !isOneOf(name, {"p", "br", "td", "tr", "frame", "table"}, lowerName);
  return !isOneOf(name, {"p", "td", "tr", "frame", "table"}, lowerName);
}

void Trimcore::writeComment(const std::string& text, bool joinsText) {
  if (isKeptComment(text)) {
    output.write(text);
    return;
  }
  if (deleteComments) {
    // A comment that keeps the text before it from running into the text
    // after it stays too.
    if (joinsText || isConsistSuppressedRemoveCommentTag(text)) output.write(text);
    return;
  }
  if (!compressComments || commentDepth >= kMaxCommentDepth) {
    output.write(text);
    return;
  }
  constexpr std::size_t kOpenLength = 4;  // "<!--"
  std::size_t end = text.size();
  if (end >= 3 && text.compare(end - 3, 3, "-->") == 0) end -= 3;
  const std::string inner = end > kOpenLength ? text.substr(kOpenLength, end - kOpenLength) : std::string();

  // The compressed inside is looked at before it is written: a comment
  // whose inside does not scan, or that would not stay one comment, is
  // written as it came.
  std::string compressed;
  bool scanned = true;
  {
    NestedCapture capture(output, compressed, commentDepth);
    try {
      // The outer input was checked for a byte 0 already.
      passOverText(inner);
    } catch (const cpp_ptk::ScannerException&) {
      scanned = false;
    }
  }
  if (!scanned || !staysOneComment(compressed)) {
    output.write(text);
    return;
  }
  output.write("<!--");
  output.write(compressed);
  output.write("-->");
}

template <class TProvider>
void Trimcore::passOver(TProvider& source) {
  HTMLScannerTempl<TProvider> scanner;
  scanner.init(source);
  cpp_ptk::BufferedScannerTempl<HTMLScannerTempl<TProvider>> tokens(scanner, kHistorySize);
  StoreFlagGuard storeFlag;
  OptimizingPass(*this, tokens).run();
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

void Trimcore::process(cpp_ptk::FileStringProviderFullRead& source, const std::string& outputFileName) {
  refuseByteZero(source.data(), source.size());
  lib::FileSink file(outputFileName);
  file.open();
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
  lib::StringSink sink(result);
  passInto(source, sink);
}

void Trimcore::processInto(const std::string& text, std::string& result) {
  lib::StringSink sink(result);
  process(text, sink);
}

}  // namespace HTML
