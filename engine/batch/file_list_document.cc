/*
 * Reads a file-list document into its settings file name, an optional copy destination and its
 * entries. parse (from text) and load (from a file) both build a DXml document and pass its root
 * to fromXML, which raises Refused when CFGFileName, its name attribute or the files element is
 * missing.
 */
#include "batch/file_list_document.h"

#include <memory>

#include "ascii.h"
#include "batch/file_system.h"
#include "rules/dxml.h"

namespace HTML {

FileListDocument FileListDocument::fromXML(DXml::Node* root) {
  FileListDocument order;
  DXml::Node* cfg = root->findChild("CFGFileName", false);
  if (!cfg) throw FileListDocument::Refused("Can not find \"CFGFileName\" node");
  if (!cfg->hasAttribute("name")) throw FileListDocument::Refused("\"CFGFileName\" node hasn't \"name\" attribute");
  order.cfgFileName = cfg->getAttribute("name", "");

  // Only "copyto", exactly, with a folder sends results elsewhere.
  DXml::Node* destination = root->findChild("destination", false);
  // Any other DestinationType, or copyto without DestinationDir, leaves the default Itself with an
  // empty destinationDir.
  if (destination && destination->getAttribute("DestinationType", "") == "copyto" &&
      destination->hasAttribute("DestinationDir")) {
    order.destinationType = OptimizeProcessor::CopyTo;
    order.destinationDir = destination->getAttribute("DestinationDir", "");
  }

  DXml::Node* files = root->findChild("files", false);
  if (!files) throw FileListDocument::Refused("Unknown error");
  order.files = readEntries(files);
  return order;
}

std::vector<FileListDocument::Entry> FileListDocument::readEntries(DXml::Node* files) {
  std::vector<Entry> entries;
  for (DXml::Node* file : files->children) {
    std::string name = file->name;
    // Lowered so that "FILE" or "File" also count as a file entry.
    trimlet::asciiLowerInPlace(name);
    if (name != "file" || !file->hasAttribute("name") || !file->hasAttribute("RootDir") ||
        !file->hasAttribute("LocalDir")) {
      continue;
    }
    entries.push_back(
        {file->getAttribute("name", ""), file->getAttribute("RootDir", ""), file->getAttribute("LocalDir", "")});
  }
  return entries;
}

FileListDocument::Refused::~Refused() = default;

FileListDocument FileListDocument::parse(const std::string& text) {
  std::string trimmed = text;
  // Only the space character is trimmed; tabs and line breaks stay.
  lib::trimSpaces(trimmed);
  // The unique_ptr frees the document on return or when fromXML throws.
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(trimmed));
  return fromXML(document->root());
}

FileListDocument FileListDocument::load(const std::string& path) {
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromFile(path));
  return fromXML(document->root());
}

}  // namespace HTML
