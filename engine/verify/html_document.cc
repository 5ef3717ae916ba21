#include "verify/html_document.h"

#include <cstddef>
#include <cstdint>

#include "ascii.h"

namespace trimlet::verify {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Mapped bytes become U+E000 + byte, which UTF-8 writes as 0xEE, 0x80 | the
// top two bits and 0x80 | the low six bits.
constexpr unsigned char kMappedLead = 0xEE;

// Gumbo makes millions of small allocations while it parses. Taking them from
// an arena that is dropped whole, instead of from malloc and freeing each,
// parses a quarter faster and peaks at about the same memory, some fourteen
// times the size of the page.
constexpr std::size_t kFirstArenaBlockPerPageByte = 4;

void* allocateInArena(void* arena, std::size_t size) {
  return static_cast<std::pmr::memory_resource*>(arena)->allocate(size, alignof(std::max_align_t));
}

void leaveInArena(void*, void*) {}

constexpr bool gumboReplacesControl(unsigned char b) {
  return (b < 0x20 && b != 0 && !isHtmlSpace(static_cast<char>(b))) || b == 0x7F;
}

constexpr bool gumboReplacesCodePoint(std::uint32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0xFDD0 && cp <= 0xFDEF) ||
         (cp & 0xFFFE) == 0xFFFE || cp > 0x10FFFF;
}

// The characters that mapped bytes become.
constexpr bool isMappedCodePoint(std::uint32_t cp) { return cp >= 0xE000 && cp <= 0xE0FF; }

// The length of the character that starts at `p`, when Gumbo reads it as
// itself, and writes it to `cp`; 0 for a byte Gumbo would replace.
std::ptrdiff_t keptCharacter(const unsigned char* p, const unsigned char* end, std::uint32_t& cp) {
  const unsigned char lead = *p;
  if (lead < 0x80) {
    cp = lead;
    return gumboReplacesControl(lead) ? 0 : 1;
  }
  std::ptrdiff_t length = 0;
  std::uint32_t smallest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (end - p < length) return 0;
  for (std::ptrdiff_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  if (cp < smallest || gumboReplacesCodePoint(cp)) return 0;
  return length;
}

// Characters Gumbo reads as themselves stay, so that they equal what a
// character reference decodes to on the other side; each other byte, and
// each byte of a character that would read as a mapped one, is mapped.
std::string mapBytes(std::string_view html) {
  std::string mapped;
  mapped.reserve(html.size() + html.size() / 2);
  const auto* p = reinterpret_cast<const unsigned char*>(html.data());
  const auto* const end = p + html.size();
  while (p < end) {
    std::uint32_t cp = 0;
    const std::ptrdiff_t length = keptCharacter(p, end, cp);
    if (length > 0 && !isMappedCodePoint(cp)) {
      mapped.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(length));
      p += length;
      continue;
    }
    const unsigned char b = *p++;
    mapped += static_cast<char>(kMappedLead);
    mapped += static_cast<char>(0x80 | (b >> 6));
    mapped += static_cast<char>(0x80 | (b & 0x3F));
  }
  return mapped;
}

}  // namespace

bool gumboKeepsEveryCharacter(std::string_view html) {
  const auto* p = reinterpret_cast<const unsigned char*>(html.data());
  const auto* const end = p + html.size();
  while (p < end) {
    std::uint32_t cp = 0;
    const std::ptrdiff_t length = keptCharacter(p, end, cp);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

HtmlDocument::HtmlDocument(std::string_view html, bool mapBytes)
    : m_bytesMapped(mapBytes), m_arena(html.size() * kFirstArenaBlockPerPageByte + 1) {
  if (html.starts_with(kUtf8ByteOrderMark)) {
    m_byteOrderMark = true;
    html.remove_prefix(kUtf8ByteOrderMark.size());
  }
  if (mapBytes) {
    m_mapped = verify::mapBytes(html);
    html = m_mapped;
  }
  GumboOptions options = kGumboDefaultOptions;
  options.allocator = allocateInArena;
  options.deallocator = leaveInArena;
  options.userdata = &m_arena;
  // Parse errors are not needed; recording none saves time and memory.
  options.max_errors = 0;
  m_output = gumbo_parse_with_options(&options, html.data(), html.size());
}

std::string HtmlDocument::sourceBytes(std::string_view parsed) const {
  if (!m_bytesMapped) return std::string(parsed);
  std::string bytes;
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const auto b = static_cast<unsigned char>(parsed[i]);
    if (b == kMappedLead && i + 2 < parsed.size() && (static_cast<unsigned char>(parsed[i + 1]) & 0xFC) == 0x80) {
      bytes += static_cast<char>(((parsed[i + 1] & 0x03) << 6) | (parsed[i + 2] & 0x3F));
      i += 2;
    } else {
      bytes += parsed[i];
    }
  }
  return bytes;
}

const GumboVector& childrenOf(const GumboNode& node) {
  return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
}

namespace {

// Gumbo keeps an unknown element's start tag as written; its name runs from
// after "<" to the first white space, "/" or ">".
std::string_view unknownName(const GumboElement& element) {
  const std::string_view tag(element.original_tag.data, element.original_tag.length);
  if (tag.size() < 2 || tag.front() != '<') return {};
  return tag.substr(1, tag.find_first_of(" \t\n\f\r/>") - 1);
}

}  // namespace

bool sameElementName(const GumboElement& a, const GumboElement& b) {
  return a.tag == b.tag && a.tag_namespace == b.tag_namespace &&
         (a.tag != GUMBO_TAG_UNKNOWN || equalsIgnoringCase(unknownName(a), unknownName(b)));
}

std::string elementName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  return asciiLower(unknownName(element));
}

}  // namespace trimlet::verify
