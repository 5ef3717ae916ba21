// The failure of a file-system step or of writing an output.
#pragma once

#include <string>

#include "trimlet_export.h"

namespace lib {

// Codes: 1 delete, 2 rename, 3 set permissions, 5 open for write, 6 close
// (or a failed write), 7 create a folder.
class TRIMLET_API LibException {
 public:
  LibException(int code, const std::string& message) : m_message(message), m_code(code) {}
  virtual ~LibException();

  const std::string& getMessage() const { return m_message; }
  int getCode() const { return m_code; }

 private:
  std::string m_message;
  int m_code;
};

}  // namespace lib
