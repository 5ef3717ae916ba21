// The settings document: reading a rule set from "Trimlet" XML and writing
// one back.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "ascii.h"
#include "rules/default_settings.h"
#include "rules/dxml.h"
#include "rules/rule_list.h"
#include "rules/trimcore.h"

namespace HTML {

namespace {

std::string lowered(std::string text) {
  trimlet::asciiLowerInPlace(text);
  return text;
}

// A document that says something the engine cannot read as a setting is
// refused whole: a rule that silently stays on or off is worse than a
// run that does not start.
[[noreturn]] void refuse(const std::string& reason) { throw DXml::Exception(reason); }

// The spellings of a switch: "true" and "false" in any letter case, as the
// engine writes them, or a whole number, 0 for off, as the options dialog
// writes them ("-1" and "0"); white space around it does not count.
std::optional<bool> switchValue(std::string_view text) {
  while (!text.empty() && trimlet::isHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && trimlet::isHtmlSpace(text.back())) text.remove_suffix(1);
  if (trimlet::equalsLowerName(text, "true")) return true;
  if (trimlet::equalsLowerName(text, "false")) return false;
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return digits.find_first_not_of('0') != std::string_view::npos;
}

// The third value of the switch for white space between blocks, in any
// letter case and with white space around it.
bool isAlways(std::string_view text) {
  while (!text.empty() && trimlet::isHtmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && trimlet::isHtmlSpace(text.back())) text.remove_suffix(1);
  return trimlet::equalsLowerName(text, "always");
}

// The attribute `attribute` of `element` read as a switch; `listName`
// names the list that holds the element, if one does.
bool readSwitch(const DXml::Node& element, const char* attribute, const char* listName = nullptr) {
  const std::string text = element.getAttribute(attribute, "");
  if (const std::optional<bool> on = switchValue(text)) return *on;
  refuse("<" + element.name + " " + attribute + "=\"" + text + "\">" +
         (listName ? std::string(" in <") + listName + ">" : std::string()) +
         " means nothing: a switch is true or false, or a number that is 0 for off");
}

// What a tag may be renamed to: the name is written into pages as it
// stands, so it has to read back as one element's name.
bool isElementName(std::string_view name) {
  if (name.empty() || !trimlet::isAsciiLetter(name.front())) return false;
  for (char c : name)
    if (!trimlet::isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '_' && c != '.' && c != ':')
      return false;
  return true;
}

// The values of ReadFilesAs, in the order of trimlet::FileReading.
constexpr const char* kFileReadings[] = {"auto", "fragment", "document"};

// Calls add(entry) for every child of the list element that is named
// `entry` in any letter case, carries the required attributes and is not
// disabled.
template <class Add>
void readList(DXml::Node* root, const char* listName, const char* entryName,
              std::initializer_list<const char*> required, Add add) {
  DXml::Node* list = root->findChild(listName, false);
  if (!list) return;
  for (DXml::Node* entry : list->children) {
    if (lowered(entry->name) != entryName) continue;
    bool complete = true;
    for (const char* attribute : required) complete = complete && entry->hasAttribute(attribute);
    if (!complete) continue;
    if (entry->hasAttribute("enable") && !readSwitch(*entry, "enable", listName)) continue;
    add(*entry);
  }
}

DXml::Node* appendElement(DXml::Node* parent, const char* name) {
  DXml::Node* element = DXml::Node::makeElement(name);
  parent->addChild(element);
  return element;
}

}  // namespace

void Trimcore::loadFromFile(const std::string& path) {
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromFile(path));
  loadFromXML(document->root());
}

void Trimcore::loadDefaults() {
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(defaultSettingsXml()));
  loadFromXML(document->root());
}

