// Optional tags and white space that no box renders: tables of inputs and
// their outputs through a small pass that applies nothing but these
// decisions, and for every case and every corpus page the check that an
// HTML5 parser builds the same document from both.
#include "rules/open_elements.h"

#include <gtest/gtest.h>
#include <gumbo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ascii.h"
#include "corpus.h"
#include "omitting_pass.h"
#include "pass_runner.h"
#include "rules/trimcore.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using HTML::NextToken;
using HTML::OpenElements;
using trimlet_test::omitTags;
using trimlet_test::OmittedBytes;
using trimlet_test::OmittingOptions;

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\n\f\r") == std::string_view::npos; }

// Whether white space right inside this element renders nothing, so that
// dropping it is the one difference the comparison lets pass.
bool holdsNoRenderedWhiteSpace(const GumboNode* node) {
  if (node->type != GUMBO_NODE_ELEMENT) return false;
  switch (node->v.element.tag) {
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TABLE:
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_COLGROUP:
      return node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
    default:
      return false;
  }
}

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

std::string elementName(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  GumboStringPiece piece = element.original_tag;
  gumbo_tag_from_original_text(&piece);
  return trimlet::asciiLower(std::string_view(piece.data, piece.length));
}

// One line per node, strictly: every text node as it is, except, with
// `lenient`, white space where the white-space rule drops it.
void serialize(const GumboNode* node, int depth, bool lenient, bool lastInBody, std::string& out) {
  // Two spaces per level of depth put the tree's shape into the text, so a node that moves to
  // another parent changes its line even when its own text is the same.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  switch (node->type) {
    case GUMBO_NODE_DOCUMENT: {
      const GumboDocument& doc = node->v.document;
      // The doctype fields and the quirks mode go into the first line, so an output that changes
      // the mode fails the comparison. For example, without a doctype a table start tag does not
      // close an open paragraph, which is why "paragraph before a table without doctype" keeps its
      // "</p>".
      out += "#document doctype=" + std::to_string(doc.has_doctype) + " name=" + doc.name +
             " public=" + doc.public_identifier + " system=" + doc.system_identifier +
             " quirks=" + std::to_string(doc.doc_type_quirks_mode) + "\n";
      // The document's own children are never the last in the body, so they always pass false for
      // that flag.
      for (unsigned i = 0; i < doc.children.length; ++i)
        serialize(static_cast<const GumboNode*>(doc.children.data[i]), depth + 1, lenient, false, out);
      return;
    }
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      const GumboElement& element = node->v.element;
      // The namespace number goes before the name, so an SVG or MathML element never matches an
      // HTML element of the same name.
      out += indent + "<" + std::to_string(element.tag_namespace) + ":" + elementName(element);
      for (unsigned i = 0; i < element.attributes.length; ++i) {
        const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
        // Attributes are written in the parser's order, with values escaped so each element stays
        // on one line.
        out += std::string(" ") + attribute->name + "=\"" + escaped(attribute->value) + "\"";
      }
      out += ">\n";
      // Both text node kinds count, as long as every byte is one of the five white-space bytes.
      auto isBlankText = [](const GumboNode* child) {
        return (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) && isBlank(child->v.text.text);
      };
      // In a strict tree this is always false, so every blank text node is kept. In a lenient tree
      // it holds only inside the HTML elements listed in holdsNoRenderedWhiteSpace.
      const bool dropsBlank = lenient && holdsNoRenderedWhiteSpace(node);
      // The white space that ends the body, which Gumbo may keep in more
      // than one text node.
      unsigned bodyEnd = element.children.length;
      // Counts bodyEnd down past every trailing blank text child. For example, body children [p,
      // "\n", " "] give bodyEnd 1, so both blank nodes are skipped.
      if (lenient && element.tag == GUMBO_TAG_BODY) {
        while (bodyEnd > 0 && isBlankText(static_cast<const GumboNode*>(element.children.data[bodyEnd - 1]))) --bodyEnd;
      }
      for (unsigned i = 0; i < element.children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
        // Children at or past bodyEnd are dropped outright. Blank children of a listed element are
        // dropped wherever they stand.
        if ((dropsBlank && isBlankText(child)) || i >= bodyEnd) continue;
        // Only the last child that is kept gets the flag, and only in a lenient tree. An element
        // child ignores the flag, because the element case computes its own value for its
        // children. So trailing white space inside the body's last paragraph is still compared.
        serialize(child, depth + 1, lenient, lenient && element.tag == GUMBO_TAG_BODY && i + 1 == bodyEnd, out);
      }
      return;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_WHITESPACE:
    case GUMBO_NODE_CDATA: {
      // CDATA nodes share the text layout, so all three kinds print as text lines.
      std::string text = node->v.text.text;
      // White space that ends the body renders nothing.
      if (lastInBody) text.erase(text.find_last_not_of(" \t\n\f\r") + 1);
      // Text left empty by the cut above prints no line at all, the same as a node that is
      // missing.
      if (!text.empty()) out += indent + "#text " + escaped(text) + "\n";
      return;
    }
    case GUMBO_NODE_COMMENT:
      // Comments are compared in both modes and never dropped, since the lenient rules cover only
      // white space.
      out += indent + "#comment " + escaped(node->v.text.text) + "\n";
      return;
  }
}

// Parses a whole document, not a fragment, and returns the one-node-per-line text of its tree.
// With `lenient`, the white space the rules may drop is left out of that text.
std::string documentTree(std::string_view html, bool lenient) {
  // Browsers take a byte order mark off before they parse; Gumbo does not.
  if (html.starts_with("\xEF\xBB\xBF")) html.remove_prefix(3);
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
  std::string out;
  serialize(output->document, 0, lenient, false, out);
  // The serialized string holds its own copy of every name and text, so the parse output can be
  // freed before returning.
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return out;
}

// The first line where two trees differ, for a readable failure.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::size_t line = 1, start = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) break;
    if (a[i] == '\n') {
      ++line;
      start = i + 1;
    }
  }
  // When no newline follows, find returns npos, and substr clamps the length to the end of the
  // string. When start equals the string's length, the result is the empty string.
  auto lineAt = [start](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
  return "line " + std::to_string(line) + ": original «" + lineAt(a) + "», omitted «" + lineAt(b) + "»";
}

// `before` is already serialized, so the corpus test can parse each original once per mode and
// reuse it across variants.
void expectSameTree(const std::string& before, const std::string& omitted, bool lenient) {
  const std::string after = documentTree(omitted, lenient);
  // A plain boolean check keeps gtest from printing both whole trees; only the first differing
  // line goes into the message.
  EXPECT_TRUE(before == after) << firstDifference(before, after);
}

