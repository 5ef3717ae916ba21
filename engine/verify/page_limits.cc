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
  void open(std::string name);
  // Closes the innermost open element of the name, if any, and those inside it.
  void close(const std::string& name);
  void pop() {
    const auto found = m_counts.find(m_open.back());
    if (--found->second == 0) m_counts.erase(found);
    m_open.pop_back();
  }
  bool inForeignContent() const { return m_counts.contains("svg") || m_counts.contains("math"); }

  std::string_view m_html;
  std::size_t m_stopAbove;
  std::size_t m_at = 0;
  std::vector<std::string> m_open;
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
    } else if (!isVoid(name) && !(selfClosing && inForeignContent())) {
      if (name == "plaintext") return std::max(m_deepest, m_open.size() + 1);
      const bool raw = holdsRawText(name);
      open(name);
      if (raw) {
        skipToEndTag(name);
        close(name);
        m_at = std::min(m_at + 2, m_html.size());
      }
    }
  }
  return m_deepest;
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

void DepthScan::open(std::string name) {
  while (!m_open.empty() && closesFirst(name, m_open.back())) pop();
  ++m_counts[name];
  m_open.push_back(std::move(name));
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
