#include "batch/trimify.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "batch/file_system.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"

namespace {

void putError(char* buffer, const std::string& text) {
  if (!buffer) return;
  const std::size_t length = std::min(text.size(), std::size_t{TRIMIFY_ERROR_BUFFER_SIZE - 1});
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

std::string orUnknown(const std::string& message) { return message.empty() ? "Unknown Exception" : message; }

// Reads the work order and runs it; failures leave by exception, except the
// two about the settings path, which are answered here.
int runBatch(const char* fileListText, char* errorBuffer, HTML::ProgressCallBack progress,
             HTML::BeforeProcessCallBack beforeProcess) {
  std::string text = fileListText ? fileListText : "";
  lib::trimSpaces(text);
  std::printf("Start parse File list :\n%s\n", text.c_str());
  std::fflush(stdout);

  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(text));
  DXml::Node* root = document->root();
  std::printf("Start parse cfg\n");
  std::fflush(stdout);

  DXml::Node* cfg = root->findChild("CFGFileName", false);
  if (!cfg) {
    putError(errorBuffer, "Can not find \"CFGFileName\" node");
    return -1;
  }
  if (!cfg->hasAttribute("name")) {
    putError(errorBuffer, "\"CFGFileName\" node hasn't \"name\" attribute");
    return -1;
  }

  HTML::OptimizeProcessor processor;
  processor.setDestinationType(HTML::OptimizeProcessor::Itself);
  DXml::Node* destination = root->findChild("destination", false);
  if (destination && destination->hasAttribute("DestinationType") &&
      destination->getAttribute("DestinationType", "") == "copyto" && destination->hasAttribute("DestinationDir")) {
    processor.setDestinationType(HTML::OptimizeProcessor::CopyTo);
    processor.setDestinationDir(destination->getAttribute("DestinationDir", ""));
  }
  processor.setCFGFileName(cfg->getAttribute("name", ""));
  processor.setProgressCallBack(progress);
  processor.setBeforeProcess(beforeProcess);

  DXml::Node* files = root->findChild("files", false);
  if (!files) {
    putError(errorBuffer, "Unknown error");
    return -1;
  }
  for (DXml::Node* file : files->children) {
    std::string name = file->name;
    lib::toLower(name);
    if (name != "file" || !file->hasAttribute("name") || !file->hasAttribute("RootDir") ||
        !file->hasAttribute("LocalDir")) {
      continue;
    }
    processor.addFile(file->getAttribute("name", ""), file->getAttribute("RootDir", ""),
                      file->getAttribute("LocalDir", ""));
  }
  document.reset();
  processor.process();
  return 0;
}

}  // namespace

extern "C" TRIMLET_API int Trimify(const char* fileListText, char* errorBuffer, HTML::ProgressCallBack progress,
                                   HTML::BeforeProcessCallBack beforeProcess) {
  // No exception crosses the library boundary.
  try {
    return runBatch(fileListText, errorBuffer, progress, beforeProcess);
  } catch (const DXml::Parser::Exception& e) {
    putError(errorBuffer, "Error parsing XML" + e.getText());
  } catch (const DXml::Exception&) {
    putError(errorBuffer, "Error parsing XML");
  } catch (const cpp_ptk::ScannerException& e) {
    putError(errorBuffer, orUnknown(e.getMessage()));
  } catch (const cpp_ptk::Exception& e) {
    putError(errorBuffer, orUnknown(e.getMessage()));
  } catch (const HTML::Trimcore::exception& e) {
    putError(errorBuffer, orUnknown(e.getMessage()));
  } catch (const lib::LibException& e) {
    putError(errorBuffer, e.getMessage());
  } catch (...) {
    putError(errorBuffer, "Unknown error");
  }
  return -1;
}
