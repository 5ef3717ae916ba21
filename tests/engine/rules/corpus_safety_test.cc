// The safety bar: every real page of the corpus, optimized, parses with an
// HTML5 parser to the same document as its original.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "corpus.h"
#include "rules/trimcore.h"
#include "temp_dir.h"
#include "verify/html_equivalence.h"

namespace {

namespace fs = std::filesystem;
using HTML::Trimcore;
using trimlet::Rule;

struct RuleVariant {
  const char* name;
  std::function<void(Trimcore&)> adjust;
};

const RuleVariant kVariants[] = {
    {"shipped defaults", [](Trimcore&) {}},
    {"every switch on",
     [](Trimcore& r) {
       r.setDeleteComments(true);
       r.setCompressComments(true);
       r.setDeleteQuotes(true);
       r.setConvertColors(true);
     }},
    {"every rule on",
     [](Trimcore& r) {
       for (std::string_view name : Trimcore::ruleNames()) r.setRuleByName(name, true);
     }},
    // White space between blocks dropped on every page, proof or not: the
    // corpus's pages link remote sheets, which prove nothing.
    {"every rule on, block space always",
     [](Trimcore& r) {
       for (std::string_view name : Trimcore::ruleNames()) r.setRuleByName(name, true);
       r.setBlockSpaceAlways(true);
     }},
    // Comments compressed through the nested pass instead of deleted.
    {"comments compressed",
     [](Trimcore& r) {
       r.setDeleteComments(false);
       r.setCompressComments(true);
     }},
    // Tags the parser infers and white space no box renders left out.
    {"optional tags and invisible white space",
     [](Trimcore& r) {
       r.setOn(Rule::kOptionalTags, true);
       r.setOn(Rule::kInvisibleWhiteSpace, true);
     }},
};

TEST(CorpusSafetyTest, EveryPageKeepsItsMeaning) {
  TRIMLET_NEEDS_CORPUS();
  trimlet_test::TempDir dir;
  for (const RuleVariant& variant : kVariants) {
    Trimcore rules;
    rules.loadDefaults();
    variant.adjust(rules);
    trimlet::verify::CompareOptions options;
    options.colorAttributes.clear();
    for (const std::string& name : rules.getColorAttributes()) options.colorAttributes.insert(name);
    options.booleanAttributesByPresence = rules.isOn(Rule::kBooleanAttributes);
    options.redundantAttributesMayGo = rules.isOn(Rule::kRedundantAttributes);
    options.blockSpaceMayGo = rules.isOn(Rule::kBlockWhiteSpace);
    options.svgData = rules.isOn(Rule::kSvgData);
    if (rules.isOn(Rule::kCssValues)) options.cssValues = trimlet::verify::CssValues::Computed;
    if (rules.isOn(Rule::kTemplateFragments)) {
      for (const auto& pair : rules.getTemplateDelimiters())
        options.templateDelimiters.push_back({pair.open, pair.close});
    }

    long long in = 0, out = 0;
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(TRIMLET_CORPUS_DIR)) {
      if (entry.path().extension() != ".html") continue;
      SCOPED_TRACE(std::string(variant.name) + ": " + entry.path().filename().string());
      const std::string original = trimlet_test::readFile(entry.path().string());
      rules.process(original, dir / "out.html");
      const std::string optimized = trimlet_test::readFile(dir / "out.html");
      const auto result = trimlet::verify::compareHtml(original, optimized, options);
      EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
      in += static_cast<long long>(original.size());
      out += static_cast<long long>(optimized.size());
      ++pages;
    }
    EXPECT_EQ(pages, 24);
    EXPECT_LT(out, in);
    RecordProperty(std::string(variant.name) + " output/input", std::to_string(double(out) / double(in)));
    std::printf("%s: %lld -> %lld bytes (%.2f%%)\n", variant.name, in, out, 100.0 * double(out) / double(in));
  }
}

// The output of a run is a fixed point: a second run over every page's
// output, with the shipped settings and with every rule on (block space
// with and without the proof), changes no byte.
TEST(CorpusSafetyTest, ASecondRunChangesNothing) {
  TRIMLET_NEEDS_CORPUS();
  for (int variant : {0, 1, 2}) {
    const bool everyRule = variant != 0;
    Trimcore rules;
    rules.loadDefaults();
    if (everyRule)
      for (std::string_view name : Trimcore::ruleNames()) rules.setRuleByName(name, true);
    if (variant == 2) rules.setBlockSpaceAlways(true);
    for (const auto& entry : fs::directory_iterator(TRIMLET_CORPUS_DIR)) {
      if (entry.path().extension() != ".html") continue;
      SCOPED_TRACE(std::string(variant == 2 ? "block space always: "
                               : everyRule  ? "every rule on: "
                                            : "shipped defaults: ") +
                   entry.path().filename().string());
      std::string once, twice;
      rules.processInto(trimlet_test::readFile(entry.path().string()), once);
      rules.processInto(once, twice);
      const auto at = std::mismatch(once.begin(), once.end(), twice.begin(), twice.end());
      const std::size_t from = static_cast<std::size_t>(at.first - once.begin());
      EXPECT_TRUE(once == twice) << "differs at byte " << from << ": «" << once.substr(from < 40 ? 0 : from - 40, 80)
                                 << "» becomes «" << twice.substr(from < 40 ? 0 : from - 40, 80) << "»";
    }
  }
}

}  // namespace
