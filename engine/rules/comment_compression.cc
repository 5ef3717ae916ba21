// Comments as the pass writes them: a comment to keep goes out as it came,
// one to delete goes unless it keeps two texts apart, and the inside of one
// to compress goes through a pass of its own, nested up to a depth.
#include "rules/comment_compression.h"

#include <string>
#include <string_view>

#include "io/output.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"

namespace HTML {

namespace {

// Comments inside comments are compressed up to this depth and copied as
// they are below it, so that hostile input cannot nest passes without end.
constexpr int kMaxCommentDepth = 16;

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

}  // namespace

bool Trimcore::removesComment(const std::string& text) {
  return deleteComments && !isKeptComment(text) && !isConsistSuppressedRemoveCommentTag(text);
}

bool Trimcore::writeComment(const std::string& text, bool joinsText) {
  if (isKeptComment(text)) {
    output.write(text);
    return true;
  }
  if (deleteComments) {
    // A comment that keeps the text before it from running into the text
    // after it stays too.
    if (joinsText || isConsistSuppressedRemoveCommentTag(text)) {
      output.write(text);
      return true;
    }
    return false;
  }
  if (!compressComments || commentDepth >= kMaxCommentDepth) {
    output.write(text);
    return true;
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
    return true;
  }
  output.write("<!--");
  output.write(compressed);
  output.write("-->");
  return true;
}

}  // namespace HTML
