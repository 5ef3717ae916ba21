// The rules that make pages smaller beyond white space, comments, quotes and
// colours, as the pass applies them: each table runs with its rule on, and
// its last rows show where the rule must not fire and that the rule off
// leaves the output as it was.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "pass_runner.h"
#include "rules/trimcore.h"
#if !defined(TRIMLET_NO_VERIFY)
#include "verify/html_equivalence.h"
#endif

namespace {

using HTML::Trimcore;
using trimlet::Rule;
using Setup = std::function<void(Trimcore&)>;
using trimlet_test::optimize;

// One row of a rule table: setup switches on what the row needs, and output is the exact string
// optimize must return for input.
struct RuleCase {
  const char* name;
  // A plain std::function; kOff is the empty one, and every row that uses it, in every table,
  // expects its input back unchanged.
  Setup setup;
  std::string input;
  // Compared whole, so one blank more or less anywhere fails the row.
  std::string output;
};

// Checks only the first run's output; tables that must also keep the parsed document and stay
// stable use runCasesKeepingTheDocument.
void runCases(std::span<const RuleCase> cases) {
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(optimize(c.setup, c.input), c.output);
  }
}

// The same, and a parser builds the same document from each output as from
// its input (values compared as the parser reads them; where the meaning
// check is built), and a second run changes nothing.
void runCasesKeepingTheDocument(std::span<const RuleCase> cases) {
  // The plain comparison runs first over the whole table, so a wrong output is reported on its own
  // before the parse and second-run checks report on the same row.
  runCases(cases);
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
#if !defined(TRIMLET_NO_VERIFY)
    // Compares the row's input with its expected output, not with what optimize returned; the
    // first loop has already tied those two together. The options argument is left empty.
    const auto result = trimlet::verify::compareHtml(c.input, c.output, {});
    // gtest evaluates a streamed message only when the check fails, so *result.difference is read
    // only when the two documents differ.
    EXPECT_TRUE(result.equal()) << trimlet::verify::describe(*result.difference);
#endif
    // Feeding the expected output back through the same Setup must give it back unchanged; a rule
    // that fires again on its own output fails here.
    EXPECT_EQ(optimize(c.setup, c.output), c.output) << "a second run changed the output";
  }
}

// Default-constructed, so it holds no target; it is passed for rows that switch nothing on.
const Setup kOff;
// Every Setup here only switches things on; none turns a rule off.
const Setup kStyle = [](Trimcore& r) { r.setOn(Rule::kStyleSheets, true); };
const Setup kStyleUnquote = [](Trimcore& r) {
  r.setOn(Rule::kStyleSheets, true);
  // Quote removal added, so the attribute rows show a minified style value losing its quotes in
  // the same run.
  r.setDeleteQuotes(true);
};
// Marks style as copied untouched, yet the second style-sheet row expects the sheet minified: the
// style-sheet rule wins over that setting.
const Setup kStyleVerbatim = [](Trimcore& r) {
  r.setOn(Rule::kStyleSheets, true);
  r.addNotCompressTag("style", true);
};
// The same verbatim tag with the style-sheet rule off, for the row where the sheet keeps every
// blank and its comment.
const Setup kVerbatimOnly = [](Trimcore& r) { r.addNotCompressTag("style", true); };

// Rows left as they came are those where the scanner cannot be sure a real style element starts or
// ends. Examples are "<style" as an attribute name inside another tag or an unfinished end tag, a
// sheet in svg or math, one holding "<!--", or one cut off by the end. In the row ending "</style
// ><p></style>" the first end tag closes the sheet, so the later one stays as text.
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
    {"a style attribute in single quotes is minified", kStyle, "<p style='color : red ; '>x", "<p style='color:red'>x"},
    {"and then loses its quotes as usual", kStyleUnquote, "<p style='color : red;'>x", "<p style=color:red>x"},
    {"a style attribute in single quotes keeps its strings", kStyle, "<p style='font-family : \"a b\" '>x",
     "<p style='font-family:\"a b\"'>x"},
    {"a style attribute with a reference stays", kStyle, "<p style=\"font-family : &quot;a&quot;\">",
     "<p style=\"font-family : &quot;a&quot;\">"},
    {"a style inside svg stays", kStyle, "<svg><style> a { b : c } </style></svg><style> a { b : c } </style>",
     "<svg><style> a { b : c } </style></svg><style>a{b:c}</style>"},
    {"a style inside math stays", kStyle, "<math><style> a { b : c } </style></math>",
     "<math><style> a { b : c } </style></math>"},
    {"a style sheet whose <!-- the scanner would misread stays", kStyle,
     "<style>\n<!--\n:root { --brand: red }\n</style><p>a  b", "<style>\n<!--\n:root { --brand: red }\n</style><p>a b"},
    {"a style sheet cut off by the end stays", kStyle, "<style> a { b : c }", "<style> a { b : c }"},
    {"a style sheet ends where a parser ends it", kStyle, "<style> a { b : c } </style ><p></style>",
     "<style>a{b:c}</style ><p></style>"},
    {"rule off: copied untouched as configured", kVerbatimOnly, "<style> p  { margin : 0 } </style>",
     "<style> p  { margin : 0 } </style>"},
    {"rule off: a style attribute stays", kOff, "<p style=\"color : red ; \">x", "<p style=\"color : red ; \">x"},
};

// Runs without the parse comparison or a second run.
TEST(PassRulesTest, StyleSheets) { runCases(kStyleSheetCases); }

// The empty-values rule alone; kEmptyUnquote adds quote removal, so the row before another
// attribute also shows src losing its quotes.
const Setup kEmpty = [](Trimcore& r) { r.setOn(Rule::kEmptyValues, true); };
const Setup kEmptyUnquote = [](Trimcore& r) {
  r.setOn(Rule::kEmptyValues, true);
  r.setDeleteQuotes(true);
};

// A value of "" or '' drops with its "=" before ">", "/>" or another attribute, and blanks around
// "=" go with it. It stays inside a bare value, before a stray "=", in a tag the input cuts off,
// or when it holds a blank. In "<a b=\"\" =c>" the value stays though the blank before "=c" still
// goes; in " c = d=''" only the blanks around the first "=" go.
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

// Output comparison only.
TEST(PassRulesTest, EmptyValues) { runCases(kEmptyValueCases); }

