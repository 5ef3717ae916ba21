// Writes scripts before and after minification side by side, for the test
// that parses both with a JavaScript parser (script_trees_test.js).
//
//   script_pairs pages ORIGINALS OPTIMIZED DEST
//     Every classic and module script of each page ORIGINALS/x.html, read
//     with Gumbo, and the script at the same place in OPTIMIZED/x.html.
//   script_pairs files GOAL LIST DEST
//     Each file LIST names (one path a line) minified as a classic script
//     (GOAL "script") or a module (GOAL "module").
//
// Either writes DEST/N.before.js and DEST/N.after.js for each script, and
// DEST/manifest.txt with a line "N GOAL SOURCE" each.
#include <gumbo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "js/script_minifier.h"

namespace {

namespace fs = std::filesystem;
using trimlet::js::ScriptKind;

// Reads the file as raw bytes. A path that cannot be opened gives an empty string, not an error,
// so a missing optimized page reads as a page with no scripts.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode writes the bytes exactly as given, with no line-end translation. An existing file is
// overwritten.
void writeFile(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One script of a page: its kind, taken from its attributes, and its inline text.
struct Script {
  ScriptKind kind;
  std::string text;
};

// The view points into Gumbo's tree, so it is only valid until gumbo_destroy_output. nullopt tells
// a missing attribute apart from an empty one.
std::optional<std::string_view> attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
  if (!found) return std::nullopt;
  return std::string_view(found->value);
}

// Walks the tree depth first and records a script before its descendants. A script's index in the
// vector is therefore its position among all scripts of the page, and pages pairs original and
// optimized scripts by that index. Template contents are walked like elements; text, comments and
// other nodes end the walk.
void collect(const GumboNode* node, std::vector<Script>& scripts) {
  if (node->type == GUMBO_NODE_DOCUMENT) {
    for (unsigned i = 0; i < node->v.document.children.length; ++i)
      collect(static_cast<const GumboNode*>(node->v.document.children.data[i]), scripts);
    return;
  }
  if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return;
  const GumboElement& element = node->v.element;
  // Only HTML-namespace scripts count, so a script element inside SVG gets no entry.
  if (element.tag == GUMBO_TAG_SCRIPT && element.tag_namespace == GUMBO_NAMESPACE_HTML) {
    ScriptKind kind = trimlet::js::scriptKindOf(attribute(element, "type"), attribute(element, "language"));
    // A script with src becomes Other whatever its type. pages then skips it, but it still holds
    // its index.
    if (attribute(element, "src")) kind = ScriptKind::Other;
    std::string text;
    for (unsigned i = 0; i < element.children.length; ++i) {
      const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
      if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) text += child->v.text.text;
    }
    scripts.push_back({kind, std::move(text)});
  }
  for (unsigned i = 0; i < element.children.length; ++i)
    collect(static_cast<const GumboNode*>(element.children.data[i]), scripts);
}

// The texts are copied into std::string before the tree is freed, so the result outlives the
// parse.
std::vector<Script> scriptsOf(const std::string& page) {
  GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
  std::vector<Script> scripts;
  collect(output->document, scripts);
  gumbo_destroy_output(&kGumboDefaultOptions, output);
  return scripts;
}

// Original pages are sorted by name, so the numbers N, counted across all pages, come out the same
// on every run. Each optimized page is the file of the same name in OPTIMIZED.
int pages(const fs::path& originals, const fs::path& optimized, const fs::path& dest) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(originals))
    if (entry.path().extension() == ".html") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  // DEST must already exist; nothing here creates it.
  std::ofstream manifest(dest / "manifest.txt");
  int n = 0;
  for (const fs::path& file : files) {
    const std::vector<Script> before = scriptsOf(readFile(file));
    const std::vector<Script> after = scriptsOf(readFile(optimized / file.filename()));
    // Scripts are paired by index, so differing counts make every pairing doubtful and the run
    // stops with 1. Pairs already written for earlier pages stay in DEST.
    if (before.size() != after.size()) {
      std::cerr << file << ": " << before.size() << " scripts before, " << after.size() << " after\n";
      return 1;
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
      // The original's kind decides. The optimized script at the same index is written whatever
      // its own kind.
      if (before[i].kind != ScriptKind::Classic && before[i].kind != ScriptKind::Module) continue;
      const std::string id = std::to_string(n++);
      writeFile(dest / (id + ".before.js"), before[i].text);
      writeFile(dest / (id + ".after.js"), after[i].text);
      // SOURCE is the page name plus the script's index among all its scripts, skipped ones
      // included. For example, x.html with an inline classic script, an external one and a module
      // gives "0 script x.html#0" and "1 module x.html#2".
      manifest << id << ' ' << (before[i].kind == ScriptKind::Module ? "module" : "script") << ' '
               << file.filename().string() << '#' << i << '\n';
    }
  }
  return 0;
}

// Any GOAL but "module" is minified as a classic script, yet the manifest repeats GOAL as given.
// Paths in LIST are read relative to the working directory, not to LIST, and empty lines are
// skipped.
int files(const std::string& goal, const fs::path& list, const fs::path& dest) {
  const ScriptKind kind = goal == "module" ? ScriptKind::Module : ScriptKind::Classic;
  std::ifstream in(list);
  std::ofstream manifest(dest / "manifest.txt");
  std::string path, out;
  int n = 0;
  while (std::getline(in, path)) {
    if (path.empty()) continue;
    const std::string text = readFile(path);
    const std::string id = std::to_string(n++);
    writeFile(dest / (id + ".before.js"), text);
    // When minifyScript reports failure, the after file is the untouched source, so the pair is
    // still written with identical sides.
    writeFile(dest / (id + ".after.js"), trimlet::js::minifyScript(text, kind, out) ? out : text);
    manifest << id << ' ' << goal << ' ' << path << '\n';
  }
  return 0;
}

}  // namespace

// Exit status is 2 for bad arguments, 1 when a page pair has differing script counts, and 0
// otherwise.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "pages") return pages(args[1], args[2], args[3]);
  if (args.size() == 4 && args[0] == "files") return files(args[1], args[2], args[3]);
  std::cerr << "usage: script_pairs pages ORIGINALS OPTIMIZED DEST | files script|module LIST DEST\n";
  return 2;
}
