// Fuzzes the readers of the two XML documents the engine takes: the settings
// document and the file-list document, from text as Trimify and the
// command-line tool receive them.
//
// Checked on every input:
// - Each reader ends with its result or with one of its documented failures
//   (text that is not XML, a list document without its required elements,
//   template delimiters that are no pairs).
// - Settings survive a round trip: a rule set written with toXML and read
//   back has the same tag rules, colour attributes, colour names (by their
//   24-bit value) and switches.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "batch/file_list_document.h"
#include "batch/optimize_processor.h"
#include "fuzz_support.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"

namespace {

constexpr unsigned long kColorMask = 0xFFFFFF;

// What a settings document says, in a form that compares.
std::string describe(const HTML::Trimcore& rules) {
  std::string out;
  for (const auto& [name, info] : rules.getTags()) {
    // An entry without a rule (a renaming to nothing) answers as no entry.
    if (!info->deleting && !info->suppressedRemoveComment && !info->notCompress && !info->change) continue;
    out += "tag " + name + ":" + std::to_string(info->deleting) + std::to_string(info->suppressedRemoveComment) +
           std::to_string(info->notCompress) + std::to_string(info->change) + " " + info->tagTo + "\n";
  }
  for (const std::string& name : rules.getColorAttributes()) out += "attribute " + name + "\n";
  for (const auto& [name, value] : rules.getColorsByName())
    out += "color " + name + "=" + std::to_string(value & kColorMask) + "\n";
  out += std::to_string(rules.isCompressComments()) + std::to_string(rules.isDeleteComments()) +
         std::to_string(rules.isConvertColors()) + std::to_string(rules.isDeleteQuotes());
  return out;
}

void readSettings(DXml::Node* root) {
  HTML::Trimcore rules;
  try {
    rules.loadFromXML(root);
  } catch (const DXml::Exception&) {
    // A document the settings refuse by name: another root, a switch that
    // is neither on nor off, template delimiters that are no pairs.
    return;
  }
  DXml::Document written;
  rules.toXML(&written);
  std::unique_ptr<DXml::Document> reread(DXml::Document::makeFromString(written.toString()));
  HTML::Trimcore again;
  again.loadFromXML(reread->root());
  if (describe(rules) != describe(again)) {
    trimlet_fuzz::fail("settings changed in a round trip:\n" + describe(rules) + "\n---\n" + describe(again));
  }
}

void readFileList(const std::string& text, DXml::Node* root) {
  // The text is read again without its outer blanks, which can change how
  // its first bytes are taken (a byte order mark, say).
  try {
    HTML::FileListDocument::parse(text);
  } catch (const HTML::FileListDocument::Refused&) {
  } catch (const DXml::Parser::Exception&) {
  }
  HTML::OptimizeProcessor processor;
  try {
    processor.loadFromXML(root);
  } catch (const std::invalid_argument&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<DXml::Document> document;
  try {
    document.reset(DXml::Document::makeFromString(text));
  } catch (const DXml::Parser::Exception&) {
    return 0;
  }
  readSettings(document->root());
  readFileList(text, document->root());
  return 0;
}
