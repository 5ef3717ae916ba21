// A character source over text held in memory.
#pragma once

#include <cstddef>
#include <string>

#include "trimlet_export.h"

namespace cpp_ptk {

// Delivers the bytes of its own copy of a text, then 0 on every further call.
// A byte 0 inside the text ends the input there.
class TRIMLET_API SimpleStringProvider {
 public:
  explicit SimpleStringProvider(const std::string& text);
  virtual ~SimpleStringProvider();

  char getNextChar() {
    if (m_pos < m_length) return m_text[m_pos++];
    return 0;
  }

  const char* data() const { return m_text.data(); }
  // The bytes are followed by a byte 0; position() is the index of the byte
  // that getNextChar() delivers next.
  std::size_t position() const { return m_pos; }
  std::size_t size() const { return m_length; }

 private:
  std::size_t m_pos = 0;
  std::string m_text;
  std::size_t m_length = 0;
};

}  // namespace cpp_ptk
