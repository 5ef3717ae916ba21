/*
 * Tests the tag rule table: per-tag entries holding flags for deletion, renaming, no compression
 * and keeping comments, looked up by bare name, by "<name" and by close tag. Adding and asking
 * each take a flag that lowers the name at hand, and absent names answer from a default entry
 * without adding one. It also tests the colour tables kept by name and by value, what clear
 * resets, copying, and the pass that applies the entries to markup.
 */
#include "rules/trimcore.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using HTML::Trimcore;

// The add flag lowers the stored name, and the query flag lowers the name asked. So "FONT" stored
// raw is missed by a lowered query for "font" but found by a raw one.
TEST(TrimcoreTest, LowerAppliesToTheNameAtHand) {
  Trimcore rules;
  rules.addDeletingTag("FONT", true);
  EXPECT_TRUE(rules.isDeletingTag("font", false));
  EXPECT_TRUE(rules.isDeletingTag("FONT", true));

  Trimcore raw;
  raw.addDeletingTag("FONT", false);
  EXPECT_FALSE(raw.isDeletingTag("FONT", true));
  EXPECT_TRUE(raw.isDeletingTag("FONT", false));
}

// Close forms match with or without the trailing '>', and "<name" forms drop the "<". A name
// shorter than its form's prefix ("" or "<") throws out_of_range.
TEST(TrimcoreTest, NameForms) {
  Trimcore rules;
  rules.addDeletingTag("font", true);
  EXPECT_TRUE(rules.isDeletingCloseTag("</FONT>", true));
  EXPECT_TRUE(rules.isDeletingCloseTag("</font", true));
  EXPECT_TRUE(rules.isDeletingTagWithLT("<Font", true));
  EXPECT_FALSE(rules.isDeletingTagWithLT("<Font", false));
  EXPECT_THROW(rules.isDeletingTagWithLT("", true), std::out_of_range);
  EXPECT_THROW(rules.isDeletingCloseTag("<", true), std::out_of_range);
}

// The rename target is stored lowered in all three forms. Without a rename entry, changeTagTo
// still lowers "I" to "i", while the "<" and close forms return the name as given.
TEST(TrimcoreTest, RenamingKeepsAllNameFormsInStep) {
  Trimcore rules;
  rules.addChangeTag("B", "STRONG", true);
  const Trimcore::TagInfo* info = rules.getTagInfo("b");
  EXPECT_TRUE(info->change);
  EXPECT_EQ(info->tagTo, "strong");
  EXPECT_EQ(info->tagWithLTTo, "<strong");
  EXPECT_EQ(info->closeTagTo, "</strong>");
  EXPECT_EQ(rules.changeTagWithLTTo("<B", true), "<strong");
  EXPECT_EQ(rules.changeCloseTagTo("</B", true), "</strong>");
  EXPECT_EQ(rules.changeCloseTagTo("</I>", true), "</I>");
  EXPECT_EQ(rules.changeTagTo("B", true), "strong");
  EXPECT_EQ(rules.changeTagTo("I", true), "i");
  EXPECT_EQ(rules.changeTagWithLTTo("<I", true), "<I");
  // The Close form is looked up byte for byte.
  EXPECT_FALSE(rules.isChangeCloseTag("</B>", true));
  EXPECT_TRUE(rules.isChangeCloseTag("</b>", false));
  EXPECT_TRUE(rules.isChangeTagWithLT("<B", true));

  // Renaming to an empty name clears the rename flag of the entry.
  rules.addChangeTag("b", "", true);
  EXPECT_FALSE(rules.isChangeTag("b", true));
}

// Names that lower alike share one entry, and each add sets its own flag on it, so three calls
// leave one entry with three flags.
TEST(TrimcoreTest, OneEntryCarriesSeveralFlags) {
  Trimcore rules;
  rules.addDeletingTag("x", true);
  rules.addNotCompressTag("X", true);
  rules.addSuppressedRemoveCommentTag("x", true);
  EXPECT_EQ(rules.getTags().size(), 1u);
  const Trimcore::TagInfo* info = rules.getTagInfo("x");
  EXPECT_TRUE(info->deleting && info->notCompress && info->suppressedRemoveComment);
  EXPECT_FALSE(info->change);
  EXPECT_TRUE(rules.isNotCompressTagWithLT("<X", true));
  EXPECT_TRUE(rules.isSuppressedRemoveCommentTagWithLT("<X", true));
  // Unknown names answer from the default entry.
  EXPECT_FALSE(rules.getTagInfo("y")->deleting);
  // Asking for the unknown name did not add an entry.
  EXPECT_EQ(rules.getTags().size(), 1u);
}

