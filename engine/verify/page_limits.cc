#include "verify/page_limits.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "ascii.h"

namespace trimlet::verify {
namespace {

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isVoid(std::string_view name) {
  return isOneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image", "img",
                        "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose text runs to their end tag unread as markup.
bool holdsRawText(std::string_view name) {
  return isOneOf(name, {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"});
}

// Whether the start tag of `name` closes an open `inner` first, the way the
// parser implies end tags that pages leave out.
bool closesFirst(std::string_view name, std::string_view inner) {
  if (inner == "p") {
    return isOneOf(name,
                   {"address", "article", "aside",    "blockquote", "center", "details", "dialog", "dir",  "div", "dl",
                    "dd",      "dt",      "fieldset", "figcaption", "figure", "footer",  "form",   "h1",   "h2",  "h3",
                    "h4",      "h5",      "h6",       "header",     "hgroup", "li",      "main",   "menu", "nav", "ol",
                    "p",       "pre",     "section",  "summary",    "table",  "td",      "th",     "tr",   "ul"});
  }
  if (name == "li") return inner == "li";
  if (name == "dt" || name == "dd") return inner == "dt" || inner == "dd";
  if (name == "td" || name == "th") return inner == "td" || inner == "th";
  if (name == "tr") return isOneOf(inner, {"td", "th", "tr"});
  if (isOneOf(name, {"thead", "tbody", "tfoot"})) return isOneOf(inner, {"td", "th", "tr", "thead", "tbody", "tfoot"});
  if (name == "option") return inner == "option";
  if (name == "optgroup") return inner == "option" || inner == "optgroup";
  if (isOneOf(name, {"rb", "rp", "rt", "rtc"})) return isOneOf(inner, {"rb", "rp", "rt", "rtc"});
  return false;
}

// HTML start tags that end foreign content: the parser closes the svg or
// math elements open up to an HTML element or an integration point, and
// reads the tag as HTML. (font only with some attributes; counted always,
// which can only make the estimate deeper.)
bool breaksOutOfForeignContent(std::string_view name) {
  return isOneOf(
      name, {"b",      "big",     "blockquote", "body", "br",    "center", "code", "dd",  "div",  "dl", "dt",    "em",
             "embed",  "font",    "h1",         "h2",   "h3",    "h4",     "h5",   "h6",  "head", "hr", "i",     "img",
             "li",     "listing", "menu",       "meta", "nobr",  "ol",     "p",    "pre", "ruby", "s",  "small", "span",
             "strong", "strike",  "sub",        "sup",  "table", "tt",     "u",    "ul",  "var"});
}

// How an open element reads the start tags inside it.
enum class Content : unsigned char {
  Html,
  // svg or MathML: a start tag opens an element of the same kind, and
  // "/>" ends it at once.
  Svg,
  Math,
  // A foreign element whose content is HTML again: svg's foreignObject,
  // desc and title, MathML's annotation-xml (with some encodings only;
  // counted always, which can only make the estimate deeper) and its text
  // elements mi, mo, mn, ms and mtext.
  IntegrationPoint,
};

// What a foreign element opened inside `parent` (Svg or Math) holds.
Content foreignContent(std::string_view name, Content parent) {
  if (parent == Content::Svg && isOneOf(name, {"foreignobject", "desc", "title"})) return Content::IntegrationPoint;
  if (parent == Content::Math && isOneOf(name, {"annotation-xml", "mi", "mo", "mn", "ms", "mtext"}))
    return Content::IntegrationPoint;
  return parent;
}

class DepthScan {
 public:
  DepthScan(std::string_view html, std::size_t stopAbove) : m_html(html), m_stopAbove(stopAbove) {}

  std::size_t run();

 private:
  // Skips to after `end`, or to the end of the page.
  void skipPast(std::string_view end) {
    const std::size_t found = m_html.find(end, m_at);
    m_at = found == std::string_view::npos ? m_html.size() : found + end.size();
  }
  // Skips to the end tag of a raw-text element, in any letter case.
  void skipToEndTag(std::string_view name) {
    for (; (m_at = m_html.find("</", m_at)) != std::string_view::npos; ++m_at) {
      if (startsWithIgnoringCase(m_html.substr(m_at + 2), name)) return;
    }
    m_at = m_html.size();
  }
  // Skips a tag's attributes; returns whether the tag ended in "/>".
  bool skipAttributes();
  void open(std::string name, Content content);
  // Handles the start tag of `name` read as HTML: the tag opens an element
  // unless it is void; returns false where counting ends (plaintext).
  bool openHtml(std::string name);
  bool inForeignContent() const {
    return !m_content.empty() && (m_content.back() == Content::Svg || m_content.back() == Content::Math);
  }
  // Closes the innermost open element of the name, if any, and those inside it.
  void close(const std::string& name);
  void pop() {
    const auto found = m_counts.find(m_open.back());
    if (--found->second == 0) m_counts.erase(found);
    m_open.pop_back();
    m_content.pop_back();
  }

  std::string_view m_html;
  std::size_t m_stopAbove;
  std::size_t m_at = 0;
  std::vector<std::string> m_open;
  // What each open element holds.
  std::vector<Content> m_content;
  // How many elements of each name are open; names at zero are erased.
  std::unordered_map<std::string, std::size_t> m_counts;
  std::size_t m_deepest = 0;
};

std::size_t DepthScan::run() {
  while (m_deepest <= m_stopAbove) {
    m_at = m_html.find('<', m_at);
    if (m_at == std::string_view::npos || m_at + 1 >= m_html.size()) break;
    const std::string_view rest = m_html.substr(m_at);
    if (rest.starts_with("<!--")) {
      m_at += 4;
      skipPast("-->");
      continue;
    }
    const bool end = rest[1] == '/';
    const std::size_t nameAt = end ? 2 : 1;
    if (rest.size() <= nameAt || !isAsciiLetter(rest[nameAt])) {
      // Text, or a bogus comment such as <!DOCTYPE ...> or <?xml ...?>.
      m_at += 1;
      if (rest[1] == '!' || rest[1] == '?' || end) skipPast(">");
      continue;
    }
    m_at += nameAt;
    const std::size_t nameEnd = std::min(m_html.find_first_of(" \t\n\f\r/>", m_at), m_html.size());
    std::string name = asciiLower(m_html.substr(m_at, nameEnd - m_at));
    m_at = nameEnd;
    const bool selfClosing = skipAttributes();
    if (end) {
      close(name);
      continue;
    }
    if (inForeignContent() && breaksOutOfForeignContent(name)) {
      while (inForeignContent()) pop();
    }
    if (inForeignContent()) {
      // Inside svg or math, a start tag opens a foreign element, which a
      // "/>" ends at once; its text is no raw text.
      if (!selfClosing) open(name, foreignContent(name, m_content.back()));
    } else if (name == "svg" || name == "math") {
      if (!selfClosing) open(name, name == "svg" ? Content::Svg : Content::Math);
    } else if (!openHtml(std::move(name))) {
      return std::max(m_deepest, m_open.size() + 1);
    }
  }
  return m_deepest;
}

bool DepthScan::openHtml(std::string name) {
  // A "/>" means nothing to an HTML element.
  if (isVoid(name)) return true;
  if (name == "plaintext") return false;
  const bool raw = holdsRawText(name);
  std::string rawName = raw ? name : std::string();
  open(std::move(name), Content::Html);
  if (raw) {
    skipToEndTag(rawName);
    close(rawName);
    m_at = std::min(m_at + 2, m_html.size());
  }
  return true;
}

bool DepthScan::skipAttributes() {
  bool slash = false;
  while (m_at < m_html.size()) {
    const char c = m_html[m_at];
    if (c == '>') {
      ++m_at;
      return slash;
    }
    slash = c == '/';
    ++m_at;
    if (c != '=') continue;
    while (m_at < m_html.size() && isHtmlSpace(m_html[m_at])) ++m_at;
    if (m_at < m_html.size() && (m_html[m_at] == '"' || m_html[m_at] == '\'')) {
      const char quote[] = {m_html[m_at], '\0'};
      ++m_at;
      skipPast(quote);
    }
  }
  return false;
}

void DepthScan::open(std::string name, Content content) {
  if (content == Content::Html) {
    while (!m_open.empty() && m_content.back() == Content::Html && closesFirst(name, m_open.back())) pop();
  }
  ++m_counts[name];
  m_open.push_back(std::move(name));
  m_content.push_back(content);
  m_deepest = std::max(m_deepest, m_open.size());
}

void DepthScan::close(const std::string& name) {
  if (!m_counts.contains(name)) return;
  while (m_open.back() != name) pop();
  pop();
}

}  // namespace

std::size_t estimateNestingDepth(std::string_view html, std::size_t stopAbove) {
  return DepthScan(html, stopAbove).run();
}

}  // namespace trimlet::verify
