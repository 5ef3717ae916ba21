// A page's encoding: the HTML standard's prescan for a declared one, and the
// byte-order marks and zero bytes that tell UTF-16 and UTF-32 apart.
#include "rules/page_charset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "ascii.h"
#include "scanner/exception.h"

namespace HTML {

namespace {

using trimlet::asciiLower;
using trimlet::isAsciiLetter;
using trimlet::isHtmlSpace;

// The prescan reads the first this many bytes of a page.
constexpr std::size_t kPrescanLength = 1024;
// Input with a byte 0 and no byte order mark is told to be UTF-16 or UTF-32
// by the zero bytes among its first this many bytes (whole units of four).
constexpr std::size_t kUnitSampleLength = 512;

// The prescan of the first bytes of a page, after the HTML standard's
// algorithm: comments and other tags are skipped, the first meta that names
// an encoding decides.
class Prescan {
 public:
  explicit Prescan(std::string_view head) : m_head(head) {}

  // The label named by the first meta that names one, in lower case, or
  // empty.
  std::string run() {
    while (m_pos < m_head.size()) {
      if (startsWith("<!--")) {
        const std::size_t end = m_head.find("-->", m_pos + 2);
        if (end == std::string_view::npos) return {};
        m_pos = end + 3;
      } else if (startsWithLower("<meta") && m_pos + 5 < m_head.size() &&
                 (isHtmlSpace(m_head[m_pos + 5]) || m_head[m_pos + 5] == '/')) {
        m_pos += 5;
        std::string label = readMeta();
        if (!label.empty()) return label;
      } else if (m_head[m_pos] == '<' && m_pos + 1 < m_head.size() &&
                 (isAsciiLetter(m_head[m_pos + 1]) ||
                  (m_head[m_pos + 1] == '/' && m_pos + 2 < m_head.size() && isAsciiLetter(m_head[m_pos + 2])))) {
        while (m_pos < m_head.size() && !isHtmlSpace(m_head[m_pos]) && m_head[m_pos] != '>') ++m_pos;
        std::string name, value;
        while (readAttribute(name, value)) {
        }
      } else if (startsWith("<!") || startsWith("</") || startsWith("<?")) {
        const std::size_t end = m_head.find('>', m_pos);
        if (end == std::string_view::npos) return {};
        m_pos = end + 1;
      } else {
        ++m_pos;
      }
    }
    return {};
  }