// Two names with one value: the by-value table keeps the later name, "cyan". Deleting the value
// removes it and that name, but "aqua" stays in the by-name table. Deleting an absent value
// changes nothing.
TEST(TrimcoreTest, ColourTablesAndDeletion) {
  Trimcore rules;
  rules.addColorDef("aqua", 0x00FFFF, true);
  rules.addColorDef("cyan", 0x00FFFF, true);
  EXPECT_EQ(rules.getColorsByValue().at(0x00FFFF), "cyan");
  EXPECT_EQ(rules.getColorsByName().size(), 2u);
  rules.deleteColorDef(0x00FFFF);
  EXPECT_EQ(rules.getColorsByValue().count(0x00FFFF), 0u);
  EXPECT_EQ(rules.getColorsByName().count("cyan"), 0u);
  EXPECT_EQ(rules.getColorsByName().at("aqua"), 0x00FFFFu);
  rules.deleteColorDef(0x123456);  // nothing to delete
  rules.clearColorDefs();
  EXPECT_TRUE(rules.getColorsByName().empty());
}

// Clear empties only the tag entries. The colour attribute was stored lowered as "color", so only
// a lowered query finds it.
TEST(TrimcoreTest, ClearLeavesSwitchesAndColoursAlone) {
  Trimcore rules;
  rules.setDeleteQuotes(false);
  rules.addColorDef("red", 0xFF0000, true);
  rules.addColorAttribute("Color", true);
  rules.addDeletingTag("font", true);
  rules.clear();
  EXPECT_TRUE(rules.getTags().empty());
  EXPECT_FALSE(rules.isDeleteQuotes());
  EXPECT_EQ(rules.getColorsByName().size(), 1u);
  EXPECT_TRUE(rules.isColorAttribute("COLOR", true));
  EXPECT_FALSE(rules.isColorAttribute("COLOR", false));
}

// The copy keeps its entries after the original is cleared, and assignment gives the target
// entries of its own at distinct addresses.
TEST(TrimcoreTest, CopiesOwnTheirEntries) {
  Trimcore rules;
  rules.addDeletingTag("font", true);
  rules.setConvertColors(false);
  Trimcore copy(rules);
  rules.clear();
  EXPECT_TRUE(copy.isDeletingTag("font", true));
  EXPECT_FALSE(copy.isConvertColors());
  Trimcore assigned;
  assigned = copy;
  EXPECT_NE(assigned.getTagInfo("font"), copy.getTagInfo("font"));
  EXPECT_TRUE(assigned.isDeletingTag("font", true));
}

// The pass finds a tag's entry by its element where the tag names one, and
// by its name otherwise: both ways must find the entries that the name in
// lower case finds, in copies too, and none once they are cleared.
TEST(TrimcoreTest, ThePassFindsTagEntriesByElementAndByName) {
  // Tags in either case match a lowered entry, and the deleted tags' content stays in place.
  struct Case {
    const char* name;
    const char* entry;
    bool lower;
    const char* input;
    const char* output;
  } cases[] = {
      {"element", "b", true, "<div><B>x</b></div>", "<div>x</div>"},
      {"element given in upper case", "B", true, "<div><b>x</B></div>", "<div>x</div>"},
      // An entry kept in upper case matches no tag of a page.
      {"element kept in upper case", "B", false, "<div><b>x</b></div>", "<div><b>x</b></div>"},
      {"no element", "blink", true, "<div><BLINK>x</blink></div>", "<div>x</div>"},
  };
  // Each case runs on the table, on a copy of it, and on the copy once cleared, which must pass
  // the input through unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Trimcore rules;
    rules.addDeletingTag(c.entry, c.lower);
    std::string result;
    rules.processInto(c.input, result);
    EXPECT_EQ(result, c.output);

    Trimcore copy(rules);
    result.clear();
    copy.processInto(c.input, result);
    EXPECT_EQ(result, c.output) << "copy";

    copy.clear();
    result.clear();
    copy.processInto(c.input, result);
    EXPECT_EQ(result, c.input) << "cleared";
  }
}

// A comment is kept when it holds an opening tag of a listed name in any case, ended by a blank or
// '>'. A close tag, a longer name ("scripts"), another tag or an empty comment do not keep it.
TEST(TrimcoreTest, CommentsHidingKeptTags) {
  Trimcore rules;
  rules.addSuppressedRemoveCommentTag("script", true);
  struct Case {
    const char* comment;
    bool keep;
  } cases[] = {
      {"<!-- <SCRIPT language=x> -->", true},
      {"<!--<script>-->", true},
      {"<!-- </script> -->", false},
      {"<!-- <scripts> -->", false},
      {"<!-- a<script>xy", true},  // cut off by the end of input
      {"<!--<b>-->", false},
      {"<!---->", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    EXPECT_EQ(rules.isConsistSuppressedRemoveCommentTag(c.comment), c.keep);
  }
}

}  // namespace
