// Style sheets are read as statements: the tokens up to a ";", "{" or "}".
// One ended by "{" is the prelude of a block (a selector, or an at-rule's
// prelude), any other a declaration or an at-rule statement. Declarations
// are judged wherever they stand, in any block, so that nesting, @media,
// @supports and @layer need no rules of their own.
#include "rules/block_space_proof.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <sstream>
#include <vector>

#include "ascii.h"
#include "css/css_tokenizer.h"

namespace HTML {

namespace {

using trimlet::css::Token;
using trimlet::css::TokenType;
using V = BlockSpaceVerdict;

// Imports nest no deeper than this; a deeper one is no proof.
constexpr int kMaxImportDepth = 8;

bool isSpaceOrComment(const Token& token) {
  return token.type == TokenType::Whitespace || token.type == TokenType::Comment;
}

bool isIdent(const Token& token, std::string_view lowerName) {
  return token.type == TokenType::Ident && trimlet::equalsLowerName(token.text, lowerName);
}

// Whether every keyword of a value is one of `safe` (at least one, and
// nothing else but "!important"): var(), numbers and the like are not.
template <std::size_t N>
bool onlyKeywords(std::span<const Token> value, const std::array<std::string_view, N>& safe) {
  bool any = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Token& token = value[i];
    if (isSpaceOrComment(token)) continue;
    if (token.isDelim('!')) {
      std::size_t next = i + 1;
      while (next < value.size() && isSpaceOrComment(value[next])) ++next;
      if (next < value.size() && isIdent(value[next], "important")) {
        i = next;
        continue;
      }
      return false;
    }
    if (token.type != TokenType::Ident) return false;
    bool known = false;
    for (std::string_view name : safe) known = known || trimlet::equalsLowerName(token.text, name);
    if (!known) return false;
    any = true;
  }
  return any;
}

// Display values that keep a box block-level, or hide it.
constexpr std::array<std::string_view, 13> kBlockDisplays = {
    "block", "flow",        "flow-root", "flex",        "grid",         "list-item", "table",
    "none",  "-webkit-box", "-moz-box",  "-ms-flexbox", "-webkit-flex", "-ms-grid"};
// white-space and white-space-collapse values that fold white space.
constexpr std::array<std::string_view, 3> kFoldingWhiteSpace = {"normal", "nowrap", "collapse"};
// content values that generate nothing.
constexpr std::array<std::string_view, 2> kNoContent = {"none", "normal"};

// Reads style sheets and declaration lists for the proof, following the
// local sheets they import.
class SheetReader {
 public:
  // Where linked and imported sheets are found from: the page's folder,
  // none for a text that comes from no file, and whether a <base> moves it.
  SheetReader(const std::filesystem::path* folder, bool base) : m_folder(folder), m_base(base) {}

  V sheet(std::string_view css, const std::filesystem::path* folder, int depth) {
    trimlet::css::Tokenizer tokens(css);
    // Per open block: whether its selector names a generated box.
    std::vector<bool> generated;
    std::vector<Token> statement;
    for (Token token = tokens.next();; token = tokens.next()) {
      if (token.type == TokenType::Bad) return V::UnreadableCss;
      const bool inGenerated = !generated.empty() && generated.back();
      if (token.type == TokenType::End || token.type == TokenType::Semicolon || token.type == TokenType::RightCurly) {
        if (const V verdict = this->statement(statement, inGenerated, folder, depth); verdict != V::Invisible)
          return verdict;
        statement.clear();
        if (token.type == TokenType::End) return V::Invisible;
        if (token.type == TokenType::RightCurly && !generated.empty()) generated.pop_back();
        continue;
      }
      if (token.type == TokenType::LeftCurly) {
        bool names = inGenerated;
        if (const V verdict = prelude(statement, names); verdict != V::Invisible) return verdict;
        generated.push_back(names);
        statement.clear();
        continue;
      }
      if (token.type == TokenType::Comment || token.type == TokenType::Cdo || token.type == TokenType::Cdc) continue;
      if (statement.empty() && token.type == TokenType::Whitespace) continue;
      statement.push_back(token);
    }
  }