void expectSameDocument(const std::string& original, const std::string& omitted, bool lenient) {
  expectSameTree(documentTree(original, lenient), omitted, lenient);
}

// One table row: the exact bytes the pass must produce for `input`, and the name that labels a
// failing row.
struct OmissionCase {
  const char* name;
  std::string input;
  std::string output;
  // Off: only the optional-tag rule runs, and the trees compare strictly.
  bool whiteSpace = true;
};

// A doctype that puts the parser in standards mode, for cases whose outcome depends on the quirks
// mode.
const std::string kDoctype = "<!DOCTYPE html>";

// Each row is checked two ways: the output must match byte for byte, and both input and output
// must parse to the same tree.
const OmissionCase kCases[] = {
    // Lists.
    {"list items", "<ul><li>a</li><li>b</li></ul>", "<ul><li>a<li>b</ul>"},
    {"list items in an ordered list", "<ol><li>a</li></ol>", "<ol><li>a</ol>"},
    {"white space between items keeps the end tags", "<ul>\n<li>a</li>\n<li>b</li>\n</ul>",
     "<ul>\n<li>a</li>\n<li>b</li>\n</ul>"},
    {"item in a div keeps its end tag before the div's", "<div><li>a</li></div>", "<div><li>a</li></div>"},
    {"nested lists", "<ul><li>a<ul><li>b</li></ul></li></ul>", "<ul><li>a<ul><li>b</ul></ul>"},
    {"item followed by text", "<ul><li>a</li>b</ul>", "<ul><li>a</li>b</ul>"},
    {"item followed by a comment", "<ul><li>a</li><!--c--><li>b</ul>", "<ul><li>a</li><!--c--><li>b</ul>"},
    {"misnested item stops the model", "<ul><li><b>a</li></b><li>b</li></ul>", "<ul><li><b>a</li></b><li>b</li></ul>"},
    {"end tag in upper case", "<UL><LI>a</LI><LI>b</LI></UL>", "<UL><LI>a<LI>b</UL>"},
    {"end tag cut by a blank", "<ul><li>a</li ><li>b</li></ul>", "<ul><li>a</li ><li>b</li></ul>"},
    {"link left open before another", "<ul><li><a href=x>a<a href=y>b</a></li><li>c</li></ul>",
     "<ul><li><a href=x>a<a href=y>b</a><li>c</ul>"},
    {"button left open before another", "<ul><li><button>a<button>b</button></li><li>c</li></ul>",
     "<ul><li><button>a<button>b</button><li>c</ul>"},
    {"link inside a span before another stops the model", "<ul><li><a href=x><span>a<a href=y>b</a></li><li>c</ul>",
     "<ul><li><a href=x><span>a<a href=y>b</a></li><li>c</ul>"},
    {"link end tag closing a span left open", "<ul><li><a href=x><span>a</a></li><li>b</li></ul>",
     "<ul><li><a href=x><span>a</a><li>b</ul>"},
    {"link end tag past bold left open stops the model", "<ul><li><a href=x><b>a</a></li><li>b</li></ul>",
     "<ul><li><a href=x><b>a</a></li><li>b</li></ul>"},
    {"link end tag past a div stops the model", "<ul><li><a href=x><div>a</a></div></li><li>b</li></ul>",
     "<ul><li><a href=x><div>a</a></div></li><li>b</li></ul>"},
    {"stray link end tag in a cell", "<table><tr><td><span>a</a></span></td><td>b</td></tr></table>",
     "<table><tr><td><span>a</a></span><td>b</table>"},
    {"stray link end tag in a cell inside a link", "<a href=x><table><tr><td>a</a></td><td>b</td></tr></table></a>",
     "<a href=x><table><tr><td>a</a><td>b</table></a>"},
    {"custom element end tag closing a span left open", "<ul><li><x-a><span>a</x-a></li><li>b</li></ul>",
     "<ul><li><x-a><span>a</x-a><li>b</ul>"},
    {"end tag past bold left open stops the model", "<ul><li><x-a><b>a</x-a></li><li>b</li></ul>",
     "<ul><li><x-a><b>a</x-a></li><li>b</li></ul>"},
    {"end tag past a search stops the model", "<ul><li><span><search>a</span></search></li><li>b</li></ul>",
     "<ul><li><span><search>a</span></search></li><li>b</li></ul>"},
    {"end tag past a menuitem stops the model", "<ul><li><span><menuitem>a</span></li><li>b</li></ul>",
     "<ul><li><span><menuitem>a</span></li><li>b</li></ul>"},
    {"stray end tag inside a select", "<ul><li><select><option>a</span></select></li><li>b</li></ul>",
     "<ul><li><select><option>a</span></select></li><li>b</li></ul>"},

    // Definition lists.
    {"terms and definitions", "<dl><dt>a</dt><dd>b</dd><dt>c</dt><dd>d</dd></dl>", "<dl><dt>a<dd>b<dt>c<dd>d</dl>"},
    {"term before the end of the list", "<dl><dt>a</dt></dl>", "<dl><dt>a</dt></dl>"},
    {"definitions grouped in a div", "<dl><div><dt>a</dt><dd>b</dd></div></dl>", "<dl><div><dt>a<dd>b</div></dl>"},

    // Paragraphs.
    {"paragraph before a div", "<p>a</p><div>b</div>", "<p>a<div>b</div>"},
    {"paragraph before a paragraph", "<p>a</p><p>b</p>", "<p>a<p>b"},
    {"paragraph before a heading", "<p>a</p><h2>b</h2>", "<p>a<h2>b</h2>"},
    {"paragraph before a list", "<p>a</p><ul><li>b</li></ul>", "<p>a<ul><li>b</ul>"},
    {"paragraph before inline content", "<p>a</p><span>b</span>", "<p>a</p><span>b</span>"},
    {"paragraph before text", "<p>a</p>b", "<p>a</p>b"},
    {"paragraph before white space", "<p>a</p> <div>b</div>", "<p>a</p> <div>b</div>"},
    {"paragraph at the end of a div", "<div><p>a</p></div>", "<div><p>a</div>"},
    {"paragraph at the end of a dialog", "<dialog><p>a</p></dialog>", "<dialog><p>a</dialog>"},
    {"paragraph at the end of a search", "<search><p>a</p></search>", "<search><p>a</p></search>"},
    {"search inside a paragraph stops the model", "<p>a<search>x</search></p><p>b</p>",
     "<p>a<search>x</search></p><p>b</p>"},
    {"paragraph at the end of details", "<details><p>a</p></details>", "<details><p>a</details>"},
    {"paragraph before a search", "<p>a</p><search>x</search>", "<p>a</p><search>x</search>"},
    {"paragraph at the end of a list item", "<ul><li><p>a</p></li></ul>", "<ul><li><p>a</ul>"},
    {"paragraph at the end of a cell", "<table><tr><td><p>a</p></td></tr></table>", "<table><tr><td><p>a</table>"},
    {"paragraph at the end of a link", "<a href=x><p>a</p></a>", "<a href=x><p>a</p></a>"},
    {"paragraph at the end of a video", "<video><p>a</p></video>", "<video><p>a</p></video>"},
    {"paragraph at the end of ins", "<ins><p>a</p></ins>", "<ins><p>a</p></ins>"},
    {"paragraph at the end of a custom element", "<x-card><p>a</p></x-card>", "<x-card><p>a</p></x-card>"},
    {"paragraph at the end of a span", "<span><p>a</p></span>", "<span><p>a</p></span>"},
    {"paragraph at the end of the input", "<p>a</p>", "<p>a"},
    {"paragraph before the end of the body", "<p>a</p></body> x", "<p>a</p> x"},
    {"paragraph before a table without doctype", "<p>a</p><table><tr><td>x</td></tr></table>",
     "<p>a</p><table><tr><td>x</table>"},
    {"paragraph before a table in standards mode", kDoctype + "<p>a</p><table><tr><td>x</td></tr></table>",
     kDoctype + "<p>a<table><tr><td>x</table>"},
    {"paragraph before a nested form", "<form><p>a</p><form>b</form></form>", "<form><p>a</p><form>b</form></form>"},
    {"paragraph before a form", "<p>a</p><form>b</form>", "<p>a<form>b</form>"},
    {"paragraph before a form ignored after a form left open in a cell",
     kDoctype + "<table><tr><td><form></td></tr></table><p>x</p><form><span>y</span></form>",
     kDoctype + "<table><tr><td><form></table><p>x</p><form><span>y</span></form>"},
    {"paragraph before a form ignored after a form left open in a cell closed by the next cell",
     kDoctype + "<table><tr><td><form>a<td>b</table><p>x</p><form>y</form>",
     kDoctype + "<table><tr><td><form>a<td>b</table><p>x</p><form>y</form>"},
    {"paragraph before a form ignored after a form left open in a caption",
     kDoctype + "<table><caption><form>c</caption></table><p>x</p><form>y</form>",
     kDoctype + "<table><caption><form>c</caption></table><p>x</p><form>y</form>"},
    {"paragraph before a form after the form end tag that ends a cell's form",
     kDoctype + "<table><tr><td><form></td></tr></table></form><p>x</p><form>y</form>",
     kDoctype + "<table><tr><td><form></table></form><p>x<form>y</form>"},
    {"paragraph before a form after a closed form", "<form>a</form><p>x</p><form>y</form>",
     "<form>a</form><p>x<form>y</form>"},
    {"paragraph holding a span before a div", "<p><span>a</span></p><div>b</div>", "<p><span>a</span><div>b</div>"},
    // The end tag stays before the next cell: the pass writes "</p><td>"
    // for "</p>\n</td>\n<td>" (the white space goes only once the cell's end
    // tag went), and a second run must leave that as it is.
    {"paragraph before the next cell", "<table><tr><td><p>a</p><td>b</td></tr></table>",
     "<table><tr><td><p>a</p><td>b</table>"},
    {"paragraph before a cell outside a table", "<div><p>a</p><td>b</div>", "<div><p>a</p><td>b</div>"},

    // Ruby.
    {"ruby text and parentheses", "<ruby>x<rp>(</rp><rt>y</rt><rp>)</rp></ruby>", "<ruby>x<rp>(<rt>y<rp>)</ruby>"},

    // Selects.
    {"options", "<select><option>a</option><option>b</option></select>", "<select><option>a<option>b</select>"},
    {"option groups",
     "<select><optgroup label=g><option>a</option></optgroup><optgroup label=h><option>b</option></optgroup>"
     "</select>",
     "<select><optgroup label=g><option>a<optgroup label=h><option>b</select>"},
    {"options in a datalist", "<datalist><option>a</option><option>b</option></datalist>",
     "<datalist><option>a<option>b</datalist>"},
    {"option before text", "<select><option>a</option>b</select>", "<select><option>a</option>b</select>"},

    // Tables.
    {"rows and cells", "<table><tbody><tr><td>1</td><td>2</td></tr></tbody></table>", "<table><tr><td>1<td>2</table>"},
    {"header and body with white space",
     "<table>\n<thead>\n<tr>\n<th>a</th>\n</tr>\n</thead>\n<tbody>\n<tr>\n<td>1</td>\n<td>2</td>\n</tr>\n</tbody>\n"
     "</table>",
     "<table><thead><tr><th>a<tbody><tr><td>1<td>2</table>"},
    {"cells with white space and only the tag rule", "<table><tr><td>a</td> <td>b</td></tr></table>",
     "<table><tr><td>a</td> <td>b</table>", false},
    {"body section with attributes", "<table><tbody class=x><tr><td>1</td></tr></tbody></table>",
     "<table><tbody class=x><tr><td>1</table>"},
    {"two body sections", "<table><tbody><tr><td>1</td></tr></tbody><tbody><tr><td>2</td></tr></tbody></table>",
     "<table><tr><td>1<tbody><tr><td>2</table>"},
    {"body section that starts with a comment", "<table><tbody><!--c--><tr><td>1</td></tr></tbody></table>",
     "<table><tbody><!--c--><tr><td>1</table>"},
    {"foot section", "<table><tfoot><tr><td>f</td></tr></tfoot></table>", "<table><tfoot><tr><td>f</table>"},
    {"column group", "<table><colgroup><col><col></colgroup><tr><td>x</td></tr></table>",
     "<table><col><col><tr><td>x</table>"},
    {"column group before another", "<table><colgroup><col></colgroup><colgroup><col></colgroup></table>",
     "<table><col><colgroup><col></table>"},
    {"column group with a span", "<table><colgroup span=2></colgroup><tr><td>x</td></tr></table>",
     "<table><colgroup span=2><tr><td>x</table>"},
    {"caption", "<table><caption>c</caption><tr><td>x</td></tr></table>", "<table><caption>c<tr><td>x</table>"},
    {"caption before white space, tags only", "<table><caption>c</caption> <tr><td>x</td></tr></table>",
     "<table><caption>c</caption> <tr><td>x</table>", false},
    {"text in a table is left alone", "<table> x <tr><td>1</td></tr></table>", "<table> x <tr><td>1</td></tr></table>"},
    {"white space before text in a row", "<table><tr> &nbsp;<td>1</td></tr></table>",
     "<table><tr> &nbsp;<td>1</td></tr></table>"},
    {"nested table", "<table><tr><td><table><tr><td>a</td></tr></table></td></tr></table>",
     "<table><tr><td><table><tr><td>a</table></table>"},
    {"cells holding links left open", "<table><tr><th><a href=x>a</th><th><a href=y>b</th></tr></table>",
     "<table><tr><th><a href=x>a<th><a href=y>b</table>"},
    {"cell holding a span left open before the end of the row",
     "<table><tr><td><span>a</td></tr><tr><td>b</td></tr></table>", "<table><tr><td><span>a<tr><td>b</table>"},
    {"cell holding a select left open", "<table><tr><td><select><option>a</td><td>b</td></tr></table>",
     "<table><tr><td><select><option>a</td><td>b</table>"},
    {"white space between scripts in a row",
     "<table><tr><td>a</td>\n<script>x</script>\n<script>y</script>\n<td>b</td></tr></table>",
     "<table><tr><td>a</td><script>x</script>\n<script>y</script><td>b</table>"},
    {"white space between a script and a cell in a row", "<table><tr><script>x</script>\n<td>b</td></tr></table>",
     "<table><tr><script>x</script><td>b</table>"},

    // Document structure.
    {"whole document", kDoctype + "\n<html>\n<head>\n<title>T</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n",
     kDoctype + "<title>T</title><body>\n<p>x</p>\n"},
    {"whole document, tags only",
     kDoctype + "\n<html>\n<head>\n<title>T</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n",
     kDoctype + "\n<html>\n<head>\n<title>T</title>\n</head>\n<body>\n<p>x</p>\n\n\n", false},
    {"document tags with attributes",
     "<html lang=en><head><meta charset=utf-8></head><body class=x><p>a</p></body></html>",
     "<html lang=en><meta charset=utf-8><body class=x><p>a</p>"},
    {"comment after the html start tag", "<html><!--c--><head></head><body>x</body></html>", "<html><!--c-->x"},
    {"comment after the body start tag", "<html><head></head><body><!--c-->x</body></html>", "<body><!--c-->x"},
    {"comment after the end of the body", "<body>x</body><!--c--></html>", "x</body><!--c-->"},
    {"comment after the end of the document", "<body>x</body></html><!--c-->", "x</html><!--c-->"},
    {"head content after the body start tag", "<head></head><body><script>x</script></body>",
     "<body><script>x</script>"},
    {"body starting with a reference", "<head></head><body>&#32;x</body>", "<body>&#32;x"},
    {"body starting with white space", "<body> x</body>", "<body> x"},
    {"body starting with a form feed", "<head></head><body>\fx</body>", "<body>\fx"},
    {"head ending before a form feed", "<head><title>T</title></head>\fx", "<title>T</title></head>\fx"},
    {"empty head before a body", "<head></head><body><p>x</p></body>", "<p>x</p>"},
    {"head with white space, tags only", "<html><head> <title>T</title></head><body>x</body></html>",
     "<head> <title>T</title>x", false},
    {"stray end tag and a comment after the html start tag", "<html></tfoot><!--c--><p>x",
     "<html></tfoot><!--c--><p>x"},
    {"html start tag inside the head", "<head><html> <p>x", "<head><p>x"},
    {"a second html start tag goes", "<html><html><head><title>T</title></head><p>x", "<title>T</title><p>x"},
    {"a second html start tag in the body goes", "<p>a</p><html><p>b</p>", "<p>a</p><p>b"},
    {"end of the document right after a pre start tag", "<body><pre></body>\nx</pre>", "<pre></body>\nx</pre>"},
    {"a second html start tag with attributes stays", "<p>a</p><html lang=en><p>b</p>", "<p>a</p><html lang=en><p>b"},
    {"a second html start tag after the body goes", "<body><p>a</p></body><html></html>", "<p>a</p>"},
    {"empty body before a stray end tag", "<body></body></pre>\n<h1>x", "<body></pre>\n<h1>x"},
    {"white space after the body before text", "<body><p>a</p></body> x", "<p>a</p> x"},
    {"white space in the head among elements", "<head>\n <meta charset=utf-8>\n <title>T</title>\n</head>x",
     "<meta charset=utf-8><title>T</title>x"},

    // Regions the model does not follow.
    {"script hides an end tag", "<ul><li><script>x=\"</li>\"</script></li></ul>",
     "<ul><li><script>x=\"</li>\"</script></ul>"},
    {"raw text end inside a value stops the model", "<ul><li><script>x=\"<a b='</script>'\"</script></li></ul>",
     "<ul><li><script>x=\"<a b='</script>'\"</script></li></ul>"},
    {"svg stops the model", "<ul><li><svg><p></svg></li><li>b</li></ul>", "<ul><li><svg><p></svg></li><li>b</li></ul>"},
    {"template stops the model", "<template><li>a</li></template><p>x</p>", "<template><li>a</li></template><p>x</p>"},
    {"noscript holding an iframe", "<body><noscript><iframe src=x></iframe></noscript><ul><li>a</li></ul>",
     "<body><noscript><iframe src=x></iframe></noscript><ul><li>a</ul>"},
    {"noscript holding an unclosed paragraph stops the model", "<body><noscript><p>a</noscript><ul><li>a</li></ul>",
     "<body><noscript><p>a</noscript><ul><li>a</li></ul>"},
    {"slash after a tag name", "<p>a<div/x>b</div><ul><li>c</li></ul>", "<p>a<div/x>b</div><ul><li>c</ul>"},
    {"tag name with other bytes stops the model", "<ul><li)>a</li><li>b</li></ul>", "<ul><li)>a</li><li>b</li></ul>"},
    {"stray end tag is ignored", "<ul><li>a</span></li><li>b</li></ul>", "<ul><li>a</span><li>b</ul>"},
    {"leading comment read as a tag", "<!-- x --><ul><li>a</li></ul>", "<!-- x --><ul><li>a</ul>"},
    {"leading comment read as a tag, then text", "<!-- x --> y --><ul><li>a</li></ul>",
     "<!-- x -->y --><ul><li>a</ul>"},
    {"leading comment that ends inside a quoted word", "<!-- a=\"-->\" --><ul><li>a</li></ul>",
     "<!-- a=\"-->\" --><ul><li>a</li></ul>"},
    {"processing instruction in the body", "<div><?xml version=\"1.0\"?><ul><li>a</li></ul></div>",
     "<div><?xml version=\"1.0\"?><ul><li>a</ul></div>"},
    {"processing instruction holding a quoted >", "<div><?xml a=\">\"?><ul><li>a</li></ul></div>",
     "<div><?xml a=\">\"?><ul><li>a</li></ul></div>"},
    {"byte order mark", "\xEF\xBB\xBF<!DOCTYPE html>\n<html><body><p>a</p></body></html>",
     "\xEF\xBB\xBF<!DOCTYPE html><p>a</p>"},
    {"tag hidden in a value before the first tag", "x=\"<li>\"<ul><li>b</li></ul>", "x=\"<li>\"<ul><li>b</li></ul>"},
    {"tag after text that looks like a value", "<ul><li>a</li></ul>x=\"<li>\"<ul><li>b</li></ul>",
     "<ul><li>a</ul>x=\"<li>\"<ul><li>b</ul>"},

    // Foreign content and noscript.
    {"svg inside a list item", "<ul><li><svg><path d=x /><title>t</title></svg></li><li>b</li></ul>",
     "<ul><li><svg><path d=x /><title>t</title></svg><li>b</ul>"},
    {"svg holding html stops the model", "<ul><li><svg><p>x</svg></li><li>b</li></ul>",
     "<ul><li><svg><p>x</svg></li><li>b</li></ul>"},
    {"svg with tags inside its title", "<ul><li><svg><title><b>t</b></title></svg></li></ul>",
     "<ul><li><svg><title><b>t</b></title></svg></li></ul>"},
    {"math inside a paragraph", "<p><math><mi>x</mi></math></p><p>b</p>", "<p><math><mi>x</mi></math><p>b"},
    {"balanced noscript", "<body><noscript><div><a href=x>y</a></div></noscript><p>a</p><p>b</p>",
     "<body><noscript><div><a href=x>y</a></div></noscript><p>a<p>b"},
    {"noscript that would close a paragraph", "<p>a<noscript><div>x</div></noscript></p><p>b</p>",
     "<p>a<noscript><div>x</div></noscript></p><p>b</p>"},
    {"noscript in the head", "<head><noscript><style>a{}</style><link rel=x></noscript></head><p>a</p>",
     "<noscript><style>a{}</style><link rel=x></noscript><p>a"},
    {"noscript in the head holding an image", "<head><noscript><img src=x></noscript></head><p>a</p>",
     "<noscript><img src=x></noscript></head><p>a</p>"},
    {"noscript ending inside a style", "<noscript><style>/*</noscript>*/</style></noscript><ul><li>a</li></ul>",
     "<noscript><style>/*</noscript>*/</style></noscript><ul><li>a</li></ul>"},
    {"noscript holding a table in a cell",
     "<table><tr><td><noscript><table><tr><td>x</td></tr></table></noscript></td><td>b</td></tr></table>",
     "<table><tr><td><noscript><table><tr><td>x</td></tr></table></noscript><td>b</table>"},
    {"noscript holding a row of the table around it",
     "<table><tr><td><noscript><tr><td>x</noscript></td><td>b</td></tr></table>",
     "<table><tr><td><noscript><tr><td>x</noscript></td><td>b</td></tr></table>"},
    {"noscript holding a table that would close a paragraph", "<p>a<noscript><table></table></noscript></p><p>b</p>",
     "<p>a<noscript><table></table></noscript></p><p>b</p>"},
    {"stray end tag of a void element", "<ul><li><audio><source src=x></source></audio></li></ul>",
     "<ul><li><audio><source src=x></source></audio></ul>"},
    {"object", "<ul><li><object data=x><param name=a value=b></object></li><li>b</li></ul>",
     "<ul><li><object data=x><param name=a value=b></object><li>b</ul>"},
};

