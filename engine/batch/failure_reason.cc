/*
 * Sorts any exception into a Failure kind and message by rethrowing it inside a try and catching
 * the engine's exception types in turn; failureReason then turns that Failure into the text a host
 * shows.
 */
#include "batch/failure_reason.h"

#include <new>
#include <stdexcept>

#include "batch/file_list_document.h"
#include "io/lib_exception.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"

namespace HTML {

Failure describeFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const FileListDocument::Refused& e) {
    return {Failure::Refused, e.getReason()};
  } catch (const DXml::Parser::Exception& e) {
    return {Failure::XmlSyntax, e.getText()};
  } catch (const DXml::Exception& e) {
    return {Failure::XmlDocument, e.getMessage()};
  } catch (const cpp_ptk::Exception& e) {
    return {Failure::Engine, e.getMessage()};
  } catch (const Trimcore::exception& e) {
    return {Failure::Engine, e.getMessage()};
  } catch (const lib::LibException& e) {
    return {Failure::Engine, e.getMessage()};
  } catch (const std::bad_alloc&) {
    return {Failure::OutOfMemory, std::string()};
  } catch (const std::exception& e) {
    return {Failure::Standard, e.what()};
  } catch (...) {
    return {Failure::Unknown, std::string()};
  }
}

std::string failureReason(std::exception_ptr failure) {
  const Failure described = describeFailure(failure);
  switch (described.kind) {
    case Failure::XmlSyntax:
      // The parser's text is appended with no separator in between.
      return "Error parsing XML" + described.message;
    case Failure::OutOfMemory:
      return "Out of memory";
    case Failure::Unknown:
      return "Unknown error";
    default:
      return described.message;
  }
}

}  // namespace HTML
