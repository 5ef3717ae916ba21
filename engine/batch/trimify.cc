/*
 * Exported C entry point for a batch given as file-list XML text: runBatch parses it, copies the
 * destination, settings path and file entries into an OptimizeProcessor and runs it. Any exception
 * is caught at the boundary, turned into the entry point's own words by entryPointReason and
 * written to the caller's buffer, and the call returns -1; success returns 0.
 */
#include "trimlet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "batch/failure_reason.h"
#include "batch/file_list_document.h"
#include "batch/file_system.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "trimlet_export.h"

namespace {

void putError(char* buffer, const std::string& text) {
  if (!buffer) return;
  // At most TRIMIFY_ERROR_BUFFER_SIZE - 1 bytes are copied and a byte 0 follows, so the buffer
  // must hold TRIMIFY_ERROR_BUFFER_SIZE bytes; longer messages are cut.
  const std::size_t length = std::min(text.size(), std::size_t{TRIMIFY_ERROR_BUFFER_SIZE - 1});
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

// The entry point's own words for a failure, which its hosts show as they
// are: an unreadable settings file is an XML error, and engine messages are
// never empty.
std::string entryPointReason(std::exception_ptr failure) {
  const HTML::Failure described = HTML::describeFailure(failure);
  switch (described.kind) {
    case HTML::Failure::Refused:
      return described.message;
    case HTML::Failure::XmlSyntax:
      // The parser's message follows the fixed words directly, while a document failure keeps only
      // the fixed words.
      return "Error parsing XML" + described.message;
    case HTML::Failure::XmlDocument:
      return "Error parsing XML";
    case HTML::Failure::Engine:
      return described.message.empty() ? "Unknown Exception" : described.message;
    default:
      return "Unknown error";
  }
}

void runBatch(const char* fileListText, TrimletProgressCallback progress, TrimletBeforeProcessCallback beforeProcess) {
  // A null list is read as an empty text.
  std::string text = fileListText ? fileListText : "";
  lib::trimSpaces(text);
  std::printf("Start parse File list :\n%s\n", text.c_str());
  std::fflush(stdout);
  std::unique_ptr<DXml::Document> document(DXml::Document::makeFromString(text));
  std::printf("Start parse cfg\n");
  std::fflush(stdout);
  const HTML::FileListDocument order = HTML::FileListDocument::fromXML(document->root());
  // The document is freed once its entries are copied, before any file is processed.
  document.reset();

  HTML::OptimizeProcessor processor;
  processor.setDestinationType(order.destinationType);
  // A destination folder is passed on only for copies; in place it stays empty.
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
  } catch (...) {
    putError(errorBuffer, entryPointReason(std::current_exception()));
  }
  return -1;
}
