#include "rules/dxml.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "io/native_path.h"

namespace DXml {

namespace {

// Escapes and character references are decoded; document type declarations
// are skipped, so entities they declare are never expanded.
constexpr unsigned kParseOptions = pugi::parse_default;
// Larger documents are refused: a list of every file on a big site stays far
// below this.
constexpr std::uintmax_t kMaxDocumentBytes = 256u << 20;

// Copies the attributes and child elements of a whole subtree; iterative,
// so that deeply nested input cannot exhaust the stack.
void copyElement(const pugi::xml_node& from, Node& to) {
  std::vector<std::pair<pugi::xml_node, Node*>> pending{{from, &to}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    for (const pugi::xml_attribute& a : source.attributes()) target->setAttribute(a.name(), a.value());
    for (const pugi::xml_node& child : source.children()) {
      if (child.type() != pugi::node_element) continue;
      Node* node = Node::makeElement(child.name());
      target->addChild(node);
      pending.emplace_back(child, node);
    }
  }
}

void writeElement(const Node& from, pugi::xml_node to) {
  std::vector<std::pair<const Node*, pugi::xml_node>> pending{{&from, to}};
  while (!pending.empty()) {
    auto [source, target] = pending.back();
    pending.pop_back();
    for (const auto& [name, value] : source->getAttributes()) target.append_attribute(name.c_str()) = value.c_str();
    for (const Node* child : source->children) pending.emplace_back(child, target.append_child(child->name.c_str()));
  }
}

// `source` names the file the text came from, for the error text.
Document* fromParsed(const pugi::xml_document& parsed, const pugi::xml_parse_result& result,
                     const std::string& source) {
  if (!result) {
    throw Parser::Exception(" : " + source + result.description() + " at offset " + std::to_string(result.offset));
  }
  const pugi::xml_node root = parsed.document_element();
  if (!root) throw Parser::Exception(" : " + source + "no root element");
  auto document = std::make_unique<Document>();
  Node* node = Node::makeElement(root.name());
  document->addChild(node);
  copyElement(root, *node);
  return document.release();
}

pugi::xml_document toPugi(const Document& document) {
  pugi::xml_document out;
  for (const Node* child : document.children) writeElement(*child, out.append_child(child->name.c_str()));
  return out;
}

}  // namespace

Exception::~Exception() = default;
Parser::Exception::~Exception() = default;

Node::~Node() {
  // Detach every descendant first, so that deleting a deep tree never
  // recurses.
  std::vector<Node*> pending;
  pending.swap(children);
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), node->children.begin(), node->children.end());
    node->children.clear();
    delete node;
  }
}

Node* Node::findChild(const std::string& childName, bool recursive) {
  for (Node* child : children)
    if (child->name == childName) return child;
  if (recursive) {
    for (Node* child : children)
      if (Node* found = child->findChild(childName, true)) return found;
  }
  return nullptr;
}

bool Node::hasAttribute(const std::string& attribute) const {
  for (const auto& a : attributes)
    if (a.first == attribute) return true;
  return false;
}

std::string Node::getAttribute(const std::string& attribute, const std::string& defaultValue) const {
  for (const auto& a : attributes)
    if (a.first == attribute) return a.second;
  return defaultValue;
}

void Node::setAttribute(const std::string& attribute, const std::string& value) {
  for (auto& a : attributes) {
    if (a.first == attribute) {
      a.second = value;
      return;
    }
  }
  attributes.emplace_back(attribute, value);
}

void Node::addChild(Node* child) { children.push_back(child); }

Document::~Document() = default;

Document* Document::makeFromFile(const std::string& path) {
  // Only a regular file of a sensible size is read: a folder, a device or a
  // giant file is refused before any memory is taken for it.
  std::error_code error;
  const std::filesystem::path file = lib::nativePath(path);
  const auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::is_regular_file(status)) throw Exception("Cannot read XML file : " + path);
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxDocumentBytes) throw Exception("Cannot read XML file : " + path);

  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) throw Exception("Cannot read XML file : " + path);

  pugi::xml_document parsed;
  return fromParsed(parsed, parsed.load_buffer(text.data(), text.size(), kParseOptions), path + ": ");
}

Document* Document::makeFromString(const std::string& text) {
  pugi::xml_document parsed;
  return fromParsed(parsed, parsed.load_buffer(text.data(), text.size(), kParseOptions), std::string());
}

std::string Document::toString() const {
  std::ostringstream out;
  toPugi(*this).save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

void Document::saveToFile(const std::string& path) const {
  if (!toPugi(*this).save_file(lib::nativePath(path).c_str(), "  ", pugi::format_default, pugi::encoding_utf8)) {
    throw Exception("Cannot write XML file : " + path);
  }
}

}  // namespace DXml