  V declarations(std::string_view css) {
    trimlet::css::Tokenizer tokens(css);
    std::vector<Token> statement;
    for (Token token = tokens.next();; token = tokens.next()) {
      if (token.type == TokenType::Bad) return V::UnreadableCss;
      if (token.type == TokenType::End || token.type == TokenType::Semicolon) {
        if (const V verdict = declaration(statement, false); verdict != V::Invisible) return verdict;
        if (token.type == TokenType::End) return V::Invisible;
        statement.clear();
        continue;
      }
      // A block in a declaration list reads as no declaration, but its
      // insides are judged all the same.
      if (token.type == TokenType::LeftCurly || token.type == TokenType::RightCurly) {
        if (const V verdict = declaration(statement, false); verdict != V::Invisible) return verdict;
        statement.clear();
        continue;
      }
      if (token.type == TokenType::Comment) continue;
      if (statement.empty() && token.type == TokenType::Whitespace) continue;
      statement.push_back(token);
    }
  }

  // A sheet found by `href` from `folder`, read and judged.
  V linked(std::string_view href, const std::filesystem::path* folder, int depth) {
    std::filesystem::path path;
    if (const V verdict = locate(href, folder, depth, path); verdict != V::Invisible) return verdict;
    // A sheet read once is judged once, which also ends import cycles.
    if (!m_read.insert(path.string()).second) return V::Invisible;
    std::ifstream in(path, std::ios::binary);
    if (!in) return V::UnreadableSheet;
    const std::string css((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return V::UnreadableSheet;
    const std::filesystem::path sheetFolder = path.parent_path();
    return sheet(css, &sheetFolder, depth + 1);
  }

  // The file of a sheet found by `href` from `folder`, in `path`, or why
  // there is none: an address with a scheme, from the site's root or a
  // <base>, or of a file that is not there. Reads nothing.
  V locate(std::string_view href, const std::filesystem::path* folder, int depth, std::filesystem::path& path) const {
    while (!href.empty() && trimlet::isHtmlSpace(href.front())) href.remove_prefix(1);
    while (!href.empty() && trimlet::isHtmlSpace(href.back())) href.remove_suffix(1);
    href = href.substr(0, href.find_first_of("?#"));
    // An empty address is the page itself.
    if (href.empty() || href.front() == '/' || href.front() == '\\' || depth > kMaxImportDepth || m_base)
      return V::UnreadableSheet;
    const std::size_t colon = href.find(':');
    if (colon != std::string_view::npos && href.find('/') > colon) return V::UnreadableSheet;
    if (href.find('&') != std::string_view::npos) return V::UnreadableSheet;
    if (!folder) return V::NoFolder;
    std::string decoded;
    for (std::size_t i = 0; i < href.size(); ++i) {
      if (href[i] != '%') {
        decoded += href[i];
        continue;
      }
      const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
      };
      if (i + 2 >= href.size() || hex(href[i + 1]) < 0 || hex(href[i + 2]) < 0) return V::UnreadableSheet;
      decoded += static_cast<char>(hex(href[i + 1]) * 16 + hex(href[i + 2]));
      i += 2;
    }
    if (decoded.find('\0') != std::string::npos) return V::UnreadableSheet;
    path = (*folder / decoded).lexically_normal();
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? V::Invisible : V::UnreadableSheet;
  }

  const std::filesystem::path* folder() const { return m_folder; }

 private:
  // A statement ended by ";", "}" or the end: an at-rule (only @import
  // reads anything) or a declaration.
  V statement(const std::vector<Token>& tokens, bool inGenerated, const std::filesystem::path* folder, int depth) {
    if (tokens.empty()) return V::Invisible;
    if (tokens.front().type != TokenType::AtKeyword) return declaration(tokens, inGenerated);
    if (!trimlet::equalsLowerName(tokens.front().text, "@import")) return V::Invisible;
    for (std::size_t i = 1; i < tokens.size(); ++i) {
      const Token& token = tokens[i];
      if (isSpaceOrComment(token)) continue;
      std::string_view address;
      if (token.type == TokenType::String) {
        address = token.text.substr(1, token.text.size() - 2);
      } else if (token.type == TokenType::Url) {
        address = token.text.substr(token.text.find('(') + 1);
        address.remove_suffix(1);
      } else if (token.type == TokenType::Function && trimlet::equalsLowerName(token.text, "url(")) {
        std::size_t next = i + 1;
        while (next < tokens.size() && isSpaceOrComment(tokens[next])) ++next;
        if (next == tokens.size() || tokens[next].type != TokenType::String) return V::UnreadableCss;
        address = tokens[next].text.substr(1, tokens[next].text.size() - 2);
      } else {
        return V::UnreadableCss;
      }
      if (address.find('\\') != std::string_view::npos) return V::UnreadableCss;
      return linked(address, folder, depth);
    }
    return V::UnreadableCss;
  }

  // A selector or an at-rule's prelude before "{": whether it names a
  // generated box (::before, ::after, ::marker) goes to `generated`.
  static V prelude(const std::vector<Token>& tokens, bool& generated) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].type != TokenType::Colon) continue;
      std::size_t next = i + 1;
      if (next < tokens.size() && tokens[next].type == TokenType::Colon) ++next;
      if (next == tokens.size()) continue;
      const Token& name = tokens[next];
      if (name.type != TokenType::Ident && name.type != TokenType::Function) continue;
      if (name.text.find('\\') != std::string_view::npos) return V::UnreadableCss;
      std::string_view text = name.text;
      if (name.type == TokenType::Function) text.remove_suffix(1);
      if (trimlet::equalsLowerName(text, "before") || trimlet::equalsLowerName(text, "after") ||
          trimlet::equalsLowerName(text, "marker"))
        generated = true;
      if (trimlet::equalsLowerName(text, "empty") || trimlet::equalsLowerName(text, "blank") ||
          trimlet::equalsLowerName(text, "-moz-only-whitespace"))
        return V::EmptySelector;
    }
    return V::Invisible;
  }

  // "name: value", judged by its name.
  static V declaration(const std::vector<Token>& tokens, bool inGenerated) {
    if (tokens.empty() || tokens.front().type != TokenType::Ident) return V::Invisible;
    const std::string_view name = tokens.front().text;
    // An escape could spell any name.
    if (name.find('\\') != std::string_view::npos) return V::UnreadableCss;
    std::size_t colon = 1;
    while (colon < tokens.size() && isSpaceOrComment(tokens[colon])) ++colon;
    if (colon == tokens.size() || tokens[colon].type != TokenType::Colon) return V::Invisible;
    const std::span<const Token> value = std::span<const Token>(tokens).subspan(colon + 1);
    if (trimlet::equalsLowerName(name, "display"))
      return onlyKeywords(value, kBlockDisplays) ? V::Invisible : V::InlineDisplay;
    if (trimlet::equalsLowerName(name, "white-space") || trimlet::equalsLowerName(name, "white-space-collapse"))
      return onlyKeywords(value, kFoldingWhiteSpace) ? V::Invisible : V::KeptWhiteSpace;
    if (trimlet::equalsLowerName(name, "list-style") || trimlet::equalsLowerName(name, "list-style-position")) {
      for (const Token& token : value)
        if (isIdent(token, "inside") || token.type == TokenType::Function) return V::GeneratedContent;
      return V::Invisible;
    }
    if (trimlet::equalsLowerName(name, "content"))
      return !inGenerated || onlyKeywords(value, kNoContent) ? V::Invisible : V::GeneratedContent;
    if (trimlet::equalsLowerName(name, "all")) return V::AllProperty;
    return V::Invisible;
  }

  const std::filesystem::path* m_folder;
  bool m_base;
  std::set<std::string> m_read;
};