// Each row runs the pass with only the white-space setting taken from the row; everything else in
// the options keeps its default. The same flag chooses a strict or lenient tree comparison.
TEST(OptionalTagsTest, CasesOmitWhatTheParserImplies) {
  for (const OmissionCase& c : kCases) {
    // Labels any failure below with the row's name, so a wrong row can be found among the many in
    // kCases.
    SCOPED_TRACE(c.name);
    OmittingOptions options;
    options.whiteSpace = c.whiteSpace;
    const std::string output = omitTags(c.input, options);
    EXPECT_EQ(output, c.output);
    expectSameDocument(c.input, output, c.whiteSpace);
  }
}

// The decisions read alone, for what the pass sees at one token.
TEST(OptionalTagsTest, DecisionsNeedAReliableModel) {
  // The model starts empty and follows the start tags given, so here it holds a list item inside a
  // list.
  OpenElements open;
  open.startTag("ul");
  open.startTag("li");
  // An item's end tag may go when another item starts.
  EXPECT_TRUE(open.canOmitEndTag("li", NextToken::startTag("li")));
  // Names compare without regard to case, and the parent list's end tag also closes the item.
  EXPECT_TRUE(open.canOmitEndTag("LI", NextToken::endTag("UL")));
  // With the second argument true, the answer is no here. The white-space test below turns the
  // same token to yes only after setDropsWhiteSpace(true).
  EXPECT_FALSE(open.canOmitEndTag("li", NextToken::startTag("li", true)));
  EXPECT_FALSE(open.canOmitEndTag("li", NextToken::other()));
  // A list's own end tag is not optional, even at the end of the input.
  EXPECT_FALSE(open.canOmitEndTag("ul", NextToken::endOfInput()));
  // Once the model is marked unknown it is no longer reliable, and every later decision, for tags
  // or for white space, answers no.
  open.unknown();
  EXPECT_FALSE(open.isReliable());
  EXPECT_FALSE(open.canOmitEndTag("li", NextToken::startTag("li")));
  EXPECT_FALSE(open.canDropWhiteSpace(NextToken::endOfInput()));
}