// Both rules on, so a style attribute minified to nothing turns into a bare name in the same run.
const Setup kEmptyStyle = [](Trimcore& r) {
  r.setOn(Rule::kEmptyValues, true);
  r.setOn(Rule::kStyleSheets, true);
};

// A style attribute whose declarations minify to nothing is an empty value
// at once, as a second run would find it.
const RuleCase kEmptyStyleCases[] = {
    {"a style of nothing but a semicolon", kEmptyStyle, "<p style=\";\">x", "<p style>x"},
    {"of blanks and semicolons, before another attribute", kEmptyStyle, "<p style=\" ; ; \" title=a>x",
     "<p style title=a>x"},
    {"of declarations it keeps", kEmptyStyle, "<p style=\"color : red\">x", "<p style=\"color:red\">x"},
    {"in single quotes", kEmptyStyle, "<p style=' ; '>x", "<p style>x"},
    {"empty values off: the quotes stay", kStyle, "<p style=\";\">x", "<p style=\"\">x"},
};

// The last row, with empty values off, keeps style=""; feeding that back through kStyle alone must
// leave it, so an empty style counts as already minified and is not touched again.
TEST(PassRulesTest, StylesThatMinifyToNothingAreEmptyValues) {
  runCases(kEmptyStyleCases);
  for (const RuleCase& c : kEmptyStyleCases) {
    SCOPED_TRACE(c.name);
    // The same second-run check that runCasesKeepingTheDocument makes, without the parse
    // comparison.
    EXPECT_EQ(optimize(c.setup, c.output), c.output) << "a second run changed the output";
  }
}

// References alone; the rows with text beyond ASCII rely on whether a meta names UTF-8.
const Setup kRefs = [](Trimcore& r) { r.setOn(Rule::kCharacterReferences, true); };
// Script copied untouched, for the row where references after such a script are shortened again.
const Setup kRefsScriptVerbatim = [](Trimcore& r) {
  r.setOn(Rule::kCharacterReferences, true);
  r.addNotCompressTag("script", true);
};
// Switches on every rule Trimcore::ruleNames lists, by name, so a rule added to that list is
// covered by the iframe row without editing this Setup.
const Setup kEveryRule = [](Trimcore& r) {
  for (std::string_view name : Trimcore::ruleNames()) r.setRuleByName(name, true);
};
// Comment compression with references, for the row where "&#65;" inside a comment stays while the
// comment's edge blanks go.
const Setup kRefsComments = [](Trimcore& r) {
  r.setOn(Rule::kCharacterReferences, true);
  r.setCompressComments(true);
};
// Title copied untouched, so its "&#65;" must stay as written.
const Setup kRefsTitleVerbatim = [](Trimcore& r) {
  r.setOn(Rule::kCharacterReferences, true);
  r.addNotCompressTag("title", true);
};

// In the first row "&#x3C;" and "&#62;" become "&lt;" and ">", and "&quot;" in text becomes a bare
// quote. The shortest form depends on where the reference stands: in a double-quoted value
// "&quot;" becomes "&#34;", and "&amp;copy" stays because "&copy" would read as a reference. Text
// beyond ASCII is written out only when a meta names UTF-8; otherwise "&eacute;" becomes "&#233;".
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
    {"again after a script whose <!-- the scanner would misread", kRefs, "<script>a='<!--'</script><p>&#39;",
     "<script>a='<!--'</script><p>'"},
    {"again after a script copied as it came", kRefsScriptVerbatim, "<script>a&#39;</script><p>&#39;",
     "<script>a&#39;</script><p>'"},
    // In raw text a tag is text: no rule reads it as one.
    {"not in a tag inside an iframe", kEveryRule,
     "<iframe><b title=\"&amp;\" a=\"\" checked=\"checked\" style=\"a : b\"><style>a { b }</style></iframe>",
     "<iframe><b title=\"&amp;\" a=\"\" checked=\"checked\" style=\"a : b\"><style>a { b }</style></iframe>"},
    {"not in noscript", kRefs, "<noscript>&#39;</noscript><p>&#39;", "<noscript>&#39;</noscript><p>'"},
    {"not in a verbatim region", kRefsTitleVerbatim, "<title>&#65;</title>", "<title>&#65;</title>"},
    {"not inside a comment", kRefsComments, "<p><!-- &#65; <b title=&#65;> -->", "<p><!--&#65; <b title=&#65;>-->"},
    // A parser reads no reference inside an end tag or a bogus comment.
    {"not inside an end tag", kRefs, "<p>a</p &gt;>c", "<p>a</p &gt;>c"},
    {"not in a bogus comment after </", kRefs, "<p>a</&gt;b<i>c</i>d</p>", "<p>a</&gt;b<i>c</i>d</p>"},
    {"not in a bogus comment after </ and a digit", kRefs, "<p>a</3&gt;b>c</p>", "<p>a</3&gt;b>c</p>"},
    {"not in a bogus comment after </ and a blank", kRefs, "<p>a</ &gt; b", "<p>a</ &gt; b"},
    {"not in an end tag's bare value", kRefs, "<p>a</p title=&gt;b>c", "<p>a</p title=&gt;b>c"},
    {"not in an end tag's quoted value", kRefs, "<p>a</p title=\"&quot;>x\">y", "<p>a</p title=\"&quot;>x\">y"},
    {"not in an end tag's value read as a tag's", kRefs, "<p>a</p <b title=\"&quot; b\">c",
     "<p>a</p <b title=\"&quot; b\">c"},
    {"not in a declaration's value", kRefs, "<!x a=\"&quot; b\">c", "<!x a=\"&quot; b\">c"},
    {"again right after an end tag", kRefs, "<p>a</p &gt;>&gt;c", "<p>a</p &gt;>>c"},
    {"rule off: references stay", kOff, "<p>&#65; <a title=\"&#65;\">", "<p>&#65; <a title=\"&#65;\">"},
};

// Every row under the end-tag comment expects its input back. Only "again right after an end tag"
// shows text shortened once the end tag's ">" has passed.
TEST(PassRulesTest, CharacterReferences) { runCases(kCharRefCases); }

// Quote removal alone; the attribute table's rule-off row uses it, so quotes still go while
// checked=checked and method=get stay.
const Setup kQuotes = [](Trimcore& r) { r.setDeleteQuotes(true); };
// The boolean rule with quote removal, so a value that stays loses its quotes where it can.
const Setup kBooleans = [](Trimcore& r) {
  r.setOn(Rule::kBooleanAttributes, true);
  r.setDeleteQuotes(true);
};
// The redundant-attribute rule with quote removal; the row with a "<style" inside another tag
// shows quotes going while no type is dropped there.
const Setup kRedundant = [](Trimcore& r) {
  r.setOn(Rule::kRedundantAttributes, true);
  r.setDeleteQuotes(true);
};