bool isNameByte(char c) { return trimlet::isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == ':'; }

// The attributes of a tag from `at`, past its name, up to its ">": each is
// handed to `each(name, value)`; returns where the tag ends.
template <class Each>
std::size_t readAttributes(std::string_view page, std::size_t at, Each each) {
  const std::size_t size = page.size();
  while (at < size) {
    while (at < size && (trimlet::isHtmlSpace(page[at]) || page[at] == '/')) ++at;
    if (at >= size || page[at] == '>') break;
    const std::size_t nameStart = at;
    ++at;
    while (at < size && !trimlet::isHtmlSpace(page[at]) && page[at] != '/' && page[at] != '>' && page[at] != '=') ++at;
    const std::string_view name = page.substr(nameStart, at - nameStart);
    std::size_t look = at;
    while (look < size && trimlet::isHtmlSpace(page[look])) ++look;
    std::string_view value;
    if (look < size && page[look] == '=') {
      at = look + 1;
      while (at < size && trimlet::isHtmlSpace(page[at])) ++at;
      if (at < size && (page[at] == '"' || page[at] == '\'')) {
        const std::size_t close = page.find(page[at], at + 1);
        const std::size_t end = close == std::string_view::npos ? size : close;
        value = page.substr(at + 1, end - at - 1);
        at = end == size ? size : end + 1;
      } else {
        const std::size_t valueStart = at;
        while (at < size && !trimlet::isHtmlSpace(page[at]) && page[at] != '>') ++at;
        value = page.substr(valueStart, at - valueStart);
      }
    }
    each(name, value);
  }
  return at;
}