TEST(OptionalTagsTest, OnlyOptionalTagsNeedALookAhead) {
  // These ask about the element kind alone, with no open elements, and take names in any case.
  EXPECT_TRUE(OpenElements::mayOmitEndTag("LI"));
  EXPECT_TRUE(OpenElements::mayOmitEndTag("tbody"));
  EXPECT_FALSE(OpenElements::mayOmitEndTag("ul"));
  EXPECT_FALSE(OpenElements::mayOmitEndTag("table"));
  EXPECT_TRUE(OpenElements::mayOmitStartTag("colgroup"));
  EXPECT_FALSE(OpenElements::mayOmitStartTag("tr"));
}

TEST(OptionalTagsTest, WhiteSpaceBeforeAnOmittedTagNeedsTheWhiteSpaceRule) {
  OpenElements open;
  // The model sits in a cell in a row of a table.
  open.startTag("table");
  open.startTag("tr");
  open.startTag("td");
  EXPECT_FALSE(open.canOmitEndTag("td", NextToken::startTag("td", true)));
  open.setDropsWhiteSpace(true);
  EXPECT_TRUE(open.canOmitEndTag("td", NextToken::startTag("td", true)));
  // Text after a cell does not close it, so the cell's end tag stays even with the white-space
  // rule on.
  EXPECT_FALSE(open.canOmitEndTag("td", NextToken::text("x", true)));
}