void Trimcore::loadFromXML(DXml::Node* root) {
  if (!root) refuse("the settings document holds no element");
  if (lowered(root->name) != "trimlet") {
    refuse("<" + root->name + "> is no settings document: their root element is <Trimlet>");
  }
  clear();

  readList(root, "ColorAttributes", "attribute", {"name"},
           [this](DXml::Node& e) { addColorAttribute(e.getAttribute("name", ""), true); });
  readList(root, "ColorDefinitions", "color", {"name", "value"},
           [this](DXml::Node& e) { addColorDef(e.getAttribute("name", ""), e.getAttribute("value", ""), true); });
  readList(root, "TagsToDelete", "tag", {"name"},
           [this](DXml::Node& e) { addDeletingTag(e.getAttribute("name", ""), true); });
  readList(root, "NotCompressTags", "tag", {"name"},
           [this](DXml::Node& e) { addNotCompressTag(e.getAttribute("name", ""), true); });
  readList(root, "ChangeTags", "tag", {"source", "dest"}, [this](DXml::Node& e) {
    const std::string dest = e.getAttribute("dest", "");
    // An empty name renames nothing, as it always did.
    if (!dest.empty() && !isElementName(dest)) {
      refuse("<tag dest=\"" + dest + "\"> in <ChangeTags> is no element name: a letter, then letters, digits, " +
             "\"-\", \"_\", \".\" or \":\"");
    }
    addChangeTag(e.getAttribute("source", ""), dest, true);
  });
  readList(root, "SuppressedRemoveCommentTags", "tag", {"name"},
           [this](DXml::Node& e) { addSuppressedRemoveCommentTag(e.getAttribute("name", ""), true); });

  // A document without the element keeps no comment for its prefix.
  keptCommentPrefixes.clear();
  readList(root, "KeptCommentPrefixes", "prefix", {"value"}, [this](DXml::Node& e) {
    std::string prefix = e.getAttribute("value", "");
    if (!prefix.empty()) keptCommentPrefixes.push_back(std::move(prefix));
  });

  const std::pair<const char*, bool*> switches[] = {
      {"CompressComments", &compressComments},
      {"DeleteComments", &deleteComments},
      {"DeleteQuotesFromValues", &deleteQuotesFromValues},
      {"ConvertColors", &convertColors},
      {"DeleteDoubleSpaces", &deleteDoubleSpaces},
      {"DeleteCRLF", &deleteCRLF},
  };
  for (const auto& [name, flag] : switches) {
    *flag = true;
    DXml::Node* element = root->findChild(name, false);
    if (element && element->hasAttribute("value")) *flag = readSwitch(*element, "value");
  }

  // These rules came later: a document that does not name one leaves it off.
  for (const trimlet::RuleRow& row : trimlet::kRules) {
    DXml::Node* element = root->findChild(row.element, false);
    // The rule for white space between blocks has a third value: on
    // without the proof from the page's style sheets.
    if (row.rule == trimlet::Rule::kBlockWhiteSpace && element && element->hasAttribute("value") &&
        isAlways(element->getAttribute("value", ""))) {
      setBlockSpaceAlways(true);
      continue;
    }
    setOn(row.rule, element && element->hasAttribute("value") && readSwitch(*element, "value"));
  }
  std::string error;
  DXml::Node* delimiters = root->findChild("TemplateDelimiters", false);
  const std::string text = delimiters && delimiters->hasAttribute("value") ? delimiters->getAttribute("value", "")
                                                                           : std::string(kDefaultFragmentDelimiters);
  if (!setTemplateDelimiters(text, error)) refuse("<TemplateDelimiters value=\"" + text + "\">: " + error);

  // Without the element, the partials rule decides how files are read.
  fileReading = trimlet::FileReading::ByRule;
  if (DXml::Node* reading = root->findChild("ReadFilesAs", false); reading && reading->hasAttribute("value")) {
    const std::string value = lowered(reading->getAttribute("value", ""));
    const auto* const found = std::find(std::begin(kFileReadings), std::end(kFileReadings), value);
    if (found == std::end(kFileReadings)) {
      refuse("<ReadFilesAs value=\"" + reading->getAttribute("value", "") +
             "\"> means nothing: it is auto, fragment or document");
    }
    fileReading = static_cast<trimlet::FileReading>(found - std::begin(kFileReadings));
  }
}

void Trimcore::toXML(DXml::Document* document) {
  DXml::Node* root = DXml::Node::makeElement("Trimlet");
  document->addChild(root);

  DXml::Node* list = appendElement(root, "ColorAttributes");
  for (const std::string& name : colorAttributes) appendElement(list, "attribute")->setAttribute("name", name);

  list = appendElement(root, "ColorDefinitions");
  for (const auto& [name, number] : colorsByName) {
    DXml::Node* color = appendElement(list, "color");
    color->setAttribute("name", name);
    color->setAttribute("value", rgbToHexStr(number));
  }

  const std::pair<const char*, bool TagInfo::*> tagLists[] = {
      {"TagsToDelete", &TagInfo::deleting},
      {"NotCompressTags", &TagInfo::notCompress},
      {"ChangeTags", &TagInfo::change},
      {"SuppressedRemoveCommentTags", &TagInfo::suppressedRemoveComment},
  };
  for (const auto& [listName, flag] : tagLists) {
    list = appendElement(root, listName);
    for (const auto& [name, info] : tags) {
      if (!(info->*flag)) continue;
      DXml::Node* tag = appendElement(list, "tag");
      if (flag == &TagInfo::change) {
        tag->setAttribute("source", name);
        tag->setAttribute("dest", info->tagTo);
      } else {
        tag->setAttribute("name", name);
      }
    }
  }

  // Without prefixes the element is left out, which reads back the same.
  if (!keptCommentPrefixes.empty()) {
    list = appendElement(root, "KeptCommentPrefixes");
    for (const std::string& prefix : keptCommentPrefixes) appendElement(list, "prefix")->setAttribute("value", prefix);
  }

  const std::pair<const char*, bool> switches[] = {
      {"CompressComments", compressComments},
      {"DeleteComments", deleteComments},
      {"DeleteQuotesFromValues", deleteQuotesFromValues},
      {"ConvertColors", convertColors},
      {"DeleteDoubleSpaces", deleteDoubleSpaces},
      {"DeleteCRLF", deleteCRLF},
  };
  for (const auto& [name, on] : switches) appendElement(root, name)->setAttribute("value", on ? "true" : "false");
  for (const trimlet::RuleRow& row : trimlet::kRules) {
    const bool always = row.rule == trimlet::Rule::kBlockWhiteSpace && isBlockSpaceAlways();
    appendElement(root, row.element)->setAttribute("value", always ? "always" : isOn(row.rule) ? "true" : "false");
  }
  appendElement(root, "TemplateDelimiters")->setAttribute("value", getTemplateDelimitersText());
  appendElement(root, "ReadFilesAs")->setAttribute("value", kFileReadings[static_cast<std::size_t>(fileReading)]);
}

}  // namespace HTML