// As the shipped settings have it: script and style copied as they came.
const Setup kRedundantVerbatim = [](Trimcore& r) {
  // Built on kRedundant, so anything added there also reaches the verbatim rows.
  kRedundant(r);
  r.addNotCompressTag("script", true);
  r.addNotCompressTag("style", true);
  // pre is copied untouched too; the third verbatim row keeps such tags whole, double blanks and
  // quotes included, when no redundant attribute is in them.
  r.addNotCompressTag("pre", true);
};

// A boolean attribute goes bare when its value is empty, equals its name, or spells it with a
// reference, as "&#99;hecked" does. The long row shows the blank handling: type="text/css" goes
// with the blank after it, giving "rel=stylesheet href=a.css". In the svg and math row the rule
// leaves every attribute, yet quote removal still turns disabled="disabled" into
// disabled=disabled.
const RuleCase kAttributeCases[] = {
    {"not for a <script or <style inside another tag", kRedundant,
     "<link rel=icon href=x <style type=\"text/css\"><a <script type=\"text/javascript\">",
     "<link rel=icon href=x <style type=text/css><a <script type=text/javascript>"},
    {"a boolean attribute loses its value", kBooleans, "<input checked=\"checked\" type=checkbox>",
     "<input checked type=checkbox>"},
    {"also an empty one, before />", kBooleans, "<option selected=\"\"/>", "<option selected/>"},
    {"in single quotes, with a reference", kBooleans, "<input checked='&#99;hecked'>", "<input checked>"},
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
    // A type stands in the start tag, not in the content copied as it came.
    {"a JavaScript type goes from a script copied as it came", kRedundantVerbatim,
     "<script type=\"text/javascript\">var a  =  '<b>  </b>';</script>  <p>x",
     "<script>var a  =  '<b>  </b>';</script><p>x"},
    {"and the rest of its tag goes through the pass", kRedundantVerbatim,
     "<script  src=\"a.js\"  type=\"text/javascript\"></script><style type=\"text/css\">p  {}</style>",
     "<script src=a.js></script><style>p  {}</style>"},
    {"a tag copied as it came without one stays as it was", kRedundantVerbatim,
     "<script  src=\"a.js\"  type=module>a  b</script><pre  class=\"x\"> a  </pre>",
     "<script  src=\"a.js\"  type=module>a  b</script><pre  class=\"x\"> a  </pre>"},
    // In svg and math the attributes are SVG's and MathML's.
    {"not in svg or math", kBooleans,
     "<svg><input checked=\"checked\"/><foo disabled=\"disabled\" autofocus=\"autofocus\"/></svg>"
     "<math><mi hidden=\"\" inert=\"inert\">x</mi></math><input checked=\"checked\">",
     "<svg><input checked=\"checked\"/><foo disabled=disabled autofocus=\"autofocus\"/></svg>"
     "<math><mi hidden=\"\" inert=inert>x</mi></math><input checked>"},
    {"rule off: values stay", kQuotes, "<input checked=\"checked\"><form method=get>",
     "<input checked=checked><form method=get>"},
};

// Output comparison only.
TEST(PassRulesTest, BooleanAndRedundantAttributes) { runCases(kAttributeCases); }

// In title="{&#34;a&#34;:1}" two references are needed inside double quotes and none inside single
// ones, so it becomes '{"a":1}'. With "a'b &quot;&quot;&quot;" there are three double quotes and
// one single, so single quotes win and the bare ' becomes "&#39;". A tie keeps the value's own
// quotes.
const Setup kValues = [](Trimcore& r) { r.setOn(Rule::kAttributeValues, true); };
// With quote removal added, a value that needs no quotes at all loses them: "&#47;" becomes a bare
// "/".
const Setup kValuesUnquote = [](Trimcore& r) {
  r.setOn(Rule::kAttributeValues, true);
  r.setDeleteQuotes(true);
};

// Each value in the quotes that need the fewest references, or in none,
// its references in their shortest form there.
const RuleCase kAttributeValueCases[] = {
    {"double-quote references take single quotes", kValues, "<a title=\"{&#34;a&#34;:1}\">", "<a title='{\"a\":1}'>"},
    {"single-quote references take double quotes", kValues, "<a title='it&#39;s'>", "<a title=\"it's\">"},
    {"with both, the fewer are references", kValues, "<a title=\"&quot;a&quot; it&#39;s\">",
     "<a title='\"a\" it&#39;s'>"},
    {"a quote written as itself becomes a reference", kValues, "<a title=\"a'b &quot;&quot;&quot;\">",
     "<a title='a&#39;b \"\"\"'>"},
    {"a tie keeps the value's own quotes", kValues, "<a title='a\"b' lang=\"a'b\">", "<a title='a\"b' lang=\"a'b\">"},
    {"named references go where the parser reads the same", kValues, "<a href=\"?a=1&amp;b=2&amp;copy=3\">",
     "<a href=\"?a=1&b=2&copy=3\">"},
    {"not where the letters after them would make a reference", kValues, "<a href=\"?&amp;copy;&amp;lt\">",
     "<a href=\"?&amp;copy;&amp;lt\">"},
    {"a name without ; before a letter is read as text", kValues, "<a href=\"?&amp;copyx\">", "<a href=\"?&copyx\">"},
    {"beyond ASCII in a UTF-8 page", kValues, "<meta charset=utf-8><a title=\"&eacute;&#65;\">",
     "<meta charset=utf-8><a title=\"\xC3\xA9"
     "A\">"},
    {"only to punctuation in a page of another encoding", kValues, "<a title=\"&eacute;&#65;\">",
     "<a title=\"&#233;&#65;\">"},
    {"nothing in a page whose encoding reuses ASCII bytes", kValues,
     "<meta charset=utf-7><a title=\"{&#34;a&#34;:1}\">", "<meta charset=utf-7><a title=\"{&#34;a&#34;:1}\">"},
    {"quotes stay without quote removal", kValues, "<a title=\"&#47;\">", "<a title=\"/\">"},
    {"and go with it", kValuesUnquote, "<a title=\"&#47;\" lang='it&#39;s'>", "<a title=/ lang=\"it's\">"},
    // The white space after a bare value was judged for one: requoted, a
    // second run would judge it again.
    {"a bare value stays bare", kValues, "<a title=a&#39;b&#39;c lang=a&amp;b >",
     "<a title=a&#39;b&#39;c lang=a&amp;b >"},
    {"a bare value with stray quotes too", kValues, "<a href=x\"\" <p>", "<a href=x\"\" <p>"},
    {"not after a second =", kValues, "<a href==\"&#34;\">", "<a href==\"&#34;\">"},
    {"not inside an end tag", kValues, "<p>a</p title=\"&#34;\">", "<p>a</p title=\"&#34;\">"},
    {"not in a declaration", kValues, "<!x a=\"&#34; b\"><p>x", "<!x a=\"&#34; b\"><p>x"},
    {"a value with a blank", kValues, "<a title=\"&quot;a b&quot;\">", "<a title='\"a b\"'>"},
    {"rule off: references and quotes stay", kOff, "<a title=\"{&#34;a&#34;:1}\" b=&#97;>",
     "<a title=\"{&#34;a&#34;:1}\" b=&#97;>"},
};