// An attribute's value after its "=" at `at`: quoted, or up to white
// space or ">".
std::string_view valueAfter(std::string_view page, std::size_t at) {
  while (at < page.size() && trimlet::isHtmlSpace(page[at])) ++at;
  if (at < page.size() && (page[at] == '"' || page[at] == '\'')) {
    const std::size_t close = page.find(page[at], at + 1);
    return page.substr(at + 1, close == std::string_view::npos ? std::string_view::npos : close - at - 1);
  }
  std::size_t end = at;
  while (end < page.size() && !trimlet::isHtmlSpace(page[end]) && page[end] != '>') ++end;
  return page.substr(at, end - at);
}

// Whether a rel attribute names a style sheet ("stylesheet", "alternate
// stylesheet").
bool namesStyleSheet(std::string_view rel) {
  std::size_t at = 0;
  while (at < rel.size()) {
    while (at < rel.size() && trimlet::isHtmlSpace(rel[at])) ++at;
    std::size_t end = at;
    while (end < rel.size() && !trimlet::isHtmlSpace(rel[end])) ++end;
    if (trimlet::equalsLowerName(rel.substr(at, end - at), "stylesheet")) return true;
    at = end;
  }
  return false;
}

// Where "</style" starts from `at`, in any letter case; the end otherwise.
std::size_t styleEnd(std::string_view page, std::size_t at) {
  for (std::size_t i = page.find("</", at); i != std::string_view::npos; i = page.find("</", i + 2))
    if (trimlet::equalsLowerName(page.substr(i + 2, 5), "style")) return i;
  return page.size();
}

}  // namespace

const char* describe(BlockSpaceVerdict verdict) {
  switch (verdict) {
    case V::Invisible:
      return "invisible";
    case V::InlineDisplay:
      return "inline display";
    case V::KeptWhiteSpace:
      return "kept white space";
    case V::GeneratedContent:
      return "generated content";
    case V::EmptySelector:
      return "empty selector";
    case V::AllProperty:
      return "all property";
    case V::UnreadableCss:
      return "unreadable css";
    case V::UnreadableSheet:
      return "unreadable sheet";
    case V::NoFolder:
      return "no folder";
  }
  return "";
}

BlockSpaceVerdict checkStyleSheet(std::string_view css) {
  SheetReader reader(nullptr, false);
  return reader.sheet(css, nullptr, 0);
}

