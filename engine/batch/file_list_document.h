// The file-list document: the work order of a batch and the content of a
// saved list (.fls).
#pragma once

#include <string>
#include <vector>

#include "batch/optimize_processor.h"
#include "trimlet_export.h"

namespace DXml {
class Node;
}

namespace HTML {

struct TRIMLET_API FileListDocument {
  struct Entry {
    std::string name;
    std::string rootDir;
    std::string localDir;
  };

  std::string cfgFileName;
  OptimizeProcessor::DestinationType destinationType = OptimizeProcessor::Itself;
  std::string destinationDir;
  std::vector<Entry> files;

  // Reads a document's text (blanks around it are ignored). XML errors leave
  // as DXml exceptions; a document the engine refuses leaves as
  // FileListDocument::Refused with the reason a host shows.
  static FileListDocument parse(const std::string& text);
  static FileListDocument load(const std::string& path);
  static FileListDocument fromXML(DXml::Node* root);
  // The entries of a "files" element: its "file" children (in any letter
  // case) that have all three attributes; other children are skipped.
  static std::vector<Entry> readEntries(DXml::Node* files);

  class TRIMLET_API Refused {
   public:
    explicit Refused(const std::string& reason) : m_reason(reason) {}
    virtual ~Refused();
    const std::string& getReason() const { return m_reason; }

   private:
    std::string m_reason;
  };
};

}  // namespace HTML
