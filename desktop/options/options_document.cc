/*
 * Converts between the settings document and OptionsValues using pugixml. Reading parses the
 * bytes, checks that the root element is <Trimlet>, and fills a fresh OptionsValues through
 * ReadDocument. A value that does not convert throws ConversionError, which ReadOptionsText
 * catches, so the caller's values change only when the whole document reads. Writing builds a new
 * document in a fixed order: lists, the six switches, the later rules in kRules order, the
 * delimiters, the optional elements, then the desktop values. The rule lists are sorted after
 * reading by SortRuleLists, and CheckTemplateDelimiters validates the fragment delimiter text for
 * the dialog.
 */
#include "options/options_document.h"

#include <algorithm>
#include <cstring>

#include <QFile>
#include <pugixml.hpp>

#include "options/color_text.h"
#include "util/xml_util.h"

namespace trimdesk {

namespace {

// Orders keys without regard to case first, then breaks ties case-sensitively, so distinct keys
// never compare equal. "a" before "B" because "a" < "b" once folded; "B" before "b" because they
// fold equal and 'B' (0x42) < 'b' (0x62).
bool KeyLess(const QString& a, const QString& b) {
  const int folded = a.compare(b, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : a.compare(b, Qt::CaseSensitive) < 0;
}

// Reading stops at the first value that does not convert; the reason travels up.
struct ConversionError {
  QString reason;
};

// Whatever text ParseBoolean rejects aborts the whole read; the message names the text, the
// attribute and the element.
bool ReadBool(pugi::xml_node element, const char* attribute) {
  const QString text = AttributeText(element, attribute);
  const std::optional<bool> value = ParseBoolean(text);
  if (!value) {
    throw ConversionError{QStringLiteral("\"%1\" in the attribute %2 of <%3> is not a boolean value")
                              .arg(text, QLatin1String(attribute), QString::fromUtf8(element.name()))};
  }
  return *value;
}

// A missing "enable" attribute means the entry is on; a present one must be a boolean or the read
// fails.
bool ReadEnable(pugi::xml_node entry) { return HasAttribute(entry, "enable") ? ReadBool(entry, "enable") : true; }

// Visits only the children of the section element named entryName, skipping text and comments.
// Entries missing any of the required key attributes are dropped silently rather than failing the
// read. Duplicates are all visited. A missing section visits nothing, so the cleared list stays
// empty.
template <typename Visit>
void ForEachEntry(pugi::xml_node root, const char* section, const char* entryName,
                  std::initializer_list<const char*> keys, Visit visit) {
  const pugi::xml_node list = FindNode(root, section);
  if (!list) return;
  for (pugi::xml_node entry : list.children()) {
    if (entry.type() != pugi::node_element || std::strcmp(entry.name(), entryName) != 0) continue;
    if (std::all_of(keys.begin(), keys.end(), [&entry](const char* key) { return HasAttribute(entry, key); })) {
      visit(entry);
    }
  }
}

// Clearing first makes the list hold exactly the document's entries, and nothing when the section
// is absent.
void ReadTagList(pugi::xml_node root, const char* section, std::vector<NamedRule>& rules) {
  rules.clear();
  ForEachEntry(root, section, "tag", {"name"}, [&rules](pugi::xml_node entry) {
    rules.push_back({ReadEnable(entry), StripTagBrackets(AttributeText(entry, "name"))});
  });
}

// The six older switches default to on: a missing element or a missing value attribute both give
// true; only a present value is parsed.
bool ReadSwitch(pugi::xml_node root, const char* element) {
  const pugi::xml_node node = FindNode(root, element);
  return !node || !HasAttribute(node, "value") || ReadBool(node, "value");
}

// The later rules are off unless their element says otherwise, so that every
// document written before them keeps its meaning.
bool ReadRuleSwitch(pugi::xml_node root, const char* element) {
  const pugi::xml_node node = FindNode(root, element);
  return node && HasAttribute(node, "value") && ReadBool(node, "value");
}

// Whether the element's value is the third one of the switch for white
// space between blocks, "always", in any case.
bool IsAlways(pugi::xml_node root, const char* element) {
  const pugi::xml_node node = FindNode(root, element);
  return node && HasAttribute(node, "value") &&
         AttributeText(node, "value").trimmed().compare(QLatin1String("always"), Qt::CaseInsensitive) == 0;
}

// The blanks that separate delimiters, as the engine counts them.
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; }

// Strips only the five blanks of IsBlank from both ends; a vertical tab, for instance, stays.
QStringView TrimBlanks(QStringView text) {
  while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && IsBlank(text.back())) text.chop(1);
  return text;
}

// Every field is reset to its default before its element is read, so an absent element yields the
// default, not a leftover value.
void ReadDocument(pugi::xml_node root, OptionsValues& values) {
  values.colors.clear();
  ForEachEntry(root, "ColorDefinitions", "color", {"name", "value"}, [&values](pugi::xml_node entry) {
    // A value that does not convert, or a name the engine skips as unsafe in
    // pages, drops its row without a word.
    const QString name = AttributeText(entry, "name");
    std::optional<quint32> value = ColorFromHex(AttributeText(entry, "value"));
    if (value && IsSafeColorName(name)) values.colors.push_back({name, *value});
  });
  values.replaceTags.clear();
  ForEachEntry(root, "ChangeTags", "tag", {"source", "dest"}, [&values](pugi::xml_node entry) {
    values.replaceTags.push_back({StripTagBrackets(AttributeText(entry, "source")),
                                  StripTagBrackets(AttributeText(entry, "dest")), ReadEnable(entry)});
  });
  ReadTagList(root, "NotCompressTags", values.notCompressedTags);
  ReadTagList(root, "TagsToDelete", values.deleteTags);
  ReadTagList(root, "SuppressedRemoveCommentTags", values.suppressedRemoveCommentTags);
  values.colorAttributes.clear();
  ForEachEntry(root, "ColorAttributes", "attribute", {"name"}, [&values](pugi::xml_node entry) {
    values.colorAttributes.push_back({ReadEnable(entry), StripTagBrackets(AttributeText(entry, "name"))});
  });
  // Sorting here keeps the ordering invariant whatever order the file lists its entries in.
  SortRuleLists(values);

  values.removeComments = ReadSwitch(root, "DeleteComments");
  values.compressComments = ReadSwitch(root, "CompressComments");
  values.removeQuotes = ReadSwitch(root, "DeleteQuotesFromValues");
  values.changeColor = ReadSwitch(root, "ConvertColors");
  values.removeDoubleSpaces = ReadSwitch(root, "DeleteDoubleSpaces");
  values.removeCRLF = ReadSwitch(root, "DeleteCRLF");
  // For the block white space rule, "always" turns the rule on and sets blockSpaceAlways together;
  // any other value goes through ReadRuleSwitch like the remaining rules.
  values.blockSpaceAlways = false;
  for (const trimlet::RuleRow& row : trimlet::kRules) {
    if (row.rule == trimlet::Rule::kBlockWhiteSpace && IsAlways(root, row.element)) {
      values.laterRules[row.rule] = values.blockSpaceAlways = true;
      continue;
    }
    values.laterRules[row.rule] = ReadRuleSwitch(root, row.element);
  }
  // A present but empty element gives an engaged empty vector, unlike an absent one, so writing
  // reproduces exactly what was read.
  values.keptCommentPrefixes.reset();
  if (FindNode(root, "KeptCommentPrefixes")) {
    std::vector<NamedRule> prefixes;
    ForEachEntry(root, "KeptCommentPrefixes", "prefix", {"value"}, [&prefixes](pugi::xml_node entry) {
      prefixes.push_back({ReadEnable(entry), AttributeText(entry, "value")});
    });
    values.keptCommentPrefixes = std::move(prefixes);
  }
  // The text is taken as written, without CheckTemplateDelimiters; an element without a value
  // attribute keeps the built-in pairs.
  values.templateDelimiters = QString::fromLatin1(kDefaultTemplateDelimiters);
  if (const pugi::xml_node node = FindNode(root, "TemplateDelimiters"); node && HasAttribute(node, "value")) {
    values.templateDelimiters = AttributeText(node, "value");
  }
  values.readFilesAs.reset();
  if (const pugi::xml_node node = FindNode(root, "ReadFilesAs"); node && HasAttribute(node, "value")) {
    values.readFilesAs = AttributeText(node, "value");
  }

  values.defaultDestination.clear();
  // backup comes from the "enable" attribute of <DefaultDestination> and stays on without it; the
  // writer never emits that attribute.
  values.backup = true;
  if (const pugi::xml_node node = FindNode(root, "DefaultDestination")) {
    if (HasAttribute(node, "enable")) values.backup = ReadBool(node, "enable");
    if (HasAttribute(node, "directory")) values.defaultDestination = AttributeText(node, "directory");
  }
  values.lastOpenDirectory.clear();
  if (const pugi::xml_node node = FindNode(root, "LastOpenDirectory"); node && HasAttribute(node, "directory")) {
    values.lastOpenDirectory = AttributeText(node, "directory");
  }
  // The trimmed text must parse as a whole integer: " 140 " gives 140, while "12.5", "wide" or a
  // number out of int range fail the read.
  values.destWidth = kDefaultDestWidth;
  if (const pugi::xml_node node = FindNode(root, "DestWidth"); node && HasAttribute(node, "value")) {
    bool isInteger = false;
    const QString text = AttributeText(node, "value");
    values.destWidth = text.trimmed().toInt(&isInteger);
    if (!isInteger) throw ConversionError{QStringLiteral("\"%1\" in <DestWidth> is not an integer").arg(text)};
  }
}

// List entries write "True"/"False", while switches are written as "-1"/"0" by WriteSwitch.
const char* EnableText(bool enable) { return enable ? "True" : "False"; }

void WriteTagList(pugi::xml_node root, const char* section, const std::vector<NamedRule>& rules) {
  pugi::xml_node list = root.append_child(section);
  for (const NamedRule& rule : rules) {
    pugi::xml_node tag = list.append_child("tag");
    SetAttribute(tag, "name", rule.name);
    tag.append_attribute("enable").set_value(EnableText(rule.enable));
  }
}

void WriteSwitch(pugi::xml_node root, const char* element, bool on) {
  root.append_child(element).append_attribute("value").set_value(on ? "-1" : "0");
}

}  // namespace

