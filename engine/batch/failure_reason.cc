#include "batch/failure_reason.h"

#include <stdexcept>

#include "batch/file_list_document.h"
#include "batch/file_system.h"
#include "rules/dxml.h"
#include "rules/trimcore.h"
#include "scanner/exception.h"

namespace HTML {

std::string failureReason(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const cpp_ptk::Exception& e) {
    return e.getMessage();
  } catch (const lib::LibException& e) {
    return e.getMessage();
  } catch (const DXml::Parser::Exception& e) {
    return "Error parsing XML" + e.getText();
  } catch (const DXml::Exception& e) {
    return e.getMessage();
  } catch (const Trimcore::exception& e) {
    return e.getMessage();
  } catch (const FileListDocument::Refused& e) {
    return e.getReason();
  } catch (const std::bad_alloc&) {
    return "Out of memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace HTML
