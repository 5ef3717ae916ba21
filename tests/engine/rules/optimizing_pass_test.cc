/*
 * Checks the optimizing pass's classic rules one table row at a time: each setup switches settings
 * on a Trimcore, and trimlet_test::optimize runs the pass over the input to produce the exact text
 * that is compared. The rows cover white-space merging next to tags that a parser treats
 * specially, quote removal, colour names, removed and renamed tags, regions copied unchanged, and
 * comment deletion or compression. The other tests call Trimcore::process directly. Input holding
 * a byte zero must throw before any output file exists, a failing sink must end the pass with its
 * own error, and a failure must leave the scanner's static f_spaceCRLFStore flag cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "batch/file_system.h"
#include "io/output.h"
#include "pass_runner.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"
#include "scanner/file_string_provider_full_read.h"
#include "scanner/html_scanner.h"
#include "temp_dir.h"

namespace {

using HTML::Trimcore;
using Setup = std::function<void(Trimcore&)>;
using trimlet_test::optimize;

// One row: a name for SCOPED_TRACE, the setup applied to the rules, the input, and the exact
// expected output.
struct PassCase {
  const char* name;
  Setup setup;
  std::string input;
  std::string output;
};

// An empty std::function: the rows that use it show what the pass writes with no switch on, and
// AFailedWriteFailsThePass calls a setup only when it is set.
const Setup kNone;
// Quote deletion. The rows show which values keep their quotes: those holding white space, "=", a
// quote or a backtick, empty values, and values before "/>", before a glued word, or after a
// second "=".
const Setup kUnquote = [](Trimcore& r) { r.setDeleteQuotes(true); };
// Colour conversion for the "color" attribute alone, with three named colours. In the rows a name
// is written only when it is shorter than the hex form: "#FF0000" becomes "red" (3 letters against
// 7), "#FFF" stays because "white" has 5, and "fuchsia" ties with "#FF00FF" at 7 and loses to it.
const Setup kColors = [](Trimcore& r) {
  r.setConvertColors(true);
  r.addColorAttribute("color", true);
  r.addColorDef("red", 0xFF0000, true);
  r.addColorDef("white", 0xFFFFFF, true);
  r.addColorDef("fuchsia", 0xFF00FF, true);
};
// Colours and quote deletion together: once a name replaces the quoted hex, the value goes out
// bare, as in "color=red".
const Setup kColorsUnquoted = [](Trimcore& r) {
  kColors(r);
  r.setDeleteQuotes(true);
};
// Font tags go while their content stays; the rows show where a removed tag must stay because the
// text on its two sides would join into markup or into a reference.
const Setup kDeleteFont = [](Trimcore& r) { r.addDeletingTag("font", true); };
// B is renamed to strong, whatever letter case the input uses.
const Setup kBToStrong = [](Trimcore& r) { r.addChangeTag("b", "strong", true); };
// The content of a pre is copied as it came; white space after the pre's end tag is merged again.
const Setup kPreVerbatim = [](Trimcore& r) { r.addNotCompressTag("pre", true); };
// Comments go, except one that hides a script tag.
const Setup kDeleteCommentsKeepScript = [](Trimcore& r) {
  r.setDeleteComments(true);
  r.addSuppressedRemoveCommentTag("script", true);
};
// Comments go, except one that hides a link tag, as a conditional comment may.
const Setup kDeleteCommentsKeepLink = [](Trimcore& r) {
  r.setDeleteComments(true);
  r.addSuppressedRemoveCommentTag("link", true);
};
// Comments go, with no kept tags or prefixes: even an include goes, and each half of a revealed
// conditional block goes while the content between them stays.
const Setup kDeleteComments = [](Trimcore& r) { r.setDeleteComments(true); };
// Comments are compressed: white space at both ends goes and runs inside shrink. A comment that
// compressing would end early, by opening with ">" or "->" or by holding another opener, is copied
// as it came.
const Setup kCompressComments = [](Trimcore& r) { r.setCompressComments(true); };
// Comments go, except those whose text starts with one of these prefixes: includes, conditional
// openers and closers, and comments marked with "!". A prefix found later in the comment keeps
// nothing.
const Setup kKeepInstructions = [](Trimcore& r) {
  r.setDeleteComments(true);
  r.setKeptCommentPrefixes({"#", "[if", "<![endif]", "!"});
};
// Compression with "#" comments kept: a kept comment is written as it came, not compressed.
const Setup kCompressKeepingInstructions = [](Trimcore& r) {
  r.setCompressComments(true);
  r.setKeptCommentPrefixes({"#"});
};
// Every classic rule that rewrites markup.
const Setup kRewriteMarkup = [](Trimcore& r) {
  // Colour conversion, quote deletion and comment deletion. The fallback content of iframe,
  // noembed and noframes keeps its quotes, colours and comments, while the markup around it
  // changes.
  kColorsUnquoted(r);
  r.setDeleteComments(true);
};
// P is listed as not compressed: its region must end where the paragraph ends, not at a "</p>"
// inside a script's text.
const Setup kPVerbatim = [](Trimcore& r) { r.addNotCompressTag("p", true); };

// In the white-space rows, a run before a tag goes only where that tag is the edge of a box to a
// parser. Before a tag that the parser ignores, or moves out of a table, the run stays as a single
// character: a line feed if it held a break, a blank otherwise.
const PassCase kCases[] = {
    // White space.
    {"blank and break run becomes one line feed", kNone, "a  \r\n\t b", "a\nb"},
    {"blank run becomes one blank", kNone, "a \t b", "a b"},
    {"white space at both ends of the input goes", kNone, " \r\n <p>x</p> \n ", "<p>x</p>"},
    // A byte order mark is one only at the very start; after white space it
    // is text.
    {"white space before a byte order mark stays", kNone, " \n\xEF\xBB\xBF<p>x", "\n\xEF\xBB\xBF<p>x"},
    {"white space before listed table tags goes", kNone, "<table> <tr> <td> x </td> </tr> </table>",
     "<table><tr><td> x</td></tr></table>"},
    {"break run before an opening td goes", kNone, "<table><tr><td>cell</td>  \n  <td>x",
     "<table><tr><td>cell</td><td>x"},
    // A tag the parser ignores where it stands is no edge of a box.
    {"blank before a stray row end tag stays", kNone, "<!DOCTYPE html><span>a </tr>b</span>",
     "<!DOCTYPE html><span>a </tr>b</span>"},
    {"break run before a stray cell start tag stays", kNone, "<p>cell</td>  \n  <td>x", "<p>cell</td>\n<td>x"},
    {"blanks before stray table tags stay", kNone, "<span>a </td>b <td>c <tr>d </table>e</span>",
     "<span>a </td>b <td>c <tr>d </table>e</span>"},
    {"a break after a stray cell end tag before a table stays", kNone,
     "<b>a</b></td>\n<table>b\n<tr>c<td>d</td></tr></table>", "<b>a</b></td>\n<table>b\n<tr>c<td>d</td></tr></table>"},
    // An element opened in a table outside its cells goes before the
    // table, with the white space in it.
    {"a blank in an element a table moves out stays", kNone, "<table><e> <tr>x", "<table><e> <tr>x"},
    {"a blank in a moved-out element before a section stays", kNone, "<table><span>a <tbody><tr><td>b</table>",
     "<table><span>a <tbody><tr><td>b</table>"},
    {"a blank at the end of a cell still goes", kNone, "<table><tr><td><b>a </td></tr></table>",
     "<table><tr><td><b>a</td></tr></table>"},
    {"blanks before frame tags outside a frameset stay", kNone, "<span>a <frame>b </frame>c</span>",
     "<span>a <frame>b </frame>c</span>"},
    {"white space before frames in a frameset goes", kNone, "<frameset>\n<frame>\n<frame>\n</frameset>",
     "<frameset><frame><frame>\n</frameset>"},
    // In a select the parser ignores every tag but a few: option text
    // runs on past them.
    {"line feed before a paragraph in a select stays", kNone, "<!DOCTYPE html><select><option>x\n<p>y</select>",
     "<!DOCTYPE html><select><option>x\n<p>y</select>"},
    {"line feed before a paragraph end tag in a select stays", kNone,
     "<!DOCTYPE html><select><optgroup><option>x\n</p>y</select>",
     "<!DOCTYPE html><select><optgroup><option>x\n</p>y</select>"},
    {"a table tag ignored in a select opens no table", kNone, "<select><option>x<table></select><b>y</b>\n<tr>z",
     "<select><option>x<table></select><b>y</b>\n<tr>z"},
    {"a cell tag leaves a select in a table", kNone, "<table><tr><td><select><option>x\n<td>y</select></table>",
     "<table><tr><td><select><option>x<td>y</select></table>"},
    {"cell end tags that close a cell take the blank before them", kNone, "<table><tr><td>a </td> </tr> </table>",
     "<table><tr><td>a</td></tr></table>"},
    // Text that a table holds outside its cells lands before the table.
    {"line feed before a table after inline content stays", kNone, "<b>a</b>\n<table>b<tr><td>c</td></tr></table>",
     "<b>a</b>\n<table>b<tr><td>c</td></tr></table>"},
    {"line feed before a table after a block goes", kNone, "<div>a</div>\n<table>b<tr><td>c</td></tr></table>",
     "<div>a</div><table>b<tr><td>c</td></tr></table>"},
    {"line feed after text moved out of a table stays", kNone, "<table>a\n<tr>b<td>c</td></tr></table>",
     "<table>a\n<tr>b<td>c</td></tr></table>"},
    // White space after a formatting element closed by a misnested tag
    // makes the parser rebuild it.
    {"line feed that rebuilds a link stays at the end", kNone, "<!DOCTYPE html><p><a href=\"#\">x</p>\n",
     "<!DOCTYPE html><p><a href=\"#\">x</p>\n"},
    {"line feed that rebuilds bold stays before a paragraph", kNone, "<p><b>x</p>\n<p>y</p>", "<p><b>x</p>\n<p>y</p>"},
    {"a rebuilt element takes the next white space with it", kNone, "<p><b>x</p>y\n<p>z</p>\n", "<p><b>x</p>y<p>z</p>"},
    {"a cell ends what it would rebuild", kNone, "<table><tr><td><p><i>x</p></td>\n</tr></table>\n",
     "<table><tr><td><p><i>x</p></td></tr></table>"},
    {"a rebuilt element inside a cell keeps the white space before the cell's end", kNone,
     "<table><tr><td><p><i>x</p>\n</td></tr></table>", "<table><tr><td><p><i>x</p>\n</td></tr></table>"},
    {"a misnested formatting end tag rebuilds what it closed", kNone, "<b><i>x</b>\n<p>y", "<b><i>x</b>\n<p>y"},
    {"a formatting element closed by its own end tag is not rebuilt", kNone, "<p><b>x</b></p>\n<p>y",
     "<p><b>x</b></p><p>y"},
    // Tags of HTML's text and block elements leave svg and math: the
    // white space before them is foreign text, and what follows is HTML.
    {"a blank in svg text before a paragraph that leaves the svg stays", kNone,
     "<div><svg><text>a <p>b</p></text></svg></div>", "<div><svg><text>a <p>b</p></text></svg></div>"},
    {"a blank in svg text before an svg element named td stays", kNone, "<svg><text>a <td>x</td>b</text></svg>",
     "<svg><text>a <td>x</td>b</text></svg>"},
    {"a blank before a stray row end tag after a paragraph left svg stays", kNone, "<svg><p>a</p><span>b </tr>c</span>",
     "<svg><p>a</p><span>b </tr>c</span>"},
    {"a blank before a stray cell end tag after a paragraph end tag left svg stays", kNone,
     "<svg></p><span>a </td>b</span>", "<svg></p><span>a </td>b</span>"},
    {"a line feed before a table after a br left math stays", kNone,
     "<math><br><b>a</b>\n<table>b<tr><td>c</td></tr></table>",
     "<math><br><b>a</b>\n<table>b<tr><td>c</td></tr></table>"},
    {"a line feed that rebuilds a link after a paragraph left svg stays", kNone,
     "<svg><p>x</p><p><a href=\"#\">y</p>\n", "<svg><p>x</p><p><a href=\"#\">y</p>\n"},
    {"a blank before a stray row end tag in a foreignObject stays", kNone,
     "<svg><foreignObject><span>a </tr>b</span></foreignObject></svg>",
     "<svg><foreignObject><span>a </tr>b</span></foreignObject></svg>"},
    {"a blank before a stray cell end tag in MathML text stays", kNone, "<math><mi><span>a </td>b</span></mi></math>",
     "<math><mi><span>a </td>b</span></mi></math>"},
    {"a self-closed svg element ends at once", kNone, "<p>a<svg/>  <br>b<svg><g/></svg>  <br>c",
     "<p>a<svg/><br>b<svg><g/></svg><br>c"},
    {"break run before br stays a line feed", kNone, "<p>line  \n  <br>", "<p>line\n<br>"},
    {"blank run before br goes", kNone, "<p>line  <br>", "<p>line<br>"},
    {"blank run before a closing br stays", kNone, "<p>a  </br>", "<p>a </br>"},
    {"white space around = goes", kNone, "<a x = y>", "<a x=y>"},
    // A page starts between tags: text before the first tag is text.
    {"text before the first tag keeps its blanks and quotes", kUnquote, "x = \"y\" a=\"\"> <b>z</b>",
     "x = \"y\" a=\"\"> <b>z</b>"},
    // In a tag, "<" after a bare value or name is part of a name that
    // follows; without the blank it would join the value or the name.
    {"blank between a bare value and < stays", kNone, "<meta a = y <p>x", "<meta a=y <p>x"},
    {"blank between a bare name and </ stays", kNone, "<input checked </p>x", "<input checked </p>x"},
    {"blank between a quoted value and < goes", kNone, "<meta a=\"y\" <p>x", "<meta a=\"y\"<p>x"},
    // A tag name that is not finished: white space ends it, and the next
    // "<" starts an attribute, not a longer name.
    {"white space after an unfinished closing tag stays", kNone, "</blockquote\n\n<p>", "</blockquote\n<p>"},
    {"white space after an unfinished closing td stays", kNone, "</td\n<td>", "</td\n<td>"},
    {"white space after an unfinished opening tag stays", kNone, "<div\n<p>", "<div\n<p>"},
    {"white space before </ in a tag stays", kNone, "<div </p>", "<div </p>"},
    // Found by the pass fuzzer: "=" must not join a tag name or a bare value.
    {"white space between a tag name and = stays", kNone, "<p =x>", "<p =x>"},
    {"white space between a lone </ and = stays", kNone, "</ =x", "</ =x"},
    {"white space between a bare value and = stays", kNone, "<a b=x =y>", "<a b=x =y>"},
    {"white space before > stays one blank", kUnquote, "<a href = \"x.html\" >", "<a href=x.html >"},
    // A "=" right after a bare value is part of the value: the white space
    // after it ends the value, and one after a "=" that starts a name ends
    // the name.
    {"a bare value ending in = keeps the blank after it", kNone, "<p title=a= hidden>secret</p>",
     "<p title=a= hidden>secret</p>"},
    {"a query ending in = keeps the next attribute", kNone, "<a href=/search?q= class=big>x</a>",
     "<a href=/search?q= class=big>x</a>"},
    {"a data URL ending in = keeps the alt text", kUnquote, "<img src=data:ACw= alt=\"a dot\">",
     "<img src=data:ACw= alt=\"a dot\">"},
    {"a value that is a = keeps the blank after it", kNone, "<p title== hidden>", "<p title== hidden>"},
    {"a value that is a = after white space", kNone, "<p title= = hidden>", "<p title== hidden>"},
    {"a value ending in = keeps the blank before a =", kNone, "<p title=a= =b>", "<p title=a= =b>"},
    {"a value ending in = before /> keeps its blank", kNone, "<svg><path d=M= /></svg>", "<svg><path d=M= /></svg>"},
    {"a = that starts a name keeps the blank after it", kNone, "<p = x>", "<p = x>"},
    {"a = after a quoted value starts a name", kNone, "<p title=\"a\"= hidden>", "<p title=\"a\"= hidden>"},
    {"a tag name ending in = keeps the blank after it", kNone, "<p= x>y", "<p= x>y"},
    {"a bare value after white space keeps the blank before =", kNone, "<p title= a =b>", "<p title=a =b>"},
    {"a bare value ending in / keeps the next attribute", kUnquote, "<a href=a/ hidden>x</a>",
     "<a href=a/ hidden>x</a>"},
    {"white space around the = of a value goes", kUnquote, "<p a = \"b\" c= d e =f>", "<p a=b c=d e=f>"},

    // Attribute values and quotes.
    {"quotes stay without the switch", kNone, "<a href=\"x\">", "<a href=\"x\">"},
    {"a value with a blank keeps its quotes", kUnquote, "<img alt=\"two words\">", "<img alt=\"two words\">"},
    {"a value with a tab keeps its quotes", kUnquote, "<img alt=\"a\tb\">", "<img alt=\"a\tb\">"},
    {"an empty value keeps its quotes", kUnquote, "<img alt=\"\" src=\"a.png\">", "<img alt=\"\" src=a.png>"},
    {"a value before /> keeps its quotes", kUnquote, "<img src=\"a.png\"/>", "<img src=\"a.png\"/>"},
    {"a value before a stray quote keeps its quotes", kUnquote, "<a href=\"#x\"\">", "<a href=\"#x\"\">"},
    {"a value glued to the next word keeps its quotes", kUnquote, "<a b=\"x\"c>", "<a b=\"x\"c>"},
    {"a value holding = keeps its quotes", kUnquote, "<a href=\"?a=b\">", "<a href=\"?a=b\">"},
    {"a value holding a backtick or quote keeps its quotes", kUnquote, "<a b=\"x`\" c=\"y'\">",
     "<a b=\"x`\" c=\"y'\">"},
    {"a value whose blank would vanish keeps its quotes", kUnquote, "<a href=\"x\" <p>", "<a href=\"x\"<p>"},
    {"a value before = keeps its quotes", kUnquote, "<a b=\"x\" =y>", "<a b=\"x\"=y>"},
    {"a value at the end of input loses its quotes", kUnquote, "<a b=\"x\"", "<a b=x"},
    {"a value before a line break", kUnquote, "<a b=\"x\"\nc=\"y\">", "<a b=x\nc=y>"},
    {"a value cut off by the end of input stays", kUnquote, "<a b=\"x", "<a b=\"x"},
    {"a value across lines is written unchanged", kUnquote, "<a b=\"x\r\n y\">", "<a b=\"x\r\n y\">"},
    // Single quotes come off as double quotes do.
    {"a single-quoted value loses its quotes", kUnquote, "<a b='x' c='y'>", "<a b=x c=y>"},
    {"a single-quoted value keeps them without the switch", kNone, "<a b='x'>", "<a b='x'>"},
    {"a single-quoted value with a blank keeps its quotes", kUnquote, "<a b='x y'>", "<a b='x y'>"},
    {"a single-quoted value holding a double quote keeps its quotes", kUnquote, "<a b='x\"'>", "<a b='x\"'>"},
    {"a single-quoted value before /> keeps its quotes", kUnquote, "<img src='a.png'/>", "<img src='a.png'/>"},
    {"a single-quoted value glued to the next word keeps its quotes", kUnquote, "<a b='x'c>", "<a b='x'c>"},
    {"a single-quoted value after a second = keeps its quotes", kUnquote, "<a href=='x'>", "<a href=='x'>"},
    {"a single-quoted value cut off by the end of input stays", kUnquote, "<a b='x", "<a b='x"},
    {"an empty single-quoted value keeps its quotes", kUnquote, "<img alt='' src='a.png'>", "<img alt='' src=a.png>"},
    {"a value after a second = keeps its quotes", kUnquote, "<a href==\"x\">", "<a href==\"x\">"},
    {"a value after = and = keeps its quotes", kUnquote, "<a href= =\"x\">", "<a href==\"x\">"},
    // Found by the pass fuzzer: quotes after a "=" that opens no value are
    // part of a name or a bare value.
    {"quotes after a = that starts a name stay", kUnquote, "<p =\"a\" b=\"c\">", "<p =\"a\" b=c>"},
    {"quotes after a = after a quoted value stay", kUnquote, "<p x=\"a\"=\"b\">", "<p x=\"a\"=\"b\">"},
    {"quotes inside a bare value stay", kUnquote, "<p x= c=\"d\" e=a=\"f\">", "<p x=c=\"d\" e=a=\"f\">"},

    // Colours.
    {"hex colour becomes its name", kColors, "<font color=\"#FF0000\">", "<font color=\"red\">"},
    {"hex colour becomes its name, unquoted", kColorsUnquoted, "<font color=\"#ff0000\">", "<font color=red>"},
    {"a name in capitals", kColorsUnquoted, "<font COLOR=RED>", "<font COLOR=red>"},
    {"three digits mean doubled digits", kColors, "<font color=#F00>", "<font color=red>"},
    {"a longer form is never written", kColors, "<font color=#FFF>", "<font color=#FFF>"},
    {"no name: six upper-case digits", kColors, "<font color=#aabbcc>", "<font color=#AABBCC>"},
    {"a seven-letter name loses to hex", kColors, "<font color=fuchsia>", "<font color=#FF00FF>"},
    {"other digit counts stay", kColors, "<font color=#1FF0000 x=#FF00>", "<font color=#1FF0000 x=#FF00>"},
    {"not a colour attribute", kColors, "<a title=#FF0000>", "<a title=#FF0000>"},
    {"a name of a colour attribute's length and first letter is none", kColors, "<a class=#FF0000>",
     "<a class=#FF0000>"},
    {"a colour cut off by the end of input stays", kColors, "<font color=\"#FF0000", "<font color=\"#FF0000"},
    {"a colour in single quotes", kColors, "<font color='#FF0000'>", "<font color='red'>"},
    {"a colour in single quotes, unquoted", kColorsUnquoted, "<font color='#ff0000'>", "<font color=red>"},

    // Removed and renamed tags.
    {"removed tags keep the blanks beside them", kDeleteFont, "a <font size=2>b</font> c", "a b c"},
    {"a removed empty tag", kDeleteFont, "<font/>x", "x"},
    {"a removed tag without an end keeps the next tag", kDeleteFont, "<p><font a=b<i>x", "<p><i>x"},
    // A removed tag stays where the text on its sides would become markup.
    {"a removed tag between < and a letter stays", kDeleteFont, "<p><<font>b>", "<p><<font>b>"},
    {"a removed closing tag between < and a letter stays", kDeleteFont, "<p><</font>b>", "<p><</font>b>"},
    {"a removed tag between < and / stays", kDeleteFont, "<p>a<<font color=red>/b>", "<p>a<<font color=red>/b>"},
    {"a removed tag inside a reference stays", kDeleteFont, "<p>&am<font>p; &<font>#60;", "<p>&am<font>p; &<font>#60;"},
    {"a removed tag between <! and -- stays", kDeleteFont, "<p>a<!<font>--b", "<p>a<!<font>--b"},
    {"a removed tag after < and a written blank goes", kDeleteFont, "<p>< <font>b>", "<p>< b>"},
    {"a removed tag before a tag goes", kDeleteFont, "<p><<font><font>b>", "<p><<font>b>"},
    {"a removed tag after a letter goes", kDeleteFont, "<p>a<font>b</font>c", "<p>abc"},
    {"a removed tag in any letter case", kDeleteFont, "a <FonT>b</fONT> c", "a b c"},
    {"a removed tag of a long name, in capitals",
     [](Trimcore& r) { r.addDeletingTag("a-custom-element-whose-name-is-long", true); },
     "<A-CUSTOM-ELEMENT-WHOSE-NAME-IS-LONG>b</a-custom-element-whose-name-is-long>", "b"},
    {"a tag one letter away from a removed tag stays", kDeleteFont, "<fort>b</fort>", "<fort>b</fort>"},
    {"renamed tags", kBToStrong, "<B>x</B>", "<strong>x</strong>"},
    {"a renamed closing tag without >", kBToStrong, "<p></B >", "<p></strong> >"},

    // Regions copied unchanged.
    {"pre region", kPreVerbatim, "<pre class=x>  a\r\n  b</pre>  c", "<pre class=x>  a\r\n  b</pre> c"},
    {"pre region ends at a closing tag in capitals", kPreVerbatim, "<pre>a  b</PRE>  c", "<pre>a  b</PRE> c"},
    {"rules do not apply inside a region",
     [](Trimcore& r) {
       // The region plus font removal, comment deletion and quote deletion, each of which would
       // change the region's content if it reached it.
       kPreVerbatim(r);
       kDeleteFont(r);
       r.setDeleteComments(true);
       r.setDeleteQuotes(true);
     },
     "<pre> <font a=\"b\"> <!-- c --> </pre>", "<pre> <font a=\"b\"> <!-- c --> </pre>"},

    // The fallback markup of iframe, noembed and noframes is text to a
    // parser: copied as it came, whatever the rules say; their start tags
    // go through the rules.
    {"iframe content is copied as it came", kRewriteMarkup,
     "<iframe src=\"x.html\"><p class=\"fb\">Your browser  does not <!-- c --> <font color=\"#FF0000\">x</font>"
     "</p></iframe>  <b class=\"a\">y</b>",
     "<iframe src=x.html><p class=\"fb\">Your browser  does not <!-- c --> <font color=\"#FF0000\">x</font>"
     "</p></iframe> <b class=a>y</b>"},
    {"noembed content is copied as it came", kRewriteMarkup, "<noembed><p class=\"a\">x  y <!-- c --></noembed>  z",
     "<noembed><p class=\"a\">x  y <!-- c --></noembed> z"},
    {"noframes content is copied as it came", kRewriteMarkup,
     "<NOFRAMES><p class=\"a\">x  y</p></NoFrames>  <b class=\"a\">z</b>",
     "<NOFRAMES><p class=\"a\">x  y</p></NoFrames> <b class=a>z</b>"},
    {"a self-closing iframe holds text all the same", kRewriteMarkup, "<iframe/>  <b class=\"a\">x</b></iframe>  y",
     "<iframe/>  <b class=\"a\">x</b></iframe> y"},
    {"iframe text ends at the first iframe end tag", kRewriteMarkup,
     "<iframe><iframe>  a</iframe>  <b class=\"a\">x</b></iframe>",
     "<iframe><iframe>  a</iframe> <b class=a>x</b></iframe>"},
    {"an iframe never closed is copied to the end", kRewriteMarkup, "<iframe>  <b class=\"a\">",
     "<iframe>  <b class=\"a\">"},
    {"a removed iframe leaves its content to the rules",
     [](Trimcore& r) {
       // Deleting the iframe tags leaves their content outside any iframe, so the rules shrink its
       // quotes and white space.
       kRewriteMarkup(r);
       r.addDeletingTag("iframe", true);
     },
     "<iframe><b class=\"a\">x  y</b></iframe>", "<b class=a>x y</b>"},
    // Without scripts a parser reads noscript's inside as markup.
    {"noscript content goes through the rules", kRewriteMarkup, "<noscript><p class=\"a\">x  y</p></noscript>",
     "<noscript><p class=a>x y</p></noscript>"},

    // White space that browsers keep, whatever the tag lists say.
    {"xmp keeps its white space", kNone, "<xmp>  a\n  b</xmp>  c", "<xmp>  a\n  b</xmp> c"},
    {"listing keeps its white space", kNone, "<LISTING>  a  b</listing>  c", "<LISTING>  a  b</listing> c"},
    {"plaintext keeps its white space to the end", kNone, "<plaintext>  a </plaintext>  b",
     "<plaintext>  a </plaintext>  b"},
    {"pre keeps its white space without a tag list", kNone, "<pre>  a  b</pre>  c", "<pre>  a  b</pre> c"},
    {"a pre nested in a pre", kPreVerbatim, "<pre>a<pre> b </pre>  c  </pre>  d", "<pre>a<pre> b </pre>  c  </pre> d"},
    {"a style with white-space: pre", kNone, "<dt style=\"white-space:pre\">  a  b</dt>  c",
     "<dt style=\"white-space:pre\">  a  b</dt> c"},
    {"a style with white-space: pre on an element of a long name", kNone,
     "<Custom-Element-Of-A-Name-Longer-Than-Most style=\"white-space:pre\">  a  b"
     "</custom-element-of-a-name-longer-than-most>  c",
     "<Custom-Element-Of-A-Name-Longer-Than-Most style=\"white-space:pre\">  a  b"
     "</custom-element-of-a-name-longer-than-most> c"},
    {"a style with pre-wrap among others", kNone,
     "<div class=x style=\"color: red; White-Space: pre-wrap\"> a  b</div>",
     "<div class=x style=\"color: red; White-Space: pre-wrap\"> a  b</div>"},
    {"a style with pre-line, unquoted", kNone, "<p style=white-space:pre-line> a  b</p> ",
     "<p style=white-space:pre-line> a  b</p>"},
    {"a style with break-spaces, single-quoted", kNone, "<span style='white-space : break-spaces'> a  b</span>",
     "<span style='white-space : break-spaces'> a  b</span>"},
    {"a style region counts nested tags of its name", kNone,
     "<div style=\"white-space:pre\"><div> a </div>  b  </div>  c",
     "<div style=\"white-space:pre\"><div> a </div>  b  </div> c"},
    {"a style region waits for an explicit end tag", kNone, "<dt style=\"white-space:pre\"> a <dt> b  </dt>  c",
     "<dt style=\"white-space:pre\"> a <dt> b  </dt>  c"},
    {"a textarea in a style region holds its end tag as text", kNone,
     "<div style=\"white-space:pre\"><textarea></div>  x</textarea>  y  </div>  z",
     "<div style=\"white-space:pre\"><textarea></div>  x</textarea>  y  </div> z"},
    // A region of a user's list ends where its element does, not at its end
    // tag inside a script.
    {"a listed p region waits past a script", kPVerbatim,
     "<div><p>a  b<script>var s = \"</p>\";  x  =  1;</script>  c  </p>  <b>d  e</b></div>",
     "<div><p>a  b<script>var s = \"</p>\";  x  =  1;</script>  c  </p> <b>d e</b></div>"},
    {"a script in a listed region ends at its own end tag", kPVerbatim, "<p><script>a  b</SCRIPT>  c  <b>d</b></p>  e",
     "<p><script>a  b</SCRIPT>  c  <b>d</b></p> e"},
    {"a style with white-space: normal changes nothing", kNone, "<dt style=\"white-space:normal\">  a  b</dt>",
     "<dt style=\"white-space:normal\"> a b</dt>"},
    {"a style on a void element starts no region", kNone, "<br style=\"white-space:pre\">  a  b",
     "<br style=\"white-space:pre\"> a b"},
    {"white-space in text is no style", kNone, "<p>style=\"white-space:pre\"  a", "<p>style=\"white-space:pre\" a"},

    // Comments.
    {"a comment hiding a kept tag stays", kDeleteCommentsKeepScript, "<p><!--<script>x</script>-->",
     "<p><!--<script>x</script>-->"},
    {"a plain comment goes", kDeleteCommentsKeepScript, "<p><!-- note -->", "<p>"},
    {"blanks on both sides of a removed comment stay", kDeleteCommentsKeepScript, "<p>a <!-- x --> b", "<p>a  b"},
    {"conditional comment kept for link", kDeleteCommentsKeepLink, "<p><!--[if IE]><link rel=x><![endif]-->",
     "<p><!--[if IE]><link rel=x><![endif]-->"},
    {"conditional comment without a kept tag goes", kDeleteCommentsKeepLink, "<p><!--[if IE]><b>x</b><![endif]-->",
     "<p>"},
    {"script hidden in a comment", kDeleteComments, "<script><!-- var a = 1; --></script>", "<script></script>"},
    {"script region keeps its comment",
     [](Trimcore& r) {
       // Comment deletion with script listed as copied unchanged: the comment inside the script
       // stays, while kDeleteComments alone removes it.
       r.setDeleteComments(true);
       r.addNotCompressTag("script", true);
     },
     "<script><!-- var a = 1; --></script>", "<script><!-- var a = 1; --></script>"},
    {"compressed comment", kCompressComments, "<p><!--   a   =   b   -->", "<p><!--a=b-->"},
    // A parser reads the rest of the page as a comment.
    {"compressed comment cut off by the end of input", kCompressComments, "<p><!--abc--", "<p><!--abc--"},
    {"compressed comment cut off after one dash", kCompressComments, "<p>a  b<!-- x  y -", "<p>a b<!-- x  y -"},
    {"deleted comment cut off by the end of input", kDeleteComments, "<p>a  b<!-- x-", "<p>a b<!-- x-"},
    {"deleted comment cut off after its dashes", kDeleteComments, "<p>a<!-- x -- y", "<p>a<!-- x -- y"},
    {"deleted comment cut off without dashes", kDeleteComments, "<p>a<!-- x", "<p>a<!-- x"},
    {"compressed script comment", kCompressComments, "<script><!--\r\n var a = 1;\r\n if (a<b) x(); //-->",
     "<script><!--var a=1;\nif (a<b) x(); //-->"},
    {"short comments", kCompressComments, "<p><!--><!--->", "<p><!----><!---->"},
    // Found by the pass fuzzer: compressing must not end a comment early.
    {"a compressed comment that would open with > stays", kCompressComments, "<p><!-- >x-->", "<p><!-- >x-->"},
    {"a compressed comment that would open with -> stays", kCompressComments, "<p><!-- ->x-->", "<p><!-- ->x-->"},
    {"a compressed comment whose quotes would close it stays",
     [](Trimcore& r) {
       // If the quotes came off inside the comment, x="--"> would read as x=-->, which a parser
       // takes as the comment's end; so the comment is copied as it came.
       r.setCompressComments(true);
       r.setDeleteQuotes(true);
     },
     "<p><!--<a x=\"--\">z-->w", "<p><!--<a x=\"--\">z-->w"},
    {"a compressed comment holding an open comment stays", kCompressComments, "<p><!-- a><!-- b -->",
     "<p><!-- a><!-- b -->"},
    {"a comment whose inside ends in an open comment stays", kCompressComments, "<p><!-- a><!-- b --->",
     "<p><!-- a><!-- b --->"},
    // "</" and white space open a bogus comment; "</" at the end is text.
    {"white space after </ at the end stays", kNone, "<p>a</p></\t", "<p>a</p></ "},
    {"a line break after </ at the end stays", kNone, "<p>a</\n\n", "<p>a</\n"},
    // Text that the automaton would cut otherwise than a parser goes out as
    // it came, and what follows its end tag is read as usual.
    {"a script's <!-- hides no end tag", kNone, "<script><!--</script><p>a  b</p>", "<script><!--</script><p>a b</p>"},
    {"a script's escaped text", kNone, "<script>var re=/^<!--/;for(var i=n;i--;){f(i)}</script>\n<p>a  b</p>",
     "<script>var re=/^<!--/;for(var i=n;i--;){f(i)}</script><p>a b</p>"},
    {"a script's <script> inside <!--", kNone, "<script><!--<script></script>x  y</script>z--></script><p>a  b</p>",
     "<script><!--<script></script>x  y</script>z--></script><p>a b</p>"},
    {"a script cut off inside its comment", kNone, "<p>a  b<script><!-- x  y", "<p>a b<script><!-- x  y"},
    {"a script's a<b", kNone, "<script>if(a<b)c()</script>\n<p>x  y</p>", "<script>if(a<b)c()</script><p>x y</p>"},
    {"a style's <!-- is text", kNone, "<style>\n<!--\n:root { --brand: red }\n</style><p>a  b</p>",
     "<style>\n<!--\n:root { --brand: red }\n</style><p>a b</p>"},
    {"a title's a<b", kNone, "<title>a<b  c</title><p>x  y", "<title>a<b  c</title><p>x y"},
    // Found by the pass fuzzer: a removed comment must not join text into a
    // tag or a character reference.
    {"a comment right after < stays", kDeleteComments, "<p>a<<!--x-->!--y-->", "<p>a<<!--x-->!--y-->"},
    {"a comment inside a character reference stays", kDeleteComments, "<p>&am<!--x-->p; &<!---->#1;",
     "<p>&am<!--x-->p; &<!---->#1;"},
    {"a comment between two bytes of a UTF-8 character stays", kDeleteComments,
     "<p>a\xC8<!-- x -->\x90"
     "b",
     "<p>a\xC8<!-- x -->\x90"
     "b"},
    {"a comment between <! and -- stays", kDeleteComments, "<p>a<!<!--x-->--b", "<p>a<!<!--x-->--b"},
    {"a comment inside a reference after a removed comment stays", kDeleteComments, "<p>&am<!--x--><!--y-->p;",
     "<p>&am<!--y-->p;"},
    {"a comment after < before a blank goes", kDeleteComments, "<p>a<<!--x--> b", "<p>a< b"},
    {"a comment after < and white space goes", kDeleteComments, "<p>< <!--x-->b>", "<p>< b>"},
    // Comments that are instructions stay as they came.
    {"a server-side include stays", kKeepInstructions, "<p><!--#include virtual=\"/x.html\" -->  <!-- note -->",
     "<p><!--#include virtual=\"/x.html\" --> "},
    {"a server-side echo stays", kKeepInstructions, "<p><!--#echo var=\"DATE_LOCAL\" -->",
     "<p><!--#echo var=\"DATE_LOCAL\" -->"},
    {"a conditional comment stays", kKeepInstructions, "<!--[if lt IE 9]><script src=x.js></script><![endif]-->",
     "<!--[if lt IE 9]><script src=x.js></script><![endif]-->"},
    // A downlevel-revealed conditional comment is two whole comments to a
    // parser, with content between them.
    {"content between revealed conditional comments stays", kKeepInstructions, "<!--[if !IE]><!--><p>x<!--<![endif]-->",
     "<!--[if !IE]><!--><p>x<!--<![endif]-->"},
    {"content between revealed conditional comments stays when they go", kDeleteComments,
     "<!--[if !IE]><!--><p>x<!--<![endif]-->", "<p>x"},
    {"content between revealed conditional comments stays when the end goes",
     [](Trimcore& r) {
       // Comments go, except those that start with "[if". The opener of the revealed block stays
       // while its closer "<!--<![endif]-->" goes, and the content between them stays.
       r.setDeleteComments(true);
       r.setKeptCommentPrefixes({"[if"});
     },
     "<!--[if !IE]><!--><p>x<!--<![endif]-->", "<!--[if !IE]><!--><p>x"},
    {"content between revealed conditional comments with blanks stays", kDeleteComments,
     "<div><!--[if !IE]> --> <p>x</p> <!-- <![endif]--></div>", "<div><p>x</p> </div>"},
    {"a revealed conditional block keeps the html start tag", kDeleteComments,
     "<!--[if gt IE 8]><!--><html class=\"no-js\"><!--<![endif]--><p>x", "<html class=\"no-js\"><p>x"},
    {"a hidden conditional block goes whole", kDeleteComments, "<p>a<!--[if IE]><p>x<![endif]-->b", "<p>ab"},
    {"a downlevel-revealed block is markup", kDeleteComments, "<![if !IE]><p>x<![endif]>", "<![if !IE]><p>x<![endif]>"},
    {"a comment kept on purpose stays", kKeepInstructions, "<!--! (c) Someone, MIT licence -->",
     "<!--! (c) Someone, MIT licence -->"},
    {"a comment before a short comment keeps its text", kCompressComments, "<p><!--a--><!-->", "<p><!--a--><!---->"},
    {"a prefix later in the comment keeps nothing", kKeepInstructions, "<p><!-- #1 -->", "<p>"},
    {"a kept comment is not compressed", kCompressKeepingInstructions, "<p><!--#include  file=\"a b\"  -->",
     "<p><!--#include  file=\"a b\"  -->"},
    {"without kept prefixes an include goes", kDeleteComments, "<p><!--#include virtual=\"x\" -->", "<p>"},
    {"comments stay without the switches", kNone, "<p><!--  a  -->", "<p><!--  a  -->"},
    // A parser ends a comment at "--!>": a kept one is kept up to there.
    {"a server-side include ended by --!> stays", kKeepInstructions, "<p>a<!--#include virtual=\"x\" --!> y -->c</p>",
     "<p>a<!--#include virtual=\"x\" --!> y -->c</p>"},
    {"a conditional comment ended by --!> stays", kKeepInstructions, "<p>a<!--[if IE]> x --!> y -->c",
     "<p>a<!--[if IE]> x --!> y -->c"},
    {"a comment kept on purpose ended by --!> stays", kKeepInstructions, "<p>a<!--! x --!>  <!-- y -->c",
     "<p>a<!--! x --!> c"},
    {"a kept comment ended by --!> is not compressed", kCompressKeepingInstructions, "<p><!--#x  a --!>b",
     "<p><!--#x  a --!>b"},
    {"a comment ended by --!> ends there", kDeleteComments, "<p><!-- x --!>b<!-- y -->", "<p>b"},
    {"a compressed comment ended by --!> is written as it came", kCompressComments, "<p><!--  x  --!>b",
     "<p><!--  x  --!>b"},
};

// Each row runs optimize with its setup and must give the exact text; these rows have no meaning
// check.
TEST(OptimizingPassTest, RewritesAsTheRulesSay) {
  for (const PassCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(optimize(c.setup, c.input), c.output);
  }
}

TEST(OptimizingPassTest, DeeplyNestedCommentsEndInACopy) {
  // Every comment here is cut off by the end of input and holds the next
  // one; beyond a fixed depth the rest is copied instead of compressed. The
  // whole is one comment, so no "-->" may close it before the end.
  std::string input = "<p>";
  // 5000 openers, each "<!-- a >" with no "-->", so everything after "<p>" is one comment that the
  // end of the input cuts off.
  for (int i = 0; i < 5000; ++i) input += "<!-- a >";
  // Two dashes at the very end, like a comment end without its ">".
  input += "--";
  const std::string output = optimize(kCompressComments, input);
  // The output starts as the input does: the outer comment is kept, not removed.
  EXPECT_EQ(output.substr(0, 7), "<p><!--");
  // Two whole openers side by side, each with its blanks, can only come from the copied part,
  // since compressing removes the blank after "<!--".
  EXPECT_NE(output.find("<!-- a ><!-- a >"), std::string::npos);
  // A "-->" is allowed only as the last three bytes of the output, where it would close the single
  // comment at the end.
  const std::size_t close = output.find("-->");
  EXPECT_TRUE(close == std::string::npos || close == output.size() - 3) << close;
}

TEST(OptimizingPassTest, InputWithAByteZeroIsRefusedBeforeAnyOutput) {
  // A scratch directory for the input and output files.
  trimlet_test::TempDir dir;
  const std::string in = dir / "in.html";
  const std::string out = dir / "out.html";
  // The count form keeps the byte zero, where a C string would end. "<p>a" is four bytes, so the
  // zero sits at offset 4, as the expected message says.
  trimlet_test::writeFile(in, std::string("<p>a\0b", 6));
  // Reads the whole file before the pass starts.
  cpp_ptk::FileStringProviderFullRead source(in);
  Trimcore rules;
  try {
    // The overload that takes an output path and writes to the file named out.
    rules.process(source, out);
    // Reached only when process did not throw.
    FAIL() << "no exception";
  } catch (const cpp_ptk::Exception& e) {
    // Code 1, with a message that gives the offset of the first zero.
    EXPECT_EQ(e.getCode(), 1);
    EXPECT_EQ(e.getMessage(), "Lexical Error : the input holds a byte 0 at offset 4: binary data, not text");
  }
  // The output file must not exist: the input is checked before anything is written.
  EXPECT_FALSE(lib::fileExists(out));
  // The overload that takes the input as a string refuses it as well; again the count form keeps
  // the zero.
  EXPECT_THROW(rules.process(std::string("a\0b", 3)), cpp_ptk::Exception);
}

// A case for a sink that fails on one numbered write or at the end of the output.
struct WriteFailureCase {
  const char* name;
  Setup setup;
  std::string input;
  int failAt;  // the write that fails, 1-based; 0 for none
  // Fail when the pass ends the output rather than on a write; the empty input shows that the end
  // is reached even when nothing was written.
  bool failAtFinish;
};

TEST(OptimizingPassTest, AFailedWriteFailsThePass) {
  // failAt counts writes from 1. For "<p>a b</p>" the cases fail the first, the third and the
  // fourth write; in the comment case the second write is the compressed comment.
  const WriteFailureCase cases[] = {
      {"the first write", kNone, "<p>a b</p>", 1, false},
      {"a later write", kNone, "<p>a b</p>", 3, false},
      {"the last write", kNone, "<p>a b</p>", 4, false},
      {"the write of a compressed comment", kCompressComments, "<p><!-- a  b --></p>", 2, false},
      {"the end of the output", kNone, "<p>a b</p>", 0, true},
      {"the end of an empty output", kNone, "", 0, true},
  };
  for (const WriteFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Trimcore for each case, so no setting from one case reaches the next.
    Trimcore rules;
    // The helper's baseline settings come first, then the case's setup on top of them.
    trimlet_test::plainRules(rules);
    if (c.setup) c.setup(rules);
    // Fails on write failAt, or at the end of the output when failAtFinish is set.
    trimlet_test::FailingSink sink(c.failAt, c.failAtFinish);
    try {
      rules.process(c.input, sink);
      FAIL() << "no exception";
    } catch (const lib::LibException& e) {
      // The pass ends with the sink's exception, which carries code 6 and the sink's message.
      EXPECT_EQ(e.getCode(), 6);
      EXPECT_EQ(e.getMessage(), "the test sink failed");
    }
    // The same rules write the whole output into a sink that does not fail.
    trimlet_test::FailingSink whole(0);
    rules.process(c.input, whole);
    // The rules object that just failed must write what optimize writes for the same setup. This
    // checks that the failure left nothing behind in the rules.
    EXPECT_EQ(whole.text, optimize(c.setup, c.input));
  }
}

TEST(OptimizingPassTest, AFailureLeavesTheStoreFlagAsItWas) {
  Trimcore rules;
  trimlet_test::plainRules(rules);
  // Pre is listed as not compressed, so the scanner sets its static f_spaceCRLFStore flag while it
  // is inside the region.
  rules.addNotCompressTag("pre", true);
  // The write inside the region fails, while the flag is set.
  trimlet_test::FailingSink sink(3);
  // The third write fails while the pass is inside the pre.
  EXPECT_THROW(rules.process(std::string("<pre>x y</pre><p>a"), sink), lib::LibException);
  // The flag is static on HTMLScanner, so a value left set would reach every later pass in the
  // process; it must be clear once process has thrown.
  EXPECT_FALSE(HTML::HTMLScanner::f_spaceCRLFStore);
  // A region the input never closes does not leak into the next pass.
  EXPECT_EQ(optimize(rules, "<pre> a"), "<pre> a");
  // The flag is also cleared after a pass that ended inside the region.
  EXPECT_FALSE(HTML::HTMLScanner::f_spaceCRLFStore);
}

}  // namespace