// Runs with the document check: requoting and shortening references must leave each value as a
// parser reads it, and the output must stay the same when optimized again.
TEST(PassRulesTest, AttributeValues) { runCasesKeepingTheDocument(kAttributeValueCases); }

// The slash rule alone; void elements only, in HTML content.
const Setup kSlashes = [](Trimcore& r) { r.setOn(Rule::kVoidSlashes, true); };
// Quote removal added, so a value before the dropped slash also loses its quotes.
const Setup kSlashesUnquote = [](Trimcore& r) {
  r.setOn(Rule::kVoidSlashes, true);
  r.setDeleteQuotes(true);
};
// With empty values, alt=""/ loses its quotes, its "=" and its slash in one run.
const Setup kSlashesEmpty = [](Trimcore& r) {
  r.setOn(Rule::kVoidSlashes, true);
  r.setOn(Rule::kEmptyValues, true);
};

// The "/" of "/>" on HTML's void elements goes, with the white space
// before it; never where the parser reads it as part of a bare value.
const RuleCase kVoidSlashCases[] = {
    {"a void element's slash goes", kSlashes, "<p>a<br/>b<br />c<hr  />", "<p>a<br>b<br>c<hr>"},
    {"in any letter case", kSlashes, "<P>a<BR/>b", "<P>a<BR>b"},
    {"after a name", kSlashes, "<input disabled />", "<input disabled>"},
    {"after a quoted value", kSlashes, "<img src=\"a.png\"/><link href='a.css' />",
     "<img src=\"a.png\"><link href='a.css'>"},
    {"which then loses its quotes", kSlashesUnquote, "<img src=\"a.png\"/><img src=\"b.png\" />",
     "<img src=a.png><img src=b.png>"},
    {"after a bare value and white space", kSlashes, "<img src=a.png />", "<img src=a.png>"},
    {"after an empty value that goes", kSlashesEmpty, "<img alt=\"\"/>", "<img alt>"},
    {"not after a bare value, which holds it", kSlashes, "<img src=a.png/>", "<img src=a.png/>"},
    {"not as a value of its own", kSlashes, "<img src= />", "<img src=/>"},
    {"not on an element that has content", kSlashes, "<div/><p/><span />", "<div/><p/><span />"},
    {"not in svg or math", kSlashes, "<svg><br/><path d=x /></svg><math><br/></math>",
     "<svg><br/><path d=x /></svg><math><br/></math>"},
    {"not in a tag inside raw text", kSlashes, "<iframe><br/></iframe>", "<iframe><br/></iframe>"},
    {"not on an end tag", kSlashes, "<p>a</br/>", "<p>a</br/>"},
    {"rule off: the slash stays", kOff, "<br/><img src=\"a\" />", "<br/><img src=\"a\" />"},
};

// Runs with the document check; in "<img src= />" the slash is the value itself, so only the blank
// before it goes.
TEST(PassRulesTest, VoidSlashes) { runCasesKeepingTheDocument(kVoidSlashCases); }

// Every rule, the classic ones that rewrite markup too.
const Setup kEveryRuleAndQuotes = [](Trimcore& r) {
  // Starts from kEveryRule, then adds the classic settings, which have setters of their own, so
  // the declaration rows face every way a tag could be rewritten.
  kEveryRule(r);
  r.setDeleteQuotes(true);
  r.setDeleteComments(true);
  r.setConvertColors(true);
  r.addColorAttribute("color", true);
  // color is made a colour attribute and red a named colour, so the last row can show color="red"
  // in a real tag rewritten, while the same text in a bogus comment stays.
  r.addColorDef("red", 0xFF0000, true);
};

// A doctype and a bogus comment ("<!x ...>", "<?x ...>") hold no
// attributes: a parser reads a name, identifiers or comment text there, up
// to the first ">". Only white space between their words shrinks.
const RuleCase kDeclarationCases[] = {
    {"quotes stay in a doctype's name", kEveryRuleAndQuotes, "<!DOCTYPE htmhref=\"#\"><p>x",
     "<!DOCTYPE htmhref=\"#\"><p>x"},
    {"blanks around = stay apart from a doctype's name", kEveryRuleAndQuotes, "<!DOCTYPE html =\"x\"><p>x",
     "<!DOCTYPE html =\"x\"><p>x"},
    {"white space between a doctype's words shrinks", kEveryRuleAndQuotes,
     "<!DOCTYPE  html \n PUBLIC  \"-//W3C//DTD HTML 4.01//EN\"\t\"x\" ><p>x",
     "<!DOCTYPE html\nPUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"x\" ><p>x"},
    {"nothing in a bogus comment is an attribute", kEveryRuleAndQuotes,
     "<!x a = \"b\" color=\"red\" style=\"a : b\" c=\"\" hidden=\"hidden\" d=&amp;><p>x",
     "<!x a = \"b\" color=\"red\" style=\"a : b\" c=\"\" hidden=\"hidden\" d=&amp;><p>x"},
    {"the tag after a declaration is read as usual", kEveryRuleAndQuotes,
     "<!DOCTYPE html><p title=\"a\" color = \"red\">x", "<!DOCTYPE html><p title=a color=red>x"},
};

// Output comparison only.
TEST(PassRulesTest, Declarations) { runCases(kDeclarationCases); }