 private:
  bool startsWith(std::string_view prefix) const { return m_head.substr(m_pos).starts_with(prefix); }
  bool startsWithLower(std::string_view prefix) const {
    if (m_head.size() - m_pos < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
      if (asciiLower(m_head[m_pos + i]) != prefix[i]) return false;
    return true;
  }
  bool atEnd() const { return m_pos >= m_head.size(); }
  char byte() const { return m_head[m_pos]; }
  void skipSpaces() {
    while (!atEnd() && isHtmlSpace(byte())) ++m_pos;
  }

  std::string readMeta() {
    std::vector<std::string> seen;
    bool gotPragma = false;
    int needPragma = -1;  // unknown, no, yes
    std::string charset;
    std::string name, value;
    while (readAttribute(name, value)) {
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
      seen.push_back(name);
      if (name == "http-equiv") {
        if (value == "content-type") gotPragma = true;
      } else if (name == "content") {
        if (charset.empty()) {
          std::string found = charsetFromContent(value);
          if (!found.empty()) {
            charset = std::move(found);
            needPragma = 1;
          }
        }
      } else if (name == "charset") {
        charset = value;
        needPragma = 0;
      }
    }
    if (needPragma == -1 || (needPragma == 1 && !gotPragma)) return {};
    // Trimmed here, as the standard's label lookup does.
    const auto first = charset.find_first_not_of(" \t\n\f\r");
    if (first == std::string::npos) return {};
    return charset.substr(first, charset.find_last_not_of(" \t\n\f\r") + 1 - first);
  }

  static std::string charsetFromContent(std::string_view content) {
    std::size_t pos = 0;
    for (;;) {
      const std::size_t found = content.find("charset", pos);
      if (found == std::string_view::npos) return {};
      pos = found + 7;
      while (pos < content.size() && isHtmlSpace(content[pos])) ++pos;
      if (pos < content.size() && content[pos] == '=') break;
    }
    ++pos;
    while (pos < content.size() && isHtmlSpace(content[pos])) ++pos;
    if (pos >= content.size()) return {};
    const char quote = content[pos];
    if (quote == '"' || quote == '\'') {
      const std::size_t end = content.find(quote, pos + 1);
      if (end == std::string_view::npos) return {};
      return std::string(content.substr(pos + 1, end - pos - 1));
    }
    std::size_t end = pos;
    while (end < content.size() && !isHtmlSpace(content[end]) && content[end] != ';') ++end;
    return std::string(content.substr(pos, end - pos));
  }

  // The standard's "get an attribute": false when there is none (or the
  // bytes run out).
  bool readAttribute(std::string& name, std::string& value) {
    name.clear();
    value.clear();
    while (!atEnd() && (isHtmlSpace(byte()) || byte() == '/')) ++m_pos;
    if (atEnd() || byte() == '>') return false;
    for (;;) {
      if (atEnd()) return false;
      const char c = byte();
      if (c == '=' && !name.empty()) {
        ++m_pos;
        break;
      }
      if (isHtmlSpace(c)) {
        skipSpaces();
        if (atEnd()) return false;
        if (byte() != '=') return true;
        ++m_pos;
        break;
      }
      if (c == '/' || c == '>') return true;
      name += asciiLower(c);
      ++m_pos;
    }
    skipSpaces();
    if (atEnd()) return false;
    const char c = byte();
    if (c == '"' || c == '\'') {
      for (++m_pos;; ++m_pos) {
        if (atEnd()) return false;
        if (byte() == c) {
          ++m_pos;
          return true;
        }
        value += asciiLower(byte());
      }
    }
    if (c == '>') return true;
    for (;;) {
      if (atEnd()) return false;
      if (isHtmlSpace(byte()) || byte() == '>') return true;
      value += asciiLower(byte());
      ++m_pos;
    }
  }

  std::string_view m_head;
  std::size_t m_pos = 0;
};

bool isOneOf(std::string_view label, std::initializer_list<std::string_view> labels) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace

PageCharset sniffPageCharset(std::string_view page) {
  if (page.starts_with("\xFE\xFF") || page.starts_with("\xFF\xFE")) return PageCharset::Unsafe;
  // ISO-2022 shifts between character sets with escape sequences, inside
  // which ASCII bytes are no ASCII characters.
  if (page.find('\x1B') != std::string_view::npos) return PageCharset::Unsafe;
  if (page.starts_with("\xEF\xBB\xBF")) return PageCharset::Utf8;
  const std::string label = Prescan(page.substr(0, std::min(page.size(), kPrescanLength))).run();
  if (isOneOf(label, {"utf-8", "utf8", "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "x-unicode20utf8"}))
    return PageCharset::Utf8;
  if (isOneOf(label, {"csiso2022jp", "iso-2022-jp", "csiso2022kr", "hz-gb-2312", "iso-2022-cn", "iso-2022-cn-ext",
                      "iso-2022-kr", "replacement", "utf-7"}))
    return PageCharset::Unsafe;
  return PageCharset::AsciiCompatible;
}

void refuseByteZero(const char* data, std::size_t size) {
  const void* zero = size ? std::memchr(data, 0, size) : nullptr;
  if (!zero) return;
  // Text in UTF-16 or UTF-32 is told from binary data by its byte order
  // mark, or else by the zero bytes that mostly-ASCII markup leaves at fixed
  // places in each unit of its first bytes.
  const auto kind = [&]() -> const char* {
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    const auto starts = [&](std::string_view mark) {
      return size >= mark.size() && std::memcmp(data, mark.data(), mark.size()) == 0;
    };
    if (starts(std::string_view("\xFF\xFE\0\0", 4))) return "UTF-32 text (little-endian)";
    if (starts(std::string_view("\0\0\xFE\xFF", 4))) return "UTF-32 text (big-endian)";
    if (starts("\xFF\xFE")) return "UTF-16 text (little-endian)";
    if (starts("\xFE\xFF")) return "UTF-16 text (big-endian)";
    const std::size_t sample = (size < kUnitSampleLength ? size : kUnitSampleLength) / 4 * 4;
    if (sample == 0) return nullptr;
    std::array<std::size_t, 4> zeros{};
    for (std::size_t i = 0; i < sample; ++i) zeros[i % 4] += bytes[i] == 0;
    const std::size_t units = sample / 4;
    if (zeros[2] == units && zeros[3] == units && zeros[0] < units) return "UTF-32 text (little-endian)";
    if (zeros[0] == units && zeros[1] == units && zeros[3] < units) return "UTF-32 text (big-endian)";
    // Letters beyond ASCII may leave a few zero bytes on the other side.
    const std::size_t evenZeros = zeros[0] + zeros[2];
    const std::size_t oddZeros = zeros[1] + zeros[3];
    const std::size_t pairs = sample / 2;
    if (oddZeros * 2 >= pairs && evenZeros * 8 <= oddZeros) return "UTF-16 text (little-endian)";
    if (evenZeros * 2 >= pairs && oddZeros * 8 <= evenZeros) return "UTF-16 text (big-endian)";
    return nullptr;
  }();
  const auto offset = static_cast<const char*>(zero) - data;
  const std::string what = kind ? std::string(kind) + ", not UTF-8: save it as UTF-8" : "binary data, not text";
  throw cpp_ptk::Exception(1, "the input holds a byte 0 at offset " + std::to_string(offset) + ": " + what);
}

}  // namespace HTML