BlockSpaceVerdict checkDeclarations(std::string_view css) {
  SheetReader reader(nullptr, false);
  return reader.declarations(css);
}

BlockSpaceVerdict proveBlockSpace(std::string_view page, const std::string* pageFile) {
  // The tags first: style elements' text, linked sheets, and a <base>,
  // which moves where linked sheets are found.
  std::vector<std::string_view> sheets, links;
  bool base = false;
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    // Most tags are none of the three: their first letter tells.
    if (at + 1 < page.size()) {
      const char first = static_cast<char>(page[at + 1] | 0x20);
      if (first != 's' && first != 'l' && first != 'b') continue;
    }
    std::size_t end = at + 1;
    while (end < page.size() && isNameByte(page[end])) ++end;
    const std::string_view name = page.substr(at + 1, end - at - 1);
    if (trimlet::equalsLowerName(name, "style")) {
      const std::size_t close = page.find('>', end);
      if (close == std::string_view::npos) break;
      const std::size_t stop = styleEnd(page, close + 1);
      sheets.push_back(page.substr(close + 1, stop - close - 1));
      at = stop;
      if (at >= page.size()) break;
    } else if (trimlet::equalsLowerName(name, "link")) {
      bool styleSheet = false;
      std::string_view href;
      bool hasHref = false;
      readAttributes(page, end, [&](std::string_view attribute, std::string_view value) {
        if (trimlet::equalsLowerName(attribute, "rel")) styleSheet = styleSheet || namesStyleSheet(value);
        // A sheet loaded ahead, which a script often makes the page's.
        if (trimlet::equalsLowerName(attribute, "as"))
          styleSheet = styleSheet || trimlet::equalsLowerName(value, "style");
        if (trimlet::equalsLowerName(attribute, "href") && !hasHref) {
          href = value;
          hasHref = true;
        }
      });
      if (styleSheet && hasHref) links.push_back(href);
    } else if (trimlet::equalsLowerName(name, "base")) {
      readAttributes(page, end, [&](std::string_view attribute, std::string_view) {
        base = base || trimlet::equalsLowerName(attribute, "href");
      });
    }
  }
  std::filesystem::path folder;
  if (pageFile) folder = std::filesystem::path(*pageFile).parent_path();
  if (pageFile && folder.empty()) folder = ".";
  SheetReader reader(pageFile ? &folder : nullptr, base);
  // Linked sheets that cannot be found end the proof before any CSS is read.
  for (std::string_view href : links) {
    std::filesystem::path path;
    if (const V verdict = reader.locate(href, reader.folder(), 0, path); verdict != V::Invisible) return verdict;
  }
  for (std::string_view sheet : sheets)
    if (const V verdict = reader.sheet(sheet, reader.folder(), 0); verdict != V::Invisible) return verdict;
  // Every "style=" anywhere, as an attribute would be written: after white
  // space, a quote or a "/", in any letter case.
  for (std::size_t at = page.find('='); at != std::string_view::npos; at = page.find('=', at + 1)) {
    std::size_t nameEnd = at;
    while (nameEnd > 0 && trimlet::isHtmlSpace(page[nameEnd - 1])) --nameEnd;
    if (nameEnd < 6 || !trimlet::equalsLowerName(page.substr(nameEnd - 5, 5), "style")) continue;
    const char before = page[nameEnd - 6];
    if (!trimlet::isHtmlSpace(before) && before != '/' && before != '"' && before != '\'') continue;
    const std::string_view value = valueAfter(page, at + 1);
    if (value.find('&') != std::string_view::npos) return V::UnreadableCss;
    if (const V verdict = reader.declarations(value); verdict != V::Invisible) return verdict;
  }
  for (std::string_view href : links)
    if (const V verdict = reader.linked(href, reader.folder(), 0); verdict != V::Invisible) return verdict;
  return V::Invisible;
}

}  // namespace HTML