// Fragments with quote removal and comment compression, so rows show fragments left whole beside
// other rewrites.
const Setup kFragments = [](Trimcore& r) {
  r.setOn(Rule::kTemplateFragments, true);
  r.setDeleteQuotes(true);
  r.setCompressComments(true);
};
// References added; "&amp;" inside "{{ }}" must stay while the one after it is shortened.
const Setup kFragmentsAndRefs = [](Trimcore& r) {
  kFragments(r);
  r.setOn(Rule::kCharacterReferences, true);
};

// The style-sheet rule added, so the last rows show a sheet minified around fragments that it
// leaves alone.
const Setup kFragmentsAndSheets = [](Trimcore& r) {
  kFragments(r);
  r.setOn(Rule::kStyleSheets, true);
};

// In "<p>Hello,  {{  user.name  }} !</p>" the two blanks before the fragment shrink to one, while
// those inside the braces stay. "{{  a" with no closing delimiter is ordinary text, so its blanks
// shrink. With the rule off, "{% if a == kind %}" is read as attributes: the blank after the
// second "=" ends a's bare value, so "a ==" becomes "a==".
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
    {"fragments in a style sheet keep their blanks", kFragmentsAndSheets,
     "<style>.{{ cls }} .b { color: red } @media {{ query }} { p { margin-left: 40px } } .w { width: calc({{ w }} - "
     "10px) }</style><div class=\"{{ cls }}\"><p class=\"b w\">text</p></div>",
     "<style>.{{ cls }} .b{color:red}@media {{ query }} {p{margin-left:40px}}.w{width:calc({{ w }} - "
     "10px)}</style><div class=\"{{ cls }}\"><p class=\"b w\">text</p></div>"},
    {"two fragments in a value", kFragmentsAndSheets, "<style>p { margin: {{ t }} {{ s }} }</style>",
     "<style>p{margin: {{ t }} {{ s }} }</style>"},
    {"two fragments between rules", kFragmentsAndSheets, "<style>a { b: c } {% t %} {% s %} d { e: f }</style>",
     "<style>a{b:c} {% t %} {% s %} d{e:f}</style>"},
    {"fragments in a style attribute", kFragmentsAndSheets, "<p style=\"margin: {{ t }} {{ s }}\">",
     "<p style=\"margin: {{ t }} {{ s }}\">"},
    {"rule off: a style sheet reads braces", kStyle, "<style>p { margin: {{ t }} {{ s }} }</style>",
     "<style>p{margin:{{t}}{{s}}}</style>"},
};

// Output comparison only.
TEST(PassRulesTest, TemplateFragments) { runCases(kFragmentCases); }

// Comment removal with the merge rule; the rows without a second Setup use only this.
const Setup kMerge = [](Trimcore& r) {
  r.setDeleteComments(true);
  r.setOn(Rule::kMergedWhiteSpace, true);
};
// font is a tag that goes while its content stays, so runs meet around a removed tag: "a <font
// size=2> b</font> c" gives "a b c".
const Setup kMergeDeleteFont = [](Trimcore& r) {
  kMerge(r);
  r.addDeletingTag("font", true);
};
// Optional end tags added; the white space before a tag left out is judged by the tag that follows
// it.
const Setup kMergeOptionalTags = [](Trimcore& r) {
  kMerge(r);
  r.setOn(Rule::kOptionalTags, true);
};
// Comments holding a script are kept from removal, for the row where a kept comment leaves the
// runs on both sides.
const Setup kMergeKeepScriptComments = [](Trimcore& r) {
  kMerge(r);
  r.addSuppressedRemoveCommentTag("script", true);
};
// Empty values added, for the row where a run before an empty value that goes is still kept.
const Setup kMergeEmptyValues = [](Trimcore& r) {
  kMerge(r);
  r.setOn(Rule::kEmptyValues, true);
};
// Comment removal without the merge rule: the rule-off rows expect "a  b", both runs kept.
const Setup kDeleteComments = [](Trimcore& r) { r.setDeleteComments(true); };

