// The list of rules against the places that cannot include it: the README's
// table of rules, the manual page and the shipped cfg.xml.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/dxml.h"
#include "rules/rule_list.h"

namespace {

using trimlet::kRules;
using trimlet::RuleRow;

std::string readSource(const std::string& path) {
  std::ifstream file(std::string(TRIMLET_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// The rows as the README's table should list them: the shipped rules first,
// then the others, each group in the list's order.
std::vector<const RuleRow*> readmeOrder() {
  std::vector<const RuleRow*> rows;
  for (bool shipped : {true, false})
    for (const RuleRow& row : kRules)
      if (row.shipped == shipped) rows.push_back(&row);
  return rows;
}

// The cells of a Markdown table row "| a | b |".
std::vector<std::string> cells(std::string_view line) {
  std::vector<std::string> result;
  if (line.starts_with("| ")) line.remove_prefix(2);
  if (line.ends_with(" |")) line.remove_suffix(2);
  for (std::size_t at; (at = line.find(" | ")) != std::string_view::npos; line.remove_prefix(at + 3))
    result.emplace_back(line.substr(0, at));
  result.emplace_back(line);
  return result;
}

TEST(RuleListTest, NamesAndElementsAreDistinctAndReadable) {
  std::set<std::string_view> names, elements;
  for (const RuleRow& row : kRules) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(names.insert(row.name).second) << "a second rule of that name";
    EXPECT_TRUE(elements.insert(row.element).second) << "a second rule of that element";
    // "all" switches every rule at once; "=" ends the name in --rule NAME=on.
    EXPECT_NE(std::string_view(row.name), "all");
    EXPECT_EQ(std::string_view(row.name).find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos);
    for (const char* text : {row.caption, row.sentence, row.does, row.risks}) EXPECT_NE(*text, 0);
  }
  // The switches that came before the list have elements of their own.
  for (std::string_view classic : {"CompressComments", "DeleteComments", "DeleteQuotesFromValues", "ConvertColors",
                                   "DeleteDoubleSpaces", "DeleteCRLF", "TemplateDelimiters"})
    EXPECT_EQ(elements.count(classic), 0u) << classic;
}

// The README keeps its own words in Markdown; they must be the list's.
TEST(RuleListTest, ReadmeTableHasEveryRuleWithItsShippedStateAndTexts) {
  const std::vector<std::string> readme = lines(readSource("README.md"));
  std::size_t at = 0;
  while (at < readme.size() && !readme[at].starts_with("| rule (`--rule NAME=on\\|off`) | shipped |")) ++at;
  ASSERT_LT(at, readme.size()) << "the README has no table of rules";
  at += 2;  // the heading and the line under it
  std::vector<std::vector<std::string>> table;
  for (; at < readme.size() && readme[at].starts_with("|"); ++at) table.push_back(cells(readme[at]));

  const std::vector<const RuleRow*> expected = readmeOrder();
  ASSERT_EQ(table.size(), expected.size()) << "one line per rule, the shipped ones first";
  for (std::size_t i = 0; i < table.size(); ++i) {
    const RuleRow& row = *expected[i];
    SCOPED_TRACE(row.name);
    ASSERT_EQ(table[i].size(), 5u);
    EXPECT_EQ(table[i][0], "`" + std::string(row.name) + "`");
    EXPECT_EQ(table[i][1], row.shipped ? "on" : "off");
    EXPECT_EQ(table[i][2], row.does);
    EXPECT_EQ(table[i][3], row.risks);
  }
}

// The manual's --rule names every rule in the list's order, then "all", and
// says which rules the shipped settings leave off.
TEST(RuleListTest, ManualNamesEveryRuleAndTheShippedOffOnes) {
  const std::vector<std::string> manual = lines(readSource("docs/man/trimlet.1"));
  std::size_t at = 0;
  while (at < manual.size() && !manual[at].starts_with(".BI \\-\\-rule ")) ++at;
  ASSERT_LT(at, manual.size()) << "the manual has no --rule";

  std::set<std::string> known{"all"};
  for (const RuleRow& row : kRules) known.emplace(row.name);
  std::vector<std::string> named, leftOff;
  bool offPart = false;
  for (++at; at < manual.size() && manual[at] != ".TP"; ++at) {
    const std::string& line = manual[at];
    if (line.find("every rule but") != std::string::npos) offPart = true;
    if (!line.starts_with(".B ") && !line.starts_with(".BR ")) continue;
    // The first word of a bold line, with roff's "\-" read as "-".
    std::string word = line.substr(line.find(' ') + 1);
    word = word.substr(0, word.find(' '));
    for (std::size_t dash; (dash = word.find("\\-")) != std::string::npos;) word.erase(dash, 1);
    if (known.count(word) == 0) continue;
    (offPart ? leftOff : named).push_back(word);
  }

  std::vector<std::string> expected, expectedOff;
  for (const RuleRow& row : kRules) {
    expected.emplace_back(row.name);
    if (!row.shipped) expectedOff.emplace_back(row.name);
  }
  expected.emplace_back("all");
  EXPECT_EQ(named, expected);
  EXPECT_EQ(leftOff, expectedOff);
}

// The shipped cfg.xml writes out every rule's switch, as the list has it.
TEST(RuleListTest, ShippedSettingsNameEveryRuleAsTheListHasIt) {
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(readSource("engine/rules/cfg.xml")));
  DXml::Node* root = document->root();
  ASSERT_TRUE(root);
  for (const RuleRow& row : kRules) {
    SCOPED_TRACE(row.element);
    DXml::Node* element = root->findChild(row.element, false);
    ASSERT_TRUE(element);
    EXPECT_EQ(element->getAttribute("value", ""), row.shipped ? "true" : "false");
  }
}

}  // namespace