// The quick answer before the next token is read: false only where no next
// token lets the white space go.
TEST(OptionalTagsTest, WhiteSpaceThatMayGoIsToldBeforeTheNextToken) {
  struct Case {
    // Each entry is fed to the model in order; an entry with a leading "/" goes to endTag without
    // the slash.
    std::vector<std::string_view> tags;  // start tags, and end tags with "/"
    bool mayDrop;
  };
  // For example, inside {"table", "tr"} white space may go, so at least one of the next tokens
  // below must let it go; inside {"p"} none may.
  const Case cases[] = {
      {{}, true},
      {{"html"}, true},
      {{"html", "head"}, true},
      {{"html", "head", "/head"}, true},
      {{"head", "title"}, false},
      {{"p"}, false},
      {{"table"}, true},
      {{"table", "tr"}, true},
      {{"table", "colgroup"}, true},
      {{"table", "tr", "td"}, false},
      {{"table", "caption"}, false},
      {{"select"}, false},
      {{"p", "svg"}, false},
      {{"body", "/body"}, true},
      {{"body", "/body", "/html"}, true},
      {{"body", "/body", "p"}, false},
  };
  // A spread of next tokens: text, start tags, end tags, a comment, end of input and other. The
  // quick answer must equal whether any of them lets the white space go.
  const NextToken nexts[] = {NextToken::text("x"),      NextToken::startTag("p"),   NextToken::startTag("tr"),
                             NextToken::endTag("html"), NextToken::endTag("table"), NextToken::comment(),
                             NextToken::endOfInput(),   NextToken::other()};
  for (const Case& c : cases) {
    std::string trace;
    for (std::string_view tag : c.tags) trace += std::string(tag) + " ";
    SCOPED_TRACE(trace);
    OpenElements open;
    for (std::string_view tag : c.tags) {
      if (tag.starts_with('/')) {
        open.endTag(tag.substr(1), false);
      } else {
        open.startTag(tag);
      }
    }
    // A model that stopped would answer no to everything, which would say nothing about the rule,
    // so the test stops if that happens.
    ASSERT_TRUE(open.isReliable());
    EXPECT_EQ(open.mayDropWhiteSpace(), c.mayDrop);
    bool anyDrop = false;
    // ORs the full answer over all eight tokens, to compare with the quick answer given before any
    // token is read.
    for (const NextToken& next : nexts) anyDrop = anyDrop || open.canDropWhiteSpace(next);
    EXPECT_EQ(anyDrop, c.mayDrop);
  }
  // A model that was never fed tags but is marked unknown still answers no to the quick question.
  OpenElements stopped;
  stopped.unknown();
  EXPECT_FALSE(stopped.mayDropWhiteSpace());
}