// White space on both sides of a comment or tag that goes is one run in the
// output: it becomes one blank or line feed, or nothing where what is
// written after it lets it go; so a second run finds nothing to change.
const RuleCase kMergedSpaceCases[] = {
    {"blanks around a removed comment", kMerge, "<p>a <!-- x --> b", "<p>a b"},
    {"line feeds around it", kMerge, "<p>a\n<!-- x -->\n  b", "<p>a\nb"},
    {"a blank and a line feed make a line feed", kMerge, "<p>a <!-- x -->\nb", "<p>a\nb"},
    {"a line feed and a blank too", kMerge, "<p>a\n<!-- x --> b", "<p>a\nb"},
    {"two comments", kMerge, "<p>a <!-- x --> <!-- y -->\tb", "<p>a b"},
    {"white space before a comment and none after it", kMerge, "<p>a <!-- x -->b", "<p>a b"},
    {"white space after a comment at the start", kMerge, "<!-- x --> <p>a", "<p>a"},
    {"and after text at the start", kMerge, "<!-- x --> a", "a"},
    {"white space before a comment at the end", kMerge, "<p>a <!-- x -->", "<p>a"},
    {"and between two at the end", kMerge, "<p>a <!-- x --> <!-- y --> ", "<p>a"},
    {"before a tag that drops the white space before it", kMerge, "<p>a <!-- x --> <p>b", "<p>a<p>b"},
    {"even with none after the comment", kMerge, "<table><tr><td>a <!-- x --><td>b", "<table><tr><td>a<td>b"},
    {"before a closing tag that drops it", kMerge, "<table><tr><td>a <!-- x --></td>", "<table><tr><td>a</td>"},
    // A run the parser rebuilds formatting elements for stays; one before
    // the tag that closed them rebuilds nothing.
    {"a run after a block that closed a paragraph's formatting stays", kMerge, "<p><s>\n<div> <p>y",
     "<p><s>\n<div> <p>y"},
    {"a style sheet whose end tag the end of input cuts off is text", kStyle, "<style>p </style", "<style>p </style"},
    {"before a cell tag the parser ignores it stays", kMerge, "<p>a <!-- x --><td>b", "<p>a <td>b"},
    {"before a cell end the parser ignores it stays", kMerge, "<td>a <!-- x --></td>b", "<td>a </td>b"},
    {"a line feed before br stays", kMerge, "<p>a <!-- x -->\n<br>b", "<p>a\n<br>b"},
    {"a blank before br goes", kMerge, "<p>a <!-- x --> <br>b", "<p>a<br>b"},
    {"a kept comment keeps both runs", kMergeKeepScriptComments, "<p>a <!--<script>x</script>--> b",
     "<p>a <!--<script>x</script>--> b"},
    {"a comment kept apart the texts it joins", kMerge, "<p>a&am<!-- x -->p; b", "<p>a&am<!-- x -->p; b"},
    {"white space around a removed tag", kMergeDeleteFont, "<p>a <font size=2> b</font> c", "<p>a b c"},
    {"around a removed tag before a tag that drops it", kMergeDeleteFont, "<p>a <font> <p>b", "<p>a<p>b"},
    {"before end tags left out, judged by the tag after them", kMergeOptionalTags,
     "<table><tr><th>Clay\n</th></tr>\n\n<tr><td>x</td></tr></table>", "<table><tr><th>Clay<tr><td>x</table>"},
    {"the same without white space after them", kMergeOptionalTags,
     "<table><tr><td>a </td></tr><tr><td>b</td></tr></table>", "<table><tr><td>a<tr><td>b</table>"},
    {"before an end tag left out where what follows keeps it", kMergeOptionalTags, "<ul><li>a </li><li>b</ul>",
     "<ul><li>a <li>b</ul>"},
    {"comments after a tag left out are passed by to decide it", kMergeOptionalTags,
     "<ul><li>a</li><!-- x --><li>b</li></ul>", "<ul><li>a<li>b</ul>"},
    {"and white space around them", kMergeOptionalTags, "<table><tr><td>a</td>\n<!-- x -->\n</tr></table>",
     "<table><tr><td>a</table>"},
    {"a second html start tag after a tag left out is passed by to decide it", kMergeOptionalTags,
     "<!DOCTYPE html><p>a</p> <html>\n<p>b</p>", "<!DOCTYPE html><p>a<p>b"},
    {"and after the first", kMergeOptionalTags, "<!DOCTYPE html><html><html><head><title>t</title>",
     "<!DOCTYPE html><title>t</title>"},
    {"a second html start tag with attributes is not", kMergeOptionalTags,
     "<!DOCTYPE html><p>a</p><html lang=en><p>b</p>", "<!DOCTYPE html><p>a</p><html lang=en><p>b"},
    {"an end tag before the end of the body is decided as at the end", kMergeOptionalTags,
     "<!DOCTYPE html><p>a</p>\n</body>\n</HTML>\n", "<!DOCTYPE html><p>a"},
    {"but not where more follows", kMergeOptionalTags, "<!DOCTYPE html><p>a</p>\n</body>\nb",
     "<!DOCTYPE html><p>a</p>\nb"},
    {"white space kept before an empty value that goes", kMergeEmptyValues, "<p a <\n=\"\"\nb>x", "<p a <\nb>x"},
    {"before a closing tag that keeps it", kMerge, "<p>a <!-- x --> b</p>", "<p>a b</p>"},
    // The basic behaviour keeps both runs.
    {"rule off: both runs stay", kDeleteComments, "<p>a <!-- x --> b", "<p>a  b"},
    {"rule off: a run before a comment at the end stays", kDeleteComments, "<p>a <!-- x -->", "<p>a "},
};

TEST(PassRulesTest, MergedWhiteSpace) {
  runCases(kMergedSpaceCases);
  for (const RuleCase& c : kMergedSpaceCases) {
    // Rows named "rule off" are left out of the second run; only rows with the merge rule on are
    // held to a stable output here.
    if (std::string_view(c.name).starts_with("rule off")) continue;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(optimize(c.setup, c.output), c.output) << "a second run changed the output";
  }
}

// The block rule alone; nearly every row gives a doctype and judges the page's own style sheets.
const Setup kBlock = [](Trimcore& r) { r.setOn(Rule::kBlockWhiteSpace, true); };
// Optional end tags added: once the white space between list items is gone, "</li>" and "</p>" can
// be left out too.
const Setup kBlockTags = [](Trimcore& r) {
  r.setOn(Rule::kBlockWhiteSpace, true);
  r.setOn(Rule::kOptionalTags, true);
};
// Only the always setting, without the block rule set here; the always rows expect white space
// removed even beside a sheet that makes a box inline and beside a linked sheet.
const Setup kBlockAlways = [](Trimcore& r) { r.setBlockSpaceAlways(true); };
const Setup kBlockMerged = [](Trimcore& r) {
  kMerge(r);
  r.setOn(Rule::kBlockWhiteSpace, true);
};
// Partials on: the row without a doctype keeps its white space, since the sheets of the page it
// lands in are unknown.
const Setup kBlockPartials = [](Trimcore& r) {
  r.setOn(Rule::kBlockWhiteSpace, true);
  r.setOn(Rule::kPartials, true);
};

