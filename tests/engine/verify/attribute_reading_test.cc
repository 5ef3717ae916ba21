/*
 * Checks how the verifier reads attributes: which ones may be left out of which elements, and
 * which are read by presence alone. One case table feeds two tests. The first runs it through
 * mayBeLeftOut. The second runs it through the rule set's decideAttributes. So the check and the
 * rule that removes attributes must give the same answer for every attribute listed. A third test
 * holds readByPresence to a fixed answer and to the rule set's isBooleanAttribute.
 */
#include "verify/attribute_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/attribute_rules.h"

namespace {

using trimlet::verify::mayBeLeftOut;
using trimlet::verify::ReadAttribute;
using trimlet::verify::readByPresence;

// One element with its attributes in order; mayGo holds one flag per attribute, in the same order,
// true where that attribute may be left out.
struct LeftOutCase {
  const char* name;
  const char* element;
  std::vector<ReadAttribute> attributes;
  std::vector<bool> mayGo;
};

// Built once, on the first call, and shared by both tests below, so a case added here is held
// against the verifier and the rule set alike.
const std::vector<LeftOutCase>& leftOutCases() {
  static const std::vector<LeftOutCase> cases = {
      // Scripts: the type decides, the language only without a type.
      {"a JavaScript type", "script", {{"type", "text/javascript"}, {"src", "a.js"}}, {true, false}},
      {"a type in capitals, with white space", "script", {{"type", " Text/JavaScript "}}, {true}},
      {"an empty type", "script", {{"type", ""}}, {true}},
      {"white space alone is no type", "script", {{"type", " "}}, {false}},
      {"a module", "script", {{"type", "module"}}, {false}},
      {"a data block", "script", {{"type", "text/template"}}, {false}},
      {"a language beside a type is never read",
       "script",
       {{"language", "vbscript"}, {"type", "module"}},
       {true, false}},
      {"a JavaScript language", "script", {{"language", "JavaScript1.2"}}, {true}},
      {"an empty language", "script", {{"language", ""}}, {true}},
      {"another language", "script", {{"language", "vbscript"}}, {false}},
      // Style sheets.
      {"a style's text/css", "style", {{"type", "TEXT/CSS"}, {"media", "print"}}, {true, false}},
      {"a style's other type", "style", {{"type", "text/less"}}, {false}},
      {"a style sheet link", "link", {{"rel", "alternate  stylesheet"}, {"type", "text/css"}}, {false, true}},
      {"a link that is no style sheet", "link", {{"rel", "icon"}, {"type", "text/css"}}, {false, false}},
      {"a link without rel", "link", {{"type", "text/css"}}, {false}},
      // Forms.
      {"a form's get", "form", {{"method", "GET"}, {"action", "/"}}, {true, false}},
      {"a form's post", "form", {{"method", "post"}}, {false}},
      {"text/css elsewhere", "div", {{"type", "text/css"}, {"method", "get"}}, {false, false}},
  };
  return cases;
}

TEST(AttributeReadingTest, AttributesThatMayBeLeftOut) {
  for (const LeftOutCase& c : leftOutCases()) {
    SCOPED_TRACE(c.name);
    // Whole vectors are compared, so a wrong count of answers fails as surely as a wrong answer;
    // for "a link that is no style sheet", rel=icon keeps type=text/css and gives {false, false}.
    EXPECT_EQ(mayBeLeftOut(c.element, c.attributes), c.mayGo);
  }
}

// The check reads attributes its own way; where it and the rule that leaves
// attributes out disagree, every page the rule changes there is refused.
TEST(AttributeReadingTest, TheRuleLeavesOutNoAttributeTheCheckWouldMiss) {
  for (const LeftOutCase& c : leftOutCases()) {
    SCOPED_TRACE(c.name);
    std::vector<HTML::TagAttribute> tag;
    // The same name and value pairs go to the rule set, with the same fixed third and fourth
    // fields for every attribute.
    for (const ReadAttribute& attribute : c.attributes) tag.push_back({attribute.name, attribute.value, true, '"'});
    const std::vector<HTML::AttributeAction> actions = HTML::decideAttributes(c.element, tag, false, true);
    std::vector<bool> dropped;
    // Only Drop counts as left out; any other action reads as kept, and the rule must give one
    // action per attribute for the vectors to match.
    for (const HTML::AttributeAction action : actions) dropped.push_back(action == HTML::AttributeAction::Drop);
    EXPECT_EQ(dropped, c.mayGo);
  }
}

TEST(AttributeReadingTest, AttributesReadByTheirPresence) {
  const struct {
    const char* element;
    const char* name;
    bool byPresence;
  } cases[] = {
      {"input", "checked", true}, {"INPUT", "Checked", true}, {"div", "checked", false},
      {"div", "hidden", false},   {"p", "autofocus", true},   {"section", "itemscope", true},
      {"script", "defer", true},  {"link", "disabled", true}, {"a", "disabled", false},
      {"td", "nowrap", true},     {"input", "value", false},  {"template", "shadowrootclonable", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.element) + " " + c.name);
    EXPECT_EQ(readByPresence(c.element, c.name), c.byPresence);
    // The fixed answer and the rule set's own list must both agree for each case, including
    // upper-case element and attribute names such as "INPUT Checked".
    EXPECT_EQ(readByPresence(c.element, c.name), HTML::isBooleanAttribute(c.element, c.name));
  }
}

}  // namespace