TEST(OptionalTagsTest, ModelFollowsImpliedElements) {
  OpenElements open;
  // A cell start tag straight inside a table makes the model open the implied section and row, as
  // the expected list shows.
  open.startTag("table");
  open.startTag("td");
  const std::vector<std::string> expected{"html", "body", "table", "tbody", "tr", "td"};
  // The list runs from the root down, including the implied html and body.
  EXPECT_EQ(open.elements(), expected);
  // The phase stays InBody, even though the innermost open element is a cell.
  EXPECT_EQ(open.phase(), OpenElements::Phase::InBody);
}

// Text read into the body stops the model exactly where it holds what a
// parser reads as markup: "<" and a letter, "/", "!" or "?", at any place
// in text of any length (the model reads short text a word at a time).
TEST(OptionalTagsTest, TextHoldingMarkupStopsTheModelAtAnyPlace) {
  struct Case {
    std::string_view name;
    std::string_view inserted;
    bool stops;
  };
  // Three of the eight inserted pieces, such as "< " or "<1", do not read as markup and must leave
  // the model reliable.
  const Case cases[] = {
      {"a tag", "<b", true},       {"an end tag", "</", true},     {"a declaration", "<!", true},
      {"a question", "<?", true},  {"a blank after", "< ", false}, {"a digit after", "<1", false},
      {"a lone less", "<", false}, {"a greater", ">a", false},
  };
  for (const Case& c : cases) {
    // Every length from 0 to 80 and every place within it: 3321 texts per piece, 26568 in all.
    for (std::size_t length = 0; length <= 80; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        // Dots only, with the piece inserted at `at`; length 2 with at 1 gives ".<b.".
        std::string text(length, '.');
        text.insert(at, c.inserted);
        SCOPED_TRACE(std::string(c.name) + " in \"" + text + "\"");
        OpenElements open;
        open.startTag("p");
        ASSERT_TRUE(open.isReliable());
        // Each text goes into a fresh model holding one open paragraph, so only this text can stop
        // it.
        open.text(text);
        EXPECT_EQ(open.isReliable(), !c.stops);
      }
    }
  }
  // A "<" as the last byte and a letter after the text's end are apart.
  OpenElements open;
  open.startTag("p");
  // The view is eight dots and "<"; the "b" lies past the view's end, so the model must not read
  // beyond it.
  open.text(std::string_view("........<b").substr(0, 9));
  EXPECT_TRUE(open.isReliable());
}

// The mode comes back with the element below when an element closes: text
// is fine in a cell and in the body, not right inside a table.
TEST(OptionalTagsTest, ModeReturnsWithTheElementBelow) {
  OpenElements open;
  open.startTag("table");
  open.startTag("td");
  open.startTag("div");
  // Text is fine here because the div is inside a cell.
  open.text("in a cell");
  open.endTag("div", false);
  // After the div closes, the model is back in the cell, where text is fine.
  open.text("in the cell");
  open.endTag("td", false);
  open.endTag("tr", false);
  open.endTag("tbody", false);
  // Closing the table and all its parts one by one brings the model back to the body, where text
  // is fine again.
  open.endTag("table", false);
  open.text("after the table");
  EXPECT_TRUE(open.isReliable());
  // A new table puts text right inside a table, which the model does not follow, so it stops.
  open.startTag("table");
  open.text("x");
  EXPECT_FALSE(open.isReliable());
}

