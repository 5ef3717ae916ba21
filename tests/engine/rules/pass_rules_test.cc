// The rules that make pages smaller beyond white space, comments, quotes and
// colours, as the pass applies them: each table runs with its rule on, and
// its last rows show where the rule must not fire and that the rule off
// leaves the output as it was.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

#include "pass_runner.h"
#include "rules/trimcore.h"

namespace {

using HTML::Trimcore;
using trimlet::Rule;
using Setup = std::function<void(Trimcore&)>;
using trimlet_test::optimize;

struct RuleCase {
  const char* name;
  Setup setup;
  std::string input;
  std::string output;
};

void runCases(std::span<const RuleCase> cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(optimize(c.setup, c.input), c.output);
  }
}

const Setup kOff;
const Setup kStyle = [](Trimcore& r) { r.setOn(Rule::kStyleSheets, true); };
const Setup kStyleUnquote = [](Trimcore& r) {
  r.setOn(Rule::kStyleSheets, true);
  r.setDeleteQuotes(true);
};
const Setup kStyleVerbatim = [](Trimcore& r) {
  r.setOn(Rule::kStyleSheets, true);
  r.addNotCompressTag("style", true);
};
const Setup kVerbatimOnly = [](Trimcore& r) { r.addNotCompressTag("style", true); };

const RuleCase kStyleSheetCases[] = {
    {"a style sheet is minified", kStyle, "<style>\n  a > b { color : red ; }\n</style>",
     "<style>a>b{color:red}</style>"},
    {"even when style is copied untouched otherwise", kStyleVerbatim, "<style> p  { margin : 0 } /* c */ </style>",
     "<style>p{margin:0}</style>"},
    // Inside a tag, "<style" is an attribute name: no style sheet follows.
    {"not after <style inside another tag", kStyle, "<p title=x <style>a { b : c }</style>",
     "<p title=x <style>a { b : c }</style>"},
    {"not after <style inside an unfinished closing tag", kStyle, "<p>a</b<style>a { b : c }</style>",
     "<p>a</b<style>a { b : c }</style>"},
    {"the opening tag's attributes go through the pass", kStyleUnquote,
     "<style  media=\"screen\" >p { top: 0 }</style>", "<style media=screen >p{top:0}</style>"},
    {"in any letter case", kStyle, "<STYLE>p { top: 0 }</Style>", "<STYLE>p{top:0}</Style>"},
    {"a style attribute is minified", kStyle, "<p style=\"color : red ; \">x", "<p style=\"color:red\">x"},
    {"and then loses its quotes as usual", kStyleUnquote, "<p style=\"color : red;\">x", "<p style=color:red>x"},
    {"a style attribute with a reference stays", kStyle, "<p style=\"font-family : &quot;a&quot;\">",
     "<p style=\"font-family : &quot;a&quot;\">"},
    {"a style inside svg stays", kStyle, "<svg><style> a { b : c } </style></svg><style> a { b : c } </style>",
     "<svg><style> a { b : c } </style></svg><style>a{b:c}</style>"},
    {"a style inside math stays", kStyle, "<math><style> a { b : c } </style></math>",
     "<math><style> a { b : c } </style></math>"},
    {"a style sheet cut off by the end stays", kStyle, "<style> a { b : c }", "<style> a { b : c }"},
    {"a style sheet ends where a parser ends it", kStyle, "<style> a { b : c } </style ><p></style>",
     "<style>a{b:c}</style ><p></style>"},
    {"rule off: copied untouched as configured", kVerbatimOnly, "<style> p  { margin : 0 } </style>",
     "<style> p  { margin : 0 } </style>"},
    {"rule off: a style attribute stays", kOff, "<p style=\"color : red ; \">x", "<p style=\"color : red ; \">x"},
};

TEST(PassRulesTest, StyleSheets) { runCases(kStyleSheetCases); }

const Setup kEmpty = [](Trimcore& r) { r.setOn(Rule::kEmptyValues, true); };
const Setup kEmptyUnquote = [](Trimcore& r) {
  r.setOn(Rule::kEmptyValues, true);
  r.setDeleteQuotes(true);
};

