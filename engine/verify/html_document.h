// An HTML text parsed by Gumbo as a browser parses it, and the few facts
// about Gumbo's nodes that the checker needs.
#pragma once

#include <gumbo.h>

#include <memory_resource>
#include <string>
#include <string_view>

namespace trimlet::verify {

// Whether Gumbo reads every character of `html` as itself. Gumbo turns invalid
// UTF-8, surrogates, noncharacters and control characters other than white
// space and NUL into U+FFFD, so two texts that differ only there would parse
// alike.
bool gumboKeepsEveryCharacter(std::string_view html);

class HtmlDocument {
 public:
  // With `mapBytes`, every byte that Gumbo would replace (a control
  // character, a byte of invalid UTF-8, of a surrogate or noncharacter) is
  // parsed as the private-use character U+E000 + byte, so that texts in any
  // single-byte encoding keep every difference; so are the bytes of
  // U+E000..U+E0FF themselves. Every other character stays as it is, and
  // equals what a character reference for it decodes to. Both sides of a
  // comparison must be parsed the same way.
  HtmlDocument(std::string_view html, bool mapBytes);
  HtmlDocument(const HtmlDocument&) = delete;
  HtmlDocument& operator=(const HtmlDocument&) = delete;

  const GumboNode& root() const { return *m_output->document; }
  const GumboDocument& document() const { return m_output->document->v.document; }
  // A UTF-8 byte order mark chooses the encoding, so it is part of the
  // document; it is taken off before parsing, as a browser's decoder does.
  bool hasByteOrderMark() const { return m_byteOrderMark; }
  // Turns mapped characters in a piece of the parsed text back into the bytes
  // they stand for.
  std::string sourceBytes(std::string_view parsed) const;

 private:
  std::string m_mapped;
  bool m_byteOrderMark = false;
  bool m_bytesMapped = false;
  // Holds the whole parse tree, which goes with it.
  std::pmr::monotonic_buffer_resource m_arena;
  GumboOutput* m_output = nullptr;
};

// The children of a document, element or template node.
const GumboVector& childrenOf(const GumboNode& node);

// Whether a node is an element; Gumbo gives template elements a type of their own.
inline bool isElement(const GumboNode& node) {
  return node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE;
}

// Whether two elements have the same name in the same namespace. Gumbo names
// only the tags HTML knows; the others are compared by their source names,
// without regard to ASCII case, as the tokenizer lower-cases them.
bool sameElementName(const GumboElement& a, const GumboElement& b);

// The element's name in lower case, for reports.
std::string elementName(const GumboElement& element);

}  // namespace trimlet::verify
