/*
 * Checks how a caught exception is classified: each case throws one kind of engine or standard
 * exception, and the exception_ptr captured from it must give the expected Failure kind and reason
 * text.
 */
#include "batch/failure_reason.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "batch/file_list_document.h"
#include "io/lib_exception.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"

namespace {

using HTML::Failure;

TEST(FailureReasonTest, EveryEngineExceptionHasAKindAndWords) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    Failure::Kind kind;
    std::string reason;
  } const cases[] = {
      {"refused list", [] { throw HTML::FileListDocument::Refused("no list"); }, Failure::Refused, "no list"},
      {"XML syntax", [] { throw DXml::Parser::Exception(" : bad"); }, Failure::XmlSyntax, "Error parsing XML : bad"},
      {"XML document", [] { throw DXml::Exception("Cannot read XML file : x"); }, Failure::XmlDocument,
       "Cannot read XML file : x"},
      {"scanner", [] { throw cpp_ptk::ScannerException(1, "bad token"); }, Failure::Engine,
       cpp_ptk::ScannerException(1, "bad token").getMessage()},
      {"rules", [] { throw HTML::Trimcore::exception("", 0); }, Failure::Engine, ""},
      {"file system", [] { throw lib::LibException(6, "Can not close file : \"x\""); }, Failure::Engine,
       "Can not close file : \"x\""},
      {"memory", [] { throw std::bad_alloc(); }, Failure::OutOfMemory, "Out of memory"},
      {"standard", [] { throw std::runtime_error("odd"); }, Failure::Standard, "odd"},
      {"anything else", [] { throw 7; }, Failure::Unknown, "Unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.raise();
    } catch (...) {
      // current_exception is taken inside the handler, where it refers to the object just thrown.
      const std::exception_ptr failure = std::current_exception();
      // The scanner case compares against getMessage of an equal exception, so it checks that the
      // reason is passed through rather than its wording; the XML syntax case shows the reason
      // gaining the prefix "Error parsing XML".
      EXPECT_EQ(HTML::describeFailure(failure).kind, c.kind);
      EXPECT_EQ(HTML::failureReason(failure), c.reason);
    }
  }
}

}  // namespace
