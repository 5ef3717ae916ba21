#include "trimlet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "batch/file_list_document.h"
#include "batch/file_system.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"
#include "trimlet_export.h"

namespace {

void putError(char* buffer, const std::string& text) {
  if (!buffer) return;
  const std::size_t length = std::min(text.size(), std::size_t{TRIMIFY_ERROR_BUFFER_SIZE - 1});
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

std::string orUnknown(const std::string& message) { return message.empty() ? "Unknown Exception" : message; }

void runBatch(const char* fileListText, TrimletProgressCallback progress, TrimletBeforeProcessCallback beforeProcess) {
  std::string text = fileListText ? fileListText : "";
  lib::trimSpaces(text);
  std::printf("Start parse File list :\n%s\n", text.c_str());
  std::fflush(stdout);
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(text));
  std::printf("Start parse cfg\n");
  std::fflush(stdout);
  const HTML::FileListDocument order = HTML::FileListDocument::fromXML(document->root());
  document.reset();

  HTML::OptimizeProcessor processor;
  processor.setDestinationType(order.destinationType);
  if (order.destinationType == HTML::OptimizeProcessor::CopyTo) processor.setDestinationDir(order.destinationDir);
  processor.setCFGFileName(order.cfgFileName);
  processor.setProgressCallBack(progress);
  processor.setBeforeProcess(beforeProcess);
  for (const auto& file : order.files) processor.addFile(file.name, file.rootDir, file.localDir);
  processor.process();
}

}  // namespace

// Declared in trimlet.h; exported here.
extern "C" TRIMLET_API int Trimify(const char* fileListText, char* errorBuffer, TrimletProgressCallback progress,
                                   TrimletBeforeProcessCallback beforeProcess) {
  // No exception crosses the library boundary.
  try {
    runBatch(fileListText, progress, beforeProcess);
    return 0;
  } catch (const HTML::FileListDocument::Refused& e) {
    putError(errorBuffer, e.getReason());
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
