/*
 * Checks the DXml reader and writer by their visible results: elements, attributes and escapes
 * read from text, refusal of malformed text and unreadable paths, no expansion of declared
 * entities, a build-save-reload round trip, and very deep nesting. Each parsed document is owned
 * by a unique_ptr, or deleted inside EXPECT_THROW.
 */
#include "rules/dxml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "temp_dir.h"

namespace {

using DXml::Document;

TEST(DXmlTest, ReadsElementsAttributesAndEscapes) {
  std::unique_ptr<Document> doc(Document::makeFromString(
      "  <?xml version=\"1.0\"?>\n<root a=\"x &amp; y\"><!-- c --><one n=\"1\"/>text<two/><one n=\"2\"/></root>"));
  DXml::Node* root = doc->root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "root");
  EXPECT_EQ(root->getAttribute("a", ""), "x & y");
  // The declaration, the comment and the bare text add no children, leaving one, two and the
  // second one.
  ASSERT_EQ(root->children.size(), 3u);  // elements only
  // findChild returns the first match, so n is "1", not "2".
  EXPECT_EQ(root->findChild("one", false)->getAttribute("n", ""), "1");
  EXPECT_EQ(root->findChild("ONE", false), nullptr);
  EXPECT_FALSE(root->hasAttribute("b"));
  EXPECT_EQ(root->getAttribute("b", "default"), "default");
}

TEST(DXmlTest, RefusesMalformedTextAndUnreadableFiles) {
  for (const char* text : {"", "<a>", "<a></b>", "plain text", "<a x=1/>"}) {
    SCOPED_TRACE(text);
    // The delete frees the document if parsing ever succeeds, so a failing test does not leak.
    EXPECT_THROW(delete Document::makeFromString(text), DXml::Parser::Exception);
  }
  trimlet_test::TempDir dir;
  EXPECT_THROW(delete Document::makeFromFile(dir / "missing.xml"), DXml::Exception);
  // A directory is refused like a missing file.
  EXPECT_THROW(delete Document::makeFromFile(dir.path().string()), DXml::Exception);
}

TEST(DXmlTest, NeverExpandsEntitiesOrReadsFiles) {
  trimlet_test::TempDir dir;
  trimlet_test::writeFile(dir / "secret.txt", "SECRET");
  const std::string text = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + (dir / "secret.txt") +
                           "\"><!ENTITY y \"yyyyyyyyyy\"><!ENTITY z \"&y;&y;&y;&y;\">]>"
                           "<r a=\"&x;\" b=\"&z;\"/>";
  std::unique_ptr<Document> doc(Document::makeFromString(text));
  EXPECT_EQ(doc->root()->getAttribute("a", "").find("SECRET"), std::string::npos);
  // &z; would expand to four copies of ten bytes, 40 in all, so under 10 means it was not
  // expanded.
  EXPECT_LT(doc->root()->getAttribute("b", "").size(), 10u);
}

TEST(DXmlTest, BuildsWritesAndReadsBack) {
  trimlet_test::TempDir dir;
  Document doc;
  DXml::Node* root = DXml::Node::makeElement("r");
  doc.addChild(root);
  DXml::Node* child = DXml::Node::makeElement("c");
  root->addChild(child);
  child->setAttribute("name", "a \"b\" & <c> é");
  // The second call replaces the first value rather than adding a second attribute.
  child->setAttribute("name", "x < y");
  doc.saveToFile(dir / "out.xml");
  std::unique_ptr<Document> back(Document::makeFromFile(dir / "out.xml"));
  EXPECT_EQ(back->root()->findChild("c", false)->getAttribute("name", ""), "x < y");
}

TEST(DXmlTest, DeepNestingNeitherCrashesNorRecurses) {
  // 200000 levels is enough that a parser recursing once per element could exhaust the stack.
  constexpr int kDepth = 200000;
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<a>";
  for (int i = 0; i < kDepth; ++i) text += "</a>";
  std::unique_ptr<Document> doc(Document::makeFromString(text));
  EXPECT_EQ(doc->root()->name, "a");
}

}  // namespace