// In "<div>\n<div>a</div>\n<div>b</div>\n</div>" each line feed lies between block siblings or at
// a container's edge, so all go. White space stays when a neighbour is inline or text, the
// container is inline, a button or a th, or the content is in pre or svg. It also stays when a
// sheet or style attribute could make a box inline, keep white space or place a list marker
// inside.
const RuleCase kBlockSpaceCases[] = {
    // Between block-level siblings and at a block container's two edges.
    {"between blocks", kBlock, "<!DOCTYPE html><div>\n<div>a</div>\n<div>b</div>\n</div>",
     "<!DOCTYPE html><div><div>a</div><div>b</div></div>"},
    {"at a container's start and end", kBlock, "<!DOCTYPE html><section>\n  <h1>T</h1>\n</section>",
     "<!DOCTYPE html><section><h1>T</h1></section>"},
    {"beside elements that render nothing", kBlock,
     "<!DOCTYPE html><div>a</div>\n<script>x</script>\n<link rel=icon href=i>\n<div>b</div>",
     "<!DOCTYPE html><div>a</div><script>x</script><link rel=icon href=i><div>b</div>"},
    {"beside a rule", kBlock, "<!DOCTYPE html><main><p>a</p>\n<hr>\n<p>b</p>\n</main>",
     "<!DOCTYPE html><main><p>a</p><hr><p>b</p></main>"},
    {"in a fieldset around its legend", kBlock,
     "<!DOCTYPE html><fieldset>\n<legend>L</legend>\n<div>x</div>\n</fieldset>",
     "<!DOCTYPE html><fieldset><legend>L</legend><div>x</div></fieldset>"},
    {"at the start of a list item", kBlock, "<!DOCTYPE html><ul><li>\n<div>a</div>\n</li></ul>",
     "<!DOCTYPE html><ul><li><div>a</div></li></ul>"},
    {"in a table cell's block", kBlock, "<!DOCTYPE html><table><tr><td><div>\n<p>a</p>\n</div></td></tr></table>",
     "<!DOCTYPE html><table><tr><td><div><p>a</p></div></td></tr></table>"},
    {"with a safe style sheet", kBlock,
     "<!DOCTYPE html><style>div{display:flex;white-space:nowrap}</style><div>\n<p>a</p>\n</div>",
     "<!DOCTYPE html><style>div{display:flex;white-space:nowrap}</style><div><p>a</p></div>"},
    {"where a removed comment stood", kBlockMerged, "<!DOCTYPE html><div>a</div>\n<!-- c --><div>b</div>",
     "<!DOCTYPE html><div>a</div><div>b</div>"},
    // The end tags that the white space kept.
    {"frees the ends of list items", kBlockTags, "<!DOCTYPE html><ul>\n  <li>a</li>\n  <li>b</li>\n</ul>",
     "<!DOCTYPE html><ul><li>a<li>b</ul>"},
    {"frees a paragraph's end before a block", kBlockTags, "<!DOCTYPE html><div><p>a</p>\n<div>b</div></div>",
     "<!DOCTYPE html><div><p>a<div>b</div></div>"},
    {"frees a paragraph's end at its container's end", kBlockTags, "<!DOCTYPE html><div><p>a</p>\n</div>",
     "<!DOCTYPE html><div><p>a</div>"},
    {"frees a definition's end", kBlockTags, "<!DOCTYPE html><dl>\n<dt>a</dt>\n<dd>b</dd>\n</dl>",
     "<!DOCTYPE html><dl><dt>a<dd>b</dl>"},
    {"frees the body's start tag", kBlockTags, "<!DOCTYPE html><title>t</title><body>\n<div>a</div>",
     "<!DOCTYPE html><title>t</title><div>a</div>"},
    {"always: without the proof", kBlockAlways,
     "<!DOCTYPE html><style>div{display:inline}</style><div>\n<p>a</p>\n</div>",
     "<!DOCTYPE html><style>div{display:inline}</style><div><p>a</p></div>"},
    {"always: also beside a linked sheet of a text from no file", kBlockAlways,
     "<!DOCTYPE html><link rel=stylesheet href=a.css><div>\n<div>a</div>\n</div>",
     "<!DOCTYPE html><link rel=stylesheet href=a.css><div><div>a</div></div>"},
    // Where the white space may show, or the proof fails.
    {"beside inline siblings", kBlock, "<!DOCTYPE html><div><span>a</span>\n<span>b</span>\n</div>",
     "<!DOCTYPE html><div><span>a</span>\n<span>b</span>\n</div>"},
    {"after text", kBlock, "<!DOCTYPE html><div>a\n<div>b</div></div>", "<!DOCTYPE html><div>a\n<div>b</div></div>"},
    {"before text", kBlock, "<!DOCTYPE html><div><div>b</div>\na</div>", "<!DOCTYPE html><div><div>b</div>\na</div>"},
    {"in an inline container", kBlock, "<!DOCTYPE html><a href=x>\n<div>a</div>\n</a>",
     "<!DOCTYPE html><a href=x>\n<div>a</div>\n</a>"},
    {"in a button", kBlock, "<!DOCTYPE html><button>\n<div>a</div>\n</button>",
     "<!DOCTYPE html><button>\n<div>a</div>\n</button>"},
    {"in a table header cell itself", kBlock, "<!DOCTYPE html><table><tr><th>\n<div>a</div>\n</th></tr></table>",
     "<!DOCTYPE html><table><tr><th>\n<div>a</div>\n</th></tr></table>"},
    {"a script between inline content", kBlock, "<!DOCTYPE html><div><b>a</b>\n<script>x</script>\n<b>b</b></div>",
     "<!DOCTYPE html><div><b>a</b>\n<script>x</script>\n<b>b</b></div>"},
    {"beside a noscript", kBlock, "<!DOCTYPE html><div>\n<noscript>x</noscript>\n</div>",
     "<!DOCTYPE html><div>\n<noscript>x</noscript>\n</div>"},
    {"after a form start tag that is ignored", kBlock, "<!DOCTYPE html><form><div>a<form>\n<div>b</div></div>",
     "<!DOCTYPE html><form><div>a<form>\n<div>b</div></div>"},
    {"beside a summary", kBlock, "<!DOCTYPE html><details>\n<summary>s</summary>\n<p>x</p></details>",
     "<!DOCTYPE html><details>\n<summary>s</summary><p>x</p></details>"},
    {"in pre", kBlock, "<!DOCTYPE html><pre>\n<div>\na\n</div>\n</pre>",
     "<!DOCTYPE html><pre>\n<div>\na\n</div>\n</pre>"},
    {"in svg", kBlock, "<!DOCTYPE html><div><svg>\n<g></g>\n</svg></div>",
     "<!DOCTYPE html><div><svg>\n<g></g>\n</svg></div>"},
    {"a sheet that makes a box inline", kBlock,
     "<!DOCTYPE html><style>@media print{.x{display:inline-block}}</style><div>\n<div>a</div>\n</div>",
     "<!DOCTYPE html><style>@media print{.x{display:inline-block}}</style><div>\n<div>a</div>\n</div>"},
    {"a style attribute that keeps white space", kBlock,
     "<!DOCTYPE html><div>\n<div>a</div>\n</div><p STYLE='white-space:pre-line'>b",
     "<!DOCTYPE html><div>\n<div>a</div>\n</div><p STYLE='white-space:pre-line'>b"},
    {"a list marker inside", kBlock,
     "<!DOCTYPE html><style>ul{list-style:square inside}</style><ul><li>\n<div>a</div></ul>",
     "<!DOCTYPE html><style>ul{list-style:square inside}</style><ul><li>\n<div>a</div></ul>"},
    {"a linked sheet of a text from no file", kBlock,
     "<!DOCTYPE html><link rel=stylesheet href=a.css><div>\n<div>a</div>\n</div>",
     "<!DOCTYPE html><link rel=stylesheet href=a.css><div>\n<div>a</div>\n</div>"},
    {"a partial, whose page's sheets are unknown", kBlockPartials, "<div>\n<div>a</div>\n</div>",
     "<div>\n<div>a</div>\n</div>"},
    {"rule off", kOff, "<!DOCTYPE html><div>\n<div>a</div>\n</div>", "<!DOCTYPE html><div>\n<div>a</div>\n</div>"},
};

