// Failures of the scanner toolkit: a message composed when the exception is
// made, and an integer code that tells the kind of failure.
#pragma once

#include <string>

#include "trimlet_export.h"

namespace cpp_ptk {

class TRIMLET_API Exception {
 public:
  // Code 0: a file cannot be opened; code 1: a lexical error. Other codes
  // keep the text as the message.
  Exception(int code, const std::string& text);
  virtual ~Exception();

  const std::string& getMessage() const { return m_message; }
  int getCode() const { return m_code; }

 protected:
  Exception() = default;

  std::string m_message;
  int m_code = 0;
};

// The codes of the scanner drivers' failures.
enum ScannerErrorCode : int {
  kScannerNotInitialized = 2,  // the driver was used before init()
  kScannerParseError = 3,      // a byte that no token can go on with
  kScannerUnexpectedEnd = 4,   // the input ended inside a token
};

// Raised by the scanner drivers, with a ScannerErrorCode.
class TRIMLET_API ScannerException : public Exception {
 public:
  ScannerException(int code, const std::string& detail);
  ~ScannerException() override;
};

}  // namespace cpp_ptk
