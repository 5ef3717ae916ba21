// The table of elements: its invariants over every row, a few rows that the
// rules depend on, and the stack of open elements that keeps names in no row.
#include "rules/element_traits.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ascii.h"
#include "rules/element_stack.h"

namespace {

using HTML::ElementId;
using HTML::elementId;
using HTML::elementName;
using HTML::hasTrait;
using HTML::TagName;
using HTML::Trait;
namespace table = HTML::element_table;

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

TEST(ElementTraitsTest, RowsAreSortedUniqueAndLowerCase) {
  ASSERT_GT(table::kCount, 2u);
  EXPECT_EQ(elementName(ElementId::Other), "");
  EXPECT_EQ(HTML::traitsOf(ElementId::Other), 0u);
  for (std::size_t id = 1; id < table::kCount; ++id) {
    const std::string_view name = table::kRows[id].name;
    SCOPED_TRACE(std::string(name));
    ASSERT_FALSE(name.empty());
    EXPECT_LE(name.size(), table::kMaxNameLength);
    EXPECT_EQ(trimlet::asciiLower(name), name);
    if (id > 1) {
      EXPECT_LT(table::kRows[id - 1].name, name);
    }
  }
}

TEST(ElementTraitsTest, EveryNameFindsItsRowInAnyLetterCase) {
  for (std::size_t index = 1; index < table::kCount; ++index) {
    const auto id = static_cast<ElementId>(index);
    const std::string name(elementName(id));
    SCOPED_TRACE(name);
    EXPECT_EQ(elementId(name), id);
    EXPECT_EQ(elementId(upper(name)), id);
    std::string mixed = name;
    mixed[0] = upper(name.substr(0, 1))[0];
    EXPECT_EQ(elementId(mixed), id);
    // Near misses are in no row, unless the table holds them too.
    const std::string longer = name + "x";
    EXPECT_EQ(elementName(elementId(longer)), elementId(longer) == ElementId::Other ? "" : longer);
    const std::string shorter = name.substr(0, name.size() - 1);
    EXPECT_EQ(elementName(elementId(shorter)), elementId(shorter) == ElementId::Other ? "" : shorter);
  }
}

// A name one byte off a row is that row only where the byte is the same
// letter in the other case; otherwise it is Other, or the row it now spells.
// The bytes tried are those a look-up that folds case by setting 0x20, or
// that keys on a few bytes, could take for the row's: the control bytes 0x0D
// and 0x11 fold onto "-" and "1", "@" and "[" sit beside the capitals.
TEST(ElementTraitsTest, NamesOneByteOffARowAreNotThatRow) {
  for (std::size_t index = 1; index < table::kCount; ++index) {
    const auto id = static_cast<ElementId>(index);
    const std::string name(elementName(id));
    for (std::size_t at = 0; at < name.size(); ++at) {
      const char c = name[at];
      for (const char other : {static_cast<char>(c ^ 0x20), static_cast<char>(c ^ 0x01), static_cast<char>(c | 0x80),
                               '\0', '@', '[', '`', '{', '\x0D', '\x11'}) {
        if (other == c) continue;
        std::string changed = name;
        changed[at] = other;
        SCOPED_TRACE(name + " at " + std::to_string(at) + " as byte " +
                     std::to_string(static_cast<unsigned char>(other)));
        const ElementId found = elementId(changed);
        if (trimlet::asciiLower(changed) == name) {
          EXPECT_EQ(found, id);
        } else {
          EXPECT_NE(found, id);
          EXPECT_EQ(elementName(found), found == ElementId::Other ? "" : trimlet::asciiLower(changed));
        }
      }
    }
  }
}

TEST(ElementTraitsTest, MixedCaseFindsTheRow) {
  for (std::size_t index = 1; index < table::kCount; ++index) {
    const auto id = static_cast<ElementId>(index);
    std::string even(elementName(id)), odd(elementName(id));
    for (std::size_t at = 0; at < even.size(); ++at) (at % 2 == 0 ? even : odd)[at] = upper(even.substr(at, 1))[0];
    SCOPED_TRACE(even);
    EXPECT_EQ(elementId(even), id);
    EXPECT_EQ(elementId(odd), id);
  }
}

// The look-up reads the name's bytes only: a view into longer text is the
// name it shows, whatever follows or comes before it.
TEST(ElementTraitsTest, ViewsIntoLongerTextAreTheirOwnName) {
  const std::string_view text = "<thead><tablexyz";
  EXPECT_EQ(elementId(text.substr(1, 2)), ElementId::Th);
  EXPECT_EQ(elementId(text.substr(1, 5)), ElementId::Thead);
  EXPECT_EQ(elementId(text.substr(1, 4)), ElementId::Other);
  EXPECT_EQ(elementId(text.substr(8, 5)), ElementId::Table);
  EXPECT_EQ(elementId(text.substr(8, 1)), ElementId::Other);
  EXPECT_EQ(elementId(text.substr(0, 0)), ElementId::Other);
  const std::string_view object = "foreignObjects";
  EXPECT_EQ(elementId(object.substr(0, 13)), ElementId::ForeignObject);
  EXPECT_EQ(elementId(object.substr(0, 7)), ElementId::Other);
}

TEST(ElementTraitsTest, NamesInNoRowAreOther) {
  const std::string_view names[] = {"",
                                    "x-foo",
                                    "my-element",
                                    "foreignObjectx",
                                    "annotation-xml-long-name",
                                    "tabl",
                                    "tabl\xC3\xA9",
                                    "t\xC3\xA4"
                                    "ble",
                                    "td ",
                                    " td",
                                    "h7",
                                    "svg:svg",
                                    "annotation-xmls",
                                    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                                    "\xC1",
                                    "\xE1",
                                    "\xC4IV",
                                    "d\xE9v",
                                    std::string_view("\0br", 3)};
  for (std::string_view name : names) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(elementId(name), ElementId::Other);
  }
  // Only A to Z change case: the Kelvin sign is no "k".
  EXPECT_EQ(elementId("\xE2\x84\xAA"
                      "eygen"),
            ElementId::Other);
}