bool operator==(const ColorDefinition& a, const ColorDefinition& b) { return a.name == b.name && a.value == b.value; }
bool operator==(const ReplaceTagRule& a, const ReplaceTagRule& b) {
  return a.replaceTag == b.replaceTag && a.with == b.with && a.enable == b.enable;
}
bool operator==(const NamedRule& a, const NamedRule& b) { return a.enable == b.enable && a.name == b.name; }
// The defaulted comparison covers every member in order, including backup, the optional fields and
// the three desktop values.
bool OptionsValues::operator==(const OptionsValues&) const = default;

// Stable sorts keep entries with equal keys (exact duplicates, since KeyLess separates case
// variants) in their existing order. For example, names "b", "A", "a" become "A", "a", "b".
// Colours sort by name, replace rules by their source tag; keptCommentPrefixes is not sorted.
void SortRuleLists(OptionsValues& values) {
  std::stable_sort(values.colors.begin(), values.colors.end(),
                   [](const ColorDefinition& a, const ColorDefinition& b) { return KeyLess(a.name, b.name); });
  std::stable_sort(
      values.replaceTags.begin(), values.replaceTags.end(),
      [](const ReplaceTagRule& a, const ReplaceTagRule& b) { return KeyLess(a.replaceTag, b.replaceTag); });
  for (std::vector<NamedRule>* rules :
       {&values.notCompressedTags, &values.deleteTags, &values.suppressedRemoveCommentTags, &values.colorAttributes}) {
    std::stable_sort(rules->begin(), rules->end(),
                     [](const NamedRule& a, const NamedRule& b) { return KeyLess(a.name, b.name); });
  }
}

