// Words for any failure the engine raises, for hosts that show reasons. The
// engine's exception types are listed here once; every host words a failure
// from what describeFailure() makes of it.
#pragma once

#include <exception>
#include <string>

#include "trimlet_export.h"

namespace HTML {

// A failure of any type, as a kind and the words it carries.
struct TRIMLET_API Failure {
  enum Kind {
    Refused,      // the file list was refused; message is the reason
    XmlSyntax,    // XML that is not well-formed; message is the parser's text
    XmlDocument,  // an XML document that cannot be read or written
    Engine,       // the scanner's, the rules' or the file system's message
    OutOfMemory,
    Standard,  // any other std::exception; message is what()
    Unknown,   // anything else; message is empty
  };
  Kind kind;
  std::string message;
};

TRIMLET_API Failure describeFailure(std::exception_ptr failure);

// The message an engine exception carries, or a short description of any
// other exception.
TRIMLET_API std::string failureReason(std::exception_ptr failure);

}  // namespace HTML