// Random tag soup from the elements these rules are about, with a fixed
// seed: whatever the model does with malformed input, the document stays.
TEST(OptionalTagsTest, TagSoupKeepsItsDocument) {
  // Pieces from the elements and states the rules deal with, plus white space, text, comments and
  // a doctype, put together in random order.
  const char* const pieces[] = {"<ul>",
                                "</ul>",
                                "<ol>",
                                "</ol>",
                                "<li>",
                                "</li>",
                                "<dl>",
                                "</dl>",
                                "<dt>",
                                "</dt>",
                                "<dd>",
                                "</dd>",
                                "<p>",
                                "</p>",
                                "<div>",
                                "</div>",
                                "<span>",
                                "</span>",
                                "<b>",
                                "</b>",
                                "<a href=x>",
                                "</a>",
                                "<table>",
                                "</table>",
                                "<tbody>",
                                "</tbody>",
                                "<thead>",
                                "</thead>",
                                "<tfoot>",
                                "</tfoot>",
                                "<tr>",
                                "</tr>",
                                "<td>",
                                "</td>",
                                "<th>",
                                "</th>",
                                "<caption>",
                                "</caption>",
                                "<colgroup>",
                                "</colgroup>",
                                "<col>",
                                "<select>",
                                "</select>",
                                "<option>",
                                "</option>",
                                "<optgroup>",
                                "</optgroup>",
                                "<ruby>",
                                "</ruby>",
                                "<rt>",
                                "</rt>",
                                "<rp>",
                                "</rp>",
                                "<html>",
                                "</html>",
                                "<head>",
                                "</head>",
                                "<body>",
                                "</body>",
                                "<title>t</title>",
                                "<meta charset=utf-8>",
                                "<script>s</script>",
                                "<style>s</style>",
                                "<noscript>",
                                "</noscript>",
                                "<svg>",
                                "</svg>",
                                "<form>",
                                "</form>",
                                "<h1>",
                                "</h1>",
                                "<br>",
                                "<hr>",
                                "<!--c-->",
                                " ",
                                "\n",
                                "x",
                                "&amp;",
                                "<!DOCTYPE html>",
                                "<x-a>",
                                "</x-a>",
                                "<video>",
                                "</video>",
                                "<button>",
                                "</button>",
                                "<pre>",
                                "</pre>",
                                "<nobr>",
                                "</nobr>",
                                "<em>",
                                "</em>",
                                "<label>",
                                "</label>"};
  // Counts the entries, so new pieces can be added without changing the draw.
  constexpr std::size_t kPieces = sizeof(pieces) / sizeof(pieces[0]);
  // Fixed seed, so every run builds the same 3000 inputs and a failure can be reproduced.
  std::uint32_t state = 12345;
  // Linear congruential step modulo 2^32, done by unsigned wraparound. The shift drops the low 8
  // bits, whose short cycles would repeat the draws, and leaves 24 bits.
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string input;
    // Each input has between 1 and 24 pieces.
    const unsigned length = 1 + next() % 24;
    for (unsigned k = 0; k < length; ++k) input += pieces[next() % kPieces];
    SCOPED_TRACE(input);
    // First with the tag rule alone, then with the white-space rule as well; the variant names in
    // the corpus test use the same field order.
    for (const OmittingOptions options : {OmittingOptions{true, false}, OmittingOptions{true, true}}) {
      expectSameDocument(input, omitTags(input, options), options.whiteSpace);
      // Stops at the first broken input, so one fault does not print thousands of failures.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Random documents built the way pages are, with stray pieces of soup
// and white space mixed in: the rules fire often here.
class PageGenerator {
 public:
  // The same seed always yields the same sequence of pages.
  explicit PageGenerator(std::uint32_t seed) : m_state(seed) {}

  // Builds one page: a doctype half the time, explicit html, head and body tags half the time,
  // then a random flow of block content.
  std::string page() {
    std::string out;
    if (chance(2)) out += "<!DOCTYPE html>";
    out += space();
    const bool tags = chance(2);
    // `tags` decides the start and end tags together, so a page never has a head start tag without
    // its end tag.
    if (tags) out += "<html>" + space() + "<head>" + space();
    out += "<title>t</title>" + space();
    if (chance(3)) out += "<meta charset=utf-8>" + space();
    if (tags) out += "</head>" + space() + "<body>" + space();
    flow(out, 0);
    if (tags) out += space() + "</body>" + space() + "</html>" + space();
    return out;
  }

 private:
  std::uint32_t next() {
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
  }
  // True about once in every n draws.
  bool chance(unsigned n) { return next() % n == 0; }
  // Three draws in six give nothing, so half the gaps are empty. A comment counts as a gap,
  // because comments block some of the omissions.
  std::string space() {
    switch (next() % 6) {
      case 0:
        return " ";
      case 1:
        return "\n  ";
      case 2:
        return "<!--c-->";
      default:
        return "";
    }
  }
  // Now and then a piece that does not fit.
  std::string noise() {
    static const char* const pieces[] = {"</p>", "</li>", "<p>", "</td>", "<td>", "</b>", "<b>", "</div>", "x"};
    // About one call in 25 adds a stray piece that breaks the usual nesting.
    return chance(25) ? pieces[next() % (sizeof(pieces) / sizeof(pieces[0]))] : "";
  }
  // Writes `count` entries. Each one may hold nested flow one time in four, keeps its end tag two
  // times in three, and may be followed by noise.
  void items(std::string& out, int depth, const char* open, const char* close, int count) {
    for (int i = 0; i < count; ++i) {
      out += space() + open;
      phrasing(out, depth);
      if (chance(4)) flow(out, depth + 1);
      if (!chance(3)) out += close;
      out += noise();
    }
  }
  void phrasing(std::string& out, int depth) {
    switch (next() % 5) {
      case 0:
        out += "x";
        break;
      case 1:
        out += "<b>x</b>";
        break;
      case 2:
        out += "<a href=y>x</a>";
        break;
      case 3:
        // The SVG only appears above depth 3, which keeps options and deep content free of foreign
        // elements.
        out += depth < 3 ? "<span>x<svg><path d=z /></svg></span>" : "x";
        break;
      default:
        out += "x y";
    }
  }
  void flow(std::string& out, int depth) {
    // Writes between one and four blocks.
    const int count = 1 + static_cast<int>(next() % 4);
    for (int i = 0; i < count; ++i) {
      out += space() + noise();
      // Past depth 3 only paragraphs are written, which stops the recursion through divs and list
      // items.
      switch (depth > 3 ? 0 : next() % 9) {
        case 0:
          out += "<p>";
          phrasing(out, depth);
          if (!chance(3)) out += "</p>";
          break;
        case 1:
          out += chance(2) ? "<ul>" : "<ol>";
          items(out, depth, "<li>", "</li>", 1 + static_cast<int>(next() % 3));
          out += space() + "</ul>";
          break;
        case 2:
          out += "<dl>";
          // The open and close tags are drawn once per list, so both items use the same pair, and
          // that pair may not match.
          items(out, depth, chance(2) ? "<dt>" : "<dd>", chance(2) ? "</dt>" : "</dd>", 2);
          out += space() + "</dl>";
          break;
        case 3: {
          // Caption, column group, head and body section each appear only some of the time, so
          // many tables have implied sections.
          out += "<table>" + space();
          if (chance(3)) out += "<caption>c</caption>" + space();
          if (chance(3)) out += "<colgroup><col><col></colgroup>" + space();
          const bool head = chance(2);
          if (head) out += "<thead>" + space() + "<tr><th>h</th></tr>" + space() + "</thead>" + space();
          const bool body = chance(2);
          if (body) out += "<tbody>" + space();
          for (int r = 0; r < 2; ++r) {
            out += "<tr>";
            items(out, depth, "<td>", "</td>", 2);
            out += space();
            // The row end tag is kept two times in three.
            if (!chance(3)) out += "</tr>";
            out += space();
          }
          if (body && !chance(3)) out += "</tbody>" + space();
          out += "</table>";
          break;
        }
        case 4:
          out += "<select>";
          // Adding 3 to the depth keeps options free of SVG, and any nested flow, at depth + 4,
          // holds only paragraphs.
          items(out, depth + 3, "<option>", "</option>", 2);
          out += "</select>";
          break;
        case 5:
          out += "<div>";
          flow(out, depth + 1);
          out += "</div>";
          break;
        case 6:
          out += "<ruby>x<rp>(</rp><rt>y</rt><rp>)</rp></ruby>";
          break;
        case 7:
          out += "<noscript><div>n</div></noscript>";
          break;
        default:
          out += "<h2>x</h2>";
      }
    }
  }

  std::uint32_t m_state;
};

TEST(OptionalTagsTest, GeneratedPagesKeepTheirDocument) {
  // Fixed seed, so the same 3000 pages are generated on every run.
  PageGenerator generator(2026);
  int changed = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string input = generator.page();
    SCOPED_TRACE(input);
    for (const OmittingOptions options : {OmittingOptions{true, false}, OmittingOptions{true, true}}) {
      const std::string output = omitTags(input, options);
      // Counts each run whose output differs from the input: two runs per page, 6000 in all.
      if (output != input) ++changed;
      expectSameDocument(input, output, options.whiteSpace);
    }
    // Checked after both option sets, so both results for a broken page are reported before the
    // test stops.
    if (::testing::Test::HasFailure()) return;
  }
  // The rules fire on most of them.
  EXPECT_GT(changed, 3000);
}

// Every page of the corpus: the pass with the rules off copies it byte for
// byte, and with them on it parses to the same document.
TEST(OptionalTagsTest, CorpusPagesKeepTheirDocument) {
  TRIMLET_NEEDS_CORPUS();
  struct Variant {
    const char* name;
    OmittingOptions options;
  };
  // The first field turns the tag rule on and the second the white-space rule; the names label
  // each row of the report.
  const Variant variants[] = {{"tags", {true, false}}, {"white space", {false, true}}, {"both", {true, true}}};
  long long input = 0;
  // Each variant adds its saved byte counts here through the pointer passed to omitTags.
  OmittedBytes saved[3];
  // What the rules save on top of the optimizing pass with its shipped
  // settings, which already folds white-space runs to one byte.
  HTML::Trimcore rules;
  rules.loadDefaults();
  long long optimized = 0;
  long long optimizedAfter[3] = {};
  int pages = 0;
  // Only files ending in .html count as pages; other files in the corpus directory are skipped.
  for (const auto& entry : fs::directory_iterator(TRIMLET_CORPUS_DIR)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string original = trimlet_test::readFile(entry.path().string());
    input += static_cast<long long>(original.size());
    SCOPED_TRACE(entry.path().filename().string());
    // With both rules off, the pass must copy the page unchanged.
    EXPECT_EQ(omitTags(original, {false, false}), original);
    // Both trees of the original are built once per page and reused by all three variants.
    const std::string strict = documentTree(original, false), lenient = documentTree(original, true);
    // The size of the original after the optimizing pass, the baseline for the savings printed at
    // the end.
    optimized += static_cast<long long>(trimlet_test::optimize(rules, original).size());
    for (int v = 0; v < 3; ++v) {
      SCOPED_TRACE(variants[v].name);
      const std::string output = omitTags(original, variants[v].options, &saved[v]);
      const bool whiteSpace = variants[v].options.whiteSpace;
      // The lenient tree is used only when the variant drops white space; the tag rule alone is
      // compared strictly.
      expectSameTree(whiteSpace ? lenient : strict, output, whiteSpace);
      // The size of this variant's output after the same optimizing pass. The difference from
      // `optimized` is what the rules still save after that pass.
      optimizedAfter[v] += static_cast<long long>(trimlet_test::optimize(rules, output).size());
    }
  }
  // An empty corpus directory would pass every check above without testing anything, so it fails
  // here.
  EXPECT_GT(pages, 0);
  for (int v = 0; v < 3; ++v) {
    // One line per variant: the bytes saved by dropped tags and by dropped white space, each as a
    // share of all input bytes.
    std::printf("%-12s %d pages, %lld bytes: optional tags %lld (%.2f%%), white space %lld (%.2f%%)\n",
                variants[v].name, pages, input, saved[v].tags, 100.0 * static_cast<double>(saved[v].tags) / input,
                saved[v].whiteSpace, 100.0 * static_cast<double>(saved[v].whiteSpace) / input);
    // What the rules save beyond the optimizing pass, given both in bytes and as a share of the
    // original input.
    std::printf("%-12s after the optimizing pass: %lld of %lld bytes saved (%.2f%% of the input)\n", variants[v].name,
                optimized - optimizedAfter[v], optimized,
                100.0 * static_cast<double>(optimized - optimizedAfter[v]) / input);
  }
}

}  // namespace