// Every row, rule off included, also goes through the second run.
TEST(PassRulesTest, BlockWhiteSpace) {
  runCases(kBlockSpaceCases);
  for (const RuleCase& c : kBlockSpaceCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(optimize(c.setup, c.output), c.output) << "a second run changed the output";
  }
}

// Builds its own Trimcore instead of a Setup, because setTemplateDelimiters reports failure
// through its result and an error string that the test must check.
TEST(PassRulesTest, TemplateFragmentsFollowTheDelimitersInForce) {
  Trimcore rules;
  trimlet_test::plainRules(rules);
  rules.setOn(Rule::kTemplateFragments, true);
  std::string error;
  // ASSERT stops the test if the pair is refused, printing the error, since the check below would
  // then mean nothing.
  ASSERT_TRUE(rules.setTemplateDelimiters("[[ ]]", error)) << error;
  // Only "[[ ... ]]" is a fragment now: its double blanks stay, while "{{ c  d }}" is plain text
  // whose blanks shrink to one.
  EXPECT_EQ(optimize(rules, "<p>[[ a  b ]]  {{ c  d }}"), "<p>[[ a  b ]] {{ c d }}");
}

// The script rule alone; scripts are minified only when their type and content can be read.
const Setup kScripts = [](Trimcore& r) { r.setOn(Rule::kScripts, true); };
// Script copied untouched, yet the second row expects it minified: the script rule wins over that
// setting.
const Setup kScriptsVerbatim = [](Trimcore& r) {
  r.setOn(Rule::kScripts, true);
  r.addNotCompressTag("script", true);
};
// Fragments on, so a script holding "{{ b }}" is left as it came rather than minified around the
// fragment.
const Setup kScriptsAndFragments = [](Trimcore& r) {
  r.setOn(Rule::kScripts, true);
  r.setOn(Rule::kTemplateFragments, true);
};
// script is a deleted tag, so its tags go and its content is left as text without minifying, as "a
// ( ) " shows.
const Setup kScriptsDeleted = [](Trimcore& r) {
  r.setOn(Rule::kScripts, true);
  r.addDeletingTag("script", true);
};
// Comment compression on, so the comment's edge blanks go while the script inside it is not
// minified.
const Setup kScriptsInComments = [](Trimcore& r) {
  r.setOn(Rule::kScripts, true);
  r.setCompressComments(true);
};

// Minified: classic scripts, modules, JavaScript types in any case with blanks inside the quotes,
// a language attribute, JSON data and import maps; old comment markers are dropped with the
// blanks. Left as they came: other types, a type with parameters or a reference, a script with
// src, content the lexer cannot read, a script holding an end tag the parser skips, one with a
// fragment, one in svg, whose tag is deleted, inside a comment, or cut off.
const RuleCase kScriptCases[] = {
    {"a script is minified", kScripts, "<script>\n  var a = 1; // one\n  f(a)\n</script>",
     "<script>var a=1;f(a)</script>"},
    {"even when scripts are copied untouched otherwise", kScriptsVerbatim, "<script> a  =  1 </script>",
     "<script>a=1</script>"},
    {"a module", kScripts, "<script type=module> import  a  from 'a' </script>",
     "<script type=module>import a from'a'</script>"},
    {"a JavaScript type in any case", kScripts, "<SCRIPT Type=' Text/JavaScript '> a ( ) </SCRIPT>",
     "<SCRIPT Type=' Text/JavaScript '>a()</SCRIPT>"},
    {"a language", kScripts, "<script language=JavaScript1.2> a ( ) </script>",
     "<script language=JavaScript1.2>a()</script>"},
    {"JSON data", kScripts, "<script type=\"application/ld+json\">\n{ \"a\" : [ 1 , 2 ] }\n</script>",
     "<script type=\"application/ld+json\">{\"a\":[1,2]}</script>"},
    {"an import map", kScripts, "<script type=importmap> { \"imports\" : { } } </script>",
     "<script type=importmap>{\"imports\":{}}</script>"},
    {"a script of comments only", kScripts, "<script>/* a */</script>", "<script></script>"},
    {"a script in old comment markers", kScripts, "<script><!--\n a ( )\n//--></script>", "<script>a()</script>"},
    // Left as they came.
    {"a template type stays", kScriptsVerbatim, "<script type=text/template> a  b </script>",
     "<script type=text/template> a  b </script>"},
    {"a type with parameters stays", kScripts, "<script type=\"text/javascript; x=1\"> a ( ) </script>",
     "<script type=\"text/javascript; x=1\"> a ( ) </script>"},
    {"a type with a reference stays", kScripts, "<script type=\"text&#47;javascript\"> a ( ) </script>",
     "<script type=\"text&#47;javascript\"> a ( ) </script>"},
    {"a script with a src stays", kScripts, "<script src=a.js> a ( ) </script>", "<script src=a.js> a ( ) </script>"},
    {"a script the lexer cannot read stays", kScripts, "<script> a = 'b </script>", "<script> a = 'b </script>"},
    {"a script holding an end tag the parser skips stays", kScripts, "<script> a = '<!--<script></script>' ; </script>",
     "<script> a = '<!--<script></script>' ; </script>"},
    {"a script with a template fragment stays", kScriptsAndFragments, "<script> a = {{ b }} ; </script>",
     "<script> a = {{ b }} ; </script>"},
    {"a script in svg stays", kScripts, "<svg><script> a ( ) </script></svg>", "<svg><script> a ( ) </script></svg>"},
    {"a script whose tag goes stays", kScriptsDeleted, "<script> a ( ) </script>", "a ( ) "},
    {"a script inside a comment stays", kScriptsInComments, "<!-- <script> a ( ) </script> -->",
     "<!--<script> a ( ) </script>-->"},
    {"a script cut off by the end stays", kScriptsVerbatim, "<script> a ( ) ", "<script> a ( ) "},
    {"a script whose end tag is cut off stays", kScriptsVerbatim, "<script> a ( ) </script", "<script> a ( ) </script"},
    {"rule off: a script stays", kOff, "<script> a ( ) </script>", "<script> a ( ) </script>"},
};

// Output comparison only; no second run is made for scripts.
TEST(PassRulesTest, Scripts) { runCases(kScriptCases); }

}  // namespace
