/*
 * Composes the toolkit's exception messages once, at construction: Exception prefixes codes 0 and
 * 1 and keeps the bare text for other codes; ScannerException names its driver code and appends
 * any detail after a blank.
 */
#include "scanner/exception.h"

namespace cpp_ptk {

Exception::Exception(int code, const std::string& text) : m_message(text), m_code(code) {
  if (code == 0) {
    m_message = "Cannot Open File : " + text;
  } else if (code == 1) {
    m_message = "Lexical Error : " + text;
  }
}

Exception::~Exception() = default;

namespace {

const char* scannerPrefix(int code) {
  switch (code) {
    case kScannerNotInitialized:
      return "Scanner exception : Invalid automat ";
    case kScannerParseError:
      return "Scanner exception : Parse error ";
    case kScannerUnexpectedEnd:
      return "Scanner exception : Unexpected end of file ";
    // An unknown code gets no prefix, so a non-empty detail then starts with a blank.
    default:
      return "";
  }
}

}  // namespace

ScannerException::ScannerException(int code, const std::string& detail) {
  m_code = code;
  m_message = scannerPrefix(code);
  if (!detail.empty()) {
    m_message += ' ';
    m_message += detail;
  }
}

ScannerException::~ScannerException() = default;

}  // namespace cpp_ptk