// Each ";"-separated pair, once trimmed, must be a leading run without blanks followed by a
// non-empty closing run without blanks. Empty parts are skipped, so "" and "<? ?>;;{{ }}" pass.
// "{{" fails because its closing part is empty, and "<% %> x" fails because its closing part "%>
// x" contains a blank.
std::optional<QString> CheckTemplateDelimiters(const QString& text) {
  for (QStringView part : QStringView(text).split(u';')) {
    const QStringView pair = TrimBlanks(part);
    if (pair.isEmpty()) continue;
    qsizetype split = 0;
    while (split < pair.size() && !IsBlank(pair[split])) ++split;
    const QStringView close = TrimBlanks(pair.sliced(split));
    if (close.isEmpty() || std::any_of(close.begin(), close.end(), IsBlank)) {
      return QStringLiteral("\"%1\" is not an opening and a closing part separated by a blank").arg(pair);
    }
  }
  return std::nullopt;
}

// Parse failures report pugixml's description with the byte offset where parsing stopped.
std::optional<QString> ReadOptionsText(const QByteArray& xml, OptionsValues& values) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xml.constData(), size_t(xml.size()));
  if (!parsed) {
    return QStringLiteral("%1 at byte %2").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset);
  }
  if (!document.document_element()) return QStringLiteral("the document has no root element");
  // The engine refuses any other document, a saved file list among them.
  const QString root = QString::fromUtf8(document.document_element().name());
  // The root name is matched without case, so <trimlet> is accepted too.
  if (root.compare(QLatin1String("Trimlet"), Qt::CaseInsensitive) != 0) {
    return QStringLiteral("<%1> is no settings document: their root element is <Trimlet>").arg(root);
  }
  // Reading into a local and moving it out only on success keeps the caller's values untouched on
  // any failure.
  OptionsValues read;
  try {
    ReadDocument(document.document_element(), read);
  } catch (const ConversionError& error) {
    return error.reason;
  }
  values = std::move(read);
  return std::nullopt;
}

