// Everything the engine knows about an element name, in one table: one row
// per element, a flag per trait. A tag's name becomes an ElementId once, when
// the tag is read; the model of open elements and the rules compare ids and
// ask the table for traits, never a list of names of their own.
//
//   const ElementId id = elementId("TBody");      // ElementId::Tbody
//   if (hasTrait(id, Trait::TableSection)) ...
//   elementName(id);                              // "tbody"
//
// A name that is in no row is ElementId::Other, with no traits: a caller that
// must tell two such names apart keeps their text (see TagName).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ascii.h"
#include "trimlet_export.h"

namespace HTML {

// One flag per trait. Where two rules once kept lists of their own that
// disagreed, the flag is the HTML answer and the rule that differs says so
// where it asks.
struct Trait {
  enum : std::uint32_t {
    // No content and no end tag: area, br, img... and the legacy basefont,
    // bgsound, frame, keygen and param.
    Void = 1u << 0,
    // Read as text up to its own end tag, without character references:
    // script, style and the like; noscript as a browser with scripts reads
    // it; plaintext, which no end tag ends.
    RawText = 1u << 1,
    // Read as text up to its own end tag, with character references:
    // textarea and title.
    EscapableRawText = 1u << 2,
    // Its white space is rendered as written whatever the style sheet says.
    KeepsWhiteSpace = 1u << 3,
    // A formatting element: closing it early makes the parser reopen it.
    Formatting = 1u << 4,
    // A "special" element: it stops the search for an open li, dd or dt.
    Special = 1u << 5,
    // h1 to h6.
    Heading = 1u << 6,
    // Its start tag closes an open p element first (table only outside
    // quirks mode).
    ClosesParagraph = 1u << 7,
    // "</p>" may be left out before its start tag.
    EndsParagraph = 1u << 8,
    // Its end tag closes the elements whose end tags are implied, then the
    // element itself.
    ClosesImplied = 1u << 9,
    // Its end tag is implied by what comes after it: li, p, option...
    Implied = 1u << 10,
    // thead, tbody, tfoot.
    TableSection = 1u << 11,
    // An element that belongs inside a table: caption, col, tr, td...
    TableStructure = 1u << 12,
    // Belongs in head: after the head closed, its start tag reopens it.
    HeadContent = 1u << 13,
    // The model of open elements does not follow it at all.
    StopsModel = 1u << 14,
    // Its start tag in svg or math breaks out of the foreign content.
    LeavesForeign = 1u << 15,
    // A foreign element whose content is read as HTML again (svg's
    // foreignObject, desc and title; MathML's text elements).
    IntegrationPoint = 1u << 16,
    // Ends the button scope, in which an open p is looked for.
    ButtonScope = 1u << 17,
    // Starts foreign content: svg and math.
    ForeignRoot = 1u << 18,
    // Its end tag may be left out somewhere.
    MayOmitEndTag = 1u << 19,
    // Its end tag may be left out at the end of the input.
    OmitsEndAtEnd = 1u << 20,
    // Its start tag may be left out somewhere.
    MayOmitStartTag = 1u << 21,
    // A white-space run right before its tag goes when the classic rules
    // compress white space (br: only a blank before its start tag).
    SpaceBeforeGoes = 1u << 22,
    // Holds attributes whose default the rule for redundant attributes
    // drops: script and style and link's type, form's method.
    RedundantAttributes = 1u << 23,
    // Raw text that goes out as it came, whatever the tag lists say: the
    // fallback markup of iframe, noembed and noframes, which a parser reads
    // as text (xmp and plaintext keep theirs as KeepsWhiteSpace).
    KeepsRawText = 1u << 24,
    // Block-level in the browsers' default style sheet, where the white
    // space between it and a block sibling, or at the start or end of it as
    // a container, renders nothing unless a style sheet says otherwise
    // (details, not summary, whose marker is inline; body and html).
    BlockLevel = 1u << 25,
    // Hidden by the browsers' default style sheet (display: none): white
    // space beside it is as if it were not there.
    RendersNothing = 1u << 26,
  };
};

// The rows, sorted by name: X(Id, "name", traits). The ids follow the
// order of the rows, after ElementId::Other.
// clang-format off
#define TRIMLET_ELEMENTS(X) \
  X(A,             "a",              Trait::Formatting) \
  X(Address,       "address",        Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(AnnotationXml, "annotation-xml", Trait::IntegrationPoint) \
  X(Applet,        "applet",         Trait::Special | Trait::ButtonScope) \
  X(Area,          "area",           Trait::Void | Trait::Special | Trait::RendersNothing) \
  X(Article,       "article",        Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Aside,         "aside",          Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Audio,         "audio",          0) \
  X(B,             "b",              Trait::Formatting | Trait::LeavesForeign) \
  X(Base,          "base",           Trait::Void | Trait::Special | Trait::HeadContent | Trait::RendersNothing) \
  X(Basefont,      "basefont",       Trait::Void | Trait::Special | Trait::HeadContent | Trait::RendersNothing) \
  X(Bgsound,       "bgsound",        Trait::Void | Trait::Special | Trait::HeadContent) \
  X(Big,           "big",            Trait::Formatting | Trait::LeavesForeign) \
  X(Blockquote,    "blockquote",     Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Body,          "body",           Trait::Special | Trait::StopsModel | Trait::LeavesForeign | Trait::MayOmitEndTag | Trait::MayOmitStartTag | Trait::BlockLevel) \
  X(Br,            "br",             Trait::Void | Trait::Special | Trait::LeavesForeign | Trait::SpaceBeforeGoes) \
  X(Button,        "button",         Trait::Special | Trait::ClosesImplied | Trait::ButtonScope) \
  X(Caption,       "caption",        Trait::Special | Trait::TableStructure | Trait::ButtonScope | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd) \
  X(Center,        "center",         Trait::Special | Trait::ClosesParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Code,          "code",           Trait::Formatting | Trait::LeavesForeign) \
  X(Col,           "col",            Trait::Void | Trait::Special | Trait::TableStructure) \
  X(Colgroup,      "colgroup",       Trait::Special | Trait::TableStructure | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::MayOmitStartTag) \
  X(Datalist,      "datalist",       Trait::RendersNothing) \
  X(Dd,            "dd",             Trait::Special | Trait::ClosesParagraph | Trait::ClosesImplied | Trait::Implied | Trait::LeavesForeign | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::BlockLevel) \
  X(Desc,          "desc",           Trait::IntegrationPoint) \
  X(Details,       "details",        Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Dialog,        "dialog",         Trait::ClosesParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Dir,           "dir",            Trait::Special | Trait::ClosesParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Div,           "div",            Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Dl,            "dl",             Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Dt,            "dt",             Trait::Special | Trait::ClosesParagraph | Trait::ClosesImplied | Trait::Implied | Trait::LeavesForeign | Trait::MayOmitEndTag | Trait::BlockLevel) \
  X(Em,            "em",             Trait::Formatting | Trait::LeavesForeign) \
  X(Embed,         "embed",          Trait::Void | Trait::Special | Trait::LeavesForeign) \
  X(Fieldset,      "fieldset",       Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Figcaption,    "figcaption",     Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Figure,        "figure",         Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Font,          "font",           Trait::Formatting | Trait::LeavesForeign) \
  X(Footer,        "footer",         Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(ForeignObject, "foreignobject",  Trait::IntegrationPoint) \
  X(Form,          "form",           Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::RedundantAttributes | Trait::BlockLevel) \
  X(Frame,         "frame",          Trait::Void | Trait::Special | Trait::StopsModel | Trait::SpaceBeforeGoes) \
  X(Frameset,      "frameset",       Trait::Special | Trait::StopsModel) \
  X(H1,            "h1",             Trait::Special | Trait::Heading | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::LeavesForeign | Trait::BlockLevel) \
  X(H2,            "h2",             Trait::Special | Trait::Heading | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::LeavesForeign | Trait::BlockLevel) \
  X(H3,            "h3",             Trait::Special | Trait::Heading | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::LeavesForeign | Trait::BlockLevel) \
  X(H4,            "h4",             Trait::Special | Trait::Heading | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::LeavesForeign | Trait::BlockLevel) \
  X(H5,            "h5",             Trait::Special | Trait::Heading | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::LeavesForeign | Trait::BlockLevel) \
  X(H6,            "h6",             Trait::Special | Trait::Heading | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Head,          "head",           Trait::Special | Trait::StopsModel | Trait::LeavesForeign | Trait::MayOmitEndTag | Trait::MayOmitStartTag) \
  X(Header,        "header",         Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Hgroup,        "hgroup",         Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Hr,            "hr",             Trait::Void | Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Html,          "html",           Trait::Special | Trait::StopsModel | Trait::ButtonScope | Trait::MayOmitEndTag | Trait::MayOmitStartTag | Trait::BlockLevel) \
  X(I,             "i",              Trait::Formatting | Trait::LeavesForeign) \
  X(Iframe,        "iframe",         Trait::RawText | Trait::KeepsRawText | Trait::Special) \
  X(Image,         "image",          Trait::StopsModel) \
  X(Img,           "img",            Trait::Void | Trait::Special | Trait::LeavesForeign) \
  X(Input,         "input",          Trait::Void | Trait::Special) \
  X(Isindex,       "isindex",        Trait::StopsModel) \
  X(Keygen,        "keygen",         Trait::Void | Trait::Special) \
  X(Legend,        "legend",         Trait::BlockLevel) \
  X(Li,            "li",             Trait::Special | Trait::ClosesParagraph | Trait::ClosesImplied | Trait::Implied | Trait::LeavesForeign | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::BlockLevel) \
  X(Link,          "link",           Trait::Void | Trait::Special | Trait::HeadContent | Trait::RedundantAttributes | Trait::RendersNothing) \
  X(Listing,       "listing",        Trait::KeepsWhiteSpace | Trait::Special | Trait::ClosesParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Main,          "main",           Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Marquee,       "marquee",        Trait::Special | Trait::ButtonScope) \
  X(Math,          "math",           Trait::ForeignRoot) \
  X(Menu,          "menu",           Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Meta,          "meta",           Trait::Void | Trait::Special | Trait::HeadContent | Trait::LeavesForeign | Trait::RendersNothing) \
  X(Mi,            "mi",             Trait::IntegrationPoint) \
  X(Mn,            "mn",             Trait::IntegrationPoint) \
  X(Mo,            "mo",             Trait::IntegrationPoint) \
  X(Ms,            "ms",             Trait::IntegrationPoint) \
  X(Mtext,         "mtext",          Trait::IntegrationPoint) \
  X(Nav,           "nav",            Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Nobr,          "nobr",           Trait::Formatting | Trait::LeavesForeign) \
  X(Noembed,       "noembed",        Trait::RawText | Trait::KeepsRawText | Trait::Special | Trait::RendersNothing) \
  X(Noframes,      "noframes",       Trait::RawText | Trait::KeepsRawText | Trait::Special | Trait::HeadContent | Trait::RendersNothing) \
  X(Noscript,      "noscript",       Trait::RawText | Trait::Special | Trait::HeadContent) \
  X(Object,        "object",         Trait::Special | Trait::ButtonScope) \
  X(Ol,            "ol",             Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Optgroup,      "optgroup",       Trait::Implied | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd) \
  X(Option,        "option",         Trait::Implied | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd) \
  X(P,             "p",              Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::Implied | Trait::LeavesForeign | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::SpaceBeforeGoes | Trait::BlockLevel) \
  X(Param,         "param",          Trait::Void | Trait::Special | Trait::RendersNothing) \
  X(Plaintext,     "plaintext",      Trait::RawText | Trait::KeepsWhiteSpace | Trait::Special | Trait::StopsModel) \
  X(Pre,           "pre",            Trait::KeepsWhiteSpace | Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Rb,            "rb",             Trait::Implied | Trait::StopsModel) \
  X(Rp,            "rp",             Trait::Implied | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::RendersNothing) \
  X(Rt,            "rt",             Trait::Implied | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd) \
  X(Rtc,           "rtc",            Trait::Implied | Trait::StopsModel) \
  X(Ruby,          "ruby",           Trait::LeavesForeign) \
  X(S,             "s",              Trait::Formatting | Trait::LeavesForeign) \
  X(Script,        "script",         Trait::RawText | Trait::Special | Trait::HeadContent | Trait::RedundantAttributes | Trait::RendersNothing) \
  X(Search,        "search",         Trait::Special | Trait::ClosesParagraph | Trait::BlockLevel) \
  X(Section,       "section",        Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::BlockLevel) \
  X(Select,        "select",         Trait::Special) \
  X(Small,         "small",          Trait::Formatting | Trait::LeavesForeign) \
  X(Source,        "source",         Trait::Void | Trait::Special) \
  X(Span,          "span",           Trait::LeavesForeign) \
  X(Strike,        "strike",         Trait::Formatting | Trait::LeavesForeign) \
  X(Strong,        "strong",         Trait::Formatting | Trait::LeavesForeign) \
  X(Style,         "style",          Trait::RawText | Trait::Special | Trait::HeadContent | Trait::RedundantAttributes | Trait::RendersNothing) \
  X(Sub,           "sub",            Trait::LeavesForeign) \
  X(Summary,       "summary",        Trait::Special | Trait::ClosesParagraph | Trait::ClosesImplied) \
  X(Sup,           "sup",            Trait::LeavesForeign) \
  X(Svg,           "svg",            Trait::ForeignRoot) \
  X(Table,         "table",          Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ButtonScope | Trait::LeavesForeign | Trait::SpaceBeforeGoes | Trait::BlockLevel) \
  X(Tbody,         "tbody",          Trait::Special | Trait::TableSection | Trait::TableStructure | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::MayOmitStartTag) \
  X(Td,            "td",             Trait::Special | Trait::TableStructure | Trait::ButtonScope | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::SpaceBeforeGoes) \
  X(Template,      "template",       Trait::Special | Trait::HeadContent | Trait::StopsModel | Trait::ButtonScope | Trait::RendersNothing) \
  X(Textarea,      "textarea",       Trait::EscapableRawText | Trait::Special) \
  X(Tfoot,         "tfoot",          Trait::Special | Trait::TableSection | Trait::TableStructure | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd) \
  X(Th,            "th",             Trait::Special | Trait::TableStructure | Trait::ButtonScope | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd) \
  X(Thead,         "thead",          Trait::Special | Trait::TableSection | Trait::TableStructure | Trait::MayOmitEndTag) \
  X(Title,         "title",          Trait::EscapableRawText | Trait::Special | Trait::HeadContent | Trait::IntegrationPoint | Trait::RendersNothing) \
  X(Tr,            "tr",             Trait::Special | Trait::TableStructure | Trait::MayOmitEndTag | Trait::OmitsEndAtEnd | Trait::SpaceBeforeGoes) \
  X(Track,         "track",          Trait::Void | Trait::Special) \
  X(Tt,            "tt",             Trait::Formatting | Trait::LeavesForeign) \
  X(U,             "u",              Trait::Formatting | Trait::LeavesForeign) \
  X(Ul,            "ul",             Trait::Special | Trait::ClosesParagraph | Trait::EndsParagraph | Trait::ClosesImplied | Trait::LeavesForeign | Trait::BlockLevel) \
  X(Var,           "var",            Trait::LeavesForeign) \
  X(Video,         "video",          0) \
  X(Wbr,           "wbr",            Trait::Void | Trait::Special) \
  X(Xmp,           "xmp",            Trait::RawText | Trait::KeepsWhiteSpace | Trait::Special | Trait::ClosesParagraph | Trait::BlockLevel)
// clang-format on

enum class ElementId : std::uint8_t {
  Other,  // a name in no row
#define TRIMLET_ELEMENT_ID(id, name, traits) id,
  TRIMLET_ELEMENTS(TRIMLET_ELEMENT_ID)
#undef TRIMLET_ELEMENT_ID
};

namespace element_table {

struct Row {
  std::string_view name;
  std::uint32_t traits;
};

// Row 0 is ElementId::Other: no name, no traits.
inline constexpr Row kRows[] = {{"", 0},
#define TRIMLET_ELEMENT_ROW(id, name, traits) {name, traits},
                                TRIMLET_ELEMENTS(TRIMLET_ELEMENT_ROW)
#undef TRIMLET_ELEMENT_ROW
};

inline constexpr std::size_t kCount = std::size(kRows);

// The longest name in the table: a longer one is Other without a look.
inline constexpr std::size_t kMaxNameLength = [] {
  std::size_t longest = 0;
  for (const Row& row : kRows) longest = row.name.size() > longest ? row.name.size() : longest;
  return longest;
}();

}  // namespace element_table

// The element of a tag name in any letter case; Other for one in no row.
TRIMLET_API ElementId elementId(std::string_view name);

// The lower-case name of a row; empty for Other.
constexpr std::string_view elementName(ElementId id) { return element_table::kRows[static_cast<std::size_t>(id)].name; }

constexpr std::uint32_t traitsOf(ElementId id) { return element_table::kRows[static_cast<std::size_t>(id)].traits; }

// Whether the element has any of `traits`.
constexpr bool hasTrait(ElementId id, std::uint32_t traits) { return (traitsOf(id) & traits) != 0; }

// A tag name as read, with its element: the text tells apart names that
// are in no row.
struct TagName {
  ElementId id = ElementId::Other;
  // The name as written, in any letter case.
  std::string_view text;

  TagName() = default;
  explicit TagName(std::string_view name) : id(elementId(name)), text(name) {}
  TagName(ElementId id, std::string_view name) : id(id), text(name) {}

  // Whether both are the same name, in any letter case.
  bool is(const TagName& other) const {
    return id == other.id && (id != ElementId::Other || trimlet::equalsIgnoringCase(text, other.text));
  }
};

}  // namespace HTML