// Rows that the rules lean on, where lists of their own used to differ.
TEST(ElementTraitsTest, DocumentedRows) {
  // The legacy void elements are void: the rules that read a narrower list
  // say so where they ask.
  for (ElementId id : {ElementId::Basefont, ElementId::Bgsound, ElementId::Frame, ElementId::Col, ElementId::Br})
    EXPECT_TRUE(hasTrait(id, Trait::Void)) << elementName(id);
  // Raw text is read without references, escapable raw text with them.
  EXPECT_TRUE(hasTrait(ElementId::Plaintext, Trait::RawText));
  EXPECT_TRUE(hasTrait(ElementId::Noscript, Trait::RawText));
  EXPECT_FALSE(hasTrait(ElementId::Textarea, Trait::RawText));
  EXPECT_TRUE(hasTrait(ElementId::Textarea, Trait::EscapableRawText));
  EXPECT_TRUE(hasTrait(ElementId::Title, Trait::EscapableRawText | Trait::IntegrationPoint));
  // svg's foreignObject is found in the case it is written in.
  EXPECT_EQ(elementId("foreignObject"), ElementId::ForeignObject);
  EXPECT_TRUE(hasTrait(ElementId::ForeignObject, Trait::IntegrationPoint));
  EXPECT_TRUE(hasTrait(ElementId::Svg, Trait::ForeignRoot));
  // The button scope is ended by these, and by nothing else.
  int scopeEnds = 0;
  for (std::size_t id = 1; id < table::kCount; ++id) scopeEnds += (table::kRows[id].traits & Trait::ButtonScope) != 0;
  EXPECT_EQ(scopeEnds, 10);
  EXPECT_TRUE(hasTrait(ElementId::Button, Trait::ButtonScope));
  // The end tag of dt and thead stays at the end of the input.
  EXPECT_TRUE(hasTrait(ElementId::Dt, Trait::MayOmitEndTag));
  EXPECT_FALSE(hasTrait(ElementId::Dt, Trait::OmitsEndAtEnd));
  EXPECT_FALSE(hasTrait(ElementId::Thead, Trait::OmitsEndAtEnd));
}

TEST(ElementTraitsTest, TagNamesCompareInAnyLetterCase) {
  EXPECT_TRUE(TagName("TD").is(TagName("td")));
  EXPECT_TRUE(TagName("My-Element").is(TagName("my-element")));
  EXPECT_FALSE(TagName("my-element").is(TagName("my-other")));
  EXPECT_FALSE(TagName("td").is(TagName("th")));
}

TEST(ElementStackTest, KeepsNamesInNoRowApart) {
  HTML::ElementStack stack;
  stack.push(TagName("div"));
  stack.push(TagName("My-Widget"));
  stack.push(TagName("b"));
  stack.push(TagName("x-y"));
  ASSERT_EQ(stack.size(), 4u);
  EXPECT_EQ(stack.name(1), "my-widget");
  EXPECT_EQ(stack.name(3), "x-y");
  EXPECT_TRUE(stack.is(1, TagName("MY-WIDGET")));
  EXPECT_FALSE(stack.is(1, TagName("x-y")));
  EXPECT_TRUE(stack.backIs(TagName("X-Y")));
  EXPECT_TRUE(stack.contains(TagName("B")));
  EXPECT_FALSE(stack.contains(TagName("x-z")));
  // A popped name leaves no trace in the next one pushed.
  stack.pop_back();
  stack.pop_back();
  stack.push(TagName("z"));
  EXPECT_EQ(stack.name(2), "z");
  EXPECT_FALSE(stack.contains(TagName("x-y")));
  stack.resize(1);
  EXPECT_EQ(stack.back(), ElementId::Div);
  EXPECT_FALSE(stack.contains(TagName("my-widget")));
}

}  // namespace