std::optional<QString> ReadOptionsFile(const QString& path, OptionsValues& values) {
  QFile file(path);
  // When the file cannot be opened, Qt's error text is the reason and values stay untouched.
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  return ReadOptionsText(file.readAll(), values);
}

// Lists are written in their current vector order; nothing is sorted here.
QByteArray WriteOptionsText(const OptionsValues& values) {
  pugi::xml_document document;
  document.load_string("<Trimlet></Trimlet>");
  pugi::xml_node root = document.document_element();

  pugi::xml_node colors = root.append_child("ColorDefinitions");
  for (const ColorDefinition& color : values.colors) {
    pugi::xml_node entry = colors.append_child("color");
    SetAttribute(entry, "name", color.name);
    SetAttribute(entry, "value", ColorToHex(color.value));
  }
  pugi::xml_node replaceTags = root.append_child("ChangeTags");
  for (const ReplaceTagRule& rule : values.replaceTags) {
    pugi::xml_node entry = replaceTags.append_child("tag");
    SetAttribute(entry, "source", rule.replaceTag);
    SetAttribute(entry, "dest", rule.with);
    entry.append_attribute("enable").set_value(EnableText(rule.enable));
  }
  WriteTagList(root, "NotCompressTags", values.notCompressedTags);
  WriteTagList(root, "TagsToDelete", values.deleteTags);
  WriteTagList(root, "SuppressedRemoveCommentTags", values.suppressedRemoveCommentTags);
  // Written only when engaged; an engaged empty vector yields an empty element, which reads back
  // as engaged and empty.
  if (values.keptCommentPrefixes) {
    pugi::xml_node prefixes = root.append_child("KeptCommentPrefixes");
    for (const NamedRule& rule : *values.keptCommentPrefixes) {
      pugi::xml_node entry = prefixes.append_child("prefix");
      SetAttribute(entry, "value", rule.name);
      entry.append_attribute("enable").set_value(EnableText(rule.enable));
    }
  }
  pugi::xml_node attributes = root.append_child("ColorAttributes");
  for (const NamedRule& rule : values.colorAttributes) {
    pugi::xml_node entry = attributes.append_child("attribute");
    SetAttribute(entry, "name", rule.name);
    entry.append_attribute("enable").set_value(EnableText(rule.enable));
  }

  WriteSwitch(root, "DeleteComments", values.removeComments);
  WriteSwitch(root, "CompressComments", values.compressComments);
  WriteSwitch(root, "DeleteQuotesFromValues", values.removeQuotes);
  WriteSwitch(root, "ConvertColors", values.changeColor);
  WriteSwitch(root, "DeleteDoubleSpaces", values.removeDoubleSpaces);
  WriteSwitch(root, "DeleteCRLF", values.removeCRLF);
  // "always" is written only while the rule is on. If blockSpaceAlways is set but the rule is off,
  // "0" is written and the flag reads back false.
  for (const trimlet::RuleRow& row : trimlet::kRules) {
    if (row.rule == trimlet::Rule::kBlockWhiteSpace && values.laterRules[row.rule] && values.blockSpaceAlways) {
      root.append_child(row.element).append_attribute("value").set_value("always");
      continue;
    }
    WriteSwitch(root, row.element, values.laterRules[row.rule]);
  }
  // Always written, even when empty; an empty text then reads back as empty, not as the built-in
  // pairs.
  SetAttribute(root.append_child("TemplateDelimiters"), "value", values.templateDelimiters);
  if (values.readFilesAs) SetAttribute(root.append_child("ReadFilesAs"), "value", *values.readFilesAs);

  // backup is not written, so the next read falls back to on unless the file is edited by hand.
  SetAttribute(root.append_child("DefaultDestination"), "directory", values.defaultDestination);
  SetAttribute(root.append_child("LastOpenDirectory"), "directory", values.lastOpenDirectory);
  root.append_child("DestWidth").append_attribute("value").set_value(values.destWidth);
  return XmlText(document);
}

std::optional<QString> WriteOptionsFile(const QString& path, const OptionsValues& values) {
  return WriteFileAtomically(path, WriteOptionsText(values));
}

// If the shipped resource cannot be opened or read, the struct's own defaults are returned,
// because a failed read leaves values untouched.
OptionsValues DefaultOptions() {
  OptionsValues values;
  QFile shipped(QStringLiteral(":/trimdesk/cfg.xml"));
  if (shipped.open(QIODevice::ReadOnly)) ReadOptionsText(shipped.readAll(), values);
  return values;
}

}  // namespace trimdesk