const RuleCase kEmptyValueCases[] = {
    // A bare value runs on over "=" and quotes: a="b=""" has the value b="".
    {"not after a bare value", kEmpty, "<p a=b=\"\" c = d=''>", "<p a=b=\"\" c=d=''>"},
    {"an empty value before > goes", kEmpty, "<input value=\"\">", "<input value>"},
    {"an empty value before another attribute goes", kEmptyUnquote, "<img alt=\"\" src=\"a.png\">",
     "<img alt src=a.png>"},
    {"single quotes too", kEmpty, "<img alt='' src=x>", "<img alt src=x>"},
    {"before />", kEmpty, "<br class=\"\"/>", "<br class/>"},
    {"white space around = goes as well", kEmpty, "<p title = \"\" >", "<p title >"},
    {"not before a stray =", kEmpty, "<a b=\"\" =c>", "<a b=\"\"=c>"},
    {"not when the tag is cut off", kEmpty, "<a b=\"\"", "<a b=\"\""},
    {"a value that is not empty stays", kEmpty, "<a b=\" \" c=\"x\">", "<a b=\" \" c=\"x\">"},
    {"rule off: the empty value stays", kOff, "<input value=\"\">", "<input value=\"\">"},
};

TEST(PassRulesTest, EmptyValues) { runCases(kEmptyValueCases); }

const Setup kRefs = [](Trimcore& r) { r.setOn(Rule::kCharacterReferences, true); };
const Setup kRefsScriptVerbatim = [](Trimcore& r) {
  r.setOn(Rule::kCharacterReferences, true);
  r.addNotCompressTag("script", true);
};
const Setup kEveryRule = [](Trimcore& r) {
  for (std::string_view name : Trimcore::ruleNames()) r.setRuleByName(name, true);
};
const Setup kRefsComments = [](Trimcore& r) {
  r.setOn(Rule::kCharacterReferences, true);
  r.setCompressComments(true);
};
const Setup kRefsTitleVerbatim = [](Trimcore& r) {
  r.setOn(Rule::kCharacterReferences, true);
  r.addNotCompressTag("title", true);
};

const RuleCase kCharRefCases[] = {
    {"a reference in text gets shorter", kRefs, "<p>a &#x3C;b&#62; &quot;c&quot;", "<p>a &lt;b> \"c\""},
    {"beyond ASCII in a UTF-8 page", kRefs, "<meta charset=utf-8><p>&eacute;t&#xE9;",
     "<meta charset=utf-8><p>\xC3\xA9t\xC3\xA9"},
    {"only to safe ASCII in a page of unknown encoding", kRefs, "<p>&eacute;&#65;&apos;", "<p>&#233;&#65;'"},
    {"in a double-quoted value", kRefs, "<a title=\"&quot;x&quot; &amp; y\">", "<a title=\"&#34;x&#34; & y\">"},
    {"in a single-quoted value", kRefs, "<a title='&#39;x&quot; y'>", "<a title='&#39;x\" y'>"},
    {"in an unquoted value", kRefs, "<a href=a&amp;b&#x3C;>", "<a href=a&b&lt;>"},
    {"not where it would join the next letters", kRefs, "<p>&amp;copy", "<p>&amp;copy"},
    {"not in script", kRefs, "<script>a &amp;&amp; b</script><p>&quot;", "<script>a &amp;&amp; b</script><p>\""},
    {"not in style", kRefs, "<style>a{content:\"&amp;\"}</style>", "<style>a{content:\"&amp;\"}</style>"},
    {"again after a script copied as it came", kRefsScriptVerbatim, "<script>a&#39;</script><p>&#39;",
     "<script>a&#39;</script><p>'"},
    // In raw text a tag is text: no rule reads it as one.
    {"not in a tag inside an iframe", kEveryRule,
     "<iframe><b title=\"&amp;\" a=\"\" checked=\"checked\" style=\"a : b\"><style>a { b }</style></iframe>",
     "<iframe><b title=\"&amp;\" a=\"\" checked=\"checked\" style=\"a : b\"><style>a { b }</style></iframe>"},
    {"not in noscript", kRefs, "<noscript>&#39;</noscript><p>&#39;", "<noscript>&#39;</noscript><p>'"},
    {"not in a verbatim region", kRefsTitleVerbatim, "<title>&#65;</title>", "<title>&#65;</title>"},
    {"not inside a comment", kRefsComments, "<p><!-- &#65; <b title=&#65;> -->", "<p><!--&#65; <b title=&#65;>-->"},
    {"rule off: references stay", kOff, "<p>&#65; <a title=\"&#65;\">", "<p>&#65; <a title=\"&#65;\">"},
};

TEST(PassRulesTest, CharacterReferences) { runCases(kCharRefCases); }

const Setup kQuotes = [](Trimcore& r) { r.setDeleteQuotes(true); };
const Setup kBooleans = [](Trimcore& r) {
  r.setOn(Rule::kBooleanAttributes, true);
  r.setDeleteQuotes(true);
};
const Setup kRedundant = [](Trimcore& r) {
  r.setOn(Rule::kRedundantAttributes, true);
  r.setDeleteQuotes(true);
};

