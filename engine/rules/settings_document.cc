// The settings document: reading a rule set from "Trimlet" XML and writing
// one back.
#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "ascii.h"
#include "rules/default_settings.h"
#include "rules/dxml.h"
#include "rules/rule_list.h"
#include "rules/trimcore.h"

namespace HTML {

namespace {

// "false" and "0" in any letter case mean off; anything else means on.
bool readsAsOn(std::string value) {
  trimlet::asciiLowerInPlace(value);
  return value != "false" && value != "0";
}

std::string lowered(std::string text) {
  trimlet::asciiLowerInPlace(text);
  return text;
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
    if (entry->hasAttribute("enable") && !readsAsOn(entry->getAttribute("enable", ""))) continue;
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
  clear();
  if (!root || lowered(root->name) != "trimlet") return;

  readList(root, "ColorAttributes", "attribute", {"name"},
           [this](DXml::Node& e) { addColorAttribute(e.getAttribute("name", ""), true); });
  readList(root, "ColorDefinitions", "color", {"name", "value"},
           [this](DXml::Node& e) { addColorDef(e.getAttribute("name", ""), e.getAttribute("value", ""), true); });
  readList(root, "TagsToDelete", "tag", {"name"},
           [this](DXml::Node& e) { addDeletingTag(e.getAttribute("name", ""), true); });
  readList(root, "NotCompressTags", "tag", {"name"},
           [this](DXml::Node& e) { addNotCompressTag(e.getAttribute("name", ""), true); });
  readList(root, "ChangeTags", "tag", {"source", "dest"},
           [this](DXml::Node& e) { addChangeTag(e.getAttribute("source", ""), e.getAttribute("dest", ""), true); });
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
    if (element && element->hasAttribute("value")) *flag = readsAsOn(element->getAttribute("value", ""));
  }

  // These rules came later: a document that does not name one leaves it off.
  for (const trimlet::RuleRow& row : trimlet::kRules) {
    DXml::Node* element = root->findChild(row.element, false);
    setOn(row.rule, element && element->hasAttribute("value") && readsAsOn(element->getAttribute("value", "")));
  }
  std::string error;
  DXml::Node* delimiters = root->findChild("TemplateDelimiters", false);
  const std::string text = delimiters && delimiters->hasAttribute("value") ? delimiters->getAttribute("value", "")
                                                                           : std::string(kDefaultFragmentDelimiters);
  if (!setTemplateDelimiters(text, error)) throw std::invalid_argument("TemplateDelimiters: " + error);

  // Without the element, the partials rule decides how files are read.
  fileReading = trimlet::FileReading::ByRule;
  if (DXml::Node* reading = root->findChild("ReadFilesAs", false); reading && reading->hasAttribute("value")) {
    const std::string value = lowered(reading->getAttribute("value", ""));
    const auto* const found = std::find(std::begin(kFileReadings), std::end(kFileReadings), value);
    if (found == std::end(kFileReadings)) {
      throw std::invalid_argument("ReadFilesAs: \"" + reading->getAttribute("value", "") +
                                  "\" is none of auto, fragment, document");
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
  for (const trimlet::RuleRow& row : trimlet::kRules)
    appendElement(root, row.element)->setAttribute("value", isOn(row.rule) ? "true" : "false");
  appendElement(root, "TemplateDelimiters")->setAttribute("value", getTemplateDelimitersText());
  appendElement(root, "ReadFilesAs")->setAttribute("value", kFileReadings[static_cast<std::size_t>(fileReading)]);
}

}  // namespace HTML
