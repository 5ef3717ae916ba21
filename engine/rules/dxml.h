// The engine's XML documents: a small element tree read and written through
// pugixml. External entities are never resolved and no file is read on a
// document's behalf.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "trimlet_export.h"

namespace DXml {

// A document that cannot be read.
class TRIMLET_API Exception {
 public:
  explicit Exception(const std::string& message) : m_message(message) {}
  virtual ~Exception();
  const std::string& getMessage() const { return m_message; }

 private:
  std::string m_message;
};

class TRIMLET_API Parser {
 public:
  // Text that is not well-formed XML.
  class TRIMLET_API Exception {
   public:
    explicit Exception(const std::string& text) : m_text(text) {}
    virtual ~Exception();
    const std::string& getText() const { return m_text; }

   private:
    std::string m_text;
  };
};

class TRIMLET_API Node {
 public:
  explicit Node(const std::string& elementName = std::string()) : name(elementName) {}
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static Node* makeElement(const std::string& name) { return new Node(name); }

  // The first child element with exactly this name, or null.
  Node* findChild(const std::string& childName, bool recursive = false);
  bool hasAttribute(const std::string& attribute) const;
  std::string getAttribute(const std::string& attribute, const std::string& defaultValue) const;
  void setAttribute(const std::string& attribute, const std::string& value);
  // Appends a child after the existing ones; the node takes ownership.
  void addChild(Node* child);

  const std::vector<std::pair<std::string, std::string>>& getAttributes() const { return attributes; }

  std::string name;
  // Child elements in document order, owned by this node.
  std::vector<Node*> children;

 private:
  std::vector<std::pair<std::string, std::string>> attributes;
};

class TRIMLET_API Document : public Node {
 public:
  Document() = default;
  ~Document() override;

  static Document* makeFromFile(const std::string& path);
  static Document* makeFromString(const std::string& text);

  // The root element, or null for a document that has none yet.
  Node* root() { return children.empty() ? nullptr : children.front(); }

  // The document as XML text, and saved to a file.
  std::string toString() const;
  void saveToFile(const std::string& path) const;
};

}  // namespace DXml