const RuleCase kAttributeCases[] = {
    {"not for a <script or <style inside another tag", kRedundant,
     "<link rel=icon href=x <style type=\"text/css\"><a <script type=\"text/javascript\">",
     "<link rel=icon href=x <style type=text/css><a <script type=text/javascript>"},
    {"a boolean attribute loses its value", kBooleans, "<input checked=\"checked\" type=checkbox>",
     "<input checked type=checkbox>"},
    {"also an empty one, before />", kBooleans, "<option selected=\"\"/>", "<option selected/>"},
    {"with white space around =", kBooleans, "<input disabled = disabled >", "<input disabled >"},
    {"not an attribute named twice", kBooleans, "<input checked=checked checked=x>",
     "<input checked=checked checked=x>"},
    {"not hidden (it has a state beyond on), nor a value naming a boolean", kBooleans,
     "<p hidden=hidden title=checked>", "<p hidden=hidden title=checked>"},
    {"a JavaScript type goes", kRedundant, "<script type=\"text/javascript\" src=a.js></script>",
     "<script src=a.js></script>"},
    {"a style sheet type goes", kRedundant, "<style type=\"text/css\">p{}</style>", "<style>p{}</style>"},
    {"a form's get method goes", kRedundant, "<form method=\"GET\" action=x>", "<form action=x>"},
    // After a value that keeps the blank behind it, the blank after the
    // attribute goes: the output reads the same when optimized again.
    {"between two values one blank stays", kRedundant,
     "<link rel=\"stylesheet\" type=\"text/css\" href=a.css><script src=\"a.js\" type=\"text/javascript\" "
     "language=\"javascript\" defer></script>",
     "<link rel=stylesheet href=a.css><script src=a.js defer></script>"},
    {"another type stays", kRedundant, "<script type=module src=a.js>", "<script type=module src=a.js>"},
    {"rule off: values stay", kQuotes, "<input checked=\"checked\"><form method=get>",
     "<input checked=checked><form method=get>"},
};

TEST(PassRulesTest, BooleanAndRedundantAttributes) { runCases(kAttributeCases); }

const Setup kFragments = [](Trimcore& r) {
  r.setOn(Rule::kTemplateFragments, true);
  r.setDeleteQuotes(true);
  r.setCompressComments(true);
};
const Setup kFragmentsAndRefs = [](Trimcore& r) {
  kFragments(r);
  r.setOn(Rule::kCharacterReferences, true);
};

const RuleCase kFragmentCases[] = {
    {"a fragment inside a tag stays whole", kFragments, "<p {% if a == kind %} class=\"x\">",
     "<p {% if a == kind %} class=x>"},
    {"a fragment in text keeps its white space", kFragments, "<p>Hello,  {{  user.name  }} !</p>",
     "<p>Hello, {{  user.name  }} !</p>"},
    {"a fragment in a value", kFragments, "<a href=\"{{ url }}\"  title=\"a  b\">",
     "<a href=\"{{ url }}\" title=\"a  b\">"},
    {"a processing fragment", kFragments, "<p><?php echo $a  >  $b; ?>  x", "<p><?php echo $a  >  $b; ?> x"},
    {"two fragments in a row", kFragments, "<div>{{a}}{% b  c %}  <p>", "<div>{{a}}{% b  c %}<p>"},
    {"an opening delimiter alone is no fragment", kFragments, "<p>{{  a", "<p>{{ a"},
    {"references in a fragment stay", kFragmentsAndRefs, "<p>{{ &amp; }} &#39;", "<p>{{ &amp; }} '"},
    {"a fragment ends at the end of input", kFragments, "<p>{{ a }}  ", "<p>{{ a }}"},
    // The second "=" is a's value: the blank after it ends that value.
    {"rule off: a fragment in a tag is compressed", kQuotes, "<p {% if a == kind %} class=\"x\">",
     "<p {% if a== kind %} class=x>"},
};

TEST(PassRulesTest, TemplateFragments) { runCases(kFragmentCases); }

TEST(PassRulesTest, TemplateFragmentsFollowTheDelimitersInForce) {
  Trimcore rules;
  trimlet_test::plainRules(rules);
  rules.setOn(Rule::kTemplateFragments, true);
  std::string error;
  ASSERT_TRUE(rules.setTemplateDelimiters("[[ ]]", error)) << error;
  EXPECT_EQ(optimize(rules, "<p>[[ a  b ]]  {{ c  d }}"), "<p>[[ a  b ]] {{ c d }}");
}

}  // namespace
