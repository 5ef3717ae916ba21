// A character source over a whole file, read into memory in one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "trimlet_export.h"

namespace cpp_ptk {

// Reads the file when it is built; throws Exception code 0 ("Cannot Open
// File : " + path) when the file cannot be read whole. The bytes are followed
// by one byte 0 that ends the input.
class TRIMLET_API FileStringProviderFullRead {
 public:
  explicit FileStringProviderFullRead(const std::string& fileName);
  virtual ~FileStringProviderFullRead();
  FileStringProviderFullRead(const FileStringProviderFullRead&) = delete;
  FileStringProviderFullRead& operator=(const FileStringProviderFullRead&) = delete;

  // No bound test: the stored 0 ends the input, and the drivers never read
  // past it.
  char getNextChar() { return m_data[m_pos++]; }

  const char* data() const { return m_data; }
  // The bytes are followed by a byte 0; position() is the index of the byte
  // that getNextChar() delivers next.
  std::size_t position() const { return m_pos; }
  std::size_t size() const { return static_cast<std::size_t>(m_size); }
  const std::string& getFileName() const { return m_fileName; }

 private:
  std::size_t m_pos = 0;
  char* m_data = nullptr;
  std::int32_t m_size = 0;
  std::string m_fileName;
};

}  // namespace cpp_ptk
